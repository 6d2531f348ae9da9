// What the in-level screen tests share: the fake application with a fake running session, the
// standard pictures bound, a current player, and helpers to open a screen, press its buttons and
// run drawn frames.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/widgets/WidgetManager.h"
#include "game/shell/BasicMenu.h"
#include "game/shell/MenuItem.h"
#include "game/shell/save/PlayerProfile.h"
#include "tests/game/FakeGameServices.h"
#include "tests/game/FakeSessionPort.h"
#include "tests/game/ScreenFakes.h"

struct InLevelScreenFixture : ::testing::Test {
    BoundScreenResources bound;
    FakeGameServices app;
    FakeSessionPort session;
    PlayerProfile* profile = nullptr;
    std::vector<BasicMenu*> opened;

    InLevelScreenFixture()
    {
        app.sessionPort = &session;
        app.gameRunning = true;
        auto player = std::make_unique<PlayerProfile>("Robin");
        profile = player.get();
        app.profiles.AddProfile(std::move(player));
        app.profiles.SetCurrentIndex(0);
    }
    ~InLevelScreenFixture() override
    {
        for (BasicMenu* screen : opened) {
            if (app.widgetManager.HasWidget(screen))
                app.widgetManager.RemoveWidget(screen);
            if (std::find(app.deferred.begin(), app.deferred.end(), screen) == app.deferred.end())
                app.DeferDelete(screen);
        }
        app.Flush();
    }

    template <typename Screen>
    Screen* Open(Screen* screen)
    {
        opened.push_back(screen);
        app.widgetManager.AddWidget(screen);
        return screen;
    }

    // The button's action, as a click on a button that has faded in.
    static void Press(MenuItem* item)
    {
        ASSERT_NE(item, nullptr);
        item->mFadeState = FadeIdle;
        item->mAction();
    }
    bool InTree(Quor::Widget* w) { return app.widgetManager.HasWidget(w); }
};
