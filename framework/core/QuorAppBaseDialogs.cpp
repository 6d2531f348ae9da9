// The in-game dialogs by id, the system's message boxes and error popups, and the screen-saver
// log that takes their place in screen-saver mode.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>

#include "framework/core/QuorAppBase.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "platform/VideoWindow.h"

namespace Quor {

namespace {

// The first screen-saver error of a process starts a new log; later ones are appended.
std::atomic<bool> gScreenSaverLogStarted{false};

// Turns each wide character into exactly one byte, so the result is as long as the input. A
// character that code page 1252 cannot hold becomes a question mark, and an empty text stays
// empty.
std::string WideToNarrow(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        uint8_t byte = '?';
        if (!plat::UnicodeToCp1252(char32_t(c), byte))
            byte = '?';
        out += char(byte);
    }
    return out;
}

}  // namespace

// ---- Dialogs

Dialog* QuorAppBase::MakeDialog(const int id, const bool modal, const std::string& header, const std::string& lines,
                                const std::string& footer, const int buttonMode)
{
    return new Dialog(id, modal, header, lines, footer, buttonMode);
}

// Replaces a dialog already open under this id instead of stacking a second one. The pointer
// returned is also held in the dialog tables, and a later CloseDialog(id) hands the dialog to
// DeferDelete, so callers must not delete it themselves.
Dialog* QuorAppBase::ShowDialog(const int id, const bool modal, const std::string& header, const std::string& lines,
                                const std::string& footer, const int buttonMode)
{
    CloseDialog(id);
    Dialog* const dialog = MakeDialog(id, modal, header, lines, footer, buttonMode);
    PlaceDialog(id, dialog);
    return dialog;
}

Dialog* QuorAppBase::FindDialog(const int id)
{
    const auto found = mDialogs.find(id);
    return found == mDialogs.end() ? nullptr : found->second;
}

void QuorAppBase::PlaceDialog(Dialog* dialog)
{
    if (dialog)
        PlaceDialog(dialog->mId, dialog);
}

// Registers the dialog in the id map, the ordered list and the widget manager. CloseDialog undoes
// all three, so a new kind of registration here needs its counterpart there.
void QuorAppBase::PlaceDialog(const int id, Dialog* dialog)
{
    if (!dialog)
        return;
    CloseDialog(id);
    // A width of zero means the caller has not sized the dialog, so it gets half the picture's
    // width, centred, with its top a fifth of the way down. In an 800 by 600 picture that is 400
    // wide at x 200, y 120, and the height is what the dialog asks for at that width.
    if (dialog->mWidth == 0) {
        const int width = mWidth / 2;
        dialog->Resize((mWidth - width) / 2, mHeight / 5, width, dialog->GetPreferredHeight(width));
    }
    dialog->mDialogListener = this;
    mDialogs[id] = dialog;
    mDialogList.push_back(dialog);
    mWidgetManager->AddWidget(dialog);
    if (dialog->IsModal()) {
        mWidgetManager->PushModalLayer(dialog);
        OnModalDialogOpened();
    }
}

bool QuorAppBase::CloseDialog(Dialog* dialog) { return dialog && CloseDialog(dialog->mId); }

bool QuorAppBase::CloseDialog(const int id) { return CloseDialog(id, true, true); }

// Returns false if no dialog has this id. The tables are cleared before OnModalDialogClosed runs,
// so a lookup or count made from that hook no longer finds the dialog.
bool QuorAppBase::CloseDialog(const int id, const bool removeWidget, const bool deleteWidget)
{
    const auto found = mDialogs.find(id);
    if (found == mDialogs.end())
        return false;
    Dialog* const dialog = found->second;
    // A result of -1 means no answer was recorded. It becomes 0 here, so that code waiting for
    // something other than -1 sees that the dialog is finished.
    if (dialog->mResult == -1)
        dialog->mResult = 0;
    mDialogs.erase(found);
    mDialogList.erase(std::remove(mDialogList.begin(), mDialogList.end(), dialog), mDialogList.end());
    // A dialog about to be deleted is taken out of the widget manager even if the caller did not
    // ask for removal, since the manager would otherwise keep a pointer to a dead widget.
    if (removeWidget || deleteWidget)
        mWidgetManager->RemoveWidget(dialog);
    if (dialog->IsModal()) {
        OnModalDialogClosed();
        mWidgetManager->PopModalLayer(dialog);
    }
    // Deletion is deferred because the close may come from the dialog's own button callback, with
    // its methods still on the call stack.
    if (deleteWidget)
        DeferDelete(dialog);
    return true;
}

int QuorAppBase::CountDialogs() { return int(mDialogs.size()); }

// Maps the two dialog buttons to application button ids by offset: for dialog 5, yes arrives as
// 2005 and no as 3005. Other buttons are ignored here. Ordinary widgets should keep clear of these
// sums, or their clicks look the same.
void QuorAppBase::OnDialogButtonDown(const int dialogId, const int buttonId)
{
    if (buttonId == Dialog::ID_YES)
        OnButtonDown(dialogId + 2000);
    else if (buttonId == Dialog::ID_NO)
        OnButtonDown(dialogId + 3000);
}

