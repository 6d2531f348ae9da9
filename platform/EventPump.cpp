/*
 * Drains SDL's event queue into window message records, and lets synthetic input enter that same
 * queue so it takes the identical path. Pump feeds each event to Translate, which updates the
 * modifier, button and mouse state as it goes, then appends the instance notification and at most
 * one timer record. Mouse and window events count only when they name the main window, so
 * SetMainWindow has to follow each window creation. StartEvents brings up SDL's queue first and
 * wraps the signal handlers afterwards, because the wrappers pass signals on to the handlers they
 * find. The mouse position is atomic for readers on other threads; the key and button state
 * belongs to the pumping thread.
 */
#include "platform/EventPump.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/Clock.h"
#include "platform/KeyboardQuery.h"
#include "platform/KeyTable.h"
#include "platform/TextCodec.h"

namespace plat {
namespace {

// Windows virtual-key codes, compared in Translate with what KeyCodeFromSdlKey returns.
constexpr int kKeyShift = 0x10;
constexpr int kKeyControl = 0x11;
constexpr int kKeyAlt = 0x12;
constexpr int kKeyF10 = 0x79;

// The characters Windows types for keys that SDL gives no text for.
char ControlCharacter(const int keyCode, const bool ctrl)
{
    // Backspace, Tab, Enter and Escape are settled before ctrl is looked at, so they give the same
    // character with or without it.
    switch (keyCode) {
    case 0x08:
        return 8;
    case 0x09:
        return 9;
    case 0x0D:
        return 13;
    case 0x1B:
        return 27;
    default:
        break;
    }
    // Ctrl with a letter types the letter's place in the alphabet: Ctrl+C is 'C' - 'A' + 1 = 3.
    if (ctrl && keyCode >= 'A' && keyCode <= 'Z')
        return char(keyCode - 'A' + 1);
    // Zero stands for no character; Translate then pushes no character record from here.
    return 0;
}

// The key-message second parameter: repeat count 1, Alt context, previous state and transition.
intptr_t KeyLParam(const bool down, const bool repeat, const bool alt)
{
    // A first press without Alt gives 0x00000001, its repeat 0x40000001 and its release
    // 0xC0000001; a first press with Alt gives 0x20000001.
    uint32_t value = 1;
    if (alt)
        value |= 1u << 29;
    // A key being let go was down before, so every release sets bit 30 just as a repeat does.
    if (!down || repeat)
        value |= 1u << 30;
    if (!down)
        value |= 1u << 31;
    // Built unsigned and widened from 32 bits, so with a 64-bit intptr_t a release stays positive
    // instead of being sign-extended.
    return intptr_t(value);
}

// raise may be called inside a signal handler; it runs whatever handler SIGTERM has at that
// moment, normally OnQuitSignal.
void OnHangUp(int) { ::raise(SIGTERM); }

// Written inside a signal handler and read by ordinary code. Nothing sets it back, so it stays
// true for the rest of the run.
std::atomic<bool> gQuitBySignal{false};
// Index 0 is SIGTERM and 1 is SIGINT; the signals array in NoteQuitSignals must keep that order,
// as OnQuitSignal picks by it.
struct sigaction gQuitHandlers[2];  // SDL's for SIGTERM and SIGINT, passed on to

void OnQuitSignal(const int sig, siginfo_t* const info, void* const context)
{
    // Raised before the signal is passed on, so whoever sees the resulting quit event already
    // finds the flag set.
    gQuitBySignal = true;
    const struct sigaction& passTo = gQuitHandlers[sig == SIGINT ? 1 : 0];
    // The two handler forms may share storage, so only the saved flags tell which one is valid to
    // call.
    if (passTo.sa_flags & SA_SIGINFO)
        passTo.sa_sigaction(sig, info, context);
    else if (passTo.sa_handler != SIG_DFL && passTo.sa_handler != SIG_IGN)
        passTo.sa_handler(sig);
}

// Notes that a quit came from a signal, before SDL's own handler turns it into a quit event.
// Only a handler SDL installed is wrapped: a default or ignored signal stays as it is.
void NoteQuitSignals()
{
    // Wrapping a second time would save OnQuitSignal as its own successor, and the first signal
    // would then recurse without end.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const int signals[2] = {SIGTERM, SIGINT};
    for (int i = 0; i < 2; ++i) {
        struct sigaction current {};
        if (::sigaction(signals[i], nullptr, &current) != 0 ||
            (!(current.sa_flags & SA_SIGINFO) && (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN)))
            continue;
        // Saved before the wrapper goes in, since a signal may arrive the moment it is installed.
        gQuitHandlers[i] = current;
        // Starting from a copy keeps the wrapped handler's mask and flags; SA_SIGINFO is added
        // because OnQuitSignal takes three parameters.
        struct sigaction note = current;
        note.sa_sigaction = OnQuitSignal;
        note.sa_flags = current.sa_flags | SA_SIGINFO;
        ::sigaction(signals[i], &note, nullptr);
    }
}

// A hang-up (the terminal that started the game closed) ends the game as SIGTERM does: it is
// passed on as SIGTERM, whose handler (SDL's, installed with the events) turns it into a quit that
// saves. A hang-up ignored from the start (nohup) stays ignored; without a SIGTERM handler the
// default stays too.
void PassHangUpAsTerminate()
{
    struct sigaction hangUp {};
    struct sigaction terminate {};
    if (::sigaction(SIGHUP, nullptr, &hangUp) != 0 || hangUp.sa_handler == SIG_IGN ||
        ::sigaction(SIGTERM, nullptr, &terminate) != 0 || terminate.sa_handler == SIG_DFL ||
        terminate.sa_handler == SIG_IGN)
        return;
    struct sigaction passOn {};
    passOn.sa_handler = OnHangUp;
    // Nothing more is blocked while OnHangUp runs, so the SIGTERM it raises need not wait for it
    // to return.
    sigemptyset(&passOn.sa_mask);
    // Lets system calls that the hang-up interrupts resume, where they can, instead of failing
    // with EINTR.
    passOn.sa_flags = SA_RESTART;
    ::sigaction(SIGHUP, &passOn, nullptr);
}

}  // namespace

bool StartEvents()
{
    // SDL counts subsystem starts and Push comes through here for every event, so the check keeps
    // that count from growing each time.
    if (!SDL_WasInit(SDL_INIT_EVENTS) && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return false;
    NoteQuitSignals();
    // Needs a SIGTERM handler in place, hence after the subsystem start. Running it again merely
    // installs the same handler once more.
    PassHangUpAsTerminate();
    return true;
}

bool QuitRequestedBySignal() { return gQuitBySignal.load(); }

void EventPump::SetMainWindow(const uint32_t windowId)
{
    // Naming the same window again keeps the modifiers; only a change drops them.
    if (windowId != mainWindow_)
        ReleaseModifiers();
    // heldOver_ survives the change, since its marks are what make the new window's first press of
    // a held key a repeat.
    mainWindow_ = windowId;
}

void EventPump::ReleaseModifiers()
{
    shiftHeld_ = false;
    ctrlHeld_ = false;
    // Matters beyond the flags: Translate drops typed text while this is set, so a stale true
    // would swallow all typing.
    altHeld_ = false;
}

// With no marks the keyboard is not asked at all, which is the usual case.
void EventPump::ForgetReleasedHeldOverKeys()
{
    // Asked at every pump: a key let go and pressed again within one frame is beyond any hand.
    // Where the keyboard cannot be asked, a mark lasts until the key's next event.
    heldOver_.erase(std::remove_if(heldOver_.begin(), heldOver_.end(),
                                   [this](int code) { return AskKeyboard(mainWindow_, code) == KeyboardAnswer::Up; }),
                    heldOver_.end());
}

void EventPump::SetPictureSize(const int width, const int height)
{
    // A zero or negative size is accepted; MapToPicture then hands window coordinates back
    // unscaled.
    pictureWidth_ = width;
    pictureHeight_ = height;
}

// There is one timer, so a second call replaces the first. The first record is due a full period
// from now, and a period of 0 acts like KillTimer.
void EventPump::SetTimer(const uintptr_t id, const uint32_t periodMs)
{
    timerId_ = id;
    timerPeriod_ = periodMs;
    lastTimer_ = TickCount();
}

// A zero period is the off state Pump tests for; the id and last tick may go stale because
// SetTimer overwrites both.
void EventPump::KillTimer() { timerPeriod_ = 0; }

void EventPump::GetMousePosition(int& x, int& y) const
{
    x = mouseX_.load();
    y = mouseY_.load();
}

WindowMessage EventPump::Make(const uint32_t message, const uintptr_t wParam, const intptr_t lParam) const
{
    WindowMessage record;
    // Events that name no window, such as a quit, get the main window's id here too.
    record.window = mainWindow_;
    record.message = message;
    record.wParam = wParam;
    record.lParam = lParam;
    return record;
}

void EventPump::MapToPicture(const int windowX, const int windowY, int& x, int& y) const
{
    // The answer for every early return below: no such window, no usable size, or a window exactly
    // as large as the picture.
    x = windowX;
    y = windowY;
    SDL_Window* const window = SDL_GetWindowFromID(mainWindow_);
    if (!window || pictureWidth_ <= 0 || pictureHeight_ <= 0)
        return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width <= 0 || height <= 0 || (width == pictureWidth_ && height == pictureHeight_))
        return;
    // The same fit the presenter draws with: scaled to the window, centred, shape kept.
    int destX = 0;
    int destY = 0;
    int destWidth = width;
    int destHeight = height;
    // Cross-multiplying compares the two shapes without rounding, in 64 bits against overflow. For
    // a 1920x1080 window and a 640x480 picture, 921600 > 691200 means bars at the sides: destWidth
    // is 1080 * 640 / 480 = 1440 and destX is 240.
    if (int64_t(width) * pictureHeight_ > int64_t(height) * pictureWidth_) {
        destWidth = int(int64_t(height) * pictureWidth_ / pictureHeight_);
        destX = (width - destWidth) / 2;
    } else {
        // Bars above and below, or none: an 800x800 window with a 640x480 picture gives destHeight
        // 600 and destY 100.
        destHeight = int(int64_t(width) * pictureHeight_ / pictureWidth_);
        destY = (height - destHeight) / 2;
    }
    // A very thin window rounds the fitted side to 0 (width 1 gives 1 * 480 / 640 = 0), and scale
    // would divide by it.
    if (destWidth <= 0 || destHeight <= 0)
        return;
    const auto scale = [](int value, int from, int to) {
        // Rounds down rather than towards zero, so a point just left of the picture does not land
        // on pixel 0: -1 scaled from 1440 to 640 is -((640 + 1439) / 1440) = -1.
        const int64_t scaled = int64_t(value) * to;
        return int(scaled >= 0 ? scaled / from : -((-scaled + from - 1) / from));
    };
    // Positions over the bars come out negative or beyond the picture and are not clamped. In the
    // 1920x1080 example, window x 960 becomes (960 - 240) * 640 / 1440 = 320.
    x = scale(windowX - destX, destWidth, pictureWidth_);
    y = scale(windowY - destY, destHeight, pictureHeight_);
}

uintptr_t EventPump::MouseFlags() const
{
    // The bits of buttons_ are in another order than the MK_ values, where right is 2 and middle
    // is 16, so each is mapped by itself.
    uintptr_t flags = 0;
    if (buttons_ & 1)
        flags |= MK_LBUTTON;
    if (buttons_ & 2)
        flags |= MK_MBUTTON;
    if (buttons_ & 4)
        flags |= MK_RBUTTON;
    if (shiftHeld_)
        flags |= MK_SHIFT;
    if (ctrlHeld_)
        flags |= MK_CONTROL;
    return flags;
}

// Keeps state from one event to the next, so events must be fed in the order they happened. May
// append no record, one or several.
void EventPump::Translate(const SDL_Event& event, std::vector<WindowMessage>& out)
{
    switch (event.type) {
    // Comes out as the same WM_CLOSE as the window's close button; QuitRequestedBySignal tells
    // whether a signal was behind it.
    case SDL_QUIT:
        out.push_back(Make(WM_CLOSE, 0, 0));
        break;
    case SDL_DISPLAYEVENT:
        out.push_back(Make(WM_DISPLAYCHANGE, 0, 0));
        break;
    case SDL_WINDOWEVENT: {
        // Late events of a window already replaced still carry its old id and end here.
        if (event.window.windowID != mainWindow_)
            break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back(Make(WM_ACTIVATEAPP, 1, 0));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releases made while another program has the keyboard never reach us.
            ReleaseModifiers();
            out.push_back(Make(WM_ACTIVATEAPP, 0, 0));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            out.push_back(Make(WM_SIZE, SIZE_MINIMIZED, 0));
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            out.push_back(Make(WM_SIZE, SIZE_MAXIMIZED, 0));
            break;
        case SDL_WINDOWEVENT_RESTORED:
            minimised_ = false;
            // Reports the picture's size, not the window's, in keeping with the picture pixels
            // used for the mouse.
            out.push_back(Make(WM_SIZE, SIZE_RESTORED, MakeLParam(pictureWidth_, pictureHeight_)));
            break;
        case SDL_WINDOWEVENT_MOVED:
            out.push_back(Make(WM_MOVE, 0, MakeLParam(event.window.data1, event.window.data2)));
            break;
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back(Make(WM_CLOSE, 0, 0));
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            out.push_back(Make(WM_PAINT, 0, 0));
            break;
        case SDL_WINDOWEVENT_ENTER:
            mouseIn_ = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // The last position is kept, so GetMousePosition goes on returning it while the mouse
            // is outside.
            mouseIn_ = false;
            break;
        default:
            break;
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int code = KeyCodeFromSdlKey(event.key.keysym.sym);
        const bool down = event.type == SDL_KEYDOWN;
        // The modifiers follow the keyboard, whatever window a key names: SDL releases the held
        // keys of a destroyed window (a switch of screen mode) under that window's id.
        if (code == kKeyShift)
            shiftHeld_ = down;
        else if (code == kKeyControl)
            ctrlHeld_ = down;
        else if (code == kKeyAlt)
            altHeld_ = down;
        // No key code means no key record, but the modifier state above has been brought up to
        // date by then.
        if (code == 0)
            break;
        const auto heldOver = std::find(heldOver_.begin(), heldOver_.end(), code);
        if (event.key.windowID != mainWindow_ && event.key.windowID != 0) {
            // Only a release marks a key, and only once, so the single erase below removes the
            // mark completely.
            if (!down && heldOver == heldOver_.end())
                heldOver_.push_back(code);
            break;
        }
        // The first press of a held-over key under the new window is its repeat; SDL marks the
        // ones after it itself.
        const bool repeat = event.key.repeat != 0 || (down && heldOver != heldOver_.end());
        // The mark has served after one event under the main window. A key held through a window
        // change is marked by its release under the old id, its next press gets lParam 0x40000001,
        // and later presses go by SDL's own repeat flag.
        if (heldOver != heldOver_.end())
            heldOver_.erase(heldOver);
        // The press of Alt itself counts as an Alt combination whatever the modifier bits say; its
        // release goes by those bits alone.
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0 || (code == kKeyAlt && down);
        const bool ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
        // Alt combinations and F10 are system keys, as Windows sends them.
        const bool system = alt || code == kKeyF10;
        const uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        out.push_back(Make(message, uintptr_t(code), KeyLParam(down, repeat, alt)));
        if (!down)
            break;
        if (alt && code != kKeyAlt) {
            // Windows types Alt combinations as system characters (lower-case letters).
            char c = ControlCharacter(code, false);
            // Key codes of letters and digits equal their ASCII capitals and digits: 'F' becomes
            // 'f', while '5' lies below 'A' and stays.
            if (c == 0 && ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')))
                c = char(code >= 'A' ? code - 'A' + 'a' : code);
            // Alt with a key that types nothing, such as an arrow, sends the key record alone.
            if (c != 0)
                out.push_back(Make(WM_SYSCHAR, uintptr_t(uint8_t(c)), KeyLParam(true, false, true)));
        } else if (const char c = ControlCharacter(code, ctrl)) {
            // Printable characters are not made here; they arrive through SDL_TEXTINPUT, so each
            // is typed once.
            out.push_back(Make(WM_CHAR, uintptr_t(uint8_t(c)), KeyLParam(true, repeat, false)));
        }
        break;
    }
    case SDL_TEXTINPUT: {
        // With Alt held the key branch has sent the system character already, and the text would
        // repeat it.
        if ((event.text.windowID != mainWindow_ && event.text.windowID != 0) || altHeld_)
            break;
        // One record per code-page byte; the uint8_t cast keeps é at 0xE9 instead of a
        // sign-extended value.
        const std::string bytes = Utf8ToCp1252(event.text.text);
        for (const char c : bytes)
            out.push_back(Make(WM_CHAR, uintptr_t(uint8_t(c)), KeyLParam(true, false, false)));
        break;
    }
    case SDL_MOUSEMOTION: {
        // Mouse events that SDL makes out of touches carry this id and are dropped.
        if (event.motion.windowID != mainWindow_ || event.motion.which == SDL_TOUCH_MOUSEID)
            break;
        int x = 0;
        int y = 0;
        MapToPicture(event.motion.x, event.motion.y, x, y);
        mouseX_ = x;
        mouseY_ = y;
        mouseIn_ = true;
        out.push_back(Make(WM_MOUSEMOVE, MouseFlags(), MakeLParam(x, y)));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.windowID != mainWindow_ || event.button.which == SDL_TOUCH_MOUSEID)
            break;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        int bit = 0;
        uint32_t message = 0;
        // Every second click of a run is a double click, as Windows counts them.
        const bool twice = down && event.button.clicks >= 2 && event.button.clicks % 2 == 0;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT:
            bit = 1;
            message = down ? (twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
            break;
        case SDL_BUTTON_MIDDLE:
            bit = 2;
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            break;
        case SDL_BUTTON_RIGHT:
            bit = 4;
            message = down ? (twice ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
            break;
        default:
            // Further buttons leave buttons_ and the published position untouched.
            return;
        }
        // Changed before MouseFlags reads it, so a press carries its own button's flag and a
        // release does not.
        buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
        int x = 0;
        int y = 0;
        MapToPicture(event.button.x, event.button.y, x, y);
        mouseX_ = x;
        mouseY_ = y;
        out.push_back(Make(message, MouseFlags(), MakeLParam(x, y)));
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.windowID != mainWindow_ || event.wheel.which == SDL_TOUCH_MOUSEID)
            break;
        int notches = event.wheel.y;
        // SDL negates the values in this mode; negating again keeps positive as away from the
        // user.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        // A purely sideways scroll has no vertical part and gives no record.
        if (notches == 0)
            break;
        // The delta has to fit 16 signed bits: 273 notches make 32760, while 274 would make 32880
        // and are held at 32767.
        const int delta = std::max(-32768, std::min(32767, notches * WHEEL_DELTA));
        // Delta in the high word, flags in the low one. One notch towards the user is -120, or
        // 0xFF88, giving 0xFF880000 with nothing held; the uint16_t cast keeps sign bits from
        // spreading upwards.
        const uintptr_t wParam = (uintptr_t(uint16_t(int16_t(delta))) << 16) | MouseFlags();
        out.push_back(Make(WM_MOUSEWHEEL, wParam, MakeLParam(mouseX_.load(), mouseY_.load())));
        break;
    }
    default:
        break;
    }
}

bool EventPump::Pump(std::vector<WindowMessage>& out)
{
    // The caller's list is appended to, not cleared, so only growth counts as something added.
    const size_t before = out.size();
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            Translate(event, out);
    }
    // After the drain, so a press in this pump meets its mark first and marks made in this pump
    // are checked as well.
    ForgetReleasedHeldOverKeys();
    if (instancePoll_ && instancePoll_())
        out.push_back(Make(WM_INSTANCE_NOTIFY, 0, 0));
    if (timerPeriod_ > 0) {
        const uint32_t now = TickCount();
        if (TickDelta(now, lastTimer_) >= timerPeriod_) {
            // Counts anew from now, so missed periods are dropped: with a period of 50 and a pump
            // 170 late, one record goes out and the next is due 50 after this pump.
            lastTimer_ = now;
            out.push_back(Make(WM_TIMER, timerId_, 0));
        }
    }
    return out.size() != before;
}

