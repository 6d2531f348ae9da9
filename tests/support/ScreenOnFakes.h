// A screen of the game alone on the fake application: the stand-in pictures bound, the screen
// sized and added to the widget tree by Show, and at the end of the test taken out and deleted
// together with whatever it left to the deferred deletes.
#pragma once

#include <gtest/gtest.h>

#include "framework/graphics/Rect.h"
#include "tests/game/FakeGameServices.h"
#include "tests/game/ScreenFakes.h"

template <class Screen>
struct ScreenOnFakes : ::testing::Test {
    BoundScreenResources bound;
    FakeGameServices app;
    Screen* menu = nullptr;

    // The fixture owns the screen from here on.
    void Show(Screen* screen, const Quor::Rect& rect)
    {
        menu = screen;
        menu->Resize(rect);
        app.widgetManager.AddWidget(menu);
    }
    void TearDown() override
    {
        if (menu && app.widgetManager.HasWidget(menu))
            app.widgetManager.RemoveWidget(menu);
        app.Flush();
        delete menu;
        menu = nullptr;
        app.Flush();
    }
};
