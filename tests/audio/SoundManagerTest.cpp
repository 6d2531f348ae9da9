/*
 * Drives the sound manager from id checks to the reuse of finished instances. The fixture loads
 * one short WAV into slot 0; the tests ask for instances of it and read the outcome from each
 * instance's buffer or from the instance table. Time and mixing move by hand: `now` feeds the fake
 * clock that paces the sweep, and the mixer runs sounds to their end. The last test builds its own
 * managers, which have no sound.
 */
#include "framework/audio/DSoundInstance.h"
#include "framework/audio/DSoundManager.h"

#include "platform/AudioMixer.h"
#include "platform/Clock.h"
#include "tests/audio/AudioTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace audiotest;
using Quor::DSoundManager;
using Quor::SoundInstance;

class SoundManagerTest : public ::testing::Test {
protected:
    // The clock reads `now` through the captured `this`, so a test moves time by adding to it.
    // `clock_` is declared last, so it is destroyed before the manager.
    SoundManagerTest() : clock_([this] { return now; }, nullptr) {}
    void SetUp() override
    {
        ASSERT_TRUE(WriteFile(folders.Files() + "short.wav", MakeWav(1, 44100, 16, ConstantSound16(1000, 10))));
        ASSERT_TRUE(manager.LoadSound(0, folders.Files() + "short"));
    }
    uint32_t now = 5000;
    AudioFolders folders;
    ManualMixer mixer;
    DSoundManager manager{FakeWindow(), false};

private:
    plat::ScopedFakeClock clock_;
};

TEST_F(SoundManagerTest, IdsAbove255AreRefused)
{
    // The same file loaded in SetUp, so only the id can cause this refusal.
    EXPECT_FALSE(manager.LoadSound(256, folders.Files() + "short"));
    EXPECT_FALSE(manager.SetSoundVolumeFactor(256, 0.5));
    EXPECT_FALSE(manager.SetSoundPanOffset(256, 10));
    EXPECT_EQ(manager.GetSoundInstance(256), nullptr);
    EXPECT_EQ(manager.GetSoundInstance(1), nullptr);  // an empty slot
}

TEST_F(SoundManagerTest, InstancesCombineSlotAndEffectsVolumeAndPan)
{
    // Volumes multiply and pans add: 0.5 * 0.5 * 0.16 = 0.04, and -300 + 1000 = 700.
    manager.SetSoundVolumeFactor(0, 0.5);
    manager.SetSoundPanOffset(0, -300);
    auto* const instance = static_cast<Quor::DSoundInstance*>(manager.GetSoundInstance(0));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Buffer()->GetVolume(), -605);
    instance->SetVolume(0.5);
    EXPECT_EQ(instance->Buffer()->GetVolume(), -1138);  // 0.25
    manager.SetVolume(0.16);
    EXPECT_EQ(instance->Buffer()->GetVolume(), -10000);  // 0.04 falls below -2000
    instance->SetPan(1000);
    EXPECT_EQ(instance->Buffer()->GetPan(), 700);
}

TEST_F(SoundManagerTest, PitchFollowsSemitonesWithinItsLimits)
{
    // Twelve semitones double the rate. 36 would give 352800 Hz and is held at 100000; -120
    // divides by 1024, about 43 Hz, and is raised to 100.
    const struct {
        double semitones;
        uint32_t hz;
    } cases[] = {{0, 44100}, {12, 88200}, {36, 100000}, {-120, 100}};
    for (const auto& c : cases) {
        auto* const instance = static_cast<Quor::DSoundInstance*>(manager.GetSoundInstance(0));
        instance->AdjustPitch(c.semitones);
        EXPECT_EQ(instance->Buffer()->GetFrequency(), c.hz) << c.semitones;
        instance->Release();
    }
}

