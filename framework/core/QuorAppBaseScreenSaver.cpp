// Screen-saver mode: the program runs as the system's screen saver and ends on the first real
// input. A few small mouse moves are forgiven, since a mouse on a desk drifts. No password is
// ever asked for: the system offers none to check here.
#include "framework/core/QuorAppBase.h"
#include "platform/EventPump.h"

namespace Quor {

namespace {

// Mouse moves up to this many are taken; the next one ends the saver.
constexpr int kForgivenMoves = 3;

}  // namespace

bool QuorAppBase::CheckScreenSaverPassword(const uint32_t window, const uint32_t message, const uintptr_t first,
                                           const intptr_t second, intptr_t& result)
{
    result = 0;
    if (mScreenSaverClosing)
        return false;
    if (!mScreenSaverStarted) {
        mScreenSaverStarted = true;
        mEventPump->GetMousePosition(mScreenSaverMouseX, mScreenSaverMouseY);
    }
    bool ends = false;
    switch (message) {
    case plat::WM_MOUSEMOVE: {
        const int x = plat::LowWordSigned(second);
        const int y = plat::HighWordSigned(second);
        if (x != mScreenSaverMouseX || y != mScreenSaverMouseY) {
            mScreenSaverMoves++;
            mScreenSaverMouseX = x;
            mScreenSaverMouseY = y;
        }
        if (mScreenSaverMoves <= kForgivenMoves)
            return true;
        ends = true;
        break;
    }
    case plat::WM_ACTIVATEAPP:
        ends = first == 0;
        break;
    case plat::WM_CLOSE:
    case plat::WM_KEYDOWN:
    case plat::WM_SYSKEYDOWN:
    case plat::WM_LBUTTONDOWN:
    case plat::WM_RBUTTONDOWN:
    case plat::WM_MBUTTONDOWN:
        ends = true;
        break;
    default:
        break;
    }
    if (ends && window != 0 && window == GetMainWindowId())
        mScreenSaverClosing = true;
    return false;
}

}  // namespace Quor
