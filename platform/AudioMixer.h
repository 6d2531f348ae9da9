// Our own sound mixer on the SDL audio callback: 44100 Hz, 16-bit, stereo.
// Static buffers hold decoded PCM in their own format (8-bit unsigned or 16-bit signed, mono or
// stereo, any rate); duplicates share those samples and each carry their own position, volume,
// pan, frequency, loop flag and status, so one sound can sound several times at once without a
// copy. Music streams plug in as sources that render straight into the mix. One lock guards
// everything the audio thread reads; every public call takes it.
// Units follow the buffer interface the framework was written against: volume is attenuation
// in hundredths of a decibel (0 full, -10000 silent), pan runs from -10000 (left only) to
// 10000 (right only) as attenuation of the other side, frequency is in Hz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

constexpr uint32_t kMixRate = 44100;
constexpr int kVolumeMin = -10000;
constexpr int kPanLeft = -10000;
constexpr int kPanRight = 10000;

struct PcmFormat {
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    uint16_t bitsPerSample = 16;

    uint16_t BlockAlign() const { return static_cast<uint16_t>(channels * bitsPerSample / 8); }
    // What the mixer can play: 1 or 2 channels, 8 or 16 bits, a sane rate.
    bool IsPlayable() const;
};

// Gain factor of an attenuation in hundredths of a decibel; kVolumeMin and below are silence.
double AttenuationToGain(int hundredthsDb);

// The machine-wide output level in place of the wave mixer, 0..65535. It lives without a device
// so that reading and setting the master volume works with sound off.
uint32_t GetMasterLevel();
void SetMasterLevel(uint32_t level);

class AudioMixer;

// Something that renders 44100 Hz stereo frames into the mix (music streams). Called on the
// audio thread with the mixer's lock held.
class MixerSource {
public:
    virtual ~MixerSource() = default;
    // Adds `frames` stereo frames to `mix` (interleaved left, right, 16-bit scale).
    virtual void MixInto(int32_t* mix, size_t frames) = 0;
};

// A static buffer or a duplicate of one. Made only by AudioMixer.
class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    const PcmFormat& Format() const { return format_; }
    uint32_t Length() const { return static_cast<uint32_t>(samples_->size()); }
    // The sample bytes, for filling a new buffer before anything plays it and for reading.
    uint8_t* Data() { return samples_->data(); }
    const uint8_t* Data() const { return samples_->data(); }

    bool Play(bool looping);
    void Stop();
    void SetCurrentPosition(uint32_t byteOffset);
    bool IsPlaying() const;
    bool IsLooping() const;
    void SetVolume(int hundredthsDb);
    int GetVolume() const;
    void SetPan(int pan);
    int GetPan() const;
    void SetFrequency(uint32_t hz);
    uint32_t GetFrequency() const;
    // Looping plays from the end back to this frame (0: the whole buffer loops).
    void SetLoopStart(uint32_t frame);

private:
    friend class AudioMixer;
    SoundBuffer(std::shared_ptr<AudioMixer> mixer, const PcmFormat& format,
                std::shared_ptr<std::vector<uint8_t>> samples);
    // Adds this buffer's share of `frames` frames; false once it stopped by itself.
    bool MixInto(int32_t* mix, size_t frames);
    int SampleAt(uint64_t frame, int channel) const;

    std::shared_ptr<AudioMixer> mixer_;
    const PcmFormat format_;
    const std::shared_ptr<std::vector<uint8_t>> samples_;
    // Voice state, read by the audio thread under the mixer's lock.
    uint64_t position_ = 0;  // 32.32 fixed-point frame index
    bool playing_ = false;
    bool looping_ = false;
    int volume_ = 0;
    int pan_ = 0;
    uint32_t frequency_;
    uint64_t loopStart_ = 0;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    // The process's audio device, opened on first use and shared by every user while one holds
    // it. Null when SDL audio cannot be opened: the callers then run without sound.
    static std::shared_ptr<AudioMixer> OpenDevice();
    // A mixer without a device whose Mix is called by hand (tests, offline rendering).
    static std::shared_ptr<AudioMixer> CreateWithoutDevice();

    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // A silent static buffer of `length` bytes; null for an unplayable format or no memory.
    std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t length);
    // A duplicate sharing the samples, stopped at position 0 with the source's volume, pan and
    // frequency. Null when duplication fails.
    std::unique_ptr<SoundBuffer> DuplicateBuffer(const SoundBuffer& source);

    void AddSource(MixerSource* source);
    void RemoveSource(MixerSource* source);

    // Renders `frames` stereo frames (interleaved 16-bit) from everything playing.
    void Mix(int16_t* out, size_t frames);

    // The lock the audio thread holds while mixing; sources take it for their own state.
    std::recursive_mutex& Lock() { return lock_; }

    // Test hooks: while set, OpenDevice returns this mixer (without opening SDL), and every
    // DuplicateBuffer fails.
    static void OverrideDeviceForTesting(std::shared_ptr<AudioMixer> mixer);
    static void FailDuplicatesForTesting(bool fail);

private:
    friend class SoundBuffer;
    AudioMixer() = default;
    static void Callback(void* userData, uint8_t* stream, int bytes);
    void StartPlaying(SoundBuffer* buffer);
    void StopPlaying(SoundBuffer* buffer);

    std::recursive_mutex lock_;
    std::vector<SoundBuffer*> playing_;
    std::vector<MixerSource*> sources_;
    std::vector<int32_t> scratch_;
    uint32_t deviceId_ = 0;
    bool ownsSubsystem_ = false;
};

}  // namespace plat
