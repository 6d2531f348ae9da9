// Fakes shared by the widget tests: a fixed-width font, the application's services, an image
// that records fills, and a widget that logs the events it receives.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetServices.h"

namespace Quor::test {

// One DrawString call as FakeFont records it. The position already includes the Graphics
// translation, so it is in destination pixels, while the clip is kept just as it was passed.
struct DrawnText {
    int x, y;
    std::string text;
    Color color;
    Rect clip;
};

// Every character is 6 pixels wide except those listed as missing, which have no glyph.
class FakeFont : public Font {
public:
    explicit FakeFont(std::vector<DrawnText>* log = nullptr, std::string missing = "")
        : mLog(log), mMissing(std::move(missing))
    {
        mAscent = 10;
        mHeight = 14;
        mAscentPadding = 2;
    }
    // Adds up CharWidth with no kerning or spacing, so expected widths can be worked out by hand:
    // "abc" is 18 pixels, or 12 if 'b' is listed as missing.
    int StringWidth(const std::string& text) override
    {
        int width = 0;
        for (const char c : text)
            width += CharWidth(c);
        return width;
    }
    // A zero width is how a missing glyph shows itself to callers. With the default empty list,
    // every character is 6 wide.
    int CharWidth(const char c) override { return mMissing.find(c) == std::string::npos ? 6 : 0; }
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip) override
    {
        // The translation is cut to whole pixels before it is added. Without a log the call does
        // nothing.
        if (mLog)
            mLog->push_back({x + int(g->mTransX), y + int(g->mTransY), text, color, clip});
    }
    // The copy carries the same log pointer, so text drawn through a duplicate lands in the same
    // list as text drawn through the original.
    Font* Duplicate() const override { return new FakeFont(*this); }

    // Not owned and may be null; the vector must outlive this font and its duplicates.
    std::vector<DrawnText>* mLog;
    std::string mMissing;
};

struct MadeFont {
    std::string face;
    int points, charset;
};

// Stands in for the application: calls are appended to public vectors, and answers come from
// public fields that a test sets beforehand.
class FakeServices : public WidgetServices {
public:
    void SetCursorKind(const int kind) override { mCursorKinds.push_back(kind); }
    bool AllowHighCharacters() const override { return mAllowHigh; }
    Font* MakeSystemFont(const std::string& face, const int points, const int charset) override
    {
        // The request is only recorded; face, size and charset do not change the fake font
        // returned. The font takes mTextLog as it is at this moment, so set that field before
        // anything asks for a font.
        mFontsMade.push_back({face, points, charset});
        return new FakeFont(mTextLog);
    }
    DialogListener* GetDialogListener() override { return mDialogListener; }
    // Calling an empty std::function would throw, so a test that sets no step gets false.
    bool LoopStep() override { return mLoopStep ? mLoopStep() : false; }
    void CloseDialog(const int id) override { mClosed.push_back(id); }

    std::vector<int> mCursorKinds;
    bool mAllowHigh = true;
    std::vector<MadeFont> mFontsMade;
    std::vector<DrawnText>* mTextLog = nullptr;
    DialogListener* mDialogListener = nullptr;
    std::function<bool()> mLoopStep;
    std::vector<int> mClosed;
};

struct Fill {
    Rect rect;
    Color color;
};

// Records fills (and outlines as their rectangle) in destination pixels.
class RecordingImage : public Image {
public:
    RecordingImage(const int width, const int height)
    {
        // Only the dimensions are set here; the overrides below record their arguments and touch
        // no pixels.
        mWidth = width;
        mHeight = height;
    }
    void FillRect(const Rect& rect, const Color& color, int) override { mFills.push_back({rect, color}); }
    void DrawRect(const Rect& rect, const Color& color, int) override { mOutlines.push_back({rect, color}); }
    // Fills and outlines go to separate lists, so the order between a fill and an outline is not
    // kept.
    std::vector<Fill> mFills;
    std::vector<Fill> mOutlines;
};

// Logs events as "name:event" into a shared log.
class ProbeWidget : public Widget {
public:
    ProbeWidget(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}
    void Update() override
    {
        // The base runs first and the hook last, so the event is already logged when the hook
        // removes or moves this widget.
        Widget::Update();
        Log("update");
        if (mOnUpdate)
            mOnUpdate();
    }
    void Draw(Graphics* g) override
    {
        // Keeps the state of the latest draw only, for checks after the pass. Widget::Draw is not
        // called.
        mDrawClip = g->mClipRect;
        mDrawTrans = Point(int(g->mTransX), int(g->mTransY));
        Log("draw");
    }
    using Widget::DrawOverlay;
    void DrawOverlay(Graphics*, const int priority) override { Log("overlay" + std::to_string(priority)); }
    void OnDetached(WidgetManager* manager) override
    {
        // Counted rather than logged, so detaching leaves the event log unchanged.
        Widget::OnDetached(manager);
        mDetachedCount++;
    }
    void GotFocus() override
    {
        Widget::GotFocus();
        Log("gotfocus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        Log("lostfocus");
    }
    void KeyChar(const char c) override { Log(std::string("char ") + c); }
    void KeyDown(const int key) override
    {
        // Logged before the base handles the key, so events the base sets off appear after this
        // one. The focus handlers work the other way round.
        Log("keydown " + std::to_string(key));
        Widget::KeyDown(key);
    }
    void KeyUp(const int key) override { Log("keyup " + std::to_string(key)); }
    void MouseEnter() override { Log("enter"); }
    void MouseLeave() override { Log("leave"); }
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(const int x, const int y, const int button, const int count) override
    {
        // A press at 3,4 with button 0 and count 1 is logged as "down 3,4 b0 c1".
        Log("down " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(button) + " c" +
            std::to_string(count));
        if (mOnDown)
            mOnDown();
    }
    void MouseUp(const int x, const int y, const int button, const int count) override
    {
        Log("up " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(button) + " c" +
            std::to_string(count));
        if (mOnUp)
            mOnUp();
    }
    void MouseDrag(const int x, const int y) override { Log("drag " + std::to_string(x) + "," + std::to_string(y)); }
    void MouseWheel(const int delta) override { Log("wheel " + std::to_string(delta)); }

    void Log(const std::string& event)
    {
        // A null log drops events, which suits tests that check only state.
        if (mLog)
            mLog->push_back(mName + ":" + event);
    }

    std::string mName;
    std::vector<std::string>* mLog;
    std::function<void()> mOnUpdate;
    std::function<void()> mOnDown;
    std::function<void()> mOnUp;
    int mDetachedCount = 0;
    // Written by Draw alone, so a test can reset it before a pass and see from an unchanged value
    // that the widget was not drawn.
    Rect mDrawClip;
    Point mDrawTrans;
};

// A manager sized 800 x 600 with one-to-one mouse mapping.
inline std::unique_ptr<WidgetManager> MakeManager(WidgetServices* services = nullptr)
{
    auto manager = std::make_unique<WidgetManager>(services);
    manager->Resize(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
    return manager;
}

}  // namespace Quor::test
