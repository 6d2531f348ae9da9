// The resource table: the parser's error handling, and the layout rules the game relies on
// (sizes it computes with, animations it waits for, buttons it tells apart by width).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tools/datagen/ResourceTable.h"

namespace {

using datagen::ResourceRow;

const std::string kHeader = "id\tgroup\tkind\tfile\twidth\theight\tcels\tanim\tdelay\trecipe\targ\n";

TEST(ResourceTable, RejectsMalformedRows)
{
    struct Case {
        const char* what;
        std::string line;
    };
    // Each row breaks one rule and is otherwise well formed, so a rejection points at that rule.
    // "too few columns" has ten fields instead of eleven. "1O" ends in the letter O, so a parser
    // that stops at the first non-digit would wrongly read it as 1. "image without size" sets only
    // the width to 0: one zero dimension is enough to refuse an image.
    const std::vector<Case> cases = {
        {"too few columns", "IMAGE_A\tGame\timage\ta.png\t10\t10\t1\tnone\t0\tword\n"},
        {"unknown kind", "IMAGE_A\tGame\tvideo\ta.png\t10\t10\t1\tnone\t0\tword\tx\n"},
        {"unknown animation", "IMAGE_A\tGame\timage\ta.png\t10\t10\t2\tpingpong\t0\tword\tx\n"},
        {"size not a number", "IMAGE_A\tGame\timage\ta.png\t1O\t10\t1\tnone\t0\tword\tx\n"},
        {"negative size", "IMAGE_A\tGame\timage\ta.png\t-1\t10\t1\tnone\t0\tword\tx\n"},
        {"image without size", "IMAGE_A\tGame\timage\ta.png\t0\t10\t1\tnone\t0\tword\tx\n"},
        {"no cels", "IMAGE_A\tGame\timage\ta.png\t10\t10\t0\tnone\t0\tword\tx\n"},
        {"huge size", "IMAGE_A\tGame\timage\ta.png\t99999999\t10\t1\tnone\t0\tword\tx\n"},
        {"empty file", "IMAGE_A\tGame\timage\t\t10\t10\t1\tnone\t0\tword\tx\n"},
    };
    for (const Case& c : cases) {
        std::vector<ResourceRow> rows;
        std::string error;
        EXPECT_FALSE(datagen::ParseResourceTable(kHeader + c.line, rows, error)) << c.what;
        // A refusal alone is not enough: the message has to give the line, so that a bad row can
        // be found in a long table.
        EXPECT_NE(error.find("line 2"), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ResourceTable, ReadsRowsSkippingCommentsAndHeader)
{
    std::vector<ResourceRow> rows;
    std::string error;
    // The first row ends in "\r\n" and the second in "\n". Comparing arg with exactly "burst"
    // below fails if the carriage return stays on the last column. The music row has size 0 x 0,
    // which is accepted here although an image with a zero width is refused above.
    ASSERT_TRUE(
        datagen::ParseResourceTable("# note\n" + kHeader +
                                        "IMAGE_A\tGame\timage\timages/a.png\t96\t96\t8\tonce\t2\tanim\tburst\r\n"
                                        "MUSIC_0\t-\tmusic\tmusic/t.ogg\t0\t0\t1\tnone\t0\tsong\ttitle\n",
                                    rows, error))
        << error;
    // Fatal on purpose: the checks below index rows[0] and rows[1].
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, "IMAGE_A");
    EXPECT_EQ(rows[0].cels, 8);
    EXPECT_EQ(rows[0].anim, "once");
    EXPECT_EQ(rows[0].delay, 2);
    EXPECT_EQ(rows[0].arg, "burst");
    EXPECT_TRUE(rows[0].InManifest());
    EXPECT_FALSE(rows[1].InManifest());
}

// Loads the real resource table anew for each test and indexes its rows by id, so the layout tests
// can look up a row by name. If an id occurs twice, the later row replaces the earlier one.
class GameLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<ResourceRow> rows;
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so no layout check runs against
        // an empty map.
        ASSERT_TRUE(datagen::LoadResourceTable(BRAMBLEWAY_RESOURCE_TABLE, rows, error)) << error;
        for (const ResourceRow& r : rows)
            byId_[r.id] = r;
    }
    const ResourceRow& Row(const std::string& id)
    {
        // Static because the function returns a reference, which must outlive the call. An unknown
        // id is reported as a failure and the test carries on with this default row, so further
        // mismatches for the same id may follow from the first.
        static const ResourceRow missing;
        const auto it = byId_.find(id);
        EXPECT_NE(it, byId_.end()) << id;
        return it == byId_.end() ? missing : it->second;
    }
    std::map<std::string, ResourceRow> byId_;
};

