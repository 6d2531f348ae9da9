/*
 * Builds small food webs by name and checks the screen made from them: where the cells stand,
 * which chains a creature gives, when a cell shows them and how they are drawn. Creatures are
 * added first, then linked, then the eaters are collected from the links; only after that can
 * chains be built. A screen is given the address of the web's habitat, so each test declares the
 * web first and deletes the screen before the web goes. Attaching the screen makes its cells and
 * back button reachable through the widget tree, and removal queues them for deletion.
 */
#include "game/screens/FoodWebInfoScreen.h"

#include <algorithm>
#include <map>

#include "game/screens/InfoRegion.h"
#include "game/shell/content/Habitat.h"
#include "tests/screens/InLevelScreenTest.h"

namespace {

// A habitat made of named creatures at the given levels, linked eater -> eaten.
class Web {
public:
    Web() : habitat("Amazon") {}
    // The habitat owns the creature and the map only points at it. Names must be unique within a
    // web: a second one would replace the map entry, and links could no longer reach the first.
    Creature* Add(const std::string& name, int level)
    {
        Creature* c = habitat.Adopt(std::make_unique<Creature>(nullptr, name, level, nullptr));
        habitat.AddCreature(c);
        byName[name] = c;
        return c;
    }
    void Link(const std::string& eater, const std::string& eaten)
    {
        // Both creatures have to be added already; an unknown name makes at() throw, which fails
        // the test.
        habitat.AddLink(byName.at(eater), byName.at(eaten));
    }
    // The chains as "a b c" strings.
    std::vector<std::string> ChainsOf(const std::string& name)
    {
        // Eaters come from the links, so this has to run after the last link and before the chains
        // are built.
        habitat.CollectEaters();
        std::vector<std::string> out;
        for (const InfoRegion::Chain& chain : InfoRegion::BuildChains(byName.at(name), habitat.GetLinks()))
            out.push_back(chain[0]->name + " " + chain[1]->name + " " + chain[2]->name);
        return out;
    }

    Habitat habitat;
    std::map<std::string, Creature*> byName;
};

using FoodWebInfoScreenTest = InLevelScreenTest;

}  // namespace

TEST_F(FoodWebInfoScreenTest, CellsStandInRowsByFoodLevelHighestOnTop)
{
    Web web;
    web.Add("top", 4);
    web.Add("mid1", 3);
    // Added between the two level 3 creatures to show that a creature without a cell leaves no gap
    // in the row.
    web.Add("torch", -1);  // power items get no cell
    web.Add("mid2", 3);
    web.Add("low1", 2);
    web.Add("low2", 2);
    web.Add("low3", 2);
    web.Add("odd", 7);  // outside the laid-out levels: no cell
    for (const char* name : {"p1", "p2", "p3", "p4"})
        web.Add(name, 1);

    auto* screen = new FoodWebInfoScreen(&web.habitat);
    screen->Resize(0, 0, 800, 600);
    app.widgetManager.AddWidget(screen);

    // Rows lie 92 apart, from 75 for level 4 down to 75 + 3 * 92 = 351 for level 1. Within a row
    // the cells keep the order of adding and stand 95 apart, 5 more than their width, as in 293,
    // 388, 483 and 578.
    std::map<std::string, std::pair<int, int>> expected = {
        {"top", {486, 75}},   {"mid1", {388, 167}}, {"mid2", {483, 167}}, {"low1", {391, 259}}, {"low2", {486, 259}},
        {"low3", {581, 259}}, {"p1", {293, 351}},   {"p2", {388, 351}},   {"p3", {483, 351}},   {"p4", {578, 351}},
    };
    const auto regions = ChildrenOfKind<InfoRegion>(app.widgetManager);
    // Twelve creatures but ten cells: the power item and the level 7 creature are left out.
    ASSERT_EQ(regions.size(), expected.size());
    for (const InfoRegion* region : regions) {
        // Looked up by name, so the order of the cells in the tree does not matter.
        const auto it = expected.find(region->GetCreature()->name);
        ASSERT_NE(it, expected.end()) << region->GetCreature()->name;
        EXPECT_EQ(std::make_pair(region->mX, region->mY), it->second) << it->first;
        EXPECT_EQ(region->mWidth, 90);
        EXPECT_EQ(region->mHeight, 90);
    }
    MenuItem* back = screen->GetBackButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::make_pair(back->mX, back->mY), std::make_pair(10, 540));
    EXPECT_LT(back->mFacing, 0.0f);
    EXPECT_EQ(back->mFadeState, FadingIn);

    app.widgetManager.RemoveWidget(screen);
    delete screen;
}

