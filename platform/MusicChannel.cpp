/*
 * Decodes songs (Ogg Vorbis, WAV, MP3 and module music) to 16-bit frames and adds them to the
 * mixer's buffer at the mixer's rate. The open functions choose a decoder and return null when it
 * cannot play the data. A MusicChannel owns one decoder: MixInto calls Fill when it runs short of
 * frames, and Fill reads the next chunk and rewinds a looping stream. The control methods hold the
 * mixer's lock while they touch the state that MixInto uses; MixInto takes no lock itself, so its
 * caller must hold it.
 */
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

#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// Frames asked of a decoder at a time, by both Fill and DecodeWhole.
constexpr size_t kChunkFrames = 1024;

// The top byte is widened before its shift: as an int, a byte of 0x80 or more shifted by 24 would
// not fit.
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
        // A failed open leaves the file with the caller, so it is closed here. After a successful
        // one ov_clear closes it through OggClose, which is why open_ is set before the format is
        // checked.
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
        // One ov_read call may give far less than was asked, so it is repeated until the request
        // is full. The end of the stream or an error stops the loop, and the frames already
        // decoded are still returned.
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

// ---- WAV, our own reader: PCM 8 or 16 bits, 1 or 2 channels, streamed from the file so that a
// long song costs no more memory than a short one

class WavDecoder : public PcmDecoder {
public:
    ~WavDecoder() override
    {
        if (file_ != nullptr)
            std::fclose(file_);
    }
    // Takes the file, whatever the outcome.
    bool Open(FILE* file, uint64_t fileSize)
    {
        // Stored before any check, so that the destructor closes the file when the header is
        // refused.
        file_ = file;
        uint8_t header[12];
        if (!ReadAt(0, header, sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
            std::memcmp(header + 8, "WAVE", 4) != 0)
            return false;
        bool haveFormat = false;
        uint64_t at = 12;
        // Walks the chunks, each an 8-byte header (name and size) followed by its body, until the
        // samples are found. Chunks other than "fmt " and "data" are stepped over.
        while (fileSize >= at + 8) {
            uint8_t chunk[8];
            if (!ReadAt(at, chunk, sizeof chunk))
                return false;
            const uint32_t size = ReadLe32(chunk + 4);
            const uint64_t left = fileSize - at - 8;
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                uint8_t body[16];
                // Only the first 16 bytes of the body are needed, and a longer one is accepted.
                // Format tag 1 is plain PCM; other encodings are refused.
                if (size < 16 || left < 16 || !ReadAt(at + 8, body, sizeof body) || ReadLe16(body) != 1)
                    return false;
                format_.channels = ReadLe16(body + 2);
                format_.sampleRate = ReadLe32(body + 4);
                format_.bitsPerSample = ReadLe16(body + 14);
                haveFormat = format_.IsPlayable();
                if (!haveFormat)
                    return false;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                // Without a format the samples cannot be interpreted, so "fmt " has to come before
                // "data".
                if (!haveFormat)
                    return false;
                dataStart_ = at + 8;
                dataBytes_ = std::min<uint64_t>(size, left);  // a short last chunk plays what is there
                // The width in the file stays in bits_, while the format shown to callers says 16,
                // because Read widens 8-bit samples. An 8-bit stereo frame thus takes 2 bytes in
                // the file and 4 in the output.
                bits_ = format_.bitsPerSample;
                format_.bitsPerSample = 16;
                return true;
            }
            if (size > left)
                return false;
            // RIFF chunks are padded to even sizes; the last one's pad byte may be missing.
            at += 8 + std::min<uint64_t>(size + (size & 1), left);
        }
        return false;
    }
    size_t Read(int16_t* out, size_t frames) override
    {
        const size_t frameBytes = format_.channels * bits_ / 8;
        // Counts whole frames only; stray bytes after the last one are not played.
        const uint64_t total = dataBytes_ / frameBytes;
        // The inner min keeps the subtraction from going below zero: at the end of the data the
        // count is 0.
        const size_t count = static_cast<size_t>(std::min<uint64_t>(frames, total - std::min(total, frame_)));
        if (count == 0)
            return 0;
        bytes_.resize(count * frameBytes);
        if (!ReadAt(dataStart_ + frame_ * frameBytes, bytes_.data(), bytes_.size()))
            return 0;  // the file was cut short while playing: the stream ends
        const uint8_t* const p = bytes_.data();
        for (size_t i = 0; i < count * format_.channels; ++i) {
            // 8-bit WAV samples are unsigned with silence at 128: 128 becomes 0, 0 becomes -32768
            // and 255 becomes 32512. 16-bit samples are already signed and only need their bytes
            // joined.
            out[i] = bits_ == 8 ? static_cast<int16_t>((p[i] - 128) * 256) : static_cast<int16_t>(ReadLe16(p + 2 * i));
        }
        frame_ += count;
        return count;
    }
    bool Seek(uint64_t frame) override
    {
        // A target past the end is held at the end, where the next Read returns 0.
        frame_ = std::min<uint64_t>(frame, dataBytes_ / (format_.channels * bits_ / 8));
        return true;
    }

private:
    bool ReadAt(uint64_t offset, void* to, size_t count)
    {
        // Reads that follow one another need no seek. This relies on position_ matching the file's
        // real offset, so everything in this class must read through here.
        if (offset != position_ && fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0)
            return false;
        const size_t got = std::fread(to, 1, count, file_);
        // A short read moves the offset as well, so the bytes that did arrive are counted.
        position_ = offset + got;
        return got == count;
    }