namespace {

bool Push(SDL_Event& event)
{
    if (!StartEvents())
        return false;
    event.common.timestamp = SDL_GetTicks();
    // SDL returns 1 for a queued event, 0 for a filtered one and a negative value on error; only
    // the first is success.
    return SDL_PushEvent(&event) == 1;
}

bool PushWindowEvent(const uint32_t windowId, const uint8_t what)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = what;
    return Push(event);
}

}  // namespace

bool PushKeyEvent(const uint32_t windowId, const int keyCode, const bool down, const bool alt, const bool ctrl)
{
    SDL_Event event;
    // Clearing the whole union leaves key.repeat 0, so a pushed press is a repeat only if the key
    // is marked as held over.
    std::memset(&event, 0, sizeof event);
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SdlKeyFromKeyCode(keyCode);
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    // Sets the modifiers of this one event. The pump's own held state changes only when the
    // modifier keys themselves are pushed.
    event.key.keysym.mod = Uint16((alt ? KMOD_LALT : 0) | (ctrl ? KMOD_LCTRL : 0));
    // A code without an SDL key is refused before anything is queued.
    return event.key.keysym.sym != SDLK_UNKNOWN && Push(event);
}

bool PushTextEvent(const uint32_t windowId, const std::string& text)
{
    // One event per character keeps every piece inside SDL's small text buffer.
    for (const char c : text) {
        SDL_Event event;
        std::memset(&event, 0, sizeof event);
        event.type = SDL_TEXTINPUT;
        event.text.windowID = windowId;
        const std::string utf8 = Cp1252ToUtf8(std::string(1, c));
        // The copy stops one byte short of the buffer, and the cleared event supplies the closing
        // zero.
        std::memcpy(event.text.text, utf8.data(), std::min(utf8.size(), sizeof event.text.text - 1));
        // Characters queued before a failure stay in the queue.
        if (!Push(event))
            return false;
    }
    return true;
}

bool PushMouseMoveEvent(const uint32_t windowId, const int x, const int y)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = x;
    event.motion.y = y;
    return Push(event);
}

bool PushMouseButtonEvent(const uint32_t windowId, const int x, const int y, const int button, const bool down,
                          const int clicks)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    event.button.button = Uint8(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Anything below 1 counts as a single click.
    event.button.clicks = Uint8(std::max(1, clicks));
    event.button.x = x;
    event.button.y = y;
    return Push(event);
}

bool PushMouseWheelEvent(const uint32_t windowId, const int notches)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    // Whole notches; Translate multiplies them by WHEEL_DELTA.
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return Push(event);
}

bool PushFocusEvent(const uint32_t windowId, const bool gained)
{
    return PushWindowEvent(windowId, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

bool PushMinimiseEvent(const uint32_t windowId, const bool minimised)
{
    return PushWindowEvent(windowId, minimised ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED);
}

bool PushCloseEvent(const uint32_t windowId) { return PushWindowEvent(windowId, SDL_WINDOWEVENT_CLOSE); }

bool PushQuitEvent()
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_QUIT;
    return Push(event);
}

}  // namespace plat
