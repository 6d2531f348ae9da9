#include "framework/audio/BassMusicInterface.h"
#include "framework/audio/DSoundManager.h"
#include "framework/audio/FModMusicInterface.h"

#include "tests/audio/AudioTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace audiotest;

// A four-channel module without samples whose only pattern breaks on its first row, so that
// the song ends after one row (six ticks, 0.12 s at the default tempo).
std::vector<uint8_t> MakeOneRowModule() {
    std::vector<uint8_t> mod(1084 + 1024, 0);
    for (int s = 0; s < 31; ++s)
        mod[20 + 30 * s + 29] = 1;  // loop length of one word: no loop
    mod[950] = 1;                   // one order
    mod[951] = 127;
    std::memcpy(mod.data() + 1080, "M.K.", 4);
    mod[1084 + 2] = 0x0D;  // row 0, channel 0: pattern break
    return mod;
}

TEST(ModuleMusic, PlaysOnceOrLoopsAsAsked) {
    AudioFolders folders;
    ManualMixer mixer;
    Quor::BassMusicInterface music(nullptr);
    ASSERT_TRUE(WriteFile(folders.Files() + "tune.mod", MakeOneRowModule()));
    ASSERT_TRUE(music.LoadMusic(1, folders.Files() + "tune.mod"));
    EXPECT_NE(music.FindTrack(1)->module, 0u);

    music.PlayMusic(1, 0, true);
    EXPECT_TRUE(music.IsPlaying(1));
    mixer.Mix(44100);
    EXPECT_FALSE(music.IsPlaying(1));

    music.PlayMusic(1, 0, false);
    mixer.Mix(44100);
    EXPECT_TRUE(music.IsPlaying(1));
}

// The sample-and-module back end: a song played without looping ends by itself.
TEST(ModuleMusic, SampleLibrarySongsPlayOnceOrLoopAsAsked) {
    AudioFolders folders;
    ManualMixer mixer;
    Quor::DSoundManager sound(FakeWindow(), true);
    Quor::FModMusicInterface music;
    ASSERT_TRUE(WriteFile(folders.Files() + "tune.mod", MakeOneRowModule()));
    ASSERT_TRUE(music.LoadMusic(1, folders.Files() + "tune.mod"));
    music.PlayMusic(1, 0, true);
    EXPECT_TRUE(music.IsPlaying(1));
    mixer.Mix(44100);
    EXPECT_FALSE(music.IsPlaying(1));

    music.PlayMusic(1, 0, false);
    mixer.Mix(44100);
    EXPECT_TRUE(music.IsPlaying(1));
}

}  // namespace
