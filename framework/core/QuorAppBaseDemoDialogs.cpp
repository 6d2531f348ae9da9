// The playback's "Marker List" and "Jump To Time" dialogs, built from framework widgets. Each
// runs in a nested loop that hands the player's real input to the dialog and runs no update, so
// the replayed run stands still until the dialog closes.
#include <memory>

#include "framework/core/QuorAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"

namespace Quor {

namespace {

constexpr int kListId = 100;
constexpr int kEditId = 100;
constexpr int kOkId = 1;
constexpr int kCancelId = 2;
constexpr size_t kMaxJumpText = 500;

// A captioned panel holding the dialog's controls.
class PlaybackPanel : public Widget {
public:
    explicit PlaybackPanel(std::string caption) : mCaption(std::move(caption)) {}
    void Draw(Graphics* g) override
    {
        if (!mFont)
            mFont.reset(MakeSystemFont("Tahoma", 11, 0));
        g->SetFont(mFont.get());
        g->SetColor(Color(212, 208, 200));
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(Color(10, 36, 106));
        g->FillRect(0, 0, mWidth, kCaptionHeight);
        g->SetColor(Color(255, 255, 255));
        g->DrawString(mCaption, 6, kCaptionHeight - 6);
    }
    static constexpr int kCaptionHeight = 20;
    std::string mCaption;
    std::unique_ptr<Font> mFont;
};

class PlaybackDialogListener : public ListListener, public ButtonListener, public EditListener {
public:
    void OnListLineClicked(int, int line, int clickCount) override
    {
        if (clickCount == 2 && line >= 0) {
            mChosenLine = line;
            mDone = true;
        }
    }
    void OnButtonClick(int id) override
    {
        mAccepted = id == kOkId;
        mDone = true;
    }
    void OnEditCommitted(int, const std::string&) override
    {
        mAccepted = true;
        mDone = true;
    }
    bool mDone = false;
    bool mAccepted = false;
    int mChosenLine = -1;
};

}  // namespace

void QuorAppBase::RunPlaybackDialog(Widget* panel, Widget* focus, const bool& done)
{
    mDemoDialogOpen = true;
    mWidgetManager->AddWidget(panel);
    mWidgetManager->PushModalLayer(panel);
    if (focus)
        mWidgetManager->SetFocus(focus);
    // The manager's active state follows the replayed run, but the dialog belongs to the viewer:
    // it takes the real mouse and keys even where the recorded run was inactive.
    const bool recordedRunActive = mWidgetManager->mHasFocus;
    mWidgetManager->GotFocus();
    while (!done && !mShutdown) {
        ShowPendingBoxes();
        PumpWindowMessages();
        while (ReplayQueuedMessages() && !done) {
        }
        RedrawScreen();
        plat::SleepMs(uint32_t(mFrameTime));
    }
    if (!recordedRunActive)
        mWidgetManager->LostFocus();
    mWidgetManager->PopModalLayer(panel);
    mWidgetManager->RemoveWidget(panel);
    mWidgetManager->MarkAllDirty();
    mDemoDialogOpen = false;
    mTimingDisturbance = plat::TickCount();
    RestartFrameTiming();
}

void QuorAppBase::ShowMarkerList()
{
    std::vector<int64_t> targets;
    const std::vector<std::string> lines =
        DemoMarkerLines(mDemoMarkers, mUpdateCount, mDemoTotalUpdates, mFrameTime, &targets);
    PlaybackDialogListener listener;
    PlaybackPanel panel("Marker List");
    panel.Resize(15, 16, 300, 320);
    ListWidget list(kListId, nullptr, &listener);
    list.Resize(15, PlaybackPanel::kCaptionHeight + 15, 270, 320 - PlaybackPanel::kCaptionHeight - 30);
    for (const std::string& line : lines)
        list.AddLine(line, false);
    panel.AddWidget(&list);
    RunPlaybackDialog(&panel, &list, listener.mDone);
    panel.RemoveWidget(&list);
    if (listener.mChosenLine >= 0 && size_t(listener.mChosenLine) < targets.size())
        mDemoJumpTarget = targets[size_t(listener.mChosenLine)];
}

void QuorAppBase::ShowJumpToTime()
{
    // The last time asked is the player's own: it lives in the settings file itself, outside the
    // demo and outside what a playback holds in memory, and is the one value a playback stores.
    std::string text;
    if (!mRegKey.empty())
        Settings()->ReadStringInFile("", "DemoJumpTime", text);
    if (text.size() > 1000)
        text.resize(1000);

    PlaybackDialogListener listener;
    PlaybackPanel panel("Jump To Time");
    panel.Resize(15, 16, 300, 100);
    EditWidget edit(kEditId, &listener);
    edit.Resize(8, PlaybackPanel::kCaptionHeight + 8, 284, 24);
    edit.SetText(text);
    edit.mCursorPos = int(edit.mString.size());
    edit.mHilitePos = 0;
    ButtonWidget ok(kOkId, &listener);
    ok.mLabel = "Ok";
    ok.Resize(45, 64, 90, 24);
    ButtonWidget cancel(kCancelId, &listener);
    cancel.mLabel = "Cancel";
    cancel.Resize(150, 64, 90, 24);
    panel.AddWidget(&edit);
    panel.AddWidget(&ok);
    panel.AddWidget(&cancel);
    RunPlaybackDialog(&panel, &edit, listener.mDone);
    panel.RemoveAllWidgets();
    if (!listener.mAccepted)
        return;
    text = edit.mString.substr(0, kMaxJumpText);
    if (!mRegKey.empty())
        Settings()->WriteStringInFile("", "DemoJumpTime", text);
    mDemoJumpTarget = DemoJumpTargetForText(text, mDemoTotalUpdates, mFrameTime);
}

}  // namespace Quor