TEST_F(GameLayout, AnimationsTheGameWaitsForPlayOnceWithEnoughCels)
{
    struct Case {
        const char* id;
        int minCels;
    };
    // With "loop" the game would wait forever; with too few cels it never reaches its cue.
    const Case cases[] = {{"IMAGE_GAME_EFFECTANIM_001", 2},
                          {"IMAGE_GAME_EFFECTANIM_TWIRL", 2},
                          {"IMAGE_GAME_EFFECTANIM_TILE_SHOWING_UP", 19},
                          {"IMAGE_GAME_EFFECTANIM_003", 4},
                          {"IMAGE_GAME_WATER_EFFECT", 2},
                          {"IMAGE_GAME_FIREBALL_EFFECT", 40},
                          {"IMAGE_GAME_SPIDER_WEB_FIRE", 2},
                          {"IMAGE_GAME_POSION_CLOUD", 31}};
    for (const Case& c : cases) {
        const ResourceRow& r = Row(c.id);
        // This accepts any mode except "loop"; the fireball is held to "once" separately below.
        EXPECT_NE(r.anim, "loop") << c.id;
        EXPECT_GE(r.cels, c.minCels) << c.id;
    }
    // The burning web needs its last cel about 117 frames in: two updates per cel.
    EXPECT_EQ(Row("IMAGE_GAME_FIREBALL_EFFECT").anim, "once");
    EXPECT_EQ(Row("IMAGE_GAME_FIREBALL_EFFECT").delay, 2);
    for (const char* id : {"IMAGE_GAME_EFFECTANIM_VIRUS", "IMAGE_GAME_EFFECTSTREAK", "IMAGE_GAME_GRASSHOPPER"}) {
        EXPECT_EQ(Row(id).anim, "loop") << id;
        // A looping animation must also have a positive delay.
        EXPECT_GT(Row(id).delay, 0) << id;
    }
}

TEST_F(GameLayout, SizesTheCodeComputesWith)
{
    // Tiles and power items are 86 x 86; plates fit the 89-pixel pitch.
    for (const auto& [id, r] : byId_) {
        if (r.recipe == "tile" || r.recipe == "tile_label") {
            EXPECT_EQ(r.width, 86) << id;
            EXPECT_EQ(r.height, 86) << id;
        }
        if (r.recipe == "screen" || r.recipe == "habitat_back" || r.recipe == "habitat_top" ||
            r.recipe == "habitat_minigame") {
            EXPECT_EQ(r.width, 800) << id;
            EXPECT_EQ(r.height, 600) << id;
        }
        if (r.recipe == "cursor") {
            EXPECT_LE(r.width, 64) << id;
            EXPECT_LE(r.height, 64) << id;
        }
    }
    for (const char* id : {"IMAGE_GAME_PLATE_COPPPER", "IMAGE_GAME_PLATE_SILVER", "IMAGE_GAME_PLATE_GOLDEN"})
        EXPECT_LE(Row(id).width, 89) << id;
    EXPECT_EQ(Row("IMAGE_GAME_SUBMENU").width, 415);
    EXPECT_EQ(Row("IMAGE_GAME_SUBMENU").height, 500);
    EXPECT_LE(Row("IMAGE_GAME_BUCKET").width, 64);
    EXPECT_LE(Row("IMAGE_GAME_BUTTON_LARGE").height, 40);
    // The normal and the hover picture must be equally wide.
    EXPECT_EQ(Row("IMAGE_GAME_BUTTON_LARGE").width, Row("IMAGE_GAME_BUTTON_LARGE_OVER").width);
    // The rail must divide into three equal whole-pixel parts: a width of 100 would leave 1 over
    // and fail.
    EXPECT_EQ(Row("IMAGE_GAME_SLIDER_RAIL").width % 3, 0);
    EXPECT_LE(Row("IMAGE_GAME_GENDER_MALE").width, 22);
    // The menu tells its buttons from the change-player item by width.
    EXPECT_NE(Row("IMAGE_MENU_NEW_PLAYER").width - 20, Row("IMAGE_GAME_BUTTON_LARGE").width);
    EXPECT_EQ(Row("IMAGE_GAME_EFFECTANIM_TILE_SHOWING_UP").width, 112);
    EXPECT_EQ(Row("IMAGE_GAME_FIREBALL_EFFECT").width, 172);
}

TEST_F(GameLayout, DigitAndLetterRowsShareOneWidth)
{
    struct Family {
        std::vector<std::string> ids;
        int maxWidth;
    };
    // Index 0 holds the score digits, 1 the big digits with their signs, 2 the letters. The vector
    // value-initializes its elements, so maxWidth starts at 0 and a family given no limit would
    // fail for any positive width.
    std::vector<Family> families(3);
    for (int d = 0; d < 10; ++d) {
        families[0].ids.push_back("IMAGE_GAME_NUM_" + std::to_string(d));
        families[1].ids.push_back("IMAGE_GAME_BIG_" + std::to_string(d));
    }
    // At the limit, nine digits take 9 * 15 = 135 pixels and end at x 255.
    families[0].maxWidth = 15;  // nine score digits from x 120 end before the board
    families[1].ids.push_back("IMAGE_GAME_BIG_PLUS");
    families[1].ids.push_back("IMAGE_GAME_BIG_MINUS");
    families[1].maxWidth = 200;
    for (const char* l : {"G", "A", "M", "E1", "O", "V", "E2", "R"})
        families[2].ids.push_back(std::string("IMAGE_GAME_LETTER_") + l);
    families[2].maxWidth = 90;
    for (const Family& f : families)
        for (const std::string& id : f.ids) {
            // Comparing each row with the family's first is enough to prove that all share one
            // width.
            EXPECT_EQ(Row(id).width, Row(f.ids[0]).width) << id;
            EXPECT_LE(Row(id).width, f.maxWidth) << id;
        }
}

}  // namespace
