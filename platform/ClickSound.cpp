/*
 * Computes a decaying sine tone as 16-bit mono samples on the first successful Play and keeps the
 * buffer, so later calls just stop, rewind and restart it. If the device or the buffer cannot be
 * had, Play returns silently and the next call tries again.
 */
#include "platform/ClickSound.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/AudioMixer.h"

namespace plat {

namespace {

// 12 ms of a 2 kHz tone dying away within a few milliseconds: heard as a tick, not a beep.
constexpr uint32_t kRate = 22050;
// Integer division: 264600 / 1000 gives 264 samples, so the buffer is 528 bytes.
constexpr uint32_t kSamples = kRate * 12 / 1000;
constexpr double kPitch = 2000.0;
constexpr double kDecaySeconds = 0.0025;
constexpr double kPeak = 12000.0;

}  // namespace

ClickSound::ClickSound() = default;

// Defined here since the header only forward-declares SoundBuffer, which unique_ptr must see
// complete to delete.
ClickSound::~ClickSound() = default;

void ClickSound::Play()
{
    if (!buffer_) {
        if (!mixer_)
            mixer_ = AudioMixer::OpenDevice();
        if (!mixer_)
            return;
        PcmFormat format;
        format.channels = 1;
        format.sampleRate = kRate;
        format.bitsPerSample = 16;
        buffer_ = mixer_->CreateBuffer(format, kSamples * 2);
        if (!buffer_)
            return;
        for (uint32_t i = 0; i < kSamples; i++) {
            const double t = double(i) / kRate;
            const auto sample =
                static_cast<int16_t>(kPeak * std::exp(-t / kDecaySeconds) * std::sin(2.0 * M_PI * kPitch * t));
            std::memcpy(buffer_->Data() + i * 2, &sample, 2);
        }
    }
    buffer_->Stop();
    buffer_->SetCurrentPosition(0);
    buffer_->Play(false);
}

}  // namespace plat
