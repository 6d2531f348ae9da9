/*
 * Checks the music interfaces from the silent base class to the two library back ends: loading,
 * fades, volume caps, looping, pausing and damaged or missing input. Fades move one step per
 * Update call and sound moves only when the manual mixer is asked for frames, so the tests control
 * both clocks and can expect exact values. Constant-valued songs make the output a direct reading
 * of the volume. Message boxes and program exits are intercepted, so fatal paths can be checked
 * without ending the test program.
 */
#include "framework/audio/BassMusicInterface.h"
#include "framework/audio/DSoundManager.h"
#include "framework/audio/FModMusicInterface.h"
#include "framework/audio/MusicLibraryTables.h"

#include "platform/MessageBox.h"
#include "platform/MusicLibrary.h"
#include "platform/ProcessExit.h"
#include "tests/audio/AudioTestFiles.h"
#include "tests/support/ChildWithin.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace audiotest;

// The base class is a working interface without sound: loading reports failure, and the other
// calls are accepted for a song that was never loaded.
TEST(SilentMusic, LoadsNothingAndAcceptsEverything)
{
    Quor::MusicInterface music;
    EXPECT_FALSE(music.LoadMusic(1, "music/title.ogg"));
    music.PlayMusic(1, 0, false);
    music.FadeIn(1, 0, 0.7, false);
    music.Update();
    music.SetVolume(0.5);
    EXPECT_FALSE(music.IsPlaying(1));
}

// Advance adds the step first and limits the volume afterwards: 0.7 + 0.7 = 1.4 becomes 1.0, and
// the step drops to 0 so that later calls change nothing. It returns true only when a fade with
// stopWhenSilent reaches silence, which tells the caller to stop the song.
TEST(MusicFade, StepPassesTheBoundBeforeItClamps)
{
    Quor::MusicFade in;
    in.step = 0.7;
    const double rising[] = {0.7, 1.0, 1.0};
    for (const double expected : rising) {
        EXPECT_FALSE(in.Advance());
        EXPECT_DOUBLE_EQ(in.volume, expected);
    }
    EXPECT_EQ(in.step, 0.0);

    Quor::MusicFade out;
    out.volume = 1.0;
    out.step = -0.7;
    out.stopWhenSilent = true;
    EXPECT_FALSE(out.Advance());
    // 1.0 - 0.7 is not exactly 0.3 in binary, hence the tolerance.
    EXPECT_NEAR(out.volume, 0.3, 1e-12);
    EXPECT_TRUE(out.Advance());
    EXPECT_EQ(out.volume, 0.0);
    EXPECT_EQ(out.step, 0.0);
}

// Song 1 is 100 mono frames of the value 1000 at the mix rate, so an output sample divided by 1000
// is the volume in effect. The member order matters: the library volumes are read before any test
// can change them, and the mixer is built before the music object and destroyed after it.
class BassMusic : public ::testing::Test {
protected:
    void SetUp() override
    {
        song = folders.Files() + "song.wav";
        ASSERT_TRUE(WriteFile(song, MakeWav(1, 44100, 16, ConstantSound16(1000, 100))));
        ASSERT_TRUE(music.LoadMusic(1, song));
    }
    // The stream and module volumes are the library's, process-wide: left as they were found.
    void TearDown() override
    {
        plat::bass::SetConfig(5, streamVolume_);
        plat::bass::SetConfig(6, moduleVolume_);
    }
    const uint32_t streamVolume_ = plat::bass::GetConfig(5);
    const uint32_t moduleVolume_ = plat::bass::GetConfig(6);
    AudioFolders folders;
    ManualMixer mixer;
    Quor::BassMusicInterface music{nullptr};
    std::string song;
};

TEST_F(BassMusic, FadesInAndOutOnceEveryUpdate)
{
    music.FadeIn(1, 0, 0.7, false);
    EXPECT_TRUE(music.IsPlaying(1));
    music.Update();
    EXPECT_DOUBLE_EQ(music.FindTrack(1)->volume, 0.7);
    // 1000 x 0.7: the faded volume reaches the output, not just the track record.
    EXPECT_EQ(mixer.Mix(1)[0], 700);
    music.Update();
    EXPECT_DOUBLE_EQ(music.FindTrack(1)->volume, 1.0);
    EXPECT_EQ(music.FindTrack(1)->step, 0.0);

    music.FadeOut(1, true, 0.7);
    music.Update();
    // The first step down leaves about 0.3, so the song still plays; the second reaches 0 and
    // stops it.
    EXPECT_TRUE(music.IsPlaying(1));
    music.Update();
    EXPECT_EQ(music.FindTrack(1)->volume, 0.0);
    EXPECT_FALSE(music.IsPlaying(1));
}

