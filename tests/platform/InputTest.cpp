/*
 * Checks how SDL input becomes Windows-style messages, along with the key code table and the
 * clipboard's text conversion. Most pump tests push events into SDL's queue, let the pump empty it
 * and compare the messages that come out, in order. One test hands events straight to Translate,
 * because it needs control of SDL's repeat flag. The pump remembers held keys, the main window and
 * the mouse position between events, so the order of events within a test matters.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "framework/widgets/KeyCodes.h"
#include "platform/Clipboard.h"
#include "platform/EventPump.h"
#include "platform/KeyTable.h"

namespace plat {
namespace {

using namespace Quor;

TEST(KeyTable, EveryNamedKeyMapsBothWays)
{
    // Each code listed here must come back unchanged from the trip to SDL and back. Where several
    // SDL keys share a code, this works because both directions agree on one main key.
    std::vector<int> codes = {KEYCODE_BACK,  KEYCODE_TAB,    KEYCODE_RETURN, KEYCODE_SHIFT,     KEYCODE_CONTROL,
                              KEYCODE_MENU,  KEYCODE_ESCAPE, KEYCODE_SPACE,  KEYCODE_PRIOR,     KEYCODE_NEXT,
                              KEYCODE_END,   KEYCODE_HOME,   KEYCODE_LEFT,   KEYCODE_UP,        KEYCODE_RIGHT,
                              KEYCODE_DOWN,  KEYCODE_INSERT, KEYCODE_DELETE, KEYCODE_NUMPAD0,   KEYCODE_NUMPAD9,
                              KEYCODE_ADD,   KEYCODE_F1,     KEYCODE_F4,     KEYCODE_F8,        KEYCODE_F12,
                              KEYCODE_OEM_1, KEYCODE_OEM_7,  KEYCODE_PAUSE,  KEYCODE_OEM_MINUS, KEYCODE_SNAPSHOT};
    for (int c = '0'; c <= '9'; c++)
        codes.push_back(c);
    for (int c = 'A'; c <= 'Z'; c++)
        codes.push_back(c);
    for (const int code : codes) {
        const int32_t sdl = SdlKeyFromKeyCode(code);
        ASSERT_NE(sdl, SDLK_UNKNOWN) << code;
        EXPECT_EQ(KeyCodeFromSdlKey(sdl), code) << code;
    }
    struct Case {
        SDL_Keycode sdl;
        int code;
    };
    // These go one way only. SDL names letter keys by their lower-case character, 97 for SDLK_a,
    // while the key code is the capital, 65. Left and right modifiers fold into one code, and a
    // key without a code gives 0.
    const Case kCases[] = {{SDLK_a, 'A'},
                           {SDLK_z, 'Z'},
                           {SDLK_RSHIFT, KEYCODE_SHIFT},
                           {SDLK_RCTRL, KEYCODE_CONTROL},
                           {SDLK_RALT, KEYCODE_MENU},
                           {SDLK_KP_ENTER, KEYCODE_RETURN},
                           {SDLK_F10, KEYCODE_F10},
                           {SDLK_UNKNOWN, 0},
                           {SDLK_AUDIOPLAY, 0}};
    for (const Case& c : kCases)
        EXPECT_EQ(KeyCodeFromSdlKey(c.sdl), c.code) << c.sdl;
    // The reverse direction gives the main key of a shared code.
    EXPECT_EQ(SdlKeyFromKeyCode(KEYCODE_SHIFT), SDLK_LSHIFT);
    EXPECT_EQ(SdlKeyFromKeyCode(KEYCODE_RETURN), SDLK_RETURN);
    EXPECT_EQ(SdlKeyFromKeyCode(0xFF), SDLK_UNKNOWN);
}

TEST(Clipboard, Windows1252TextSurvivesARoundTrip)
{
    ASSERT_TRUE(StartEvents());
    // Accented letters, the euro sign and curly quotes lie above 127 in 1252 and need UTF-8.
    const std::string text = "Caf\xE9 \x80 5 \x93quoted\x94 \xFC\xDF";
    // Byte 0x80 is the euro sign, U+20AC, in 1252 but a control character in Latin-1, so copying
    // byte values straight to code points would not do.
    ASSERT_TRUE(SetClipboardText(text));
    EXPECT_EQ(GetClipboardText(), text);
    ASSERT_TRUE(SetClipboardText(""));
    EXPECT_EQ(GetClipboardText(), "");
}

// The test framework builds a new fixture for each test, so mPump starts with no keys held. SDL's
// event queue is shared by the whole process and has to be emptied separately.
class PumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartEvents());
        // Drops events left by earlier tests or by starting SDL, which would otherwise appear
        // among the first messages drained.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        mPump.SetMainWindow(kWindow);
    }
    std::vector<WindowMessage> Drain()
    {
        std::vector<WindowMessage> out;
        mPump.Pump(out);
        return out;
    }
    static constexpr uint32_t kWindow = 7;
    EventPump mPump;
};

TEST_F(PumpTest, KeysGiveKeyMessagesAndTheCharactersSdlTypesNoTextFor)
{
    struct Case {
        int code;
        bool alt;
        bool ctrl;
        std::vector<std::pair<uint32_t, uintptr_t>> expected;
    };
    // The rows show which keys carry a character. Ctrl+V gives 22, the letter's code 86 less 64,
    // while Backspace gives 8 and Return 13. Arrows and function keys give none. Alt turns the
    // messages into their system forms, and F10 gets those even without Alt.
    const Case kCases[] = {
        {KEYCODE_LEFT, false, false, {{WM_KEYDOWN, KEYCODE_LEFT}, {WM_KEYUP, KEYCODE_LEFT}}},
        {KEYCODE_BACK, false, false, {{WM_KEYDOWN, KEYCODE_BACK}, {WM_CHAR, 8}, {WM_KEYUP, KEYCODE_BACK}}},
        {KEYCODE_RETURN, false, false, {{WM_KEYDOWN, KEYCODE_RETURN}, {WM_CHAR, 13}, {WM_KEYUP, KEYCODE_RETURN}}},
        {'V', false, true, {{WM_KEYDOWN, 'V'}, {WM_CHAR, 22}, {WM_KEYUP, 'V'}}},
        {KEYCODE_RETURN,
         true,
         false,
         {{WM_SYSKEYDOWN, KEYCODE_RETURN}, {WM_SYSCHAR, 13}, {WM_SYSKEYUP, KEYCODE_RETURN}}},
        {KEYCODE_F4, true, false, {{WM_SYSKEYDOWN, KEYCODE_F4}, {WM_SYSKEYUP, KEYCODE_F4}}},
        {KEYCODE_F10, false, false, {{WM_SYSKEYDOWN, KEYCODE_F10}, {WM_SYSKEYUP, KEYCODE_F10}}},
    };
    for (const Case& c : kCases) {
        // Press and release are both queued before draining, so the comparison also fixes the
        // place of the character: after the key-down and before the key-up.
        ASSERT_TRUE(PushKeyEvent(kWindow, c.code, true, c.alt, c.ctrl));
        ASSERT_TRUE(PushKeyEvent(kWindow, c.code, false, c.alt, c.ctrl));
        std::vector<std::pair<uint32_t, uintptr_t>> got;
        for (const WindowMessage& m : Drain()) {
            EXPECT_EQ(m.window, kWindow);
            got.emplace_back(m.message, m.wParam);
        }
        EXPECT_EQ(got, c.expected) << c.code;
    }
}

TEST_F(PumpTest, TextBecomesWindows1252Bytes)
{
    // SDL text is UTF-8, where these three characters take 1, 2 and 3 bytes. The pump must still
    // give one message for each character, carrying its single 1252 byte.
    ASSERT_TRUE(PushTextEvent(kWindow, "a\xE9\x80"));
    const auto out = Drain();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].wParam, uintptr_t('a'));
    EXPECT_EQ(out[1].wParam, 0xE9u);
    EXPECT_EQ(out[2].wParam, 0x80u);
    for (const WindowMessage& m : out)
        EXPECT_EQ(m.message, WM_CHAR);
}

// Text is dropped while Alt is held; Alt must not stay held once the keyboard let it go, whatever
// window SDL names in the release (a screen-mode switch re-creates the window, and SDL releases
// the held keys under the destroyed window's id).
TEST_F(PumpTest, TextIsTypedOnceAltIsLetGo)
{
    constexpr uint32_t kNone = 0;
    constexpr uint32_t kNewWindow = kWindow + 1;
    struct Case {
        const char* name;
        bool loseFocus;       // the main window loses the focus after Alt went down
        uint32_t newWindow;   // the main window becomes this one (kNone: stays)
        uint32_t releasedOn;  // Alt's release names this window (kNone: no release)
        size_t typed;         // characters the text then gives
    };
    const Case kCases[] = {
        {"Alt still held", false, kNone, kNone, 0},
        {"window re-created, released on the old one", false, kNewWindow, kWindow, 1},
        {"window re-created, never released", false, kNewWindow, kNone, 1},
        {"released naming another window", false, kNone, 99, 1},
        {"focus lost", true, kNone, kNone, 1},
    };
    for (const Case& c : kCases) {
        // Each case gets its own pump, so an Alt left held by one case can't affect the next.
        EventPump pump;
        pump.SetMainWindow(kWindow);
        std::vector<WindowMessage> out;
        ASSERT_TRUE(PushKeyEvent(kWindow, KEYCODE_MENU, true, true));
        // The press is pumped on its own, so the pump already holds Alt when the focus or the main
        // window changes.
        pump.Pump(out);
        if (c.loseFocus) {
            ASSERT_TRUE(PushFocusEvent(kWindow, false));
        }
        pump.Pump(out);
        // The window changes before the release is pushed, so in the second case the release names
        // a window that is no longer the main one.
        if (c.newWindow != kNone)
            pump.SetMainWindow(c.newWindow);
        if (c.releasedOn != kNone) {
            ASSERT_TRUE(PushKeyEvent(c.releasedOn, KEYCODE_MENU, false));
        }
        // The text names the current main window, so it can't be dropped for belonging to another
        // one. Whether it is typed depends on the Alt state alone.
        ASSERT_TRUE(PushTextEvent(pump.GetMainWindow(), "x"));
        out.clear();
        pump.Pump(out);
        size_t typed = 0;
        for (const WindowMessage& m : out)
            typed += m.message == WM_CHAR && m.wParam == uintptr_t('x');
        EXPECT_EQ(typed, c.typed) << c.name;
    }
}

// One press of Alt+Enter is one press: SDL's own repeats, and the first press SDL reports for a
// key held while the screen-mode switch re-created the window, are marked as repeats (bit 30);
// a press after the key's release under the new window is a new one.
TEST_F(PumpTest, AKeyHeldAcrossTheWindowsReCreationKeepsRepeating)
{
    constexpr uint32_t kNewWindow = kWindow + 1;
    struct Case {
        const char* name;
        uint32_t window;  // the event names it; the main window is the new one from the third case
        bool down;
        bool sdlRepeat;
        size_t messages;  // key messages the event gives (the release of the old window gives none)
        bool repeat;
    };
    // The rows are one continuous story told to the same pump: each expectation rests on the state
    // left by the rows before it, so they can't be reordered or run singly.
    const Case kCases[] = {
        {"pressed", kWindow, true, false, 1, false},
        {"SDL repeats it", kWindow, true, true, 1, true},
        {"the old window's release", kWindow, false, false, 0, false},
        {"held on: the new window's first press", kNewWindow, true, false, 1, true},
        {"and SDL's repeats after it", kNewWindow, true, true, 1, true},
        {"let go", kNewWindow, false, false, 1, true},  // a release always had the key down
        {"pressed anew", kNewWindow, true, false, 1, false},
    };
    for (const Case& c : kCases) {
        // The switch happens just before the third event, so the old window's release arrives when
        // that window is no longer the main one. It gives no message, but the key must still count
        // as held.
        if (&c == &kCases[2])
            mPump.SetMainWindow(kNewWindow);
        SDL_Event event;
        // SDL_Event is a union, so clearing all of it leaves no stray values in fields that aren't
        // set below.
        std::memset(&event, 0, sizeof event);
        event.type = c.down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = c.window;
        event.key.repeat = c.sdlRepeat ? 1 : 0;
        event.key.keysym.sym = SDLK_RETURN;
        event.key.keysym.mod = KMOD_LALT;
        std::vector<WindowMessage> out;
        mPump.Translate(event, out);
        std::vector<WindowMessage> keys;
        for (const WindowMessage& m : out) {
            // Alt+Enter also gives a WM_SYSCHAR, which is left out so that the count covers key
            // messages only. The held Alt is why the system forms are the ones looked for.
            if (m.message == WM_SYSKEYDOWN || m.message == WM_SYSKEYUP)
                keys.push_back(m);
        }
        ASSERT_EQ(keys.size(), c.messages) << c.name;
        if (!keys.empty()) {
            EXPECT_EQ(IsKeyRepeat(keys[0].lParam), c.repeat) << c.name;
        }
    }
}

TEST_F(PumpTest, ButtonsDoubleClicksAndTheWheel)
{
    PushMouseMoveEvent(kWindow, 30, -2);
    PushMouseButtonEvent(kWindow, 30, 40, SDL_BUTTON_LEFT, true, 1);
    PushMouseButtonEvent(kWindow, 30, 40, SDL_BUTTON_LEFT, false, 1);
    // The click count decides the message: 2 turns a press into a double click. The left button
    // isn't released after this, which the button state check below relies on.
    PushMouseButtonEvent(kWindow, 30, 40, SDL_BUTTON_LEFT, true, 2);
    PushMouseButtonEvent(kWindow, 30, 40, SDL_BUTTON_RIGHT, true, 2);
    PushMouseButtonEvent(kWindow, 30, 40, SDL_BUTTON_MIDDLE, true, 1);
    PushMouseButtonEvent(kWindow, 30, 40, SDL_BUTTON_MIDDLE, false, 1);
    PushMouseWheelEvent(kWindow, -2);
    PushMouseButtonEvent(99, 30, 40, SDL_BUTTON_LEFT, true, 1);  // another window: dropped
    const auto out = Drain();
    const std::vector<uint32_t> kMessages = {WM_MOUSEMOVE,     WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                             WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MOUSEWHEEL};
    ASSERT_EQ(out.size(), kMessages.size());
    for (size_t i = 0; i < out.size(); i++)
        EXPECT_EQ(out[i].message, kMessages[i]) << i;
    // lParam packs x into the low 16 bits and y into the high 16. Read as signed, 0xFFFE gives -2
    // and not 65534, which matters when the pointer leaves the window at the top or left.
    EXPECT_EQ(LowWordSigned(out[0].lParam), 30);
    EXPECT_EQ(HighWordSigned(out[0].lParam), -2);
    // At the right button's press the left one is still down, so both bits must be set.
    EXPECT_EQ(out[4].wParam & (MK_LBUTTON | MK_RBUTTON), MK_LBUTTON | MK_RBUTTON);
    // One wheel notch counts 120, so two notches towards the user give -240 in the high word.
    EXPECT_EQ(HighWordSigned(intptr_t(out[7].wParam)), -240);
    int x = 0;
    int y = 0;
    // The move set y to -2 and the button events carried 40, so this shows that buttons update the
    // remembered position too.
    mPump.GetMousePosition(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
}

TEST_F(PumpTest, WindowEventsAndTheInstanceNotification)
{
    PushFocusEvent(kWindow, false);
    PushMinimiseEvent(kWindow, true);
    PushMinimiseEvent(kWindow, false);
    PushCloseEvent(kWindow);
    PushQuitEvent();
    bool notified = true;
    // The callback gives true once and false from then on, so one message is expected however
    // often the pump asks. It comes after the queued events, though nothing was pushed for it.
    mPump.SetInstanceNotification([&] { return std::exchange(notified, false); });
    const auto out = Drain();
    std::vector<std::pair<uint32_t, uintptr_t>> got;
    for (const WindowMessage& m : out)
        got.emplace_back(m.message, m.wParam);
    // A request to close the window and a request to quit both become WM_CLOSE, hence two in a
    // row.
    const std::vector<std::pair<uint32_t, uintptr_t>> kExpected = {
        {WM_ACTIVATEAPP, 0}, {WM_SIZE, SIZE_MINIMIZED}, {WM_SIZE, SIZE_RESTORED}, {WM_CLOSE, 0},
        {WM_CLOSE, 0},       {WM_INSTANCE_NOTIFY, 0}};
    EXPECT_EQ(got, kExpected);
}

}  // namespace
}  // namespace plat
