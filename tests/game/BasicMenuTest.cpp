/*
 * Checks how a menu enters and leaves the widget manager, and how its fades end. The menu's
 * buttons are registered with the manager next to it, and on removal they are handed to the fake
 * application for deferred deletion, so the tests look at both the manager and the deferred list.
 * Flush then frees what was deferred, which decides whether a test may still touch or delete a
 * widget.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/shell/BasicMenu.h"
#include "tests/game/FakeGameServices.h"

namespace {

// Compares addresses only. Ask before Flush, which empties the list and deletes the widgets.
bool Deferred(const FakeGameServices& app, const Quor::Widget* w)
{
    return std::find(app.deferred.begin(), app.deferred.end(), w) != app.deferred.end();
}

// Joins the close callbacks into one string, so a single comparison checks their order and that
// each ran once.
class LoggingMenu : public BasicMenu {
public:
    void OnCloseStart() override { log += "start;"; }
    void OnCloseEnd() override { log += "end;"; }
    std::string log;
};

}  // namespace

TEST(BasicMenu, LeavingTheTreeTakesItsButtonsWithIt)
{
    FakeGameServices app;
    auto* menu = new BasicMenu();
    app.widgetManager.AddWidget(menu);
    MenuItem* a = menu->AddMenuItem(new MenuItem());
    MenuItem* b = menu->AddMenuItem(new MenuItem());
    EXPECT_TRUE(app.widgetManager.HasWidget(a));
    EXPECT_EQ(menu->mMenuManager, &app.widgetManager);

    app.widgetManager.RemoveWidget(menu);
    EXPECT_FALSE(app.widgetManager.HasWidget(a));
    EXPECT_FALSE(app.widgetManager.HasWidget(b));
    EXPECT_TRUE(Deferred(app, a) && Deferred(app, b));
    EXPECT_TRUE(menu->mMenuItems.empty());
    // Frees the two buttons only. Removing the menu by hand does not defer the menu itself, so the
    // test still owns it and deletes it below.
    app.Flush();
    delete menu;
}

TEST(BasicMenu, ClosingFadeRemovesAndDefersWithOrWithoutOwner)
{
    for (const bool withOwner : {true, false}) {
        SCOPED_TRACE(withOwner);
        FakeGameServices app;
        Quor::Widget owner;
        app.widgetManager.AddWidget(&owner);
        auto* menu = new LoggingMenu();
        app.widgetManager.AddWidget(menu);
        MenuItem* item = menu->AddMenuItem(new MenuItem());
        if (withOwner)
            menu->mOwner = &owner;
        menu->mFadeState = FadingOut;
        menu->mCloseAfterFade = true;
        // Low enough to fade out in two updates of 1.0: the menu is still in the tree after the
        // first and gone after the second.
        menu->mAlpha = 6.0f;

        app.widgetManager.RunFrameUpdateSmooth(1.0f);
        EXPECT_TRUE(app.widgetManager.HasWidget(menu));
        app.widgetManager.RunFrameUpdateSmooth(1.0f);
        EXPECT_FALSE(app.widgetManager.HasWidget(menu));
        EXPECT_FALSE(app.widgetManager.HasWidget(item));
        EXPECT_TRUE(Deferred(app, menu) && Deferred(app, item));
        EXPECT_EQ(menu->log, "start;end;");
        app.Flush();
        // The owner lives on the stack and is destroyed before app, so it has to leave the manager
        // first.
        app.widgetManager.RemoveWidget(&owner);
    }
}

TEST(BasicMenu, FadesWithoutCloseStayInTheTree)
{
    FakeGameServices app;
    BasicMenu menu;
    app.widgetManager.AddWidget(&menu);
    menu.mFadeState = FadingOut;
    // A step this long overshoots zero, so the exact 0.0 below shows that alpha is clamped.
    menu.UpdateSmooth(100.0f);
    EXPECT_EQ(menu.mAlpha, 0.0f);
    EXPECT_EQ(menu.mFadeState, FadeIdle);
    EXPECT_TRUE(app.widgetManager.HasWidget(&menu));
    EXPECT_TRUE(app.deferred.empty());

    menu.mFadeState = FadingIn;
    menu.UpdateSmooth(30.0f);
    // Fading in adds 4 per unit of time: 30 x 4 = 120. The next 100 units would reach 520 and stop
    // at 255.
    EXPECT_EQ(menu.mAlpha, 120.0f);
    menu.UpdateSmooth(100.0f);
    EXPECT_EQ(menu.mAlpha, 255.0f);
    EXPECT_EQ(menu.mFadeState, FadeIdle);
    app.widgetManager.RemoveWidget(&menu);
}