TEST_F(BassMusic, FadeOutOfASilentTrackOnlyTakesItsFlagButFadeOutAllStopsIt)
{
    // The track is already silent, so no step is set and no later Update would stop it; just the
    // flag is stored.
    music.FadeOut(1, true, 0.5);
    EXPECT_EQ(music.FindTrack(1)->step, 0.0);
    EXPECT_TRUE(music.FindTrack(1)->stopWhenSilent);
    music.FadeIn(1, 0, 0.0, false);  // playing, silent, no fade
    music.FadeOutAll(true, 0.5);
    // FadeOutAll sets the step even at volume 0, so the next Update hits the lower bound at once
    // and stops the song.
    EXPECT_EQ(music.FindTrack(1)->step, -0.5);
    music.Update();
    EXPECT_FALSE(music.IsPlaying(1));
}

TEST_F(BassMusic, VolumeCapLowersAtOnceAndEndsFades)
{
    music.SetSongVolume(1, 0.8);
    // The cap takes effect without an Update: 0.8 becomes 0.5 here.
    music.SetTrackVolumeCap(1, 0.5);
    EXPECT_DOUBLE_EQ(music.FindTrack(1)->volume, 0.5);
    music.StopMusic(1);
    // Even from silence two steps of 0.3 make 0.6, which is beyond the cap, so the fade must end
    // at 0.5 and not at 1.0.
    music.FadeIn(1, 0, 0.3, false);
    music.Update();
    music.Update();
    EXPECT_DOUBLE_EQ(music.FindTrack(1)->volume, 0.5);
}

TEST_F(BassMusic, StreamsLoopPauseAndResume)
{
    music.PlayMusic(1, 0, false);
    // 250 frames cross the end of the 100-frame song twice; a gap at either seam would show as a
    // zero.
    const auto looped = mixer.Mix(250);
    for (size_t i = 0; i < 250; ++i)
        ASSERT_EQ(looped[2 * i], 1000) << i;
    music.PauseAllMusic();
    // A paused song counts as not playing, though it can be resumed.
    EXPECT_FALSE(music.IsPlaying(1));
    EXPECT_EQ(mixer.Mix(10)[0], 0);
    music.ResumeAllMusic();
    EXPECT_TRUE(music.IsPlaying(1));
    EXPECT_EQ(mixer.Mix(1)[0], 1000);

    music.PlayMusic(1, 0, true);  // once only
    // The song had been left partway through, so 100 full frames followed by silence also show
    // that PlayMusic starts again from the beginning.
    const auto once = mixer.Mix(120);
    EXPECT_EQ(once[2 * 99], 1000);
    EXPECT_EQ(once[2 * 100], 0);
    EXPECT_FALSE(music.IsPlaying(1));

    music.SetVolume(0.5);  // the global stream volume
    music.PlayMusic(1, 0, false);
    EXPECT_EQ(mixer.Mix(1)[0], 500);
}

TEST_F(BassMusic, LoadsByExtensionAndKeepsTheFirstTrackOfAnId)
{
    ASSERT_TRUE(
        WriteFile(folders.Files() + "upper.OGG", ReadFile(std::string(BRAMBLEWAY_FIXTURES) + "/audio/tone.ogg")));
    // The extension is matched without regard to case, and the stream handle shows which loader
    // took the file.
    EXPECT_TRUE(music.LoadMusic(2, folders.Files() + "upper.OGG"));
    EXPECT_NE(music.FindTrack(2)->stream, 0u);
    EXPECT_FALSE(music.LoadMusic(3, folders.Files() + "missing.ogg"));

    const uint32_t first = music.FindTrack(1)->stream;
    // Loading under an id in use reports success but leaves the first track in place; the new file
    // does not replace it.
    EXPECT_TRUE(music.LoadMusic(1, folders.Files() + "upper.OGG"));
    EXPECT_EQ(music.FindTrack(1)->stream, first);

    // Anything else is module music; a file that is not one is reported in a box.
    ASSERT_TRUE(WriteFile(folders.Files() + "notmodule", {1, 2, 3, 4, 5, 6, 7, 8}));
    plat::ScopedMessageBoxScript boxes;
    EXPECT_FALSE(music.LoadMusic(4, folders.Files() + "notmodule"));
    EXPECT_FALSE(music.LoadMusic(5, folders.Files() + "absent.xm"));
    // Two loads failed but only one box appeared: the absent file is refused silently.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "BASS ERROR CODE : 41 ");
    EXPECT_EQ(boxes.Calls()[0].caption, "Error");
    EXPECT_EQ(music.FindTrack(4), nullptr);

    music.UnloadMusic(2);
    EXPECT_EQ(music.FindTrack(2), nullptr);
    music.UnloadAllMusic();
    EXPECT_EQ(music.FindTrack(1), nullptr);
}

