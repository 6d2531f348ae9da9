// Key codes of the widget tree and of recorded demos: the Windows virtual-key values, because
// demo files store them and the widgets' key handling was written against them. The platform's
// event pump maps the keyboard onto these numbers; nothing else may use bare key numbers.
#pragma once

namespace Quor {

enum KeyCode : int {
    KEYCODE_UNKNOWN = 0x00,
    KEYCODE_LBUTTON = 0x01,
    KEYCODE_RBUTTON = 0x02,
    KEYCODE_MBUTTON = 0x04,
    KEYCODE_BACK = 0x08,
    KEYCODE_TAB = 0x09,
    KEYCODE_CLEAR = 0x0C,
    KEYCODE_RETURN = 0x0D,
    KEYCODE_SHIFT = 0x10,
    KEYCODE_CONTROL = 0x11,
    KEYCODE_MENU = 0x12,  // Alt
    KEYCODE_PAUSE = 0x13,
    KEYCODE_CAPITAL = 0x14,
    KEYCODE_ESCAPE = 0x1B,
    KEYCODE_SPACE = 0x20,
    KEYCODE_PRIOR = 0x21,  // Page Up
    KEYCODE_NEXT = 0x22,   // Page Down
    KEYCODE_END = 0x23,
    KEYCODE_HOME = 0x24,
    KEYCODE_LEFT = 0x25,
    KEYCODE_UP = 0x26,
    KEYCODE_RIGHT = 0x27,
    KEYCODE_DOWN = 0x28,
    KEYCODE_SELECT = 0x29,
    KEYCODE_PRINT = 0x2A,
    KEYCODE_EXECUTE = 0x2B,
    KEYCODE_SNAPSHOT = 0x2C,
    KEYCODE_INSERT = 0x2D,
    KEYCODE_DELETE = 0x2E,
    KEYCODE_HELP = 0x2F,
    KEYCODE_ASCIIBEGIN = 0x30,  // '0'..'9' and 'A'..'Z' are their own upper-case characters
    KEYCODE_ASCIIEND = 0x5A,
    KEYCODE_LWIN = 0x5B,
    KEYCODE_RWIN = 0x5C,
    KEYCODE_APPS = 0x5D,
    KEYCODE_NUMPAD0 = 0x60,
    KEYCODE_NUMPAD9 = 0x69,
    KEYCODE_MULTIPLY = 0x6A,
    KEYCODE_ADD = 0x6B,
    KEYCODE_SEPARATOR = 0x6C,
    KEYCODE_SUBTRACT = 0x6D,
    KEYCODE_DECIMAL = 0x6E,
    KEYCODE_DIVIDE = 0x6F,
    KEYCODE_F1 = 0x70,
    KEYCODE_F2 = 0x71,
    KEYCODE_F3 = 0x72,
    KEYCODE_F4 = 0x73,
    KEYCODE_F5 = 0x74,
    KEYCODE_F6 = 0x75,
    KEYCODE_F7 = 0x76,
    KEYCODE_F8 = 0x77,
    KEYCODE_F9 = 0x78,
    KEYCODE_F10 = 0x79,
    KEYCODE_F11 = 0x7A,
    KEYCODE_F12 = 0x7B,
    KEYCODE_NUMLOCK = 0x90,
    KEYCODE_SCROLL = 0x91,
    KEYCODE_OEM_1 = 0xBA,       // ;:
    KEYCODE_OEM_PLUS = 0xBB,    // =+
    KEYCODE_OEM_COMMA = 0xBC,   // ,<
    KEYCODE_OEM_MINUS = 0xBD,   // -_
    KEYCODE_OEM_PERIOD = 0xBE,  // .>
    KEYCODE_OEM_2 = 0xBF,       // /?
    KEYCODE_OEM_3 = 0xC0,       // `~
    KEYCODE_OEM_4 = 0xDB,       // [{
    KEYCODE_OEM_5 = 0xDC,       // \|
    KEYCODE_OEM_6 = 0xDD,       // ]}
    KEYCODE_OEM_7 = 0xDE,       // '"
};

// The control characters the edit field reacts to among typed characters.
enum ControlChar : char {
    CHAR_CTRL_C = 3,
    CHAR_BACKSPACE = 8,
    CHAR_LINE_FEED = 10,
    CHAR_RETURN = 13,
    CHAR_CTRL_V = 22,
    CHAR_CTRL_X = 24,
    CHAR_CTRL_Z = 26,
    CHAR_ESCAPE = 27,
};

}  // namespace Quor