TEST(InfoRegionChains, ChainsRunFromTheCreatureThroughItsWebWithTheirFallbacks)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> creatures;
        std::vector<std::pair<const char*, const char*>> links;  // eater, eaten
        const char* of;
        std::vector<std::string> chains;
    };
    // The direction of a chain is not fixed: the fox's begins with its eater, the mouse's with its
    // food. Drawing therefore has to settle the left-to-right order on its own, which a later test
    // checks.
    const Case cases[] = {
        {"a hunter runs down two levels",
         {{"lion", 3}, {"zebra", 2}, {"grass", 1}},
         {{"lion", "zebra"}, {"zebra", "grass"}},
         "lion",
         {"lion zebra grass"}},
        {"a hunter without two levels below takes its eater and its food",
         {{"eagle", 5}, {"fox", 4}, {"hare", 3}},
         {{"eagle", "fox"}, {"fox", "hare"}},
         "fox",
         {"eagle fox hare"}},
        {"an eater nobody eats links the creature's food",
         {{"grass", 1}, {"mouse", 2}, {"owl", 3}},
         {{"mouse", "grass"}, {"owl", "mouse"}},
         "mouse",
         {"grass mouse owl"}},
        // The plant eaten by an eater nobody eats: every eaten eater's chain, so one stands twice.
        {"a plant whose eater is not eaten repeats a chain",
         {{"plant", 1}, {"a", 2}, {"b", 3}, {"c", 2}, {"d", 2}, {"f", 3}},
         {{"a", "plant"}, {"b", "a"}, {"c", "plant"}, {"d", "plant"}, {"f", "d"}},
         "plant",
         {"plant a b", "plant a b", "plant d f"}},
        {"a creature without links has none", {{"lone", 2}, {"x", 1}}, {}, "lone", {}},
    };
    for (const Case& c : cases) {
        // A new web for each case, so that no creature or link carries over.
        Web web;
        for (const auto& [name, level] : c.creatures)
            web.Add(name, level);
        for (const auto& [eater, eaten] : c.links)
            web.Link(eater, eaten);
        // Compared as ordered lists, so a repeated chain counts; a set would hide the one that
        // stands twice.
        EXPECT_EQ(web.ChainsOf(c.of), c.chains) << c.what;
    }
}

TEST_F(FoodWebInfoScreenTest, ACellShowsItsChainsAfterAClickUntilTheMouseLeaves)
{
    Web web;
    web.Add("lion", 3);
    web.Add("zebra", 2);
    web.Link("lion", "zebra");
    web.habitat.CollectEaters();
    auto* screen = new FoodWebInfoScreen(&web.habitat);
    app.widgetManager.AddWidget(screen);
    InfoRegion* region = screen->GetRegions().front();

    region->MouseEnter();
    // Hovering is reported to the screen at once, but it does not count as a press.
    EXPECT_TRUE(screen->IsRegionHovered());
    EXPECT_FALSE(region->IsPressed());
    region->MouseDown(5, 5, 1);
    region->MouseDown(5, 5, -1);  // a second click, any button, changes nothing
    EXPECT_TRUE(region->IsPressed());
    // Leaving clears the hover on the screen and the press on the cell, so coming back needs a new
    // click to show the chains.
    region->MouseLeave();
    EXPECT_FALSE(screen->IsRegionHovered());
    EXPECT_FALSE(region->IsPressed());
    region->MouseEnter();
    EXPECT_FALSE(region->IsPressed());

    app.widgetManager.RemoveWidget(screen);
    delete screen;
}

TEST_F(FoodWebInfoScreenTest, BackIsIgnoredWhileThePauseMenuIsOpen)
{
    Web web;
    web.Add("grass", 1);
    auto* screen = new FoodWebInfoScreen(&web.habitat);
    app.widgetManager.AddWidget(screen);
    MenuItem* back = screen->GetBackButton();
    // The fade-in has to be over first; only then do the states below tell whether the click
    // started a fade-out.
    while (back->mFadeState == FadingIn)
        back->UpdateSmooth(1.0f);

    session.pauseMenuOpen = true;
    Click(back);
    // An ignored click must leave the button idle as well. Had it begun to fade out, it would be
    // lost to the player once the pause menu closes.
    EXPECT_TRUE(session.calls.empty());
    EXPECT_EQ(back->mFadeState, FadeIdle);

    session.pauseMenuOpen = false;
    // The same button takes the click now, so the refused one did not use it up.
    Click(back);
    EXPECT_EQ(session.calls, std::vector<std::string>{"CloseFoodWebScreen"});
    EXPECT_EQ(back->mFadeState, FadingOut);

    app.widgetManager.RemoveWidget(screen);
    delete screen;
}

