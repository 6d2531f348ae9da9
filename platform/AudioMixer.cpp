/*
 * Mixes PCM buffers and plugged-in sources into one output block, pulled by SDL's audio thread
 * through Callback or by a direct call to Mix. Buffers hold the mixer by shared_ptr while the
 * mixer lists playing buffers and sources as raw pointers, so a buffer takes itself off the list
 * when destroyed. Play puts a buffer on that list; Mix then sums what each buffer's MixInto
 * yields, drops those that ended, adds the sources, applies the master level and clips. The master
 * level is a process-wide atomic outside the mixer's lock.
 */
#include "platform/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

namespace plat {

namespace {

std::atomic<uint32_t> gMasterLevel{65535};
std::atomic<bool> gFailDuplicates{false};

std::mutex gDeviceLock;
// Weak, so the device closes when its last user lets go; the override below is a strong reference
// and keeps its mixer alive until replaced.
std::weak_ptr<AudioMixer> gDevice;
std::shared_ptr<AudioMixer> gDeviceOverride;

constexpr uint64_t kFixedOne = uint64_t{1} << 32;

}  // namespace

bool PcmFormat::IsPlayable() const
{
    return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) && sampleRate >= 100 &&
           sampleRate <= 384000;
}

double AttenuationToGain(int hundredthsDb)
{
    if (hundredthsDb <= kVolumeMin)
        return 0.0;
    if (hundredthsDb >= 0)
        return 1.0;
    // Hundredths of a decibel / 100 / 20 gives the exponent: -2000 yields 10^-1 = 0.1.
    return std::pow(10.0, hundredthsDb / 2000.0);
}

uint32_t GetMasterLevel() { return gMasterLevel.load(); }
void SetMasterLevel(uint32_t level) { gMasterLevel.store(std::min<uint32_t>(level, 65535)); }

// ---- SoundBuffer

SoundBuffer::SoundBuffer(std::shared_ptr<AudioMixer> mixer, const PcmFormat& format,
                         std::shared_ptr<std::vector<uint8_t>> samples)
    : mixer_(std::move(mixer)), format_(format), samples_(std::move(samples)), frequency_(format.sampleRate)
{
}

// StopPlaying waits for a running Mix to finish, so the audio thread can't be left with a dangling
// pointer.
SoundBuffer::~SoundBuffer() { mixer_->StopPlaying(this); }

bool SoundBuffer::Play(bool looping)
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->lock_);
    looping_ = looping;
    // Also guarantees MixInto at least one whole frame, without which its loop length would be
    // zero and the modulo would divide by zero.
    if (Length() < format_.BlockAlign())
        return true;  // nothing to hear; the buffer counts as finished at once
    // position_ is left alone, so playback resumes where it stood; a one-shot that ran to its end
    // needs SetCurrentPosition before it can sound again.
    playing_ = true;
    mixer_->StartPlaying(this);
    return true;
}

void SoundBuffer::Stop()
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->lock_);
    playing_ = false;
    mixer_->StopPlaying(this);
}

void SoundBuffer::SetCurrentPosition(uint32_t byteOffset)
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->lock_);
    // Rounds down to a whole frame: with 4-byte frames, offset 10 becomes frame 2. An offset past
    // the end is accepted here and makes MixInto wrap or finish.
    position_ = uint64_t{byteOffset / format_.BlockAlign()} << 32;
}

bool SoundBuffer::IsPlaying() const
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->lock_);
    return playing_;
}

bool SoundBuffer::IsLooping() const
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->lock_);
    return looping_;
}

void SoundBuffer::SetVolume(int hundredthsDb)
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->lock_);
    volume_ = std::clamp(hundredthsDb, kVolumeMin, 0);
}

int SoundBuffer::GetVolume() const
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->lock_);
    return volume_;
}

void SoundBuffer::SetPan(int pan)
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->lock_);
    pan_ = std::clamp(pan, kPanLeft, kPanRight);
}

int SoundBuffer::GetPan() const
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->lock_);
    return pan_;
}

void SoundBuffer::SetFrequency(uint32_t hz)
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->lock_);
    // The lower bound keeps the step in MixInto above zero, so a playing buffer always advances.
    frequency_ = std::clamp<uint32_t>(hz, 100, 200000);
}

