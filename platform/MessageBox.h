// System message boxes. Flags and results carry the Windows values the framework's logic was
// written against (a Yes/No question answers IDYES or IDNO, and so on).
// With a display the box is an SDL message box, which SDL shows from a helper process; the helper
// ends with the program however it ends, and a quit signal closes it. Without a display the text
// goes to standard error and the default button is the answer, so headless runs never block. Tests install a scripted
// answerer (ScopedMessageBoxScript) that also records every box shown.
#pragma once

#include <deque>
#include <string>
#include <thread>
#include <vector>

struct SDL_Window;

namespace plat {

// Button sets (low four bits).
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
// Icons.
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
// Which button is the default (first when none is given).
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;

// Results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a box with Windows-1252 text and caption over the owner window (none: a free box);
// returns the pressed button's result. Closing the box without a button answers IDCANCEL where
// there is one, else the default.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags, SDL_Window* owner = nullptr);

// A quit signal came: the box on screen closes at once (as closed without a button) and later
// boxes go to standard error. Safe in a signal handler.
void CloseMessageBoxesForQuit();

// The answer a box with these flags gives when nobody presses anything.
int DefaultMessageBoxResult(unsigned flags);

struct MessageBoxCall {
    std::string text;
    std::string caption;
    unsigned flags = 0;
    std::thread::id thread = std::this_thread::get_id();  // who asked for the box
};

// While it lives, boxes are answered from the script in order (the default once it runs out)
// and recorded; nothing is shown or printed.
class ScopedMessageBoxScript {
public:
    explicit ScopedMessageBoxScript(std::deque<int> answers = {});
    ~ScopedMessageBoxScript();
    ScopedMessageBoxScript(const ScopedMessageBoxScript&) = delete;
    ScopedMessageBoxScript& operator=(const ScopedMessageBoxScript&) = delete;

    const std::vector<MessageBoxCall>& Calls() const { return calls_; }
    int Answer(const MessageBoxCall& call);

private:
    std::deque<int> answers_;
    std::vector<MessageBoxCall> calls_;
};

}  // namespace plat
