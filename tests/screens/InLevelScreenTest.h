// What the in-level screen tests share: the fake application with a current profile, the fake
// session installed as the running game, the standard button pictures bound, and helpers to
// find what a screen left in the widget manager.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/widgets/WidgetManager.h"
#include "game/shell/MenuItem.h"
#include "game/shell/save/PlayerProfile.h"
#include "tests/game/FakeGameServices.h"
#include "tests/game/FakeSessionPort.h"
#include "tests/game/ScreenFakes.h"
#include "tests/support/ImageFakes.h"

// Widgets of one kind among the manager's top-level widgets.
template <typename Kind>
std::vector<Kind*> ChildrenOfKind(const Quor::WidgetManager& manager)
{
    std::vector<Kind*> found;
    for (Quor::Widget* w : manager.GetChildren())
        if (auto* k = dynamic_cast<Kind*>(w))
            found.push_back(k);
    return found;
}

class InLevelScreenTest : public ::testing::Test {
protected:
    InLevelScreenTest()
    {
        auto profile = std::make_unique<PlayerProfile>("tester");
        app.profiles.AddProfile(std::move(profile));
        app.profiles.SetCurrentIndex(0);
        app.sessionPort = &session;
        FONT_STORY_TEXT = &story;
    }
    ~InLevelScreenTest() override { FONT_STORY_TEXT = nullptr; }

    // The string table answers each of these ids with the id itself.
    void KnowIds(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
            app.strings.texts[id] = id;
    }

    // The texts a font was asked to draw, in order, and forgets them.
    static std::vector<std::string> TakeDrawn(FixedFont& font)
    {
        std::vector<std::string> texts;
        for (const FixedFont::Drawn& d : font.mDrawn)
            texts.push_back(d.text);
        font.mDrawn.clear();
        return texts;
    }

    PlayerProfile& Profile() { return *app.profiles.GetCurrentProfile(); }

    // Presses a button as the widget manager would.
    static void Click(MenuItem* item)
    {
        ASSERT_NE(item, nullptr);
        item->MouseDown(1, 1, 1);
    }

    BoundScreenResources resources;
    FakeGameServices app;
    FakeSessionPort session;
    FixedFont story;
};