void QuorAppBase::OnDialogButtonClick(const int dialogId, const int buttonId)
{
    if (buttonId == Dialog::ID_YES)
        OnButtonClick(dialogId + 2000);
    else if (buttonId == Dialog::ID_NO)
        OnButtonClick(dialogId + 3000);
}

// ---- Message boxes and popups

void QuorAppBase::EnterPopupMode()
{
    // Only a full-screen picture hides the box; a window goes on queuing its input meanwhile.
    if (!mIsWindowed && mDisplay)
        mPopupShown = true;
}

void QuorAppBase::LeavePopupMode()
{
    if (!mIsWindowed)
        mPopupShown = false;
    RestartFrameTiming();
    // Keys and mouse buttons let go while the box had the input may never be reported to the game,
    // so held keys are forgotten and a mouse capture in progress is given up.
    ClearKeyStates();
    if (mWidgetManager->mDownButtons != 0) {
        mWidgetManager->ReleaseMouseCapture();
        if (mMainWindow)
            mMainWindow->SetMouseCapture(false);
    }
}

int QuorAppBase::ShowMessageBox(const std::wstring& text, const std::wstring& caption, const unsigned flags)
{
    return ShowMessageBox(WideToNarrow(text), WideToNarrow(caption), flags);
}

int QuorAppBase::ShowMessageBox(const std::string& text, const std::string& caption, const unsigned flags)
{
    // Tested before the thread check, so in screen-saver mode a worker thread logs its message and
    // goes on without waiting for the main thread. The caller gets IDOK as if the user had agreed.
    if (mScreenSaverMode) {
        LogScreenSaverError(text);
        return plat::IDOK;
    }
    if (!OnMainThread())
        return ShowBoxOnMainThread(text, caption, flags, false);
    EnterPopupMode();
    const int result = plat::ShowMessageBox(text, caption, flags);
    LeavePopupMode();
    return result;
}

void QuorAppBase::ShowErrorPopup(const std::wstring& text) { ShowErrorPopup(WideToNarrow(text)); }

void QuorAppBase::ShowErrorPopup(const std::string& text)
{
    if (mScreenSaverMode) {
        LogScreenSaverError(text);
        return;
    }
    if (mShutdown) {
        // The window may be gone: no box, but the message is not lost.
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    if (!OnMainThread()) {
        ShowBoxOnMainThread(text, std::string(), 0, true);
        return;
    }
    EnterPopupMode();
    plat::ShowMessageBox(text, LookupString("FATAL_ERROR"), plat::MB_OK | plat::MB_ICONERROR);
    LeavePopupMode();
}

bool QuorAppBase::OnMainThread() const
{
    // Until a main thread id is recorded, every thread counts as the main one, so early messages
    // are shown directly instead of waiting in a queue.
    return mMainThreadId == std::thread::id() || std::this_thread::get_id() == mMainThreadId;
}

// Blocks the calling thread until the main thread has shown the box. The request lives on this
// stack frame and the queue holds only its address, which stays valid because this method does not
// return before done is set.
int QuorAppBase::ShowBoxOnMainThread(const std::string& text, const std::string& caption, const unsigned flags,
                                     const bool errorPopup)
{
    PendingBox box;
    box.text = text;
    box.caption = caption;
    box.flags = flags;
    box.errorPopup = errorPopup;
    std::unique_lock<std::mutex> lock(mBoxMutex);
    mPendingBoxes.push_back(&box);
    mBoxesChanged.notify_all();
    // The wait releases the mutex while it sleeps, which lets ShowPendingBoxes take the request.
    // All waiting threads share this condition variable, so each one checks the flag of its own
    // box.
    mBoxesChanged.wait(lock, [&box] { return box.done; });
    return box.result;
}

// Serves requests in the order they came until the queue is empty. The loop of a playback dialog
// calls this too, so a thread asking for a box is not held up while such a dialog is open.
void QuorAppBase::ShowPendingBoxes()
{
    if (!OnMainThread())
        return;
    for (;;) {
        PendingBox* box = nullptr;
        {
            const std::lock_guard<std::mutex> lock(mBoxMutex);
            if (mPendingBoxes.empty())
                return;
            box = mPendingBoxes.front();
            mPendingBoxes.pop_front();
        }
        // Shown outside the lock: the box blocks, and other threads may ask for more meanwhile.
        int result = 0;
        if (box->errorPopup)
            ShowErrorPopup(box->text);
        else
            result = ShowMessageBox(box->text, box->caption, box->flags);
        // Result and flag are set under the lock, so the waiting thread sees both together. Once
        // the lock is released the box must not be touched again: its owner may return and the
        // memory is gone.
        const std::lock_guard<std::mutex> lock(mBoxMutex);
        box->result = result;
        box->done = true;
        mBoxesChanged.notify_all();
    }
}

void QuorAppBase::LogScreenSaverError(const std::string& text)
{
    // The exchange is atomic, so only one caller gets to start the log afresh even if two threads
    // report errors at once.
    const bool first = !gScreenSaverLogStarted.exchange(true);
    FILE* const file = std::fopen(mScreenSaverLogPath.c_str(), first ? "w" : "a+");
    if (!file)
        return;
    std::fprintf(file, "%s %s %u\n", text.c_str(), plat::FormatLocalTime("%H:%M:%S").c_str(), plat::TickCount());
    std::fclose(file);
}

}  // namespace Quor
