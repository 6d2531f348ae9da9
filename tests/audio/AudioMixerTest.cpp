/*
 * Plays small PCM sounds through a mixer that has no device and compares the exact samples it
 * returns. A test fills a buffer, starts it and pulls frames by hand, so play positions move only
 * as far as it asks. Output is interleaved stereo: frame i has its left sample at 2 * i and its
 * right one at 2 * i + 1. The master level belongs to the process, not to one mixer, so the test
 * that changes it puts it back.
 */
#include "platform/AudioMixer.h"

#include "framework/audio/DSoundManager.h"
#include "tests/audio/AudioTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using audiotest::Samples16;

// Only for formats the mixer accepts: the buffer is written to at once, and a refused format
// yields none.
std::unique_ptr<plat::SoundBuffer> MakeBuffer(plat::AudioMixer& mixer, uint16_t channels, uint32_t rate, uint16_t bits,
                                              const std::vector<uint8_t>& bytes)
{
    plat::PcmFormat format;
    format.channels = channels;
    format.sampleRate = rate;
    format.bitsPerSample = bits;
    auto buffer = mixer.CreateBuffer(format, static_cast<uint32_t>(bytes.size()));
    std::memcpy(buffer->Data(), bytes.data(), bytes.size());
    return buffer;
}

std::vector<int16_t> Mix(plat::AudioMixer& mixer, size_t frames)
{
    std::vector<int16_t> out(frames * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(VolumeToAttenuation, FollowsTheLogCurveAndCutsToSilenceBelowMinus2000)
{
    // 0.05 gives -1956, just above the cut, and is kept; 0.04 falls below it and becomes -10000,
    // the same as volume zero.
    const struct {
        double volume;
        int expected;
    } cases[] = {{1.0, 0},     {0.75, -258},  {0.5, -605},    {0.25, -1138},
                 {0.1, -1682}, {0.05, -1956}, {0.04, -10000}, {0.0, -10000}};
    for (const auto& c : cases)
        EXPECT_EQ(Quor::DSoundManager::VolumeToAttenuation(c.volume), c.expected) << c.volume;
}

TEST(AudioMixer, PanAttenuatesOnlyTheFarSide)
{
    const auto mixer = plat::AudioMixer::CreateWithoutDevice();
    // Pan is in hundredths of a decibel, taken off the far side: -2000 leaves the right at 10000 x
    // 10^(-2000/2000) = 1000, and 4000 leaves the left at 10000 x 10^(-4000/2000) = 100.
    const struct {
        int pan;
        int16_t left;
        int16_t right;
    } cases[] = {{-10000, 10000, 0}, {10000, 0, 10000}, {0, 10000, 10000}, {-2000, 10000, 1000}, {4000, 100, 10000}};
    for (const auto& c : cases) {
        const auto buffer = MakeBuffer(*mixer, 1, 44100, 16, Samples16({10000, 10000}));
        buffer->SetPan(c.pan);
        buffer->Play(false);
        const auto out = Mix(*mixer, 1);
        EXPECT_EQ(out[0], c.left) << c.pan;
        EXPECT_EQ(out[1], c.right) << c.pan;
    }
}

TEST(AudioMixer, MixesTwoOverlappingSoundsWithVolumePanAndPitch)
{
    const auto mixer = plat::AudioMixer::CreateWithoutDevice();
    // A: full volume, hard left, 100 frames at the mix rate.
    const auto a = MakeBuffer(*mixer, 1, 44100, 16, Samples16(std::vector<int16_t>(100, 8000)));
    a->SetPan(plat::kPanLeft);
    // B: -6 dB, centred, a 22050 Hz sound played an octave up so it also lasts 100 frames.
    const auto b = MakeBuffer(*mixer, 1, 22050, 16, Samples16(std::vector<int16_t>(100, 4000)));
    b->SetVolume(-600);
    // One source frame per output frame; at its own 22050 Hz the sound would last 200 frames.
    b->SetFrequency(44100);
    a->Play(false);
    b->Play(false);
    const auto out = Mix(*mixer, 150);
    const int16_t bLevel = 2005;  // 4000 x 10^(-600/2000)
    for (size_t i = 0; i < 150; ++i) {
        ASSERT_EQ(out[2 * i], i < 100 ? 8000 + bLevel : 0) << i;
        ASSERT_EQ(out[2 * i + 1], i < 100 ? bLevel : 0) << i;
    }
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
}

TEST(AudioMixer, ResamplesBetweenFramesAndReadsEveryPcmForm)
{
    const auto mixer = plat::AudioMixer::CreateWithoutDevice();
    // Half the mix rate: every source frame spans two output frames, the second interpolated.
    const auto slow = MakeBuffer(*mixer, 1, 22050, 16, Samples16({0, 1000}));
    slow->Play(false);
    const auto out = Mix(*mixer, 5);
    // The source positions are 0, 0.5, 1, 1.5 and 2: halfway gives 500, the last frame has no
    // successor and is held at 1.5, and 2 is past the end.
    const int16_t expected[] = {0, 500, 1000, 1000, 0};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(out[2 * i], expected[i]) << i;

    // 8-bit samples are unsigned around 0x80; stereo keeps its sides.
    const auto eight = MakeBuffer(*mixer, 2, 44100, 8, {0xC0, 0x40});
    eight->Play(false);
    const auto out8 = Mix(*mixer, 1);
    // (0xC0 - 0x80) x 256 = 16384, and (0x40 - 0x80) x 256 = -16384.
    EXPECT_EQ(out8[0], 16384);
    EXPECT_EQ(out8[1], -16384);
}

TEST(AudioMixer, DuplicatesShareSamplesAndLoop)
{
    const auto mixer = plat::AudioMixer::CreateWithoutDevice();
    const auto source = MakeBuffer(*mixer, 1, 44100, 16, Samples16({100, 200, 300}));
    const auto copy = mixer->DuplicateBuffer(*source);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Data(), source->Data());
    copy->Play(true);
    // Seven frames are two passes over the three samples plus the first sample again.
    const auto out = Mix(*mixer, 7);
    const int16_t expected[] = {100, 200, 300, 100, 200, 300, 100};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(out[2 * i], expected[i]) << i;
    EXPECT_TRUE(copy->IsPlaying());
    copy->Stop();
    EXPECT_EQ(Mix(*mixer, 1)[0], 0);
}

TEST(AudioMixer, MasterLevelScalesTheMixAndClipsAtFullScale)
{
    const uint32_t saved = plat::GetMasterLevel();
    const auto mixer = plat::AudioMixer::CreateWithoutDevice();
    const auto a = MakeBuffer(*mixer, 1, 44100, 16, Samples16({30000}));
    const auto b = MakeBuffer(*mixer, 1, 44100, 16, Samples16({30000}));
    a->Play(false);
    b->Play(false);
    // The sum of 60000 is held at 32767 instead of wrapping to a negative sample.
    EXPECT_EQ(Mix(*mixer, 1)[0], 32767);
    plat::SetMasterLevel(65535 / 4);
    // Only the first sound is rewound and restarted, so it is heard alone: 30000 x 16383 / 65535
    // rounds to 7500.
    a->SetCurrentPosition(0);
    a->Play(false);
    EXPECT_EQ(Mix(*mixer, 1)[0], 7500);
    plat::SetMasterLevel(saved);
}

TEST(AudioMixer, RefusesFormatsItCannotPlay)
{
    const auto mixer = plat::AudioMixer::CreateWithoutDevice();
    // No channels, three channels, 24-bit samples and a zero rate: one wrong field in each.
    for (const auto& f : {plat::PcmFormat{0, 44100, 16}, plat::PcmFormat{3, 44100, 16}, plat::PcmFormat{1, 44100, 24},
                          plat::PcmFormat{1, 0, 16}})
        EXPECT_FALSE(mixer->CreateBuffer(f, 16));
}

}  // namespace
