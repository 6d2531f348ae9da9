#include "platform/MusicChannel.h"

#include "platform/FileSystem.h"

#include <mpg123.h>
#include <tremor/ivorbisfile.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace plat {

namespace {

constexpr size_t kChunkFrames = 1024;

std::string DiskPath(const std::string& path) { return FindExistingPath(ToNativePath(path)); }

uint32_t ReadLe32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// ---- Ogg Vorbis through Tremor

size_t OggRead(void* ptr, size_t size, size_t count, void* file)
{
    return std::fread(ptr, size, count, static_cast<FILE*>(file));
}
int OggSeek(void* file, ogg_int64_t offset, int whence)
{
    return fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), whence);
}
int OggClose(void* file) { return std::fclose(static_cast<FILE*>(file)); }
long OggTell(void* file) { return std::ftell(static_cast<FILE*>(file)); }

class OggDecoder : public PcmDecoder {
public:
    ~OggDecoder() override
    {
        if (open_)
            ov_clear(&file_);
    }
    bool Open(FILE* file)
    {
        const ov_callbacks callbacks{&OggRead, &OggSeek, &OggClose, &OggTell};
        if (ov_open_callbacks(file, &file_, nullptr, 0, callbacks) < 0) {
            std::fclose(file);
            return false;
        }
        open_ = true;
        const vorbis_info* const info = ov_info(&file_, -1);
        if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0)
            return false;
        format_.channels = static_cast<uint16_t>(info->channels);
        format_.sampleRate = static_cast<uint32_t>(info->rate);
        format_.bitsPerSample = 16;
        return format_.IsPlayable();
    }
    size_t Read(int16_t* out, size_t frames) override
    {
        const size_t frameBytes = format_.BlockAlign();
        size_t done = 0;
        while (done < frames) {
            int section = 0;
            const long got = ov_read(&file_, reinterpret_cast<char*>(out + done * format_.channels),
                                     static_cast<int>((frames - done) * frameBytes), &section);
            if (got <= 0)
                break;
            done += static_cast<size_t>(got) / frameBytes;
        }
        return done;
    }
    bool Seek(uint64_t frame) override { return ov_pcm_seek(&file_, static_cast<ogg_int64_t>(frame)) == 0; }

private:
    OggVorbis_File file_{};
    bool open_ = false;
};

// ---- WAV, our own reader: PCM 8 or 16 bits, 1 or 2 channels

class WavDecoder : public PcmDecoder {
public:
    bool Open(std::vector<uint8_t> bytes)
    {
        bytes_ = std::move(bytes);
        if (bytes_.size() < 12 || std::memcmp(bytes_.data(), "RIFF", 4) != 0 ||
            std::memcmp(bytes_.data() + 8, "WAVE", 4) != 0)
            return false;
        bool haveFormat = false;
        size_t at = 12;
        while (bytes_.size() - at >= 8) {
            const uint32_t size = ReadLe32(bytes_.data() + at + 4);
            const uint8_t* const body = bytes_.data() + at + 8;
            const size_t left = bytes_.size() - at - 8;
            if (std::memcmp(bytes_.data() + at, "fmt ", 4) == 0) {
                if (size < 16 || left < 16 || ReadLe16(body) != 1)
                    return false;
                format_.channels = ReadLe16(body + 2);
                format_.sampleRate = ReadLe32(body + 4);
                format_.bitsPerSample = ReadLe16(body + 14);
                haveFormat = format_.IsPlayable();
                if (!haveFormat)
                    return false;
            } else if (std::memcmp(bytes_.data() + at, "data", 4) == 0) {
                if (!haveFormat)
                    return false;
                dataStart_ = at + 8;
                dataBytes_ = std::min<size_t>(size, left);  // a short last chunk plays what is there
                bits_ = format_.bitsPerSample;
                format_.bitsPerSample = 16;
                return true;
            }
            if (size > left)
                return false;
            // RIFF chunks are padded to even sizes; the last one's pad byte may be missing.
            at += 8 + std::min<size_t>(size + (size & 1), left);
        }
        return false;
    }
    size_t Read(int16_t* out, size_t frames) override
    {
        const size_t frameBytes = format_.channels * bits_ / 8;
        const size_t total = dataBytes_ / frameBytes;
        const size_t count = std::min(frames, total - std::min(total, frame_));
        const uint8_t* p = bytes_.data() + dataStart_ + frame_ * frameBytes;
        for (size_t i = 0; i < count * format_.channels; ++i) {
            out[i] = bits_ == 8 ? static_cast<int16_t>((p[i] - 128) * 256) : static_cast<int16_t>(ReadLe16(p + 2 * i));
        }
        frame_ += count;
        return count;
    }
    bool Seek(uint64_t frame) override
    {
        frame_ = static_cast<size_t>(std::min<uint64_t>(frame, dataBytes_ / (format_.channels * bits_ / 8)));
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
    size_t dataStart_ = 0;
    size_t dataBytes_ = 0;
    size_t frame_ = 0;
    unsigned bits_ = 16;
};

// ---- MP3 through libmpg123

class Mp3Decoder : public PcmDecoder {
public:
    ~Mp3Decoder() override
    {
        if (handle_ != nullptr) {
            mpg123_close(handle_);
            mpg123_delete(handle_);
        }
    }
    bool Open(const std::string& path)
    {
        handle_ = mpg123_new(nullptr, nullptr);
        if (handle_ == nullptr)
            return false;
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        mpg123_format_none(handle_);
        for (const long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
            mpg123_format(handle_, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_open(handle_, path.c_str()) != MPG123_OK)
            return false;
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
            encoding != MPG123_ENC_SIGNED_16)
            return false;
        format_.channels = static_cast<uint16_t>(channels);
        format_.sampleRate = static_cast<uint32_t>(rate);
        format_.bitsPerSample = 16;
        return format_.IsPlayable();
    }
    size_t Read(int16_t* out, size_t frames) override
    {
        size_t done = 0;
        const int err = mpg123_read(handle_, out, frames * format_.BlockAlign(), &done);
        if (err != MPG123_OK && err != MPG123_DONE)
            return 0;  // a format change mid-stream or broken data ends the stream
        return done / format_.BlockAlign();
    }
    bool Seek(uint64_t frame) override { return mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) >= 0; }

private:
    mpg123_handle* handle_ = nullptr;
};

