// An Ogg stream and two effects through the real mixer, driven as the sound device drives it:
// its output holds exactly what a sound card would have played.
#include "framework/audio/BassMusicInterface.h"
#include "framework/audio/DSoundManager.h"

#include "platform/AudioMixer.h"
#include "tests/audio/AudioTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace audiotest;

struct Levels {
    double leftMean = 0, rightMean = 0, leftRms = 0, rightRms = 0;
};

// Mean and the RMS around the mean of each side over [from, to) frames.
Levels Measure(const std::vector<uint8_t>& pcm, size_t from, size_t to)
{
    Levels l;
    for (size_t i = from; i < to; ++i) {
        l.leftMean += Sample16At(pcm.data(), 2 * i);
        l.rightMean += Sample16At(pcm.data(), 2 * i + 1);
    }
    l.leftMean /= static_cast<double>(to - from);
    l.rightMean /= static_cast<double>(to - from);
    for (size_t i = from; i < to; ++i) {
        l.leftRms += std::pow(Sample16At(pcm.data(), 2 * i) - l.leftMean, 2);
        l.rightRms += std::pow(Sample16At(pcm.data(), 2 * i + 1) - l.rightMean, 2);
    }
    l.leftRms = std::sqrt(l.leftRms / static_cast<double>(to - from));
    l.rightRms = std::sqrt(l.rightRms / static_cast<double>(to - from));
    return l;
}

// The device's callback asks for blocks of 1024 frames; the test asks the same way, for as many
// frames as it measures, so nothing waits on a real device's pace.
std::vector<uint8_t> MixLikeTheDevice(ManualMixer& mixer, size_t frames)
{
    std::vector<uint8_t> pcm;
    for (size_t done = 0; done < frames; done += 1024) {
        for (const int16_t sample : mixer.Mix(1024))
            PutLe16(pcm, static_cast<uint16_t>(sample));
    }
    return pcm;
}

TEST(EndToEnd, OggStreamAndTwoEffectsReachTheOutputAtTheirLevels)
{
    AudioFolders folders;
    ManualMixer mixer;
    // 0.1 s of +4000 hard left; 0.2 s at 22050 Hz of 8-bit -4096 hard right.
    ASSERT_TRUE(WriteFile(folders.Files() + "left.wav", MakeWav(1, 44100, 16, ConstantSound16(4000, 4410))));
    ASSERT_TRUE(WriteFile(folders.Files() + "right.wav", MakeWav(1, 22050, 8, std::vector<uint8_t>(4410, 0x70))));

    const size_t needFrames = 44100;
    std::vector<uint8_t> pcm;
    {
        Quor::DSoundManager sound(FakeWindow(), false);
        ASSERT_TRUE(sound.IsInitialized());
        Quor::BassMusicInterface music(nullptr);
        ASSERT_TRUE(sound.LoadSound(0, folders.Files() + "left"));
        ASSERT_TRUE(sound.LoadSound(1, folders.Files() + "right"));
        ASSERT_TRUE(music.LoadMusic(1, std::string(BRAMBLEWAY_FIXTURES) + "/audio/tone.ogg"));
        music.PlayMusic(1, 0, true);
        Quor::SoundInstance* const left = sound.GetSoundInstance(0);
        Quor::SoundInstance* const right = sound.GetSoundInstance(1);
        left->SetPan(-10000);
        right->SetPan(10000);
        ASSERT_TRUE(left->Play(false, true));
        ASSERT_TRUE(right->Play(false, true));
        pcm = MixLikeTheDevice(mixer, needFrames + 1024);
    }
    size_t start = 0;
    while (start < pcm.size() / 4 && Sample16At(pcm.data(), 2 * start) == 0 &&
           Sample16At(pcm.data(), 2 * start + 1) == 0)
        ++start;
    ASSERT_GE(pcm.size() / 4, start + needFrames) << "too little output";

    const double sineRms = 0.25 * 32767 / std::sqrt(2.0);
    const struct {
        size_t from, to;
        double leftMean, rightMean, rms;
    } windows[] = {
        {441, 3969, 4000, -4096, sineRms},  // stream and both effects
        {4851, 8379, 0, -4096, sineRms},    // the left effect has ended
        {9261, 21000, 0, 0, sineRms},       // the stream alone
        {22500, 44000, 0, 0, 0},            // the stream played once and stopped
    };
    for (const auto& w : windows) {
        const Levels l = Measure(pcm, start + w.from, start + w.to);
        EXPECT_NEAR(l.leftMean, w.leftMean, 150) << w.from;
        EXPECT_NEAR(l.rightMean, w.rightMean, 150) << w.from;
        EXPECT_NEAR(l.leftRms, w.rms, 0.1 * sineRms) << w.from;
        EXPECT_NEAR(l.rightRms, w.rms, 0.1 * sineRms) << w.from;
    }
}

}  // namespace