TEST_F(FoodWebInfoScreenTest, LeavingTheTreeTakesEveryCellAndTheBackButtonAlong)
{
    Web web;
    web.Add("lion", 3);
    web.Add("zebra", 2);
    web.Add("grass", 1);
    auto* screen = new FoodWebInfoScreen(&web.habitat);
    app.widgetManager.AddWidget(screen);
    // A copy, because the screen sets the entries of its own list to null when it leaves the tree.
    const std::vector<InfoRegion*> regions = screen->GetRegions();
    ASSERT_EQ(regions.size(), 3u);
    // Leaves a hover behind, so that the removal has something to clear.
    regions[0]->MouseEnter();

    app.widgetManager.RemoveWidget(screen);
    EXPECT_TRUE(ChildrenOfKind<InfoRegion>(app.widgetManager).empty());
    EXPECT_TRUE(ChildrenOfKind<MenuItem>(app.widgetManager).empty());
    EXPECT_FALSE(screen->IsRegionHovered());
    // The cells are queued, not deleted, so these pointers stay valid until the flush.
    for (InfoRegion* region : regions)
        EXPECT_NE(std::find(app.deferred.begin(), app.deferred.end(), region), app.deferred.end());
    // The list keeps its length and holds null entries, so code that walks it after removal has to
    // expect them.
    for (const InfoRegion* entry : screen->GetRegions())
        EXPECT_EQ(entry, nullptr);
    // Flushed before the screen is deleted: its destructor then runs with the cells already gone
    // and must not touch them.
    app.Flush();
    delete screen;  // hands nothing over twice
}

TEST_F(FoodWebInfoScreenTest, APressedCellDrawsItsChainsFromEaterToEatenLeftToRight)
{
    // The help texts are recognised further down by these two ids.
    KnowIds({"HELP_FOODCHAINSEXAMPLE", "HELP_FOODCHAINSEXAMPLE_NONE"});
    Web web;
    RecordingImage plantTile(86, 86), mouseTile(86, 86), owlTile(86, 86), arrow(44, 26);
    web.Add("plant", 1)->tileImage = &plantTile;
    web.Add("mouse", 2)->tileImage = &mouseTile;
    web.Add("owl", 3)->tileImage = &owlTile;
    web.Add("lone", 2);
    web.Link("mouse", "plant");
    web.Link("owl", "mouse");
    web.habitat.CollectEaters();
    // The global points at a local image, so it has to be reset before the test ends.
    IMAGE_GAME_WAVEARROW = &arrow;
    auto* screen = new FoodWebInfoScreen(&web.habitat);
    app.widgetManager.AddWidget(screen);

    struct Case {
        const char* name;
        std::vector<Quor::Image*> row;  // the first row's pictures, left to right
        const char* help;
    };
    // Plant and owl are opposite ends of one chain and must give the same row, with the owl
    // leftmost. The creature without links draws no row and gets the other help text.
    const Case cases[] = {
        {"plant", {&owlTile, &arrow, &mouseTile, &arrow, &plantTile}, "HELP_FOODCHAINSEXAMPLE"},
        {"owl", {&owlTile, &arrow, &mouseTile, &arrow, &plantTile}, "HELP_FOODCHAINSEXAMPLE"},
        {"lone", {}, "HELP_FOODCHAINSEXAMPLE_NONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InfoRegion* region = nullptr;
        for (InfoRegion* r : screen->GetRegions())
            if (r->GetCreature()->name == c.name)
                region = r;
        ASSERT_NE(region, nullptr);
        // Set by hand, because the press goes straight to the cell and not through the widget
        // manager.
        region->mIsOver = true;
        region->MouseDown(1, 1, 1);
        RecordingImage target(800, 600);
        Quor::Graphics g(&target);
        g.Translate(region->mX, region->mY);  // overlays draw from the widget's place
        // The font is shared by the cases, so an earlier help text could otherwise satisfy the
        // search.
        story.mDrawn.clear();
        region->DrawOverlay(&g);

        std::vector<Quor::Image*> row;
        std::vector<double> xs;
        // Keeps only the pictures of the first chain row, at height 335; everything else the
        // overlay draws is passed over.
        for (const DrawCall& call : target.mCalls)
            if (call.op == "BltTransformed" && call.y1 == 335.0) {
                row.push_back(call.source);
                xs.push_back(call.x1);
            }
        EXPECT_EQ(row, c.row);
        if (!row.empty()) {
            // Creatures and arrows share one step of 50, from 390 to 390 + 4 * 50 = 590.
            EXPECT_EQ(xs, (std::vector<double>{390, 440, 490, 540, 590}));
        }
        const std::vector<std::string> texts = TakeDrawn(story);
        // Searched for rather than compared, as the overlay may write other texts too.
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.help), texts.end());
        // Takes the press back, so that the cell does not stay open into the next case.
        region->MouseLeave();
        region->mIsOver = false;
    }
    // Cleared while the arrow image still exists, so the global never points at a destroyed local.
    IMAGE_GAME_WAVEARROW = nullptr;
    app.widgetManager.RemoveWidget(screen);
    delete screen;
}
