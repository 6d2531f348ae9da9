// How the stock controls report what the user did. Every operation takes the control's id
// first; a control never owns its listener.
#pragma once

#include <string>

namespace Quor {

class ButtonListener {
public:
    virtual void OnButtonDown(int id, int) { OnButtonDown(id); }
    virtual void OnButtonDown(int) {}
    virtual void OnButtonClick(int) {}
    // Every update while the button is down and the mouse is over it.
    virtual void OnButtonHeld(int) {}
    virtual void OnButtonHoverIn(int) {}
    virtual void OnButtonHoverOut(int) {}
    virtual void OnButtonHoverMove(int, int, int) {}

protected:
    ~ButtonListener() = default;
};

class CheckboxListener {
public:
    virtual void OnCheckboxToggled(int, bool) {}

protected:
    ~CheckboxListener() = default;
};

class SliderListener {
public:
    virtual void OnSliderMoved(int, double) {}

protected:
    ~SliderListener() = default;
};

class EditListener {
public:
    virtual void OnEditCommitted(int, const std::string&) {}
    // False drops the key before it is processed.
    virtual bool AcceptsKey(int, int) { return true; }
    virtual bool AcceptsChar(int, char) { return true; }
    // False rolls the edit back, cursor and selection included.
    virtual bool AcceptsText(int, const std::string&) { return true; }

protected:
    ~EditListener() = default;
};

class ListListener {
public:
    virtual void OnListLineClicked(int, int, int) {}
    virtual void OnListClosed(int) {}
    // -1 means no line.
    virtual void OnListHighlightMoved(int, int, int) {}

protected:
    ~ListListener() = default;
};

class ScrollListener {
public:
    virtual void OnScrollMoved(int, double) {}

protected:
    ~ScrollListener() = default;
};

class DialogListener {
public:
    virtual void OnDialogButtonDown(int, int) {}
    virtual void OnDialogButtonClick(int, int) {}

protected:
    ~DialogListener() = default;
};

}  // namespace Quor