// A song's file replaced by a FIFO or a device is refused at once, never waited on or read forever.
TEST_F(BassMusic, ASongThatIsNoFileIsRefusedWithoutWaiting)
{
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end; the third
    // place is a folder. The load runs under a time limit so that a wait cannot hang the tests,
    // and 0 stands for a refusal.
    const std::string fifo = folders.Files() + "fifo.ogg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& place : {fifo, std::string("/dev/zero"), folders.Files()}) {
        EXPECT_EQ(testsupport::ExitCodeWithin([&] { return music.LoadMusic(7, place) ? 1 : 0; }), 0) << place;
    }
}

// Chunks of odd size are padded to even ones; the last chunk of a file may lack its pad byte.
// The walk over the chunks must stay inside the file whatever the sizes say.
TEST_F(BassMusic, WavChunksOfOddSizeAreWalkedWithinTheFile)
{
    // The size field says 3 but the data takes 4 bytes with its pad. A walk that ignored the pad
    // would look for "data" one byte too early.
    std::vector<uint8_t> oddJunk;
    PutTag(oddJunk, "junk");
    PutLe32(oddJunk, 3);
    oddJunk.insert(oddJunk.end(), {1, 2, 3, 0});
    // The file is 12 + 8 + 1 = 21 bytes long, while the padded end of the chunk is at 22, one past
    // the end of the file.
    std::vector<uint8_t> lastOddChunk;  // "RIFF", size 0, "WAVE", a chunk "junk" of size 1, one byte
    PutTag(lastOddChunk, "RIFF");
    PutLe32(lastOddChunk, 0);
    PutTag(lastOddChunk, "WAVE");
    PutTag(lastOddChunk, "junk");
    PutLe32(lastOddChunk, 1);
    lastOddChunk.push_back(7);
    // The same ending after a valid format: 36 bytes kept plus the 9-byte chunk make 45, and the
    // padded end is at 46. There is no "data" chunk, so the load must fail.
    std::vector<uint8_t> formatThenOddChunk = MakeWav(1, 44100, 16, {});
    formatThenOddChunk.resize(36);  // up to the end of "fmt "
    formatThenOddChunk.insert(formatThenOddChunk.end(), lastOddChunk.begin() + 12, lastOddChunk.end());

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool plays;
    } cases[] = {
        {"padded.wav", MakeWav(1, 44100, 16, ConstantSound16(1000, 10), 1, oddJunk), true},
        {"lastodd.wav", lastOddChunk, false},
        {"fmtlastodd.wav", formatThenOddChunk, false},
    };
    // Each case needs a new id, because a used one would keep its earlier track.
    int id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFile(folders.Files() + c.name, c.bytes));
        EXPECT_EQ(music.LoadMusic(id, folders.Files() + c.name), c.plays);
        if (c.plays) {
            music.PlayMusic(id, 0, true);
            EXPECT_EQ(mixer.Mix(1)[0], 1000);
            music.StopMusic(id);
        }
        ++id;
    }
}