// ---- Module music through libxmp

class ModuleDecoder : public PcmDecoder {
public:
    ~ModuleDecoder() override
    {
        if (loaded_) {
            xmp_end_player(context_);
            xmp_release_module(context_);
        }
        if (context_ != nullptr)
            xmp_free_context(context_);
    }
    bool Open(const std::string& path, bool looping)
    {
        context_ = xmp_create_context();
        return context_ != nullptr && xmp_load_module(context_, const_cast<char*>(path.c_str())) == 0 && Start(looping);
    }
    bool Open(const void* data, size_t size, bool looping)
    {
        context_ = xmp_create_context();
        return context_ != nullptr && xmp_load_module_from_memory(context_, data, static_cast<long>(size)) == 0 &&
               Start(looping);
    }
    bool Start(bool looping)
    {
        looping_ = looping;
        loaded_ = true;
        if (xmp_start_player(context_, kMixRate, 0) != 0)
            return false;
        format_.channels = 2;
        format_.sampleRate = kMixRate;
        format_.bitsPerSample = 16;
        return true;
    }
    size_t Read(int16_t* out, size_t frames) override
    {
        if (ended_)
            return 0;
        if (xmp_play_buffer(context_, out, static_cast<int>(frames * 4), looping_ ? 0 : 1) != 0) {
            ended_ = true;
            return 0;
        }
        return frames;
    }
    bool Seek(uint64_t order) override
    {
        ended_ = false;
        xmp_restart_module(context_);
        return xmp_set_position(context_, static_cast<int>(order)) >= 0;
    }
    void SetLooping(bool looping) override { looping_ = looping; }

private:
    xmp_context context_ = nullptr;
    bool loaded_ = false;
    bool looping_ = false;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<PcmDecoder> OpenStreamDecoder(const std::string& name)
{
    const std::string path = DiskPath(name);
    if (path.empty())
        return nullptr;
    FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    char magic[4] = {};
    const size_t got = std::fread(magic, 1, 4, file);
    std::rewind(file);
    if (got == 4 && std::memcmp(magic, "OggS", 4) == 0) {
        auto decoder = std::make_unique<OggDecoder>();
        return decoder->Open(file) ? std::move(decoder) : nullptr;  // the decoder owns the file now
    }
    std::fclose(file);
    if (got == 4 && std::memcmp(magic, "RIFF", 4) == 0) {
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(path, bytes))
            return nullptr;
        auto decoder = std::make_unique<WavDecoder>();
        return decoder->Open(std::move(bytes)) ? std::move(decoder) : nullptr;
    }
    auto decoder = std::make_unique<Mp3Decoder>();
    return decoder->Open(path) ? std::move(decoder) : nullptr;
}

std::unique_ptr<PcmDecoder> OpenModuleDecoder(const std::string& name, bool looping)
{
    const std::string path = DiskPath(name);
    if (path.empty())
        return nullptr;
    auto decoder = std::make_unique<ModuleDecoder>();
    return decoder->Open(path, looping) ? std::move(decoder) : nullptr;
}