    FILE* file_ = nullptr;
    uint64_t position_ = 0;
    uint64_t dataStart_ = 0;
    uint64_t dataBytes_ = 0;
    uint64_t frame_ = 0;
    unsigned bits_ = 16;
    std::vector<uint8_t> bytes_;  // one read's raw samples
};

// ---- MP3 through libmpg123

class Mp3Decoder : public PcmDecoder {
public:
    ~Mp3Decoder() override
    {
        // The handle goes first because it reads from the descriptor. mpg123_close leaves a
        // descriptor it was given open, hence the separate close.
        if (handle_ != nullptr) {
            mpg123_close(handle_);
            mpg123_delete(handle_);
        }
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Takes the descriptor (open at the start of the file), whatever the outcome.
    bool Open(int fd)
    {
        fd_ = fd;
        handle_ = mpg123_new(nullptr, nullptr);
        if (handle_ == nullptr)
            return false;
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // Clears the accepted output formats before the loop adds 16-bit mono and stereo at the
        // MPEG sample rates, so the library cannot choose floating point or another width.
        mpg123_format_none(handle_);
        for (const long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
            mpg123_format(handle_, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_open_fd(handle_, fd_) != MPG123_OK)
            return false;
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        // Besides giving the format, this call clears the library's "new format" notice. Otherwise
        // the first mpg123_read would return that notice, which Read takes for the end of the
        // stream.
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
        // Sizes here are in bytes, not frames. MPG123_DONE can arrive together with the last
        // samples, so it counts as success and the bytes in done are still returned.
        const int err = mpg123_read(handle_, out, frames * format_.BlockAlign(), &done);
        if (err != MPG123_OK && err != MPG123_DONE)
            return 0;  // a format change mid-stream or broken data ends the stream
        return done / format_.BlockAlign();
    }
    bool Seek(uint64_t frame) override { return mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) >= 0; }

private:
    mpg123_handle* handle_ = nullptr;
    int fd_ = -1;
};

// ---- Module music through libxmp

class ModuleDecoder : public PcmDecoder {
public:
    ~ModuleDecoder() override
    {
        // The order matters: the player is ended before its module is released, and the context
        // they live in is freed last.
        if (loaded_) {
            xmp_end_player(context_);
            xmp_release_module(context_);
        }
        if (context_ != nullptr)
            xmp_free_context(context_);
    }
    // Reads the module from the file (which the caller still owns and closes).
    bool Open(FILE* file, uint64_t size, bool looping)
    {
        context_ = xmp_create_context();
        return context_ != nullptr && xmp_load_module_from_file(context_, file, static_cast<long>(size)) == 0 &&
               Start(looping);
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
        // Set before the player starts, so that the destructor releases the module even if the
        // start fails.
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
        // A frame is 4 bytes, two 16-bit samples. The last argument is libxmp's loop limit: 0 lets
        // the song repeat without end, 1 stops it when it first comes round.
        if (xmp_play_buffer(context_, out, static_cast<int>(frames * 4), looping_ ? 0 : 1) != 0) {
            // Remembered so that later reads return 0 until Seek restarts the song.
            ended_ = true;
            return 0;
        }
        return frames;
    }
    // The position is an index into the module's order list, not a frame as in the other decoders.
    // The restart comes first, so that a song that has ended can play again.
    bool Seek(uint64_t order) override
    {
        ended_ = false;
        xmp_restart_module(context_);
        return xmp_set_position(context_, static_cast<int>(order)) >= 0;
    }
    // Takes effect at the next Read, which passes the flag to libxmp each time.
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
    // Only a regular file: a FIFO in a song's place must not hang the game, nor a device feed it.
    const int fd = OpenForReading(name);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return nullptr;
    }
    char magic[4] = {};
    // pread leaves the file offset at 0, so the chosen decoder still starts at the beginning. A
    // file shorter than 4 bytes counts as untagged.
    const bool tagged = ::pread(fd, magic, sizeof magic, 0) == sizeof magic;
    const bool ogg = tagged && std::memcmp(magic, "OggS", 4) == 0;
    const bool wav = tagged && std::memcmp(magic, "RIFF", 4) == 0;
    // MP3 data has no single signature (it may open with a tag or directly with a frame), so
    // whatever is neither Ogg nor RIFF is tried as MP3.
    if (!ogg && !wav) {
        auto decoder = std::make_unique<Mp3Decoder>();
        return decoder->Open(fd) ? std::move(decoder) : nullptr;
    }
    FILE* const file = ::fdopen(fd, "rb");
    // A failed fdopen does not take over the descriptor, so it still has to be closed here.
    if (file == nullptr) {
        ::close(fd);
        return nullptr;
    }
    // Each decoder owns the file from here on.
    if (ogg) {
        auto decoder = std::make_unique<OggDecoder>();
        return decoder->Open(file) ? std::move(decoder) : nullptr;
    }
    auto decoder = std::make_unique<WavDecoder>();
    return decoder->Open(file, static_cast<uint64_t>(st.st_size)) ? std::move(decoder) : nullptr;
}

