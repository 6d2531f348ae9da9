// The music and sound volumes a start plays at are the ones its Options sliders show, from the
// very first start of a fresh home on, and the quit keeps them as they were shown.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "framework/audio/DSoundManager.h"
#include "game/shell/OptionsMenu.h"
#include "platform/EventPump.h"
#include "tests/screens/ScreenKit.h"

using screenkit::ScreenKit;

namespace {

std::string SettingsText(const ScreenKit& kit)
{
    std::ifstream in(kit.Home() + "/config/brambleway/lanternbay+kestrelsoft+fennrow+bwen.settings");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SoundVolumesAtStart, WhatPlaysIsWhatTheOptionsSlidersShowAtTheFirstStartAndTheNext)
{
    if (!screenkit::DataSetBuilt())
        GTEST_SKIP() << "the data set is not built";
    struct Start {
        const char* what;
        bool optionsFileBefore;
    };
    const Start starts[] = {{"first start of a fresh home", false}, {"second start", true}};
    ScreenKit kit;
    kit.WriteProfiles({"Ann"}, 0);
    for (const Start& start : starts) {
        SCOPED_TRACE(start.what);
        std::ifstream optionsFile(kit.SaveFolder() + "options.dat");
        EXPECT_EQ(optionsFile.good(), start.optionsFileBefore);
        kit.Boot();
        ASSERT_TRUE(kit.EnterMainMenu());
        ASSERT_TRUE(kit.Click(kit.FindButton("BTN_OPTIONS")));
        const OptionsMenu* const options = kit.Find<OptionsMenu>();
        ASSERT_TRUE(options && options->mMusicSlider && options->mSoundSlider);
        const double music = options->mMusicSlider->mVal;
        const double sound = options->mSoundSlider->mVal;

        // The sliders keep their defaults: nobody touched them.
        EXPECT_NEAR(music, 0.5, 1e-6);
        EXPECT_NEAR(sound, 0.8, 1e-6);
        // In a window that has the focus, so that nothing is muted.
        plat::PushFocusEvent(kit.App().GetMainWindowId(), true);
        kit.Step();
        ASSERT_FALSE(kit.App().IsMuted());
        const auto* const effects = dynamic_cast<const Quor::DSoundManager*>(kit.App().GetSoundManager());
        ASSERT_NE(effects, nullptr);
        EXPECT_EQ(effects->GetEffectsVolume(), sound);
        EXPECT_EQ(kit.App().GetMusicVolume(), music);  // what the music back end was given

        kit.Quit();
        const std::string settings = SettingsText(kit);
        EXPECT_NE(settings.find("\nMusicVolume=dword:50\n"), std::string::npos) << settings;
        EXPECT_NE(settings.find("\nSfxVolume=dword:80\n"), std::string::npos) << settings;
    }
}

}  // namespace
