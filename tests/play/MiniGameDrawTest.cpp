/*
 * Draws mini-game entities and the mini-game widget into a recording image and recording fonts,
 * then checks the logged calls and texts instead of pixels. The fixture puts its own fonts in two
 * global font pointers for the length of a test. One test covers single primitives, the other
 * takes the widget through its states for four habitats.
 */
#include <algorithm>
#include <string>

#include "framework/graphics/Graphics.h"
#include "game/play/CannonEntity.h"
#include "game/play/SpiderEntity.h"
#include "game/play/xPhysicsPrimitiveEntity.h"
#include "tests/play/MiniGameFixture.h"

using namespace BriscaPHX2D;

namespace {
int CountOps(const RecordingImage& target, const std::string& op)
{
    return static_cast<int>(
        std::count_if(target.mCalls.begin(), target.mCalls.end(), [&](const DrawCall& c) { return c.op == op; }));
}

class MiniGameDrawTest : public MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        // Saved before the globals are replaced. The new fonts are members of this fixture, so the
        // globals must get their old values back before it is destroyed.
        savedFonts = {FONT_IN_GAME_LABELS, FONT_STORY_TEXT};
        FONT_IN_GAME_LABELS = &labels;
        FONT_STORY_TEXT = &story;
    }
    void TearDown() override
    {
        FONT_IN_GAME_LABELS = savedFonts[0];
        FONT_STORY_TEXT = savedFonts[1];
        MiniGameTest::TearDown();
    }

    // The widget's overlay and every entity's, as the overlay queue draws them.
    void DrawAll()
    {
        // Only the image's log is cleared. Texts in the story font pile up over successive calls
        // until a test clears them.
        screen.mCalls.clear();
        Quor::Graphics g(&screen);
        widget->DrawOverlay(&g);
        for (xVrennEntity* e : session.GetEntities())
            if (e != nullptr)
                e->DrawOverlay(&g);
    }

    // The fake string table answers with the id in its text, which wraps over several lines.
    bool Wrote(const std::string& id) const
    {
        // The pieces are joined without separators, so an id split between two lines is found
        // whole.
        std::string all;
        for (const FixedFont::Drawn& d : story.mDrawn)
            all += d.text;
        return all.find(id) != std::string::npos;
    }

    RecordingImage screen{800, 600};
    FixedFont labels;
    FixedFont story;
    std::vector<Quor::Font*> savedFonts;
};
}  // namespace

TEST_F(MiniGameDrawTest, APrimitiveDrawsItsImageOrItsOutlineOrNothing)
{
    struct Case {
        int shapeKind;
        bool image;
        int outline;
        int lines;
        int images;
    };
    // A circle outline is 30 lines, a box 4 and a segment 1. In the last case the image wins
    // although the outline is on.
    const Case cases[] = {
        {xPhysicsPrimitiveEntityDesc::Circle, false, 1, 30, 0},
        {xPhysicsPrimitiveEntityDesc::Box, false, 1, 4, 0},
        {xPhysicsPrimitiveEntityDesc::LineSegment, false, 1, 1, 0},
        {xPhysicsPrimitiveEntityDesc::Circle, false, 0, 0, 0},
        {xPhysicsPrimitiveEntityDesc::Circle, true, 1, 0, 1},
    };
    for (const Case& c : cases) {
        xPhysicsPrimitiveEntityDesc d;
        d.dynamic = 0;
        d.shapeKind = c.shapeKind;
        d.size = Vec2(20, 10);
        d.segmentEnd = Vec2(30, 0);
        d.placement = Vec3(100, 100, 0);
        d.outline = c.outline;
        d.image = c.image ? &cannonPicture : nullptr;
        auto* e = Spawn<xPhysicsPrimitiveEntity>(d);
        ASSERT_NE(e, nullptr);
        screen.mCalls.clear();
        Quor::Graphics g(&screen);
        e->DrawOverlay(&g);
        EXPECT_EQ(CountOps(screen, "DrawLine"), c.lines) << c.shapeKind << " " << c.outline;
        // Any call other than DrawLine counts as drawing the image, so a plain box with 4 calls,
        // all lines, gives 0.
        EXPECT_EQ(static_cast<int>(screen.mCalls.size()) - CountOps(screen, "DrawLine") > 0, c.images > 0)
            << c.shapeKind << " " << c.image;
    }
}

TEST_F(MiniGameDrawTest, EveryStateOfEveryKindDrawsWithItsTexts)
{
    struct Case {
        int habitat;
        const char* intro;
        const char* result;
    };
    const Case cases[] = {
        {0, "MINIGAME_SPIDER_INTRO", "MINIGAME_FINISHED_SUCCESS_SPIDERS"},
        {2, "MINIGAME_FISH_ALASKA_INTRO", "MINIGAME_FINISHED_SUCCESS_BEARS"},
        {3, "MINIGAME_FISH_ARCTIC_INTRO", "MINIGAME_FINISHED_SUCCESS_BEARS"},
        {6, "MINIGAME_BBALL_INTRO", "MINIGAME_FINISHED_SUCCESS_BOUNCER"},
    };
    for (const Case& c : cases) {
        // Habitats 2 and 3 share a result text, so without this the second could pass on what the
        // first wrote.
        story.mDrawn.clear();
        Open(c.habitat);
        DrawAll();  // the curtain
        // States are set by hand, which skips the waiting between them.
        widget->mState = MiniGameIntro;
        DrawAll();
        EXPECT_TRUE(Wrote(c.intro)) << c.habitat;
        widget->OnStartClicked();
        widget->UpdateAimPreview();
        DrawAll();
        EXPECT_GT(screen.mCalls.size(), 0u);
        // Six aim dots appear just where the game has a launch cannon.
        EXPECT_EQ(widget->mAimDots.size(), widget->mLaunchCannon != nullptr ? 6u : 0u) << c.habitat;
        widget->mFinished = widget->mSuccess = true;
        widget->mState = MiniGameFinishing;
        widget->UpdateSmooth(1.0f);
        DrawAll();
        EXPECT_TRUE(Wrote(c.result)) << c.habitat;
        // Same finishing state, but the lost outcome must now select the other text.
        widget->mSuccess = false;
        DrawAll();
        EXPECT_TRUE(Wrote("MINIGAME_FINISHED_EARLY")) << c.habitat;
        // Taken out of the manager before deletion, so the manager is not left holding a deleted
        // widget.
        app.widgetManager.RemoveWidget(widget);
        delete widget;
        widget = nullptr;
        app.Flush();
    }
}