uint32_t SoundBuffer::GetFrequency() const
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->lock_);
    return frequency_;
}

void SoundBuffer::SetLoopStart(uint32_t frame)
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->lock_);
    loopStart_ = frame;
}

int SoundBuffer::SampleAt(uint64_t frame, int channel) const
{
    const uint8_t* const data = samples_->data();
    // Unsigned 8-bit is centred on 128 and scaled to the 16-bit range: 0 becomes -32768, 128
    // becomes 0, 255 becomes 32512.
    if (format_.bitsPerSample == 8)
        return (static_cast<int>(data[frame * format_.channels + channel]) - 128) * 256;
    const size_t index = (frame * format_.channels + channel) * 2;
    // Joins the bytes low one first, whatever the host's byte order.
    return static_cast<int16_t>(static_cast<uint16_t>(data[index] | (data[index + 1] << 8)));
}

// Resamples from position_ and adds to the mix, never overwriting it. The caller must hold the
// mixer's lock, as Mix does.
bool SoundBuffer::MixInto(int32_t* mix, size_t frames)
{
    const uint64_t frameCount = Length() / format_.BlockAlign();
    const double gain = AttenuationToGain(volume_);
    // Pan attenuates the far side only, as the buffers the framework was written for did.
    const double leftGain = gain * (pan_ > 0 ? AttenuationToGain(-pan_) : 1.0);
    const double rightGain = gain * (pan_ < 0 ? AttenuationToGain(pan_) : 1.0);
    // Source frames to advance per output frame, in 32.32 fixed point: 22050 Hz gives 2^31, half a
    // frame, so each source frame spans two outputs.
    const uint64_t step = (uint64_t{frequency_} << 32) / kMixRate;
    const int right = format_.channels == 2 ? 1 : 0;
    // A loop start at or beyond the end falls back to looping the whole buffer.
    const uint64_t loopStart = loopStart_ < frameCount ? loopStart_ : 0;
    for (size_t i = 0; i < frames; ++i) {
        uint64_t frame = position_ >> 32;
        if (frame >= frameCount) {
            if (!looping_)
                return false;
            const uint64_t loopLength = (frameCount - loopStart) << 32;
            // Keeps the overshoot so the loop has no timing jump: with 100 frames and loop start
            // 40, position 100.5 becomes 40 + 60.5 % 60 = 40.5.
            position_ = (loopStart << 32) + (position_ - (loopStart << 32)) % loopLength;
            frame = position_ >> 32;
        }
        // Linear interpolation towards the next frame (the first one again when looping).
        uint64_t next = frame + 1;
        if (next >= frameCount)
            next = looping_ ? loopStart : frame;
        const double t = static_cast<double>(position_ & (kFixedOne - 1)) / static_cast<double>(kFixedOne);
        const double l = SampleAt(frame, 0) + (SampleAt(next, 0) - SampleAt(frame, 0)) * t;
        const double r = SampleAt(frame, right) + (SampleAt(next, right) - SampleAt(frame, right)) * t;
        mix[2 * i] += static_cast<int32_t>(std::lround(l * leftGain));
        mix[2 * i + 1] += static_cast<int32_t>(std::lround(r * rightGain));
        position_ += step;
    }
    // Reports the end in the block that reaches it, so IsPlaying doesn't stay true until the next
    // one.
    if (!looping_ && (position_ >> 32) >= frameCount)
        return false;
    return true;
}

// ---- AudioMixer

