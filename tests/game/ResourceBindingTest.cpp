// The bound resource variables: their numbers and the group binders over a manager.
#include "game/shell/content/ResourceBinding.h"

#include "tests/resources/FakeResourceHost.h"
#include "tests/resources/ResourceTestFiles.h"

#include "framework/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Quor::ResourceManager;

// The runs game code indexes by arithmetic start at these numbers. Tile marks count from 1:
// mark k is drawn with image 216 + k, so mark 1 is the gold coin.
TEST(ResourceIdTest, RunsStartWhereTheGameCountsFrom)
{
    // Both ends of the digit runs are listed because code adds a digit to the first id: digit 7 is
    // 293 + 7 = 300 in the small set and 303 + 7 = 310 in the big one. An id inserted inside a run
    // would move its end and fail here. RESOURCE_ID_MAX is one past the last id, 449.
    const struct {
        ResourceId id;
        int number;
    } cases[] = {
        {FONT_LEGALS_ID, 0},           {SOUND_LOGO_ID, 14},           {IMAGE_GAME_GOLDCOIN_ID, 216 + 1},
        {IMAGE_GAME_PNT_300_ID, 283},  {IMAGE_GAME_PNT_550_ID, 288},  {IMAGE_GAME_NUM_0_ID, 293},
        {IMAGE_GAME_NUM_9_ID, 302},    {IMAGE_GAME_BIG_0_ID, 303},    {IMAGE_GAME_BIG_9_ID, 312},
        {IMAGE_GAME_LETTER_G_ID, 315}, {IMAGE_GAME_LETTER_R_ID, 322}, {IMAGE_GAME_STAGE_AM_ID, 336},
        {IMAGE_GAME_STAGE_PA_ID, 345}, {IMAGE_AWARD_AMAZON_ID, 363},  {IMAGE_AWARD_MINIGAME_ID, 382},
        {SOUND_BUTTON_ACTION_ID, 412}, {SOUND_STORY_APPEAR_ID, 449},  {RESOURCE_ID_MAX, 450},
    };
    for (const auto& c : cases)
        EXPECT_EQ(int(c.id), c.number);
}

TEST(ResourceIdTest, GetResourceByIdReadsTheVariableOfItsKind)
{
    // The two pointers are only distinct addresses to compare; nothing reads an image or font
    // through them.
    int marker = 0;
    auto* const image = reinterpret_cast<Quor::Image*>(&marker);
    auto* const font = reinterpret_cast<Quor::Font*>(&marker + 1);
    IMAGE_GAME_NUM_0 = image;
    FONT_LEGALS = font;
    SOUND_STORY_APPEAR = 37;
    EXPECT_EQ(GetResourceById(IMAGE_GAME_NUM_0_ID), reinterpret_cast<intptr_t>(image));
    // Adding 1 to an id must lead to the next digit's variable, whatever that holds at the moment.
    EXPECT_EQ(GetResourceById(ResourceId(IMAGE_GAME_NUM_0_ID + 1)), reinterpret_cast<intptr_t>(IMAGE_GAME_NUM_1));
    EXPECT_EQ(GetResourceById(FONT_LEGALS_ID), reinterpret_cast<intptr_t>(font));
    EXPECT_EQ(GetResourceById(SOUND_STORY_APPEAR_ID), 37);
    // The variables are global and outlive the test, so the address of a local must not stay in
    // them.
    IMAGE_GAME_NUM_0 = nullptr;
    FONT_LEGALS = nullptr;
    SOUND_STORY_APPEAR = 0;
}

// Loads a small title screen group from files written for the test, so a binder can be run with
// all resources present or with a chosen one missing. The bound variables are global, so TearDown
// clears them after each test.
class BinderTest : public ::testing::Test {
protected:
    // The title screen's resources, in byte order of their ids (the order the binder asks).
    const std::vector<std::string> kTitleIds = {"IMAGE_LOADING_LABEL", "IMAGE_LOADING_PROGRESS_BAR",
                                                "IMAGE_TITLE_BACKGROUND", "IMAGE_TITLE_COMPANY_LOGO", "SOUND_LOGO"};