TEST_F(SoundManagerTest, ThirtyTwoInstancesPlayAndReleasedOnesAreReclaimed)
{
    std::vector<SoundInstance*> playing;
    for (int i = 0; i < 32; ++i) {
        SoundInstance* const instance = manager.GetSoundInstance(0);
        ASSERT_NE(instance, nullptr) << i;
        EXPECT_TRUE(instance->Play(true, i % 2 == 0));
        playing.push_back(instance);
    }
    // The 32 instances loop and none is released, so there is no slot to take over.
    EXPECT_EQ(manager.GetSoundInstance(0), nullptr);

    // Stopping keeps each instance's auto-release: those are reclaimed, the others stay.
    manager.StopAllSounds();
    EXPECT_FALSE(playing[0]->IsPlaying());
    now += 2000;
    EXPECT_NE(manager.GetSoundInstance(0), nullptr);  // the sweep cleared every auto-release slot
    // Starts at 1 because the request just above has already refilled slot 0. The odd slots were
    // played without auto-release.
    for (unsigned slot = 1; slot < 32; ++slot)
        EXPECT_EQ(manager.InstanceAt(slot) != nullptr, slot % 2 == 1) << slot;
    // Fills the table again, so that the release below is the only thing that can free a slot.
    while (manager.GetSoundInstance(0) != nullptr) {
    }
    playing[1]->Release();
    EXPECT_NE(manager.GetSoundInstance(0), nullptr);  // found released during the search
}

TEST_F(SoundManagerTest, FinishedAutoReleaseInstancesAreSweptAtMostOncePerSecond)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(manager.GetSoundInstance(0)->Play(false, true));
    SoundInstance* const kept = manager.GetSoundInstance(0);
    ASSERT_TRUE(kept->Play(false, false));
    mixer.Mix(20);  // all four finish
    EXPECT_FALSE(kept->IsPlaying());

    now += 500;  // too soon for a sweep: only slot 0 is taken over during the search
    manager.GetSoundInstance(0);
    EXPECT_NE(manager.InstanceAt(1), nullptr);
    EXPECT_NE(manager.InstanceAt(2), nullptr);
    now += 1001;  // the sweep empties slots 1 and 2; the new instance takes slot 1
    // Slot 0 still holds the instance from the previous request, which was neither played nor
    // released, so slot 1 is the first empty one.
    manager.GetSoundInstance(0);
    EXPECT_NE(manager.InstanceAt(1), nullptr);
    EXPECT_EQ(manager.InstanceAt(2), nullptr);
    EXPECT_EQ(manager.InstanceAt(3), kept);  // not auto-release: stays until released
    EXPECT_FALSE(kept->IsReleased());
}

TEST_F(SoundManagerTest, FailedDuplicationSkipsTheSound)
{
    // The switch is static and outlasts this test's manager, so it must be turned off again.
    // EXPECT, unlike ASSERT, goes on to that line after a failure.
    plat::AudioMixer::FailDuplicatesForTesting(true);
    EXPECT_EQ(manager.GetSoundInstance(0), nullptr);
    plat::AudioMixer::FailDuplicatesForTesting(false);
    EXPECT_NE(manager.GetSoundInstance(0), nullptr);
}

TEST(SoundManagerWithoutSound, LoadsSucceedAndNothingPlays)
{
    AudioFolders folders;
    ASSERT_TRUE(WriteFile(folders.Files() + "s.wav", MakeWav(1, 44100, 16, ConstantSound16(1, 4))));
    // No window, and no audio device: both are the no-sound path.
    const char* const oldDriver = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = oldDriver ? oldDriver : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    DSoundManager noDevice(FakeWindow(), false);
    ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    // Built after the variable is set again, so the null window alone puts this manager on the
    // no-sound path.
    DSoundManager noWindow(nullptr, false);
    for (DSoundManager* const manager : {&noDevice, &noWindow}) {
        EXPECT_FALSE(manager->IsInitialized());
        EXPECT_TRUE(manager->LoadSound(3, folders.Files() + "s"));
        // Even a missing file reports success here, and no slot is recorded as loaded.
        EXPECT_TRUE(manager->LoadSound(4, folders.Files() + "missing"));
        EXPECT_EQ(manager->CountLoadedSounds(), 0);
        EXPECT_EQ(manager->FindFreeSoundSlot(), 0);
        EXPECT_EQ(manager->SoundName(3), "");
        // Callers still get an object rather than null, but it refuses to play and counts as
        // released from the start.
        SoundInstance* const instance = manager->GetSoundInstance(3);
        ASSERT_NE(instance, nullptr);
        EXPECT_FALSE(instance->Play(false, true));
        EXPECT_FALSE(instance->IsPlaying());
        EXPECT_TRUE(instance->IsReleased());
    }
    // The level lives outside the managers, so it is saved here and put back at the end.
    const uint32_t level = plat::GetMasterLevel();
    noWindow.SetMasterVolume(0.5);
    EXPECT_NEAR(noWindow.GetMasterVolume(), 0.5, 1e-4);
    plat::SetMasterLevel(level);
}

}  // namespace
