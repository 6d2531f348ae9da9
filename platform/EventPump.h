// The event pump of the main thread: SDL's events become window message records with the
// Windows values (key down/up with key codes, typed characters as Windows-1252 bytes, mouse
// moves, buttons with double clicks, the wheel in 120 units, activation, size, move, close),
// plus the frame timer and the notification of a second copy of the program. A key-down marks a
// repeat as Windows does (bit 30, the key was down already), also for a key held while its window
// was re-created. Mouse positions
// are the picture's own pixels, whatever the window's size. Only the main thread pumps; the
// mouse position it last saw is published for the cursor thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/WindowMessages.h"

union SDL_Event;

namespace plat {

class EventPump {
public:
    EventPump() = default;
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // The window whose events become messages; 0 for none (events of other windows are dropped).
    // A new window starts with no modifier held: the releases of the old one name it or never come.
    void SetMainWindow(uint32_t windowId);
    uint32_t GetMainWindow() const { return mainWindow_; }
    // The size of the picture the window shows scaled and centred (the logical screen).
    void SetPictureSize(int width, int height);

    // A WM_TIMER with the id every period from the tick clock (one record however late).
    void SetTimer(uintptr_t id, uint32_t periodMs);
    void KillTimer();

    // Polled once per pump; true means a second copy asked to come forward.
    void SetInstanceNotification(std::function<bool()> poll) { instancePoll_ = std::move(poll); }

    // Takes every waiting event and appends its records; false when nothing was added.
    bool Pump(std::vector<WindowMessage>& out);
    // One event's records (tests feed events directly).
    void Translate(const SDL_Event& event, std::vector<WindowMessage>& out);

    // The last mouse position over the window in picture pixels; safe from any thread.
    void GetMousePosition(int& x, int& y) const;
    bool IsMouseInWindow() const { return mouseIn_.load(); }

private:
    void MapToPicture(int windowX, int windowY, int& x, int& y) const;
    uintptr_t MouseFlags() const;
    void ReleaseModifiers();
    // Forgets the held-over keys the keyboard reports let go.
    void ForgetReleasedHeldOverKeys();
    WindowMessage Make(uint32_t message, uintptr_t wParam, intptr_t lParam) const;

    uint32_t mainWindow_ = 0;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    uintptr_t timerId_ = 0;
    uint32_t timerPeriod_ = 0;
    uint32_t lastTimer_ = 0;
    std::function<bool()> instancePoll_;
    std::atomic<int> mouseX_{0};
    std::atomic<int> mouseY_{0};
    std::atomic<bool> mouseIn_{false};
    bool minimised_ = false;
    int buttons_ = 0;  // 1 left, 2 middle, 4 right
    bool shiftHeld_ = false;
    bool ctrlHeld_ = false;
    bool altHeld_ = false;
    // Keys down when their window was destroyed: SDL released them under that window's id, and
    // its next press of one is the keyboard repeating it, not a new press.
    std::vector<int> heldOver_;
};

// Synthetic input, pushed into SDL's queue as real events so that it takes the pump's own path
// (tests and the demo program). Key codes are the program's; text is Windows-1252. Positions
// are window pixels. False when SDL's event queue is not running.
bool PushKeyEvent(uint32_t windowId, int keyCode, bool down, bool alt = false, bool ctrl = false);
bool PushTextEvent(uint32_t windowId, const std::string& text);
bool PushMouseMoveEvent(uint32_t windowId, int x, int y);
// button: 1 left, 2 middle, 3 right (SDL's numbering); clicks: 2 for the second of a double click.
bool PushMouseButtonEvent(uint32_t windowId, int x, int y, int button, bool down, int clicks = 1);
bool PushMouseWheelEvent(uint32_t windowId, int notches);
bool PushFocusEvent(uint32_t windowId, bool gained);
bool PushMinimiseEvent(uint32_t windowId, bool minimised);
bool PushCloseEvent(uint32_t windowId);
bool PushQuitEvent();

// Starts SDL's event queue (idempotent); the video start does it too.
bool StartEvents();

// A termination signal (SIGTERM, SIGINT, or a hang-up passed on as SIGTERM) asked the program to
// quit: nobody may be at the screen, and the quit must not wait for anyone.
bool QuitRequestedBySignal();

}  // namespace plat