std::unique_ptr<PcmDecoder> OpenModuleDecoder(const std::string& name, bool looping)
{
    FILE* const file = OpenStreamForReading(name);
    if (file == nullptr)
        return nullptr;
    // The module library loads the whole song: one larger than any module needs is refused.
    struct stat st {};
    if (::fstat(fileno(file), &st) != 0 || static_cast<uint64_t>(st.st_size) > kMaxModuleFileBytes) {
        std::fclose(file);
        return nullptr;
    }
    auto decoder = std::make_unique<ModuleDecoder>();
    const bool opened = decoder->Open(file, static_cast<uint64_t>(st.st_size), looping);
    // The module is in memory by now, so the file is closed whether or not the load succeeded.
    std::fclose(file);
    return opened ? std::move(decoder) : nullptr;
}

std::unique_ptr<PcmDecoder> OpenModuleDecoderFromMemory(const void* data, size_t size, bool looping)
{
    auto decoder = std::make_unique<ModuleDecoder>();
    return decoder->Open(data, size, looping) ? std::move(decoder) : nullptr;
}

// Decodes from the decoder's current position to its end. False means no samples, more than
// maxFrames or too little memory; samples may then hold a part of the song. A looping module has
// no end, so only the limit stops it.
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
            // Tested before the chunk is added. With a limit of 3000, two chunks of 1024 fit, and
            // a third is refused because it would make 3072.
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
    // Comes last, when the members that MixInto uses are ready.
    mixer_->AddSource(this);
}

// The mixer lets go of the channel here, before the decoder and the buffer are destroyed.
MusicChannel::~MusicChannel() { mixer_->RemoveSource(this); }

// Without restart, playback goes on from where Pause or Stop left it. After a song has run out it
// begins at the start, since MixInto has already rewound the decoder.
void MusicChannel::Play(bool restart)
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->Lock());
    if (restart) {
        decoder_->Seek(0);
        // Frames decoded before the seek are dropped, or they would be heard first.
        pendingFrames_ = 0;
        position_ = 0;
    }
    state_ = State::Playing;
}