std::shared_ptr<AudioMixer> AudioMixer::OpenDevice()
{
    std::lock_guard<std::mutex> guard(gDeviceLock);
    if (gDeviceOverride)
        return gDeviceOverride;
    if (auto existing = gDevice.lock())
        return existing;
    // Each device holds one use of SDL's audio subsystem, so that once the last one closes the
    // next opening picks the driver afresh.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    std::shared_ptr<AudioMixer> mixer(new AudioMixer());
    // Set before the device is opened so that, if opening fails, the destructor still gives back
    // the subsystem use taken above.
    mixer->ownsSubsystem_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kMixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &AudioMixer::Callback;
    wanted.userdata = mixer.get();
    SDL_AudioSpec obtained{};
    // Allowing no format changes makes SDL convert where the hardware differs, so Callback can
    // rely on the wanted layout.
    mixer->deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (mixer->deviceId_ == 0)
        return nullptr;
    // SDL opens devices paused; callbacks start only from here.
    SDL_PauseAudioDevice(mixer->deviceId_, 0);
    gDevice = mixer;
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::CreateWithoutDevice() { return std::shared_ptr<AudioMixer>(new AudioMixer()); }

void AudioMixer::OverrideDeviceForTesting(std::shared_ptr<AudioMixer> mixer)
{
    std::lock_guard<std::mutex> guard(gDeviceLock);
    gDeviceOverride = std::move(mixer);
}

void AudioMixer::FailDuplicatesForTesting(bool fail) { gFailDuplicates.store(fail); }

AudioMixer::~AudioMixer()
{
    // Closing comes first because it ends the callbacks, which hold a raw pointer to this mixer. A
    // mixer without a device skips both steps.
    if (deviceId_ != 0)
        SDL_CloseAudioDevice(deviceId_);
    if (ownsSubsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SoundBuffer> AudioMixer::CreateBuffer(const PcmFormat& format, uint32_t length)
{
    if (!format.IsPlayable())
        return nullptr;
    std::shared_ptr<std::vector<uint8_t>> samples;
    try {
        // Silence is the midpoint 0x80 for unsigned 8-bit samples and 0 for signed 16-bit ones.
        samples = std::make_shared<std::vector<uint8_t>>(length, format.bitsPerSample == 8 ? 0x80 : 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(shared_from_this(), format, std::move(samples)));
}

std::unique_ptr<SoundBuffer> AudioMixer::DuplicateBuffer(const SoundBuffer& source)
{
    if (gFailDuplicates.load())
        return nullptr;
    std::unique_ptr<SoundBuffer> copy(new SoundBuffer(shared_from_this(), source.format_, source.samples_));
    // This lock covers the source's fields only if the source belongs to this mixer. Position,
    // looping and playing state keep their defaults.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    copy->volume_ = source.volume_;
    copy->pan_ = source.pan_;
    copy->frequency_ = source.frequency_;
    copy->loopStart_ = source.loopStart_;
    return copy;
}

// The mixer doesn't own the source: it must be removed before it is destroyed. Adding it twice has
// no effect, so it is never rendered twice per block.
void AudioMixer::AddSource(MixerSource* source)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void AudioMixer::RemoveSource(MixerSource* source)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

// Takes no lock itself; Play, its only caller, already holds it. The search keeps a replayed
// buffer from being mixed and advanced twice per block.
void AudioMixer::StartPlaying(SoundBuffer* buffer)
{
    if (std::find(playing_.begin(), playing_.end(), buffer) == playing_.end())
        playing_.push_back(buffer);
}

void AudioMixer::StopPlaying(SoundBuffer* buffer)
{
    // Taken here because the buffer's destructor calls in without it; when Stop calls, the
    // recursive mutex simply nests.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    playing_.erase(std::remove(playing_.begin(), playing_.end(), buffer), playing_.end());
}

void AudioMixer::Mix(int16_t* out, size_t frames)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    scratch_.assign(frames * 2, 0);
    for (size_t i = 0; i < playing_.size();) {
        SoundBuffer* const buffer = playing_[i];
        if (buffer->MixInto(scratch_.data(), frames)) {
            ++i;
        } else {
            buffer->playing_ = false;
            // The next buffer slides into slot i, so the index must not move on.
            playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // A source must not add or remove sources from its MixInto: the recursive lock would let it
    // through and the change would upset this iteration.
    for (MixerSource* const source : sources_)
        source->MixInto(scratch_.data(), frames);
    const double master = GetMasterLevel() / 65535.0;
    for (size_t i = 0; i < frames * 2; ++i) {
        // Clipping waits until the 32-bit sum is scaled: two samples of 30000 at half level come
        // out near 30000, while at full level 60000 is cut to 32767.
        const long value = std::lround(scratch_[i] * master);
        out[i] = static_cast<int16_t>(std::clamp<long>(value, -32768, 32767));
    }
}

void AudioMixer::Callback(void* userData, uint8_t* stream, int bytes)
{
    // One frame is two 16-bit samples, 4 bytes, so a 4096-byte request is 1024 frames.
    static_cast<AudioMixer*>(userData)->Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 4);
}

}  // namespace plat
