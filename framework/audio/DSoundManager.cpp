/*
 * Fills numbered slots with decoded PCM buffers and hands out instances that play them through the
 * platform mixer. Loading into a slot tries the cached WAV first and then the source formats in
 * turn; each reader fills a fresh buffer and moves it into the slot as its last step, and a sound
 * that had to be decoded is written back to the cache. GetSoundInstance then builds a player on
 * the slot's buffer and keeps it in a small table, whose entries are used again once their
 * instance reports itself released. Volume factor and pan belong to the slot and are copied into
 * an instance when it is made, while the effects volume is shared by all instances. A null mixer
 * switches the whole class to its no-sound path.
 */
#include "framework/audio/DSoundManager.h"

#include "framework/audio/AudioFile.h"
#include "framework/audio/DSoundInstance.h"
#include "framework/audio/MusicLibraryTables.h"
#include "framework/audio/WavBytes.h"
#include "framework/core/PathUtils.h"
#include "framework/core/TextUtils.h"
#include "platform/AudioMixer.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Quor {

namespace {

// No sound effect is anywhere near this; a header claiming more is broken.
constexpr uint64_t kMaxSoundBytes = 64ull * 1024 * 1024;
// Seconds from 1601-01-01 (Windows file times) to 1970-01-01.
constexpr uint64_t kFileTimeEpochOffset = 11644473600ull;

// The element size is 1, so Read's result counts bytes and a file that ends early gives false
// instead of a half-filled value.
bool ReadExact(AudioFile& file, void* buffer, size_t size) { return file.Read(buffer, 1, size) == size; }

bool ReadLe16(AudioFile& file, uint16_t& value)
{
    uint8_t b[2];
    if (!ReadExact(file, b, 2))
        return false;
    // Put together byte by byte, so the result does not depend on the byte order of the host: the
    // bytes 22 56 (hex) give 0x5622, which is 22050.
    value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool ReadLe32(AudioFile& file, uint32_t& value)
{
    uint8_t b[4];
    if (!ReadExact(file, b, 4))
        return false;
    // The top byte is widened to unsigned before its shift; as a plain int, a byte of 0x80 or more
    // shifted by 24 would leave the range of int.
    value = b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t{b[3]} << 24);
    return true;
}

bool ReadBe32(AudioFile& file, uint32_t& value)
{
    uint8_t b[4];
    if (!ReadExact(file, b, 4))
        return false;
    // The .au header stores its numbers high byte first: 00 00 1F 40 (hex) gives 8000.
    value = (uint32_t{b[0]} << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
    return true;
}

// One 16-bit sample of an 8-bit mu-law byte, as the sound files of the game were made.
int16_t MuLawToSample(uint8_t b)
{
    // Setting the top bit folds both halves of the code range onto 0x80..0xFF, so one set of
    // formulas yields the magnitude and the original top bit only picks the sign.
    const int c = b | 0x80;
    const int s = b >= 0x80 ? 1 : -1;
    int v;
    // Each branch covers 16 codes and has twice the step of the one before. The constants make the
    // ranges follow on from each other: 0xF0 gives 2 * 15 = 30 and its neighbour 0xEF gives 4 * 8
    // = 32. Code 0xFF is zero.
    if (c >= 0xF0)
        v = 2 * (255 - c);
    else if (c >= 0xE0)
        v = 4 * (247 - c);
    else if (c >= 0xD0)
        v = 8 * (235 - c);
    else if (c >= 0xC0)
        v = 16 * (221 - c);
    else if (c >= 0xB0)
        v = 32 * (206 - c);
    else if (c >= 0xA0)
        v = 12192 - 64 * c;
    else if (c >= 0x90)
        v = 22368 - 128 * c;
    else
        v = 40672 - 256 * c;
    // The largest magnitude is 40672 - 256 * 128 = 7904, so the scaled value still fits 16 bits:
    // byte 0x80 becomes 31616 and byte 0x00 becomes -31616.
    return static_cast<int16_t>(4 * v * s);
}

// Tremor reads through the same file seam as every other reader.
size_t OggRead(void* buffer, size_t size, size_t count, void* file)
{
    return static_cast<AudioFile*>(file)->Read(buffer, size, count);
}
int OggSeek(void* file, ogg_int64_t offset, int whence)
{
    // Minus one is how a seek callback tells Tremor that the stream cannot seek.
    if (file == nullptr)
        return -1;
    return static_cast<AudioFile*>(file)->Seek(static_cast<long>(static_cast<int32_t>(offset)), whence);
}
int OggClose(void* file)
{
    // Closes the file but does not destroy the object: it is a local of ReadOggFile, and ov_clear
    // reaches it through this callback.
    static_cast<AudioFile*>(file)->Close();
    return 0;
}
long OggTell(void* file) { return static_cast<AudioFile*>(file)->Tell(); }

bool IsRelativeName(const std::string& name)
{
    // The length test comes first and makes index 1 valid; it also turns down names of one or two
    // characters. "sounds/hit" passes, "/hit" and "C:\hit" do not.
    return name.size() > 2 && name[0] != '\\' && name[0] != '/' && name[1] != ':';
}

// Compares whole path parts, split at either kind of slash, so "a/../b" is refused while "a..b/c"
// passes.
bool ClimbsOut(const std::string& name)
{
    size_t start = 0;
    // Start may equal the size after a trailing slash; substr then yields an empty part and the
    // loop ends.
    while (start <= name.size()) {
        const size_t end = name.find_first_of("\\/", start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

}  // namespace

DSoundManager::DSoundManager(plat::VideoWindow* window, bool useFmod) : mUseFmod(useFmod)
{
    // This array has no initializer in the class, so it is filled before the early returns; a
    // manager without sound also hands these factors to its instances.
    mBaseVolumes.fill(1.0);
    if (window == nullptr)
        return;
    // No device is the no-sound path, not an error.
    mMixer = plat::AudioMixer::OpenDevice();
    if (!mMixer)
        return;
    // FMOD is set up only once a device is open. Otherwise mFmod stays null, which ReadMp3File and
    // the destructor take as "not in use". Window and buffer size go before FSOUND_Init because
    // FMOD applies them when it initialises.
    if (mUseFmod) {
        mFmod = GetFmodInstance();
        mFmod->FSOUND_SetHWND(window);
        mFmod->FSOUND_SetBufferSize(200);
        mFmod->FSOUND_Init(44100, 64, 2);
    }
}

DSoundManager::~DSoundManager()
{
    // Instances were built on raw pointers to the slot buffers and to this manager, so they go
    // first; the buffers follow, and the mixer that created them goes last.
    DeleteAllInstances();
    ReleaseSounds();
    if (mMixer) {
        if (mFmod != nullptr) {
            mFmod->FSOUND_Close();
            ReleaseFmodInstance();
        }
        mMixer.reset();
    }
}

bool DSoundManager::IsInitialized() { return mMixer != nullptr; }

int DSoundManager::VolumeToAttenuation(double volume)
{
    // Written as a negated comparison so that a NaN volume also ends up silent instead of reaching
    // the logarithm.
    if (!(volume > 0.0))
        return plat::kVolumeMin;
    // The curve is 0 at full volume, since log10(10) - 1 is 0. A volume of 0.5 gives 2333 * (0.740
    // - 1), about -605, and 0.01 gives about -2245, which is under the limit and becomes silence.
    const int a = static_cast<int>(2333.0 * (std::log10(9.0 * volume + 1.0) - 1.0));
    return a < -2000 ? plat::kVolumeMin : a;
}

uint64_t DSoundManager::GetFileTime(const std::string& path)
{
    const std::string found = plat::FindExistingPath(plat::ToNativePath(path));
    if (found.empty())
        return 0;
    const int64_t seconds = plat::FileModifiedTime(found);
    if (seconds <= 0)
        return 0;
    // File times count steps of 100 nanoseconds, hence the factor of ten million. The source has
    // whole seconds only, so two changes within the same second give the same value.
    return (static_cast<uint64_t>(seconds) + kFileTimeEpochOffset) * 10000000ull;
}

std::string DSoundManager::CachePathFor(const std::string& name)
{
    const std::string cache = plat::CacheHome();
    // The name becomes part of a path that is created and written, so it has to stay below the
    // cache folder. The empty result makes LoadSound skip the lookup and WriteCachedWav do
    // nothing.
    if (!IsRelativeName(name) || ClimbsOut(name) || cache.empty())
        return "";
    return cache + "brambleway/cached/" + plat::ToNativePath(name) + ".wav";
}

std::unique_ptr<plat::SoundBuffer> DSoundManager::MakeSlotBuffer(const plat::PcmFormat& format, uint64_t length)
{
    // The length stays 64 bits wide until it has passed the limit, so the narrowing below cannot
    // cut it.
    if (!mMixer || length > kMaxSoundBytes)
        return nullptr;
    return mMixer->CreateBuffer(format, static_cast<uint32_t>(length));
}

void DSoundManager::StoreSlot(unsigned id, std::unique_ptr<plat::SoundBuffer> buffer)
{
    // The length must be read before the move, which leaves the local pointer null. WriteCachedWav
    // uses the stored value later.
    mDataLengths[id] = buffer->Length();
    mBuffers[id] = std::move(buffer);
}

bool DSoundManager::LoadSound(unsigned id, const std::string& name)
{
    if (id >= kSlots)
        return false;
    // Whatever the slot held is dropped first, so after a failed load the slot is empty rather
    // than still holding the old sound.
    ReleaseSound(id);
    if (!mMixer)
        return true;
    mNames[id] = name;
    const std::string cachePath = CachePathFor(name);
    if (!cachePath.empty()) {
        // The cached copy comes first because it needs no decoding. ReadWavFile itself turns it
        // down when its source has changed, and loading goes on below as if there were no copy.
        if (ReadWavFile(id, cachePath))
            return true;
        // Made on a cache miss, ahead of the decoders, because WriteCachedWav expects the folder
        // to be there.
        plat::MakeDirectories(GetFolderPart(cachePath), 0700);
    }
    // A plain WAV is not copied to the cache: there is no decoding to save.
    if (ReadWavFile(id, name + ".wav"))
        return true;
    if (mUseFmod && ReadMp3File(id, name + ".mp3")) {
        // The result is ignored on purpose: the sound is already in its slot, and a failed write
        // only means decoding again next time.
        WriteCachedWav(cachePath, id, name + ".mp3");
        return true;
    }
    if (ReadOggFile(id, name + ".ogg")) {
        WriteCachedWav(cachePath, id, name + ".ogg");
        return true;
    }
    if (ReadAuFile(id, name + ".au")) {
        WriteCachedWav(cachePath, id, name + ".au");
        return true;
    }
    // A failed load must not look loaded to a later load by name.
    mNames[id].clear();
    return false;
}

int DSoundManager::LoadSound(const std::string& name)
{
    for (unsigned id = 0; id < kSlots; ++id) {
        // Free slots have empty names, so without the second test an empty name would match a free
        // slot and look loaded.
        if (mNames[id] == name && !name.empty())
            return static_cast<int>(id);
    }
    // Searches from 255 downwards, away from the low ids that FindFreeSoundSlot offers first. Only
    // the first empty slot is tried; if the load fails there, the answer is -1. Without a mixer no
    // slot ever fills, so the answer is 255 each time.
    for (int id = kSlots - 1; id >= 0; --id) {
        if (!mBuffers[id])
            return LoadSound(static_cast<unsigned>(id), name) ? id : -1;
    }
    return -1;
}

void DSoundManager::ReleaseSound(unsigned id)
{
    if (id < kSlots && mBuffers[id]) {
        mBuffers[id].reset();
        mNames[id].clear();
    }
}

void DSoundManager::ReleaseSounds()
{
    for (auto& buffer : mBuffers)
        buffer.reset();
}

// Walks the RIFF chunks in file order and finishes at the first "data" chunk. What "fmt ", "dep "
// and "xor " say therefore counts only if they come before it, which is the order WriteCachedWav
// keeps.
bool DSoundManager::ReadWavFile(unsigned id, const std::string& path)
{
    AudioFile file;
    if (!file.Open(path))
        return false;
    char tag[4];
    uint32_t size = 0;
    if (!ReadExact(file, tag, 4) || std::memcmp(tag, "RIFF", 4) != 0 || !ReadLe32(file, size) ||
        !ReadExact(file, tag, 4) || std::memcmp(tag, "WAVE", 4) != 0)
        return false;
    plat::PcmFormat format;  // 1 channel, 22050 Hz, 16 bits until a "fmt " chunk says otherwise
    // Zero leaves the samples unchanged under XOR, so an ordinary WAV without an "xor " chunk
    // takes the same path as a cache file.
    uint8_t scramble = 0;
    for (;;) {
        if (file.Eof())
            return false;
        if (!ReadExact(file, tag, 4) || !ReadLe32(file, size))
            return false;
        // The start of the chunk's content is kept so that the seek at the end of the loop does
        // not depend on how much a branch has read. A "fmt " chunk may be longer than the 16 bytes
        // taken here.
        const long start = file.Tell();
        if (std::memcmp(tag, "fmt ", 4) == 0) {
            uint16_t formatTag = 0, channels = 0, blockAlign = 0, bits = 0;
            uint32_t rate = 0, bytesPerSecond = 0;
            if (!ReadLe16(file, formatTag) || !ReadLe16(file, channels) || !ReadLe32(file, rate) ||
                !ReadLe32(file, bytesPerSecond) || !ReadLe16(file, blockAlign) || !ReadLe16(file, bits) ||
                formatTag != 1)
                return false;
            format.channels = channels;
            format.sampleRate = rate;
            format.bitsPerSample = bits;
        } else if (std::memcmp(tag, "dep ", 4) == 0) {
            uint16_t nameLength = 0;
            if (!ReadLe16(file, nameLength))
                return false;
            std::string source(std::min<uint16_t>(nameLength, 255), '\0');
            uint32_t low = 0, high = 0;
            if (!ReadExact(file, &source[0], source.size()) || !ReadLe32(file, low) || !ReadLe32(file, high))
                return false;
            // Source name and time were stored when the cache was written. GetFileTime gives 0 for
            // a source that is gone, so a stored non-zero time no longer matches and the copy is
            // refused.
            if (GetFileTime(source) != ((uint64_t{high} << 32) | low))
                return false;  // the source changed since the cache was written
        } else if (std::memcmp(tag, "xor ", 4) == 0) {
            if (!ReadExact(file, &scramble, 1))
                return false;
        } else if (std::memcmp(tag, "data", 4) == 0) {
            // The chunk must lie within the file: a broken size never becomes a huge buffer.
            if (size > file.Remaining())
                return false;
            auto buffer = MakeSlotBuffer(format, size);
            if (!buffer)
                return false;
            const size_t got = file.Read(buffer->Data(), 1, size);
            file.Close();
            if (got != size)
                return false;
            uint8_t* const data = buffer->Data();
            // Undoes the XOR of WriteCachedWav in place, before the buffer can be played: with the
            // key 0x5A a sample byte 0x10 lies in the file as 0x4A and comes back as 0x10.
            for (uint32_t i = 0; i < size; ++i)
                data[i] ^= scramble;
            StoreSlot(id, std::move(buffer));
            return true;
        }
        if (file.Seek(start + static_cast<long>(size), SEEK_SET) != 0)
            return false;
    }
}

bool DSoundManager::ReadOggFile(unsigned id, const std::string& path)
{
    AudioFile file;
    if (!file.Open(path))
        return false;
    OggVorbis_File vorbis;
    const ov_callbacks callbacks{&OggRead, &OggSeek, &OggClose, &OggTell};
    // When opening fails, Tremor leaves the file to the caller, so it is closed here. After a
    // successful open ov_clear closes it through OggClose, and each later way out has to call
    // that.
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) < 0) {
        file.Close();
        return false;
    }
    const vorbis_info* const info = ov_info(&vorbis, -1);
    const ogg_int64_t frames = ov_pcm_total(&vorbis, -1);
    // Frames can be negative too, as ov_pcm_total reports errors that way; the test must come
    // before the cast to unsigned below.
    if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0 || frames <= 0) {
        ov_clear(&vorbis);
        return false;
    }
    plat::PcmFormat format;
    format.channels = static_cast<uint16_t>(info->channels);
    format.sampleRate = static_cast<uint32_t>(info->rate);
    format.bitsPerSample = 16;
    // A frame is one sample for each channel, so 22050 stereo frames of 16 bits need 88200 bytes.
    const uint64_t length = static_cast<uint64_t>(frames) * format.BlockAlign();
    auto buffer = MakeSlotBuffer(format, length);
    if (!buffer) {
        ov_clear(&vorbis);
        return false;
    }
    uint64_t filled = 0;
    // One ov_read call usually returns far less than was asked for, so the buffer is filled piece
    // by piece. The 1 MiB cap keeps the request within an int.
    while (filled < length) {
        int section = 0;
        const int want = static_cast<int>(std::min<uint64_t>(length - filled, 1u << 20));
        const long got = ov_read(&vorbis, reinterpret_cast<char*>(buffer->Data() + filled), want, &section);
        // Zero is the end of the stream and a negative value an error; both leave the loop, and
        // the length check after it turns down a sound that came out short.
        if (got <= 0)
            break;
        filled += static_cast<uint64_t>(got);
    }
    ov_clear(&vorbis);
    if (filled != length)
        return false;
    StoreSlot(id, std::move(buffer));
    return true;
}

bool DSoundManager::ReadAuFile(unsigned id, const std::string& path)
{
    AudioFile file;
    if (!file.Open(path))
        return false;
    char tag[4];
    uint32_t offset = 0, size = 0, encoding = 0, rate = 0, channels = 0;
    if (!ReadExact(file, tag, 4) || std::memcmp(tag, ".snd", 4) != 0 || !ReadBe32(file, offset) ||
        !ReadBe32(file, size) || !ReadBe32(file, encoding) || !ReadBe32(file, rate) || !ReadBe32(file, channels))
        return false;
    // Samples begin where the header says, so text between header and samples is skipped. The
    // limit keeps the offset positive where long has 32 bits.
    if (offset > 0x7FFFFFFF || file.Seek(static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    if (encoding != 1 && encoding != 2)
        return false;
    // Encoding 1 is mu-law, which expands to 16 bits; encoding 2 is linear 8-bit and keeps its
    // size.
    const unsigned bits = encoding == 1 ? 16 : 8;
    // Measured after the seek, so Remaining covers only what follows the offset.
    if (channels > 2 || size > file.Remaining())
        return false;
    plat::PcmFormat format;
    format.channels = static_cast<uint16_t>(channels);
    format.sampleRate = rate;
    format.bitsPerSample = static_cast<uint16_t>(bits);
    // Mu-law doubles in size: 1000 bytes need 16 * 1000 / 8 = 2000. The product is formed in 64
    // bits, so a large size cannot wrap before MakeSlotBuffer checks it.
    auto buffer = MakeSlotBuffer(format, uint64_t{bits} * size / 8);
    if (!buffer)
        return false;
    // Input goes to its own array because the mu-law output is twice as long. It is allocated
    // after MakeSlotBuffer has accepted the length, which bounds this size too.
    std::vector<uint8_t> bytes(size);
    const size_t got = file.Read(bytes.data(), 1, size);
    file.Close();
    uint8_t* const data = buffer->Data();
    for (size_t i = 0; i < got; ++i) {
        if (encoding == 2) {
            // Flipping the top bit moves the range by 128: -128 (0x80) becomes 0 and silence, 0,
            // becomes 128.
            data[i] = static_cast<uint8_t>(bytes[i] ^ 0x80);  // the file's samples are signed, ours unsigned
        } else {
            const uint16_t sample = static_cast<uint16_t>(MuLawToSample(bytes[i]));
            // Low byte first, as in a WAV file, whatever the host's byte order.
            data[2 * i] = static_cast<uint8_t>(sample);
            data[2 * i + 1] = static_cast<uint8_t>(sample >> 8);
        }
    }
    if (got != size)
        return false;
    StoreSlot(id, std::move(buffer));
    return true;
}

bool DSoundManager::ReadMp3File(unsigned id, const std::string& path)
{
    if (!mUseFmod || mFmod == nullptr)
        return false;
    plat::FmodSample* const sample = mFmod->FSOUND_Sample_Load(-1, path.c_str(), 0, 0);
    if (sample == nullptr)
        return false;
    const unsigned mode = mFmod->FSOUND_Sample_GetMode(sample);
    plat::PcmFormat format;
    format.channels = (mode & plat::fmod::kMono) != 0 ? 1 : 2;
    format.bitsPerSample = (mode & plat::fmod::k8Bits) != 0 ? 8 : 16;
    int rate = 0;
    mFmod->FSOUND_Sample_GetDefaults(sample, &rate, nullptr, nullptr, nullptr);
    // Clamped before the cast, since a negative rate would turn into a huge unsigned one.
    format.sampleRate = static_cast<uint32_t>(std::max(rate, 0));
    // FMOD counts the sample's length in frames, while the buffer and the lock below work in
    // bytes.
    const uint64_t length = uint64_t{mFmod->FSOUND_Sample_GetLength(sample)} * format.BlockAlign();
    auto buffer = MakeSlotBuffer(format, length);
    if (!buffer) {
        mFmod->FSOUND_Sample_Free(sample);
        return false;
    }
    void* part1 = nullptr;
    void* part2 = nullptr;
    unsigned length1 = 0, length2 = 0;
    if (mFmod->FSOUND_Sample_Lock(sample, 0, static_cast<int>(length), &part1, &part2, &length1, &length2)) {
        // The smaller of the two lengths is copied, so neither the locked region nor the buffer is
        // overrun.
        std::memcpy(buffer->Data(), part1, std::min<uint64_t>(length1, length));
        mFmod->FSOUND_Sample_Unlock(sample, part1, part2, length1, length2);
    }
    // The samples now live in the slot buffer and the mixer plays from there, so FMOD's copy is
    // not needed any more.
    mFmod->FSOUND_Sample_Free(sample);
    StoreSlot(id, std::move(buffer));
    return true;
}

bool DSoundManager::WriteCachedWav(const std::string& cachePath, unsigned id, const std::string& sourceName)
{
    if (cachePath.empty() || id >= kSlots || !mBuffers[id])
        return false;
    const plat::SoundBuffer& buffer = *mBuffers[id];
    const plat::PcmFormat& format = buffer.Format();
    const uint32_t length = mDataLengths[id];
    // The "dep " chunk stores the name's length in 16 bits, so the name is cut to what that field
    // can hold.
    const std::string source = sourceName.substr(0, 0xFFFF);
    const uint64_t fileTime = GetFileTime(source);
    std::vector<uint8_t> out;
    // Besides name and samples, "dep " takes 18 bytes, "xor " 9 and the "data" header 8; the other
    // 36 of the 71 are for PutWavHeader. A new chunk should be added here as well.
    out.reserve(71 + source.size() + length);
    PutWavHeader(out, length, format.channels, format.sampleRate, format.bitsPerSample);
    PutTag(out, "dep ");
    // The 10 extra bytes are the 2-byte name length and the 8-byte file time: "hit.ogg" has 7
    // characters, so its chunk size is 17.
    PutLe32(out, static_cast<uint32_t>(source.size() + 10));
    PutLe16(out, static_cast<uint32_t>(source.size()));
    out.insert(out.end(), source.begin(), source.end());
    PutLe32(out, static_cast<uint32_t>(fileTime));
    PutLe32(out, static_cast<uint32_t>(fileTime >> 32));
    PutTag(out, "xor ");
    PutLe32(out, 1);
    out.push_back(kScrambleByte);
    // Has to stay the last chunk, because ReadWavFile stops at it.
    PutTag(out, "data");
    PutLe32(out, length);
    // Scrambled into the copy: the samples in the buffer may be playing right now.
    const uint8_t* const data = buffer.Data();
    for (uint32_t i = 0; i < length; ++i)
        out.push_back(static_cast<uint8_t>(data[i] ^ kScrambleByte));
    return plat::ReplaceFileAtomically(cachePath, out.data(), out.size(), 0600);
}

int DSoundManager::FindFreeChannel()
{
    const uint32_t now = plat::TickCount();
    // A full sweep runs only when more than 1000 ticks have passed since the last one. In between,
    // the loop below frees just the one released entry it is about to reuse.
    if (plat::TickDelta(now, mLastSweep) > 1000) {
        SweepReleasedChannels();
        mLastSweep = now;
    }
    for (unsigned slot = 0; slot < kInstances; ++slot) {
        if (!mInstances[slot])
            return static_cast<int>(slot);
        if (mInstances[slot]->IsReleased()) {
            mInstances[slot].reset();
            return static_cast<int>(slot);
        }
    }
    // All entries hold unreleased instances; GetSoundInstance then returns null and the sound is
    // left out.
    return -1;
}

void DSoundManager::SweepReleasedChannels()
{
    for (auto& instance : mInstances) {
        if (instance && instance->IsReleased())
            instance.reset();
    }
}

SoundInstance* DSoundManager::GetSoundInstance(unsigned id)
{
    if (id >= kSlots)
        return nullptr;
    const int slot = FindFreeChannel();
    if (slot < 0)
        return nullptr;
    std::unique_ptr<DSoundInstance> instance;
    if (mMixer) {
        // An empty slot gives null when there is a mixer. Without one, the branch below still
        // returns an instance, so callers get the same kind of object to work with.
        if (!mBuffers[id])
            return nullptr;
        instance = std::make_unique<DSoundInstance>(mBuffers[id].get(), this);
        if (instance->DuplicationFailed())
            return nullptr;  // skip the sound; the program goes on
    } else {
        instance = std::make_unique<DSoundInstance>(nullptr, this);
    }
    // Copied at this point only: a later change to the slot's pan or factor reaches new instances,
    // not those already made.
    instance->SetSoundPanOffset(mBasePans[id]);
    instance->SetSoundVolumeFactor(mBaseVolumes[id]);
    mInstances[slot] = std::move(instance);
    // The manager keeps ownership. The pointer is good until the instance is released and then
    // cleared by a later request, or until DeleteAllInstances.
    return mInstances[slot].get();
}

void DSoundManager::SetVolume(double volume)
{
    // Stored before the loop, because ApplyVolume gets no argument and instances can read the
    // value through GetEffectsVolume.
    mEffectsVolume = volume;
    for (auto& instance : mInstances) {
        if (instance)
            instance->ApplyVolume();
    }
}

bool DSoundManager::SetSoundVolumeFactor(unsigned id, double volume)
{
    if (id >= kSlots)
        return false;
    mBaseVolumes[id] = volume;
    return true;
}

bool DSoundManager::SetSoundPanOffset(unsigned id, int pan)
{
    if (id >= kSlots)
        return false;
    mBasePans[id] = pan;
    return true;
}

void DSoundManager::DeleteAllInstances()
{
    for (auto& instance : mInstances)
        instance.reset();
}

double DSoundManager::GetMasterVolume() { return plat::GetMasterLevel() / 65535.0; }

void DSoundManager::SetMasterVolume(double volume)
{
    // Clamped first, as a negative value has no defined conversion to unsigned. The fraction is
    // cut off: 0.5 becomes 32767.
    plat::SetMasterLevel(static_cast<uint32_t>(std::clamp(volume, 0.0, 1.0) * 65535));
}

void DSoundManager::EmptyHook() {}

// The mixer does not depend on a window; nothing to hand over.
void DSoundManager::SetOwnerWindow(plat::VideoWindow*, bool) {}

void DSoundManager::StopAllSounds()
{
    for (auto& instance : mInstances) {
        if (!instance)
            continue;
        // The flag is saved and put back around Stop, so each instance has the same auto-release
        // setting afterwards, whatever Stop does to it.
        const bool autoRelease = instance->GetAutoRelease();
        instance->Stop();
        instance->SetAutoRelease(autoRelease);
    }
}

int DSoundManager::FindFreeSoundSlot()
{
    // Without a mixer no slot is ever filled, so slot 0 is always free.
    if (!mMixer)
        return 0;
    for (unsigned id = 0; id < kSlots; ++id) {
        if (!mBuffers[id])
            return static_cast<int>(id);
    }
    return -1;
}

int DSoundManager::CountLoadedSounds()
{
    return static_cast<int>(
        std::count_if(mBuffers.begin(), mBuffers.end(), [](const auto& b) { return b != nullptr; }));
}

}  // namespace Quor