std::unique_ptr<PcmDecoder> OpenModuleDecoderFromMemory(const void* data, size_t size, bool looping)
{
    auto decoder = std::make_unique<ModuleDecoder>();
    return decoder->Open(data, size, looping) ? std::move(decoder) : nullptr;
}

bool DecodeWhole(PcmDecoder& decoder, std::vector<int16_t>& samples, uint64_t maxFrames)
{
    const size_t channels = decoder.Format().channels;
    samples.clear();
    std::vector<int16_t> chunk(kChunkFrames * channels);
    try {
        for (;;) {
            const size_t got = decoder.Read(chunk.data(), kChunkFrames);
            if (got == 0)
                return !samples.empty();
            if (samples.size() / channels + got > maxFrames)
                return false;
            samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got * channels));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// ---- MusicChannel

MusicChannel::MusicChannel(std::shared_ptr<AudioMixer> mixer, std::unique_ptr<PcmDecoder> decoder, bool isModule)
    : mixer_(std::move(mixer)), decoder_(std::move(decoder)), isModule_(isModule)
{
    mixer_->AddSource(this);
}

MusicChannel::~MusicChannel() { mixer_->RemoveSource(this); }

void MusicChannel::Play(bool restart)
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->Lock());
    if (restart) {
        decoder_->Seek(0);
        pendingFrames_ = 0;
        position_ = 0;
    }
    state_ = State::Playing;
}

void MusicChannel::Pause()
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->Lock());
    if (state_ == State::Playing)
        state_ = State::Paused;
}

void MusicChannel::Stop()
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->Lock());
    state_ = State::Stopped;
}

MusicChannel::State MusicChannel::GetState() const
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->Lock());
    return state_;
}

void MusicChannel::SetLooping(bool looping)
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->Lock());
    looping_ = looping;
    decoder_->SetLooping(looping);
}

void MusicChannel::SetPosition(uint64_t position)
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->Lock());
    decoder_->Seek(isModule_ ? position : position / decoder_->Format().BlockAlign());
    pendingFrames_ = 0;
    position_ = 0;
}

void MusicChannel::SetVolume(double volume)
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->Lock());
    volume_ = std::clamp(volume, 0.0, 1.0);
}

double MusicChannel::GetVolume() const
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->Lock());
    return volume_;
}

void MusicChannel::SetAmplification(double factor)
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->Lock());
    amplification_ = std::max(0.0, factor);
}

bool MusicChannel::Fill()
{
    const size_t channels = decoder_->Format().channels;
    // Keep the frame being played for interpolation; drop what lies before it.
    const size_t keep = static_cast<size_t>(position_ >> 32);
    if (keep > 0 && keep <= pendingFrames_) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(keep * channels));
        pendingFrames_ -= keep;
        position_ &= 0xFFFFFFFFu;
    }
    pending_.resize((pendingFrames_ + kChunkFrames) * channels);
    size_t got = decoder_->Read(pending_.data() + pendingFrames_ * channels, kChunkFrames);
    if (got == 0 && looping_ && !isModule_ && decoder_->Seek(0))
        got = decoder_->Read(pending_.data() + pendingFrames_ * channels, kChunkFrames);
    pendingFrames_ += got;
    pending_.resize(pendingFrames_ * channels);
    return got > 0;
}

void MusicChannel::MixInto(int32_t* mix, size_t frames)
{
    if (state_ != State::Playing)
        return;
    const PcmFormat& format = decoder_->Format();
    const int right = format.channels == 2 ? 1 : 0;
    const uint64_t step = (uint64_t{format.sampleRate} << 32) / kMixRate;
    const double gain = volume_ * amplification_;
    for (size_t i = 0; i < frames; ++i) {
        while ((position_ >> 32) + 1 >= pendingFrames_) {
            if (!Fill()) {
                if ((position_ >> 32) < pendingFrames_)
                    break;  // the last frame still plays, without a successor
                state_ = State::Stopped;
                decoder_->Seek(0);
                pendingFrames_ = 0;
                position_ = 0;
                return;
            }
        }
        const size_t frame = static_cast<size_t>(position_ >> 32);
        const size_t next = std::min(frame + 1, pendingFrames_ - 1);
        const double t = static_cast<double>(position_ & 0xFFFFFFFFu) / 4294967296.0;
        for (int c = 0; c < 2; ++c) {
            const int channel = c == 0 ? 0 : right;
            const double a = pending_[frame * format.channels + channel];
            const double b = pending_[next * format.channels + channel];
            mix[2 * i + c] += static_cast<int32_t>(std::lround((a + (b - a) * t) * gain));
        }
        position_ += step;
    }
}

}  // namespace plat
