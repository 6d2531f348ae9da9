// What the widgets need from the application object: the cursor kind, the high-character
// setting, the system font and the dialog loop. The application hands it to its widget manager;
// widgets reach it through the manager they are attached to, and while they are detached (or the
// manager has none: tests, tools) the fallbacks in WidgetContainer apply.
#pragma once

#include <string>

namespace Quor {

class Widget;
class Font;
class DialogListener;

class WidgetServices {
public:
    virtual ~WidgetServices() = default;

    // 0 pointer, 1 hand, 2 dragging, 3 text.
    virtual void SetCursorKind(int kind) = 0;
    // Whether typed characters 128 to 255 are accepted by edit fields.
    virtual bool AllowHighCharacters() const = 0;
    // A new system font owned by the caller, or null when none can be made.
    virtual Font* MakeSystemFont(const std::string& face, int points, int charset) = 0;
    virtual DialogListener* GetDialogListener() = 0;
    // One step of the application's loop; false once the program is quitting.
    virtual bool LoopStep() = 0;
    // Removes the dialog from the tree and defers its deletion.
    virtual void CloseDialog(int id) = 0;
    // The clipboard's text; the application passes it through a demo being recorded or played.
    virtual std::string GetClipboardText();
};

// Deletes the widget once the current dispatch has returned: a widget manager deletes what waits
// at the start of its next frame update (and when it goes), the application's loop after each
// step. A widget deferred inside a nested loop (a modal sequence run from an update) waits
// until that loop returns to the depth it was deferred at, so no caller further up the stack is
// left holding a deleted widget. The one queue of the program; main thread only.
void DeferDelete(Widget* widget);
// Deletes the widgets deferred at the current loop depth or deeper.
void DeleteDeferredWidgets();
size_t CountDeferredWidgets();

// One level of loop nesting while it lives.
class DeferNesting {
public:
    DeferNesting();
    ~DeferNesting();
    DeferNesting(const DeferNesting&) = delete;
    DeferNesting& operator=(const DeferNesting&) = delete;
};

// The face every control falls back to when it was given no font.
extern const char* const kSystemFontFace;

}  // namespace Quor
