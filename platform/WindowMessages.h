// Window message records with the Windows values: demo files store message ids, key codes and
// parameters as numbers, and the application's window procedure was written against them.
#pragma once

#include <cstdint>

namespace plat {

// Message ids.
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ENABLE = 0x000A;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUERYOPEN = 0x0013;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_SYSCOLORCHANGE = 0x0015;
constexpr uint32_t WM_ENDSESSION = 0x0016;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_DISPLAYCHANGE = 0x007E;
constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCHAR = 0x0106;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
// The message a second copy of the program sends to the running one (a registered message id
// lies in this range on Windows).
constexpr uint32_t WM_INSTANCE_NOTIFY = 0xC001;

// WM_SIZE first parameter.
constexpr uintptr_t SIZE_RESTORED = 0;
constexpr uintptr_t SIZE_MINIMIZED = 1;
constexpr uintptr_t SIZE_MAXIMIZED = 2;

// Held buttons and modifiers in the first parameter of mouse messages.
constexpr uintptr_t MK_LBUTTON = 0x0001;
constexpr uintptr_t MK_RBUTTON = 0x0002;
constexpr uintptr_t MK_SHIFT = 0x0004;
constexpr uintptr_t MK_CONTROL = 0x0008;
constexpr uintptr_t MK_MBUTTON = 0x0010;

// One wheel notch.
constexpr int WHEEL_DELTA = 120;

// The id of the frame timer.
constexpr uintptr_t FRAME_TIMER_ID = 100;

// Window ids: the main window's is the video window's own id; the hidden window exists as an
// id only (it receives nothing but what the program sends it).
constexpr uint32_t HIDDEN_WINDOW_ID = 0xFFFF0001u;

struct WindowMessage {
    uint32_t window = 0;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Two signed 16-bit words in one parameter, as Windows packs points and wheel deltas.
inline intptr_t MakeLParam(int low, int high)
{
    return intptr_t(uint32_t(uint16_t(int16_t(low))) | (uint32_t(uint16_t(int16_t(high))) << 16));
}
inline int LowWordSigned(intptr_t value) { return int16_t(uint16_t(uintptr_t(value) & 0xFFFF)); }
inline int HighWordSigned(intptr_t value) { return int16_t(uint16_t((uintptr_t(value) >> 16) & 0xFFFF)); }

// A key-down message of a key that was down already (the keyboard repeating a held key): bit 30
// of the second parameter, the key's previous state.
inline bool IsKeyRepeat(intptr_t keyLParam) { return ((uintptr_t(keyLParam) >> 30) & 1) != 0; }

}  // namespace plat
