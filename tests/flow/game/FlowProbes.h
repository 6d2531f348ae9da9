// What the scripted game flows ask of the widget tree before their next step.
#pragma once

#include "framework/widgets/WidgetManager.h"
#include "game/shell/BasicMenu.h"
#include "game/shell/MenuItem.h"

// The topmost screen (buttons and stock controls aside) is of that kind.
template <typename Screen>
bool TopScreenIs(Quor::WidgetManager* manager)
{
    const Quor::WidgetContainer::WidgetList& widgets = manager->GetChildren();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (dynamic_cast<MenuItem*>(*it) || !dynamic_cast<BasicMenu*>(*it))
            continue;
        return dynamic_cast<Screen*>(*it) != nullptr;
    }
    return false;
}

// Every visible button has faded in and every screen is fully shown.
inline bool ScreensSettled(Quor::WidgetManager* manager)
{
    for (Quor::Widget* widget : manager->GetChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(widget)) {
            if (item->mVisible && item->mFadeState != FadeIdle)
                return false;
        } else if (auto* menu = dynamic_cast<BasicMenu*>(widget)) {
            if (menu->mFadeState != FadeIdle)
                return false;
        }
    }
    return true;
}
