// The name field of the name-entry panel: the framework's edit field with its text, caret and
// selection centred in the field, the selection band half transparent. Colours: 0 background,
// 1 outline, 2 text, 3 caret and selection band, 4 selected text. The owner always sets a font.
#pragma once

#include "framework/widgets/EditWidget.h"

class CustomEditWidget : public Quor::EditWidget {
public:
    using Quor::EditWidget::EditWidget;
    ~CustomEditWidget() override = default;

    void Draw(Quor::Graphics* g) override;
    // The visible text centred in the box inside the margins.
    int GetTextX() override;
};
