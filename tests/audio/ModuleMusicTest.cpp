/*
 * Runs a tiny module song through both music back ends, from a plain file and from a pak archive,
 * and checks whether it ends or repeats. The manual mixer is set up before the sound and music
 * objects, and song time passes only when a test pulls frames from it.
 */
#include "framework/audio/BassMusicInterface.h"
#include "framework/audio/DSoundManager.h"
#include "framework/audio/FModMusicInterface.h"
#include "framework/core/PakInterface.h"
#include "framework/core/PakWriter.h"

#include "tests/audio/AudioTestFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace audiotest;

// A one-row module loaded under song 1 ends by itself played without looping, and goes on
// when looping.
void ExpectPlaysOnceOrLoops(Quor::MusicInterface& music, ManualMixer& mixer, const std::string& file)
{
    ASSERT_TRUE(WriteFile(file, MakeOneRowModule()));
    ASSERT_TRUE(music.LoadMusic(1, file));
    music.PlayMusic(1, 0, true);
    EXPECT_TRUE(music.IsPlaying(1));
    // One second of output, far beyond the 0.12 s song, so only a looping song can still be
    // playing.
    mixer.Mix(44100);
    EXPECT_FALSE(music.IsPlaying(1));

    music.PlayMusic(1, 0, false);
    mixer.Mix(44100);
    EXPECT_TRUE(music.IsPlaying(1));
}

TEST(ModuleMusic, PlaysOnceOrLoopsAsAsked)
{
    AudioFolders folders;
    ManualMixer mixer;
    Quor::BassMusicInterface music(nullptr);
    ExpectPlaysOnceOrLoops(music, mixer, folders.Files() + "tune.mod");
    // A module handle shows that the file was not opened as a stream.
    EXPECT_NE(music.FindTrack(1)->module, 0u);
}

TEST(ModuleMusic, ModulesPlayFromThePakArchive)
{
    AudioFolders folders;
    ManualMixer mixer;
    PakWriter writer;
    // Stored with a backslash and loaded below with a slash: the archive lookup must treat both as
    // the same path.
    ASSERT_TRUE(writer.AddFile("packed\\tune.mod", MakeOneRowModule(), 0));
    ASSERT_TRUE(writer.WriteTo(folders.Files() + "music.pak"));
    ASSERT_TRUE(GetSharedPakInterface()->AddArchive(folders.Files() + "music.pak"));
    Quor::BassMusicInterface music(nullptr);
    ASSERT_TRUE(music.LoadMusic(1, "packed/tune.mod"));
    music.PlayMusic(1, 0, false);
    EXPECT_TRUE(music.IsPlaying(1));
}

// The sample-and-module back end: a song played without looping ends by itself.
TEST(ModuleMusic, SampleLibrarySongsPlayOnceOrLoopAsAsked)
{
    AudioFolders folders;
    ManualMixer mixer;
    // Must come before the music object: with true as its second argument the manager starts the
    // sample library that the songs play through.
    Quor::DSoundManager sound(FakeWindow(), true);
    Quor::FModMusicInterface music;
    ExpectPlaysOnceOrLoops(music, mixer, folders.Files() + "tune.mod");
}

}  // namespace