TEST(MusicLibraries, AMissingLibraryOrEntryEndsTheProgramWithAMessage)
{
    const struct {
        const char* library;
        const char* name;
        const char* text;
    } cases[] = {
        {plat::kBassLibrary, "", "Can't find bass.dll."},
        {plat::kBassLibrary, "BASS_ChannelPlay", "BASS_ChannelPlay function not found in bass.dll"},
        {plat::kBassLibrary, "BASS_GetInfo", "BASS_GetInfo function not found in bass.dll"},
        {plat::kFmodLibrary, "", "Can't find fmod.dll."},
        {plat::kFmodLibrary, "_FSOUND_Init@12", "\"_FSOUND_Init@12\" function not found in fmod.dll"},
    };
    // The gap, the box record and the exit interception are renewed for each case, so one missing
    // entry cannot affect the next and exactly one box is expected every time.
    for (const auto& c : cases) {
        plat::ScopedMusicLibraryGap gap(c.library, c.name);
        plat::ScopedMessageBoxScript boxes;
        plat::ScopedExitInterception exits;
        try {
            if (std::string(c.library) == plat::kBassLibrary)
                Quor::GetBassInstance();
            else
                Quor::GetFmodInstance();
            // Reached only if the library loaded in spite of the gap; the expected path leaves by
            // the exception that stands in for the exit.
            ADD_FAILURE() << c.text;
        } catch (const plat::ExitRequested& exit) {
            EXPECT_EQ(exit.code, 0);
        }
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, c.text);
        EXPECT_EQ(boxes.Calls()[0].caption, "Error");
        EXPECT_EQ(boxes.Calls()[0].flags, plat::MB_ICONERROR);
    }
    // Two gaps are held at once here, and the single message names both volume entries.
    plat::ScopedMusicLibraryGap noGlobal(plat::kBassLibrary, "BASS_SetGlobalVolumes");
    plat::ScopedMusicLibraryGap noVolume(plat::kBassLibrary, "BASS_SetVolume");
    plat::ScopedMessageBoxScript boxes;
    plat::ScopedExitInterception exits;
    EXPECT_THROW(Quor::GetBassInstance(), plat::ExitRequested);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll");
}

TEST(FModMusic, PlaysSampleSongsWithTheSameFades)
{
    AudioFolders folders;
    ManualMixer mixer;
    Quor::DSoundManager sound(FakeWindow(), true);  // starts the sample library
    Quor::FModMusicInterface music;
    const std::string tone = std::string(BRAMBLEWAY_FIXTURES) + "/audio/tone";
    ASSERT_TRUE(music.LoadSampleMusic(1, tone, false));
    // The decoded sample was kept as a plain WAV in the cache.
    const auto cached = ReadFile(folders.CacheFolder() + "tone.wav");
    // A 44-byte WAV header and 22050 stereo frames of 16-bit samples, 4 bytes each: 88244 bytes.
    // The "data" tag starts at 36, right after the format chunk.
    ASSERT_EQ(cached.size(), 44u + 22050 * 4);
    EXPECT_EQ(std::string(cached.begin() + 36, cached.begin() + 40), "data");

    music.FadeIn(1, 0, 0.7, false);
    music.Update();
    EXPECT_DOUBLE_EQ(music.FindTrack(1)->volume, 0.7);
    music.Update();
    EXPECT_DOUBLE_EQ(music.FindTrack(1)->volume, 1.0);
    // Asked of the library directly, since the music object does not report sample songs as
    // playing.
    EXPECT_TRUE(plat::fmod::IsPlaying(1));
    music.FadeOut(1, true, 0.7);
    music.Update();
    music.Update();
    EXPECT_FALSE(plat::fmod::IsPlaying(1));
    EXPECT_FALSE(music.IsPlaying(1));  // sample songs are never reported as playing

    // Intro and loop joined (both found decoded in the cache): the loop part repeats after the intro.
    ASSERT_TRUE(WriteFile(folders.CacheFolder() + "intro.wav", MakeWav(1, 44100, 16, ConstantSound16(100, 3))));
    ASSERT_TRUE(WriteFile(folders.CacheFolder() + "loop.wav", MakeWav(1, 44100, 16, ConstantSound16(200, 2))));
    // The cache is searched by the last part of the path: "music/intro" finds intro.wav.
    ASSERT_TRUE(music.LoadIntroLoopSample(2, "music/intro", "music/loop", true));
    music.StopMusic(1);
    music.PlayMusic(2, 0, false);
    // Three intro frames, then the two loop frames three times. The library volume gives 100 x 100
    // / 255 = 39 and 200 x 100 / 255 = 78; a loop back to the intro would show 39 again at frame
    // 5.
    const auto out = mixer.Mix(9);
    // Full song volume reaches the library as 100 of its 255 steps.
    const int16_t expected[] = {39, 39, 39, 78, 78, 78, 78, 78, 78};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(out[2 * i], expected[i]) << i;
}

}  // namespace