    // A manager with the given ids of group "TitleScreen" loaded.
    void LoadTitleScreen(ResourceManager& manager, const std::string& leftOut)
    {
        std::string entries;
        for (const std::string& id : kTitleIds) {
            // An empty leftOut matches no id, so the whole group is declared.
            if (id == leftOut)
                continue;
            if (id.rfind("SOUND_", 0) == 0) {
                entries += "<Sound id=\"" + id + "\" path=\"logo\"/>";
            } else {
                // Images need a real file, here 2 by 2 pixels; the sound entry gets only a path,
                // since the host is a fake.
                folder.WritePng(id + ".png", 2, 2, 0xFF000000);
                entries += "<Image id=\"" + id + "\" path=\"" + folder.Path(id + ".png") + "\"/>";
            }
        }
        // A fatal failure in a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(
            manager.ReadManifest(folder.WriteManifest("<Resources id=\"TitleScreen\">" + entries + "</Resources>")))
            << manager.GetFailureText();
        ASSERT_TRUE(manager.LoadGroup("TitleScreen")) << manager.GetFailureText();
    }

    // Old values that a binder must leave alone.
    void Preset()
    {
        // The old values are neither null nor 0, so a variable the binder cleared can be told from
        // one it left alone.
        for (Quor::Image** variable :
             {&IMAGE_LOADING_LABEL, &IMAGE_LOADING_PROGRESS_BAR, &IMAGE_TITLE_BACKGROUND, &IMAGE_TITLE_COMPANY_LOGO})
            *variable = kOld;
        SOUND_LOGO = -7;
    }

    intptr_t Value(const std::string& id) const
    {
        if (id == "SOUND_LOGO")
            return SOUND_LOGO;
        // The last branch takes whatever id is left, so only ids from kTitleIds may be passed in.
        return reinterpret_cast<intptr_t>(id == "IMAGE_LOADING_LABEL"          ? IMAGE_LOADING_LABEL
                                          : id == "IMAGE_LOADING_PROGRESS_BAR" ? IMAGE_LOADING_PROGRESS_BAR
                                          : id == "IMAGE_TITLE_BACKGROUND"     ? IMAGE_TITLE_BACKGROUND
                                                                               : IMAGE_TITLE_COMPANY_LOGO);
    }

    void TearDown() override
    {
        // Besides separating the tests, this removes kOld, which points into the fixture and would
        // dangle once it is destroyed.
        IMAGE_LOADING_LABEL = IMAGE_LOADING_PROGRESS_BAR = IMAGE_TITLE_BACKGROUND = IMAGE_TITLE_COMPANY_LOGO = nullptr;
        SOUND_LOGO = 0;
    }

    // Declared before marker, but only its address is needed, so the order does no harm; the
    // pointer is never followed.
    Quor::Image* const kOld = reinterpret_cast<Quor::Image*>(&marker);
    int marker = 0;
    restest::TestFolder folder;
};

TEST_F(BinderTest, EveryResourceOfTheGroupIsBoundAndTheHandlesAreDropped)
{
    restest::FakeResourceHost host;
    ResourceManager manager(&host.soundManager, &host.images);
    LoadTitleScreen(manager, "");
    Preset();
    // Counted after loading and before binding, so any difference at the end comes from the binder
    // or the lookups in between.
    const std::vector<int> usesBefore = host.UseCounts();

    EXPECT_TRUE(BindTitleScreenResources(manager));
    for (const std::string& id : kTitleIds) {
        SCOPED_TRACE(id);
        if (id == "SOUND_LOGO")
            EXPECT_EQ(SOUND_LOGO, manager.GetSoundOrThrow(id));
        else
            EXPECT_EQ(Value(id), reinterpret_cast<intptr_t>(manager.GetImageOrThrow(id).GetImage()));
    }
    EXPECT_NE(IMAGE_TITLE_BACKGROUND, nullptr);
    EXPECT_EQ(GetResourceById(SOUND_LOGO_ID), SOUND_LOGO);
    // The group keeps the images alive; binding must not add uses the unload would never drop.
    EXPECT_EQ(host.UseCounts(), usesBefore);
}

TEST_F(BinderTest, TheFirstMissingResourceStopsTheBinderAndLaterOnesKeepTheirValues)
{
    for (size_t missing = 0; missing < kTitleIds.size(); ++missing) {
        SCOPED_TRACE(kTitleIds[missing]);
        restest::FakeResourceHost host;
        // Each round has its own host and manager, so resources from an earlier round cannot stand
        // in for the one left out.
        ResourceManager manager(&host.soundManager, &host.images);
        LoadTitleScreen(manager, kTitleIds[missing]);
        // The previous round bound some of the variables, so the old values are put back each
        // time.
        Preset();
        EXPECT_FALSE(BindTitleScreenResources(manager));
        for (size_t i = 0; i < kTitleIds.size(); ++i) {
            SCOPED_TRACE(kTitleIds[i]);
            const intptr_t old = kTitleIds[i] == "SOUND_LOGO" ? -7 : reinterpret_cast<intptr_t>(kOld);
            // With index 2 missing, ids 0 and 1 are bound while 2, 3 and 4 keep their old values,
            // although 3 and 4 are loaded and could be bound.
            if (i < missing)
                EXPECT_NE(Value(kTitleIds[i]), old);
            else
                EXPECT_EQ(Value(kTitleIds[i]), old);
        }
    }
}

TEST_F(BinderTest, BindersAreFoundByGroupName)
{
    restest::FakeResourceHost host;
    ResourceManager manager(&host.soundManager, &host.images);
    LoadTitleScreen(manager, "");
    EXPECT_TRUE(BindGroupResources(manager, "TitleScreen"));
    // No preset is needed: the variable is null between tests, so a value here shows that the name
    // led to the right binder.
    EXPECT_NE(IMAGE_TITLE_BACKGROUND, nullptr);
    EXPECT_FALSE(BindGroupResources(manager, "Habitat_Asia"));  // known, but not loaded
    // An unknown name gives the same false as a group that is not loaded, so the result alone does
    // not tell them apart.
    EXPECT_FALSE(BindGroupResources(manager, "NoSuchGroup"));
}

}  // namespace
