// Binding the start-up groups of the real data set, read from the run folder's archive.
#include "game/shell/content/ResourceBinding.h"

#include "tests/resources/FakeResourceHost.h"

#include "framework/core/PakInterface.h"
#include "framework/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#if BRAMBLEWAY_DATA_BUILT

namespace {

TEST(ResourceBindingDataTest, TheStartUpGroupsBindFromTheArchive)
{
    ASSERT_TRUE(gPakInterface->AddArchive((std::filesystem::path(BRAMBLEWAY_RUN_DIR) / "main.pak").string()));
    restest::FakeResourceHost host;
    Quor::ResourceManager manager(&host.soundManager, &host.images);
    ASSERT_TRUE(manager.ReadManifest("properties/resources_full.xml")) << manager.GetFailureText();
    ASSERT_TRUE(manager.LoadGroup("Init")) << manager.GetFailureText();
    ASSERT_TRUE(manager.LoadGroup("TitleScreen")) << manager.GetFailureText();

    EXPECT_TRUE(BindInitResources(manager));
    EXPECT_TRUE(BindTitleScreenResources(manager));
    // Every font and image of the two groups, ids 0 to 13, is bound.
    for (int id = FONT_LEGALS_ID; id < SOUND_LOGO_ID; ++id)
        EXPECT_NE(GetResourceById(ResourceId(id)), 0) << id;
    EXPECT_EQ(FONT_LEGALS, manager.GetFontOrThrow("FONT_LEGALS"));
    EXPECT_EQ(IMAGE_TITLE_BACKGROUND, manager.GetImageOrThrow("IMAGE_TITLE_BACKGROUND").GetImage());
    EXPECT_EQ(SOUND_LOGO, manager.GetSoundOrThrow("SOUND_LOGO"));
    // The main menu's group is not loaded yet.
    EXPECT_FALSE(BindMainMenuResources(manager));
}

}  // namespace

#endif
