// What the widgets need from the application object: deferred deletion, the cursor kind, the
// clipboard, the system font, the high-character setting and the dialog loop. The application
// installs itself here; while nothing is installed (tests, tools) the fallbacks below apply.
#pragma once

#include <string>

namespace Quor {

class Widget;
class Font;
class DialogListener;

class WidgetServices {
public:
    virtual ~WidgetServices() = default;

    // Deletes the widget once the current dispatch has returned.
    virtual void DeferDelete(Widget* widget) = 0;
    // 0 pointer, 1 hand, 2 dragging, 3 text.
    virtual void SetCursorKind(int kind) = 0;
    virtual void CopyToClipboard(const std::string& text) = 0;
    virtual std::string GetClipboardText() = 0;
    // Whether typed characters 128 to 255 are accepted by edit fields.
    virtual bool AllowHighCharacters() const = 0;
    // A new system font owned by the caller, or null when none can be made; without services
    // MakeSystemFont below makes a SysFont itself.
    virtual Font* MakeSystemFont(const std::string& face, int points, int charset) = 0;
    virtual DialogListener* GetDialogListener() = 0;
    // One step of the application's loop; false once the program is quitting.
    virtual bool LoopStep() = 0;
    // Removes the dialog from the tree and defers its deletion.
    virtual void CloseDialog(int id) = 0;
    virtual bool IsHardware3DOn() const = 0;
};

// The installed services, or null.
WidgetServices* GetWidgetServices();
void SetWidgetServices(WidgetServices* services);

// Through the services; without them the widget waits for DeleteDeferredWidgets, which the
// widget manager runs at the start of each frame update, outside any dispatch.
void DeferDelete(Widget* widget);
void DeleteDeferredWidgets();

void SetCursorKind(int kind);
Font* MakeSystemFont(const std::string& face, int points, int charset);

// The face every control falls back to when it was given no font.
extern const char* const kSystemFontFace;

}  // namespace Quor