void MusicChannel::Pause()
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->Lock());
    // A stopped channel stays stopped and does not become paused.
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
    // Both flags are needed: Fill uses looping_ to rewind streams, while a module repeats inside
    // its decoder.
    decoder_->SetLooping(looping);
}

void MusicChannel::SetPosition(uint64_t position)
{
    std::lock_guard<std::recursive_mutex> guard(mixer_->Lock());
    // For a module the position is an order index. For a stream it is a byte offset in the decoded
    // 16-bit output: 176400 in a stereo song is 176400 / 4 = frame 44100.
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
    // There is no upper bound, so the total gain may exceed 1 even though the volume cannot.
    amplification_ = std::max(0.0, factor);
}

// Appends up to one chunk to pending_ and returns false when nothing more came. position_ is fixed
// point: the upper 32 bits are a frame index into pending_, the lower 32 the fraction towards the
// next frame.
bool MusicChannel::Fill()
{
    const size_t channels = decoder_->Format().channels;
    // Keep the frame being played for interpolation; drop what lies before it.
    const size_t keep = static_cast<size_t>(position_ >> 32);
    // With 1024 frames pending and the position at 1023.25, 1023 frames go, one stays and the
    // position becomes 0.25. When a large step has jumped beyond the buffer, nothing is dropped
    // until enough frames have been read.
    if (keep > 0 && keep <= pendingFrames_) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(keep * channels));
        pendingFrames_ -= keep;
        position_ &= 0xFFFFFFFFu;
    }
    pending_.resize((pendingFrames_ + kChunkFrames) * channels);
    size_t got = decoder_->Read(pending_.data() + pendingFrames_ * channels, kChunkFrames);
    // A stream is rewound and read once more, so an empty one cannot loop here forever. The last
    // frame is still in pending_, so the interpolation runs smoothly over the join.
    if (got == 0 && looping_ && !isModule_ && decoder_->Seek(0))
        got = decoder_->Read(pending_.data() + pendingFrames_ * channels, kChunkFrames);
    pendingFrames_ += got;
    // Cuts off the room that the decoder did not fill.
    pending_.resize(pendingFrames_ * channels);
    return got > 0;
}

void MusicChannel::MixInto(int32_t* mix, size_t frames)
{
    if (state_ != State::Playing)
        return;
    const PcmFormat& format = decoder_->Format();
    // A mono song feeds its one channel to both sides.
    const int right = format.channels == 2 ? 1 : 0;
    // Source frames per output frame in the same fixed point. A song at half the mixer's rate
    // steps by 0.5, which is 0x80000000.
    const uint64_t step = (uint64_t{format.sampleRate} << 32) / kMixRate;
    const double gain = volume_ * amplification_;
    for (size_t i = 0; i < frames; ++i) {
        // Interpolation needs the current frame and its successor, so 1024 pending frames last up
        // to index 1022. The loop repeats because a decoder may return only a few frames.
        while ((position_ >> 32) + 1 >= pendingFrames_) {
            if (!Fill()) {
                if ((position_ >> 32) < pendingFrames_)
                    break;  // the last frame still plays, without a successor
                // The song is over: the channel stops, rewinds for the next Play and leaves the
                // rest of the buffer as it was.
                state_ = State::Stopped;
                decoder_->Seek(0);
                pendingFrames_ = 0;
                position_ = 0;
                return;
            }
        }
        // Read only after the loop, because Fill shifts the buffer and lowers position_ to match.
        const size_t frame = static_cast<size_t>(position_ >> 32);
        // The last frame of a song has no successor and is blended with itself.
        const size_t next = std::min(frame + 1, pendingFrames_ - 1);
        const double t = static_cast<double>(position_ & 0xFFFFFFFFu) / 4294967296.0;
        for (int c = 0; c < 2; ++c) {
            const int channel = c == 0 ? 0 : right;
            const double a = pending_[frame * format.channels + channel];
            const double b = pending_[next * format.channels + channel];
            // Added to what other sources have put there, not stored over it. With samples 1000
            // and 2000, a fraction of 0.25 and a gain of 0.5, it adds 625.
            mix[2 * i + c] += static_cast<int32_t>(std::lround((a + (b - a) * t) * gain));
        }
        position_ += step;
    }
}

}  // namespace plat
