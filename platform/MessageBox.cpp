#include "platform/MessageBox.h"

#include <SDL.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/TextCodec.h"

namespace plat {

namespace {

ScopedMessageBoxScript* gScript = nullptr;

// SDL shows an X11 box from a child process it forks and waits for. That helper inherits our
// signal handlers, so left alone it would ignore the quit signals, and it would outlive a killed
// program. The program and its helper share this page: the helper's pid, so that a quit signal
// can close the box, and whether one came before the helper could say who it is.
struct BoxHelperPage {
    std::atomic<pid_t> helper;
    std::atomic<bool> quit;
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the page is read from a signal handler and shared across processes");

std::atomic<BoxHelperPage*> gHelperPage{nullptr};
std::atomic<bool> gBoxesClosedBySignal{false};
pid_t gBoxOwner = 0;                    // the program's pid while a box is up
thread_local bool tShowingBox = false;  // a fork on this thread now makes the box's helper

// Runs in every child forked while this thread shows a box, before SDL's own code goes on there.
void TieHelperToProgram()
{
    if (!tShowingBox)
        return;
    tShowingBox = false;
    // Ends with the program, however it ends; a program gone before this line is seen below.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != gBoxOwner)
        ::_exit(1);
    // Ctrl+C at the terminal reaches the whole process group: the helper goes with the rest.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(sig, &byDefault, nullptr);
        sigaddset(&quitSignals, sig);
    }
    ::sigprocmask(SIG_UNBLOCK, &quitSignals, nullptr);
    BoxHelperPage* const page = gHelperPage.load();
    if (page == nullptr)
        return;
    page->helper.store(::getpid());
    if (page->quit.load())
        ::_exit(1);
}

void PrepareBoxHelpers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        void* const memory =
            ::mmap(nullptr, sizeof(BoxHelperPage), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED)
            gHelperPage = new (memory) BoxHelperPage{{0}, {false}};
        ::pthread_atfork(nullptr, nullptr, TieHelperToProgram);
    });
}

int ShowSdlBox(const SDL_MessageBoxData& data, int& pressed)
{
    PrepareBoxHelpers();
    gBoxOwner = ::getpid();
    tShowingBox = true;
    const int shown = SDL_ShowMessageBox(&data, &pressed);
    tShowingBox = false;
    if (BoxHelperPage* const page = gHelperPage.load())
        page->helper.store(0);
    return shown;
}

struct ButtonSet {
    int results[3];
    const char* labels[3];
    int count;
};

ButtonSet ButtonsFor(unsigned flags)
{
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return {{IDOK, IDCANCEL, 0}, {"OK", "Cancel", nullptr}, 2};
    case MB_YESNOCANCEL:
        return {{IDYES, IDNO, IDCANCEL}, {"Yes", "No", "Cancel"}, 3};
    case MB_YESNO:
        return {{IDYES, IDNO, 0}, {"Yes", "No", nullptr}, 2};
    case MB_RETRYCANCEL:
        return {{IDRETRY, IDCANCEL, 0}, {"Retry", "Cancel", nullptr}, 2};
    default:
        return {{IDOK, 0, 0}, {"OK", nullptr, nullptr}, 1};
    }
}

int DefaultIndex(unsigned flags, int count)
{
    int index = 0;
    if (flags & MB_DEFBUTTON3)
        index = 2;
    else if (flags & MB_DEFBUTTON2)
        index = 1;
    return index < count ? index : 0;
}

bool HaveDisplay()
{
    // The dummy and offscreen drivers mean "no screen" even when an X server is reachable; asking
    // SDL for a box there would pop up a window that nobody answers.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

Uint32 SdlIconFlag(unsigned flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
        return SDL_MESSAGEBOX_WARNING;
    default:
        return SDL_MESSAGEBOX_INFORMATION;
    }
}

}  // namespace

int DefaultMessageBoxResult(unsigned flags)
{
    const ButtonSet set = ButtonsFor(flags);
    return set.results[DefaultIndex(flags, set.count)];
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags, SDL_Window* owner)
{
    if (gScript != nullptr)
        return gScript->Answer({text, caption, flags, std::this_thread::get_id()});

    const ButtonSet set = ButtonsFor(flags);
    const int defaultIndex = DefaultIndex(flags, set.count);
    const std::string utf8Text = Cp1252ToUtf8(text);
    const std::string utf8Caption = Cp1252ToUtf8(caption);

    // After a quit signal nobody may be at the screen: the text goes to standard error.
    if (HaveDisplay() && !gBoxesClosedBySignal.load()) {
        SDL_MessageBoxButtonData buttons[3]{};
        int escapeResult = set.results[defaultIndex];
        for (int i = 0; i < set.count; ++i) {
            buttons[i].buttonid = set.results[i];
            buttons[i].text = set.labels[i];
            if (i == defaultIndex)
                buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (set.results[i] == IDCANCEL)
                escapeResult = IDCANCEL;
        }
        for (int i = 0; i < set.count; ++i) {
            if (set.results[i] == escapeResult)
                buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        SDL_MessageBoxData data{};
        data.flags = SdlIconFlag(flags);
        data.window = owner;
        data.title = utf8Caption.c_str();
        data.message = utf8Text.c_str();
        data.numbuttons = set.count;
        data.buttons = buttons;
        int pressed = -1;
        const int shown = ShowSdlBox(data, pressed);
        if (gBoxesClosedBySignal.load()) {
            // Closed by the signal: as if closed without a button, and the text is not lost.
            std::fprintf(stderr, "[%s] %s\n", utf8Caption.c_str(), utf8Text.c_str());
            return escapeResult;
        }
        if (shown == 0)
            return pressed >= 0 ? pressed : escapeResult;
        // No box could be shown after all: fall through to the headless report.
    }
    std::fprintf(stderr, "[%s] %s\n", utf8Caption.c_str(), utf8Text.c_str());
    return set.results[defaultIndex];
}

void CloseMessageBoxesForQuit()
{
    gBoxesClosedBySignal.store(true);
    BoxHelperPage* const page = gHelperPage.load();
    if (page == nullptr)
        return;
    page->quit.store(true);
    const pid_t helper = page->helper.load();
    if (helper > 0)
        ::kill(helper, SIGKILL);
}

ScopedMessageBoxScript::ScopedMessageBoxScript(std::deque<int> answers) : answers_(std::move(answers))
{
    gScript = this;
}

ScopedMessageBoxScript::~ScopedMessageBoxScript()
{
    if (gScript == this)
        gScript = nullptr;
}

int ScopedMessageBoxScript::Answer(const MessageBoxCall& call)
{
    calls_.push_back(call);
    if (answers_.empty())
        return DefaultMessageBoxResult(call.flags);
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace plat
