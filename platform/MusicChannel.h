// Decoders that turn a music or sound file on the disk into 16-bit PCM, and the channel that
// plays one through the mixer. Streams: Ogg Vorbis (Tremor), WAV (our own reader) and MP3
// (libmpg123), told apart by their first bytes; module music (.mod, .xm, .it, .s3m and the
// rest libxmp knows) renders at the mix rate. Every reader checks its file: a bad file gives no
// decoder, never a crash.
#pragma once

#include "platform/AudioMixer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class PcmDecoder {
public:
    virtual ~PcmDecoder() = default;
    // Always 16 bits; 1 or 2 channels.
    const PcmFormat& Format() const { return format_; }
    // Up to `frames` frames into `out`; 0 at the end of the stream or on a decoding error.
    virtual size_t Read(int16_t* out, size_t frames) = 0;
    // Streams: to the frame. Modules: to the order number.
    virtual bool Seek(uint64_t position) = 0;
    // Modules repeat by themselves when looping; streams are rewound by their channel.
    virtual void SetLooping(bool) {}

protected:
    PcmFormat format_;
};

// A stream decoder for an Ogg, WAV or MP3 file on the disk, read as it plays; null when it is
// not a regular file or cannot be read.
std::unique_ptr<PcmDecoder> OpenStreamDecoder(const std::string& path);
// Module music rendered at kMixRate stereo; `looping` lets the module repeat forever. Module
// files are loaded whole: a file larger than kMaxModuleFileBytes is refused.
constexpr uint64_t kMaxModuleFileBytes = uint64_t{64} << 20;
std::unique_ptr<PcmDecoder> OpenModuleDecoder(const std::string& path, bool looping);
std::unique_ptr<PcmDecoder> OpenModuleDecoderFromMemory(const void* data, size_t size, bool looping);

// Decodes a whole stream into interleaved 16-bit samples; false on failure or past maxFrames.
bool DecodeWhole(PcmDecoder& decoder, std::vector<int16_t>& samples, uint64_t maxFrames);

// One playing stream or module: resampled to the mix rate, with its own volume and state.
class MusicChannel : public MixerSource {
public:
    enum class State { Stopped = 0, Playing = 1, Paused = 3 };

    MusicChannel(std::shared_ptr<AudioMixer> mixer, std::unique_ptr<PcmDecoder> decoder, bool isModule);
    ~MusicChannel() override;

    void Play(bool restart);
    void Pause();
    void Stop();
    State GetState() const;
    void SetLooping(bool looping);
    // Streams: a byte offset in the decoded 16-bit data. Modules: an order number.
    void SetPosition(uint64_t position);
    void SetVolume(double volume);  // 0..1
    double GetVolume() const;
    void SetAmplification(double factor);
    bool IsModule() const { return isModule_; }

    void MixInto(int32_t* mix, size_t frames) override;

private:
    bool Fill();

    const std::shared_ptr<AudioMixer> mixer_;
    std::unique_ptr<PcmDecoder> decoder_;
    const bool isModule_;
    State state_ = State::Stopped;
    bool looping_ = false;
    double volume_ = 1.0;
    double amplification_ = 1.0;
    // Decoded frames waiting to be mixed, and the resampling position within them (32.32).
    std::vector<int16_t> pending_;
    size_t pendingFrames_ = 0;
    uint64_t position_ = 0;
};

}  // namespace plat
