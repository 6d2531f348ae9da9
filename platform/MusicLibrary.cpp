/*
 * Looks up audio functions by library and name, and implements them for two libraries on top of
 * the mixer. A lookup passes the list of simulated gaps first, then the table of the chosen
 * library, and yields an untyped pointer that the caller casts back to the real signature. Each
 * library has its own state and its own mixer, made by its Init and given up by its Free or Close,
 * and loading anything before Init fails. The first library names its sounds by integer handles
 * found in a map, the second by raw pointers that are checked against a set of live objects before
 * use.
 */
#include "platform/MusicLibrary.h"

#include "platform/AudioMixer.h"
#include "platform/MusicChannel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace plat {

// Owns the sound data of one sample. It is not played itself: PlaySound makes a duplicate of the
// buffer for each voice.
struct FmodSample {
    std::unique_ptr<SoundBuffer> buffer;
    // Flag bits such as kMono and kLoopNormal. PlaySound takes the loop choice from here.
    unsigned mode = 0;
};

struct FmodSong {
    std::unique_ptr<MusicChannel> channel;
};

namespace {

// Entry points that are looked up and checked but never called by the framework.
void UnusedEntry() {}

template <typename F>
MusicFunction Entry(F function)
{
    // A function pointer survives a cast to another function pointer type and back, but calling it
    // through the wrong type is undefined behaviour. The parameter lists here must therefore match
    // the types that callers cast to.
    return reinterpret_cast<MusicFunction>(function);
}

// Pairs of library and function name that lookups must treat as absent. A pair with an empty name
// hides the whole library.
struct Gaps {
    std::mutex lock;
    std::set<std::pair<std::string, std::string>> missing;
};
Gaps& GetGaps()
{
    // Built on first use, so a gap may be created even while other static objects are still being
    // constructed.
    static Gaps gaps;
    return gaps;
}

const std::map<std::string, MusicFunction>& BassEntries()
{
    // The lambda runs once, on the first lookup. The map is const afterwards, so reading it needs
    // no lock.
    static const std::map<std::string, MusicFunction> entries = [] {
        std::map<std::string, MusicFunction> m{
            {"BASS_Init", Entry(&bass::Init)},
            {"BASS_Free", Entry(&bass::Free)},
            {"BASS_Stop", Entry(&bass::Stop)},
            {"BASS_Start", Entry(&bass::Start)},
            {"BASS_SetGlobalVolumes", Entry(&bass::SetGlobalVolumes)},
            {"BASS_SetConfig", Entry(&bass::SetConfig)},
            {"BASS_GetConfig", Entry(&bass::GetConfig)},
            {"BASS_ChannelStop", Entry(&bass::ChannelStop)},
            {"BASS_ChannelPlay", Entry(&bass::ChannelPlay)},
            {"BASS_ChannelPause", Entry(&bass::ChannelPause)},
            {"BASS_ChannelSetAttributes", Entry(&bass::ChannelSetAttributes)},
            {"BASS_ChannelSetPosition", Entry(&bass::ChannelSetPosition)},
            {"BASS_ChannelIsActive", Entry(&bass::ChannelIsActive)},
            {"BASS_ChannelSetFlags", Entry(&bass::ChannelSetFlags)},
            {"BASS_MusicLoad", Entry(&bass::MusicLoad)},
            {"BASS_MusicFree", Entry(&bass::MusicFree)},
            {"BASS_MusicSetAttribute", Entry(&bass::MusicSetAttribute)},
            {"BASS_StreamCreateFile", Entry(&bass::StreamCreateFile)},
            {"BASS_StreamFree", Entry(&bass::StreamFree)},
            {"BASS_ErrorGetCode", Entry(&bass::ErrorGetCode)},
        };
        // These names get a non-null pointer, which is enough for a caller that only checks
        // presence. To serve one for real, move it to the list above with its own function;
        // emplace leaves an existing entry alone, so a name in both places keeps the real one.
        for (const char* name : {"BASS_SetVolume",
                                 "BASS_GetVolume",
                                 "BASS_GetInfo",
                                 "BASS_GetVersion",
                                 "BASS_ChannelGetAttributes",
                                 "BASS_ChannelGetPosition",
                                 "BASS_ChannelSlideAttributes",
                                 "BASS_ChannelIsSliding",
                                 "BASS_ChannelGetLevel",
                                 "BASS_ChannelSetSync",
                                 "BASS_ChannelRemoveSync",
                                 "BASS_ChannelGetData",
                                 "BASS_FXSetParameters",
                                 "BASS_FXGetParameters",
                                 "BASS_ChannelSetFX",
                                 "BASS_ChannelRemoveFX",
                                 "BASS_MusicGetAttribute",
                                 "BASS_MusicGetOrders",
                                 "BASS_MusicGetOrderPosition",
                                 "BASS_SampleLoad",
                                 "BASS_SampleFree",
                                 "BASS_SampleSetInfo",
                                 "BASS_SampleGetInfo",
                                 "BASS_SampleGetChannel",
                                 "BASS_SampleStop",
                                 "BASS_PluginLoad",
                                 "BASS_ChannelGetLength",
                                 "BASS_ChannelPreBuf"})
            m.emplace(name, &UnusedEntry);
        return m;
    }();
    return entries;
}

const std::map<std::string, MusicFunction>& FmodEntries()
{
    // The keys use the 32-bit Windows stdcall form: an underscore, the name, then the size of the
    // arguments in bytes. Sample_Load takes four arguments of 4 bytes, hence @16. Lookups compare
    // the whole string, so the suffix is part of the name.
    static const std::map<std::string, MusicFunction> entries = {
        {"_FSOUND_SetBufferSize@4", Entry(&fmod::SetBufferSize)},
        {"_FSOUND_SetHWND@4", Entry(&fmod::SetHWND)},
        {"_FSOUND_Init@12", Entry(&fmod::Init)},
        {"_FSOUND_Close@0", Entry(&fmod::Close)},
        {"_FSOUND_Sample_Load@16", Entry(&fmod::Sample_Load)},
        {"_FSOUND_Sample_Alloc@28", Entry(&fmod::Sample_Alloc)},
        {"_FSOUND_Sample_Free@4", Entry(&fmod::Sample_Free)},
        {"_FSOUND_Sample_Lock@28", Entry(&fmod::Sample_Lock)},
        {"_FSOUND_Sample_Unlock@20", Entry(&fmod::Sample_Unlock)},
        {"_FSOUND_Sample_SetLoopPoints@12", Entry(&fmod::Sample_SetLoopPoints)},
        {"_FSOUND_Sample_GetLength@4", Entry(&fmod::Sample_GetLength)},
        {"_FSOUND_Sample_GetDefaults@20", Entry(&fmod::Sample_GetDefaults)},
        {"_FSOUND_Sample_GetMode@4", Entry(&fmod::Sample_GetMode)},
        {"_FSOUND_PlaySound@8", Entry(&fmod::PlaySound)},
        {"_FSOUND_StopSound@4", Entry(&fmod::StopSound)},
        {"_FSOUND_SetVolume@8", Entry(&fmod::SetVolume)},
        {"_FSOUND_SetPaused@8", Entry(&fmod::SetPaused)},
        {"_FSOUND_SetLoopMode@8", Entry(&fmod::SetLoopMode)},
        {"_FSOUND_IsPlaying@4", Entry(&fmod::IsPlaying)},
        {"_FSOUND_Stream_OpenFile@12", &UnusedEntry},
        {"_FSOUND_Stream_Close@4", &UnusedEntry},
        {"_FSOUND_Stream_Play@8", &UnusedEntry},
        {"_FMUSIC_LoadSong@4", Entry(&fmod::Music_LoadSong)},
        {"_FMUSIC_PlaySong@4", Entry(&fmod::Music_PlaySong)},
        {"_FMUSIC_StopSong@4", Entry(&fmod::Music_StopSong)},
        {"_FMUSIC_SetLooping@8", Entry(&fmod::Music_SetLooping)},
        {"_FMUSIC_SetOrder@8", Entry(&fmod::Music_SetOrder)},
        {"_FMUSIC_SetPaused@8", Entry(&fmod::Music_SetPaused)},
        {"_FMUSIC_SetMasterVolume@8", Entry(&fmod::Music_SetMasterVolume)},
        {"_FMUSIC_IsPlaying@4", Entry(&fmod::Music_IsPlaying)},
    };
    return entries;
}

// The mixer of a library: the device when there is one, else a mixer nobody listens to, so
// that without a sound card every load still succeeds and nothing is heard.
std::shared_ptr<AudioMixer> OpenLibraryMixer()
{
    auto mixer = AudioMixer::OpenDevice();
    return mixer ? mixer : AudioMixer::CreateWithoutDevice();
}

// Stream and module state of the stream-and-module library. Only the main thread calls it.
struct BassState {
    // Null until Init and again after Free; AddBassChannel refuses to work without it. Every
    // channel also holds a shared reference of its own.
    std::shared_ptr<AudioMixer> mixer;
    // Owns the channels, so erasing an entry destroys the channel and ends the life of pointers
    // got from BassChannel.
    std::map<uint32_t, std::unique_ptr<MusicChannel>> channels;
    // Kept beside the channel because the channel itself only receives the product with the global
    // volume. Each handle in `channels` has an entry here too; add and erase them together.
    std::map<uint32_t, int> volumes;  // per channel, 0..100
    // Starts at 1 because 0 means failure. Free does not reset it, so a handle from before Free is
    // not handed out again by the next loads.
    uint32_t nextHandle = 1;
    int error = 0;
    // Global volumes are stored as given, even above 100; the cap is applied in ApplyBassVolume.
    uint32_t streamVolume = 100;
    uint32_t moduleVolume = 100;
    uint32_t bufferMs = 500;
};
BassState& Bass()
{
    static BassState state;
    return state;
}

constexpr int kBassOk = 0;
constexpr int kBassErrorFileOpen = 2;
constexpr int kBassErrorHandle = 5;
constexpr int kBassErrorInit = 8;
constexpr int kBassErrorFileForm = 41;

// Finds a channel and records the outcome as the current error, so each call that starts here
// overwrites the last code. After a failed load has set 41, a query on a live handle puts it back
// to 0.
MusicChannel* BassChannel(uint32_t handle)
{
    const auto it = Bass().channels.find(handle);
    if (it == Bass().channels.end()) {
        Bass().error = kBassErrorHandle;
        return nullptr;
    }
    Bass().error = kBassOk;
    return it->second.get();
}

// The handle must exist, since at() throws for an unknown one. Its entry in `volumes` must be set
// as well, because operator[] would create a missing one as 0 and mute the channel.
void ApplyBassVolume(uint32_t handle)
{
    BassState& b = Bass();
    MusicChannel* const channel = b.channels.at(handle).get();
    const uint32_t global = channel->IsModule() ? b.moduleVolume : b.streamVolume;
    // Dividing by 100.0 first keeps the whole product in floating point. A channel at 50 under a
    // global volume of 80 gets 0.5 * 80 / 100 = 0.4.
    channel->SetVolume(b.volumes[handle] / 100.0 * std::min<uint32_t>(global, 100) / 100.0);
}

// Common end of both load functions. The mixer is tested before the decoder, so a bad file loaded
// before Init reports the missing Init. On either failure the decoder is released on return.
uint32_t AddBassChannel(std::unique_ptr<PcmDecoder> decoder, bool isModule)
{
    BassState& b = Bass();
    if (!b.mixer) {
        b.error = kBassErrorInit;
        return 0;
    }
    // A null decoder does not say why opening failed, so a missing file and an unknown format
    // share one code.
    if (!decoder) {
        b.error = kBassErrorFileForm;
        return 0;
    }
    const uint32_t handle = b.nextHandle++;
    b.channels[handle] = std::make_unique<MusicChannel>(b.mixer, std::move(decoder), isModule);
    // Must come before ApplyBassVolume, which reads this entry.
    b.volumes[handle] = 100;
    ApplyBassVolume(handle);
    b.error = kBassOk;
    return handle;
}

// Sample-and-module library state.
struct FmodState {
    // Separate from the mixer of the other library, so closing one leaves the other playing.
    std::shared_ptr<AudioMixer> mixer;
    // Owning raw pointers. Functions that take a sample look its address up here before touching
    // it, so null and already freed pointers are refused without being dereferenced.
    std::set<FmodSample*> samples;
    // Songs are owned in the same way and live until Close deletes them.
    std::set<FmodSong*> songs;
    // Voices by the caller's channel number. A stopped voice keeps its place until PlaySound
    // replaces it or Close clears the map.
    std::map<int, std::unique_ptr<SoundBuffer>> channels;
};
FmodState& Fmod()
{
    static FmodState state;
    return state;
}

// Turns a linear gain into hundredths of a decibel. Zero is handled apart because its logarithm is
// minus infinity, and gains above 1 count as 1, so the result is never positive.
int LinearToAttenuation(double gain)
{
    if (gain <= 0.0)
        return kVolumeMin;
    // 20 * log10(gain) is decibels, and 2000 gives hundredths. A gain of 0.5 makes 2000 *
    // -0.30103, rounded to -602; a gain of 1 makes 0.
    return std::max(kVolumeMin, static_cast<int>(std::lround(2000.0 * std::log10(std::min(gain, 1.0)))));
}

// Uses find rather than operator[], so asking about an unused channel does not leave an empty
// entry behind.
SoundBuffer* FmodChannel(int channel)
{
    const auto it = Fmod().channels.find(channel);
    return it == Fmod().channels.end() ? nullptr : it->second.get();
}

constexpr uint64_t kMaxSampleFrames = uint64_t{kMixRate} * 60 * 20;  // decoded sounds stay under 20 minutes

}  // namespace

bool IsMusicLibraryPresent(const std::string& library)
{
    if (library != kBassLibrary && library != kFmodLibrary)
        return false;
    std::lock_guard<std::mutex> guard(GetGaps().lock);
    return GetGaps().missing.count({library, ""}) == 0;
}

// The presence check takes the gap lock and releases it before returning. It has to stay outside
// the locked block below, because std::mutex must not be locked twice by one thread.
MusicFunction FindMusicFunction(const std::string& library, const std::string& name)
{
    if (!IsMusicLibraryPresent(library))
        return nullptr;
    {
        std::lock_guard<std::mutex> guard(GetGaps().lock);
        if (GetGaps().missing.count({library, name}) != 0)
            return nullptr;
    }
    // Only the two known names get past the presence check, so anything that is not the first
    // library is the second.
    const auto& entries = library == kBassLibrary ? BassEntries() : FmodEntries();
    const auto it = entries.find(name);
    return it == entries.end() ? nullptr : it->second;
}

// The names are kept as members so that the destructor can erase exactly the pair inserted here.
ScopedMusicLibraryGap::ScopedMusicLibraryGap(std::string library, std::string name)
    : library_(std::move(library)), name_(std::move(name))
{
    std::lock_guard<std::mutex> guard(GetGaps().lock);
    GetGaps().missing.insert({library_, name_});
}

ScopedMusicLibraryGap::~ScopedMusicLibraryGap()
{
    std::lock_guard<std::mutex> guard(GetGaps().lock);
    GetGaps().missing.erase({library_, name_});
}

// ---- bass

namespace bass {

// The arguments have no effect. A repeated Init keeps the existing mixer, so channels made earlier
// stay on the same one.
bool Init(int, uint32_t, uint32_t, void*, const void*)
{
    if (!Bass().mixer)
        Bass().mixer = OpenLibraryMixer();
    return true;
}

// Channels go first, because each shares ownership of the mixer and would keep it alive past the
// reset. The global volumes survive and apply to channels made after the next Init.
bool Free()
{
    BassState& b = Bass();
    b.channels.clear();
    b.volumes.clear();
    b.mixer.reset();
    return true;
}

bool Stop() { return true; }
bool Start() { return true; }

bool SetConfig(uint32_t option, uint32_t value)
{
    BassState& b = Bass();
    if (option == 0)
        b.bufferMs = value;
    else if (option == 5)
        b.streamVolume = value;
    else if (option == 6)
        b.moduleVolume = value;
    else
        return false;
    // A global volume is only heard as part of each channel's own gain, so a change has to be
    // worked into every open channel again.
    for (const auto& entry : b.channels)
        ApplyBassVolume(entry.first);
    return true;
}

uint32_t GetConfig(uint32_t option)
{
    const BassState& b = Bass();
    return option == 0 ? b.bufferMs : option == 5 ? b.streamVolume : option == 6 ? b.moduleVolume : 0;
}

bool SetGlobalVolumes(int modules, int, int streams)
{
    // Clamped while still signed: -1 cast directly would become 4294967295, which ApplyBassVolume
    // would cap to 100, giving full volume instead of silence.
    SetConfig(6, static_cast<uint32_t>(std::clamp(modules, 0, 100)));
    return SetConfig(5, static_cast<uint32_t>(std::clamp(streams, 0, 100)));
}

// Like the other channel calls, returns false for an unknown handle and leaves the reason for
// ErrorGetCode.
bool ChannelStop(uint32_t handle)
{
    MusicChannel* const channel = BassChannel(handle);
    if (channel != nullptr)
        channel->Stop();
    return channel != nullptr;
}

bool ChannelPlay(uint32_t handle, bool restart)
{
    MusicChannel* const channel = BassChannel(handle);
    if (channel != nullptr)
        channel->Play(restart);
    return channel != nullptr;
}

bool ChannelPause(uint32_t handle)
{
    MusicChannel* const channel = BassChannel(handle);
    if (channel != nullptr)
        channel->Pause();
    return channel != nullptr;
}

bool ChannelSetAttributes(uint32_t handle, int, int volume, int)
{
    // Checked first so that the write to `volumes` below cannot add an entry for a handle without
    // a channel.
    if (BassChannel(handle) == nullptr)
        return false;
    // A negative volume means no change; 150 is stored as 100.
    if (volume >= 0) {
        Bass().volumes[handle] = std::min(volume, 100);
        ApplyBassVolume(handle);
    }
    return true;
}

bool ChannelSetPosition(uint32_t handle, uint64_t position)
{
    MusicChannel* const channel = BassChannel(handle);
    if (channel == nullptr)
        return false;
    // For a module the order number sits in the low 16 bits, so 0x80000005 becomes order 5. A
    // stream offset is passed on in full.
    channel->SetPosition(channel->IsModule() ? (position & 0xFFFF) : position);
    return true;
}

bool ChannelSetFlags(uint32_t handle, uint32_t flags)
{
    MusicChannel* const channel = BassChannel(handle);
    // The flag is applied both ways: a value without bit 4 turns looping off.
    if (channel != nullptr)
        channel->SetLooping((flags & 4) != 0);
    return channel != nullptr;
}

uint32_t ChannelIsActive(uint32_t handle)
{
    MusicChannel* const channel = BassChannel(handle);
    // The values of MusicChannel::State are the numbers this call returns, so the enum must not be
    // renumbered. An unknown handle reads as stopped, with the error code telling the two apart.
    return channel == nullptr ? 0 : static_cast<uint32_t>(channel->GetState());
}

uint32_t MusicLoad(bool fromMemory, const void* file, uint64_t offset, uint32_t length, uint32_t flags, uint32_t)
{
    if (file == nullptr) {
        Bass().error = kBassErrorFileOpen;
        return 0;
    }
    // Passed to the decoder when it is opened, because a module repeats by itself rather than
    // being rewound by its channel.
    const bool looping = (flags & 4) != 0;
    if (fromMemory) {
        // `file` is raw bytes here and a name in the other case. The cast comes before the
        // addition because a void pointer has no arithmetic; the offset plays no part for a named
        // file.
        const uint8_t* const bytes = static_cast<const uint8_t*>(file) + offset;
        return AddBassChannel(OpenModuleDecoderFromMemory(bytes, length, looping), true);
    }
    return AddBassChannel(OpenModuleDecoder(static_cast<const char*>(file), looping), true);
}

bool MusicFree(uint32_t handle)
{
    MusicChannel* const channel = BassChannel(handle);
    // The kind is checked so that a stream handle is not freed here; StreamFree refuses modules
    // likewise.
    if (channel == nullptr || !channel->IsModule())
        return false;
    // `channel` dangles after this line. Both maps are erased together to keep their keys the
    // same.
    Bass().channels.erase(handle);
    Bass().volumes.erase(handle);
    return true;
}

bool MusicSetAttribute(uint32_t handle, uint32_t attribute, uint32_t value)
{
    MusicChannel* const channel = BassChannel(handle);
    if (channel == nullptr || attribute != 0)
        return false;
    // 50 is normal loudness: 25 gives 0.5, 50 gives 1.0, and 100 or more gives 2.0.
    channel->SetAmplification(std::min<uint32_t>(value, 100) / 50.0);
    return true;
}

// Opens streams by file name only; a memory source is refused with the same code as a null name.
// Looping is switched on afterwards through ChannelSetFlags.
uint32_t StreamCreateFile(bool fromMemory, const void* file, uint64_t, uint64_t, uint32_t)
{
    if (fromMemory || file == nullptr) {
        Bass().error = kBassErrorFileOpen;
        return 0;
    }
    return AddBassChannel(OpenStreamDecoder(static_cast<const char*>(file)), false);
}

bool StreamFree(uint32_t handle)
{
    MusicChannel* const channel = BassChannel(handle);
    if (channel == nullptr || channel->IsModule())
        return false;
    Bass().channels.erase(handle);
    Bass().volumes.erase(handle);
    return true;
}

// Reading the code does not clear it. It stands until the next handle lookup or load.
int ErrorGetCode() { return Bass().error; }

}  // namespace bass

// ---- fmod

namespace fmod {

bool SetBufferSize(int) { return true; }
bool SetHWND(void*) { return true; }

bool Init(int, int, unsigned)
{
    if (!Fmod().mixer)
        Fmod().mixer = OpenLibraryMixer();
    return true;
}

// Destroys everything handed out, so pointers held by the caller are dead afterwards. Voices and
// songs go before the reference to the mixer they play through.
void Close()
{
    FmodState& f = Fmod();
    f.channels.clear();
    for (FmodSong* const song : f.songs)
        delete song;
    // Without this the set would keep freed addresses, and a second Close would delete them again.
    f.songs.clear();
    for (FmodSample* const sample : f.samples)
        delete sample;
    f.samples.clear();
    f.mixer.reset();
}

// Decodes the whole file into memory, unlike a song, which is rendered as it plays. The sample's
// mode comes from the decoded format, not from the argument, and begins with looping off.
FmodSample* Sample_Load(int, const char* name, unsigned, int)
{
    FmodState& f = Fmod();
    if (!f.mixer || name == nullptr)
        return nullptr;
    const auto decoder = OpenStreamDecoder(name);
    std::vector<int16_t> samples;
    if (!decoder || !DecodeWhole(*decoder, samples, kMaxSampleFrames))
        return nullptr;
    auto sample = std::make_unique<FmodSample>();
    // The size is in bytes while the vector counts 16-bit values: 1000 stereo frames are 2000
    // values and 4000 bytes.
    sample->buffer = f.mixer->CreateBuffer(decoder->Format(), static_cast<uint32_t>(samples.size() * 2));
    if (!sample->buffer)
        return nullptr;
    std::memcpy(sample->buffer->Data(), samples.data(), samples.size() * 2);
    sample->mode = (decoder->Format().channels == 1 ? kMono : kStereo) | k16Bits | kLoopOff;
    // Inserted before the unique_ptr lets go, so the sample is still freed if the insertion
    // throws.
    f.samples.insert(sample.get());
    return sample.release();
}

FmodSample* Sample_Alloc(int, int length, unsigned mode, int frequency, int, int, int)
{
    FmodState& f = Fmod();
    // `length` counts frames. The sign is tested before the cast to unsigned, so the casts below
    // keep the value.
    if (!f.mixer || length <= 0 || static_cast<uint64_t>(length) > kMaxSampleFrames)
        return nullptr;
    PcmFormat format;
    // Stereo and 16 bits are the defaults when neither kMono nor k8Bits is given.
    format.channels = (mode & kMono) != 0 ? 1 : 2;
    format.bitsPerSample = (mode & k8Bits) != 0 ? 8 : 16;
    format.sampleRate = static_cast<uint32_t>(frequency);
    auto sample = std::make_unique<FmodSample>();
    sample->buffer = f.mixer->CreateBuffer(format, static_cast<uint32_t>(length) * format.BlockAlign());
    if (!sample->buffer)
        return nullptr;
    sample->mode = mode;
    f.samples.insert(sample.get());
    return sample.release();
}

void Sample_Free(FmodSample* sample)
{
    // erase reports whether the pointer was known, so null or a second free does nothing.
    if (Fmod().samples.erase(sample) != 0)
        delete sample;
}

// Gives a direct pointer into the sample's buffer, so writes take effect in place and
// Sample_Unlock has nothing to copy back. The four output pointers must be valid; on failure they
// are left unwritten.
bool Sample_Lock(FmodSample* sample, int offset, int length, void** part1, void** part2, unsigned* length1,
                 unsigned* length2)
{
    // Offset and length are bytes, added in 64 bits because two large ints could overflow. In a
    // buffer of 4000 bytes, offset 3000 with length 1000 passes and length 1001 fails. The range
    // is always one piece, so the second part is empty.
    if (Fmod().samples.count(sample) == 0 || offset < 0 || length < 0 ||
        static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) > sample->buffer->Length())
        return false;
    *part1 = sample->buffer->Data() + offset;
    *length1 = static_cast<unsigned>(length);
    *part2 = nullptr;
    *length2 = 0;
    return true;
}

bool Sample_Unlock(FmodSample* sample, void*, void*, unsigned, unsigned) { return Fmod().samples.count(sample) != 0; }

bool Sample_SetLoopPoints(FmodSample* sample, int loopStart, int)
{
    if (Fmod().samples.count(sample) == 0 || loopStart < 0)
        return false;
    sample->buffer->SetLoopStart(static_cast<uint32_t>(loopStart));
    return true;
}

unsigned Sample_GetLength(FmodSample* sample)
{
    if (Fmod().samples.count(sample) == 0)
        return 0;
    // Bytes back to frames, the reverse of Sample_Alloc: 4000 bytes of 16-bit stereo are 1000
    // frames.
    return sample->buffer->Length() / sample->buffer->Format().BlockAlign();
}

// Only the frequency is read from the sample; the rest are constants, 255 being the top of the
// scale SetVolume takes. A null output pointer skips that value.
bool Sample_GetDefaults(FmodSample* sample, int* frequency, int* volume, int* pan, int* priority)
{
    if (Fmod().samples.count(sample) == 0)
        return false;
    if (frequency != nullptr)
        *frequency = static_cast<int>(sample->buffer->Format().sampleRate);
    if (volume != nullptr)
        *volume = 255;
    if (pan != nullptr)
        *pan = 128;
    if (priority != nullptr)
        *priority = 0;
    return true;
}

unsigned Sample_GetMode(FmodSample* sample) { return Fmod().samples.count(sample) != 0 ? sample->mode : 0; }

int PlaySound(int channel, FmodSample* sample)
{
    FmodState& f = Fmod();
    if (!f.mixer || f.samples.count(sample) == 0)
        return -1;
    // A duplicate per voice lets one sample sound on several channels at once, each with its own
    // position and volume.
    auto voice = f.mixer->DuplicateBuffer(*sample->buffer);
    if (!voice)
        return -1;
    voice->Play((sample->mode & kLoopNormal) != 0);
    // The previous voice on this channel is destroyed only now, so a failed duplicate leaves it
    // playing. A volume set on the old voice is not carried over.
    f.channels[channel] = std::move(voice);
    return channel;
}

bool StopSound(int channel)
{
    SoundBuffer* const voice = FmodChannel(channel);
    if (voice != nullptr)
        voice->Stop();
    return voice != nullptr;
}

bool SetVolume(int channel, int volume)
{
    SoundBuffer* const voice = FmodChannel(channel);
    // The 0..255 scale is linear but the buffer wants attenuation: 51 is a gain of 0.2, which
    // becomes -1398.
    if (voice != nullptr)
        voice->SetVolume(LinearToAttenuation(std::clamp(volume, 0, 255) / 255.0));
    return voice != nullptr;
}

bool SetPaused(int channel, bool paused)
{
    SoundBuffer* const voice = FmodChannel(channel);
    if (voice == nullptr)
        return false;
    // Play sets the loop mode on each call, so resuming hands the voice its own setting back.
    if (paused)
        voice->Stop();  // Stop keeps the position, so playing on resumes
    else
        voice->Play(voice->IsLooping());
    return true;
}

bool SetLoopMode(int channel, unsigned mode)
{
    SoundBuffer* const voice = FmodChannel(channel);
    // The loop mode is changed by calling Play again, which would start a stopped or paused voice;
    // such a voice is left alone and the call still succeeds.
    if (voice != nullptr && voice->IsPlaying())
        voice->Play((mode & kLoopNormal) != 0);
    return voice != nullptr;
}

bool IsPlaying(int channel)
{
    SoundBuffer* const voice = FmodChannel(channel);
    return voice != nullptr && voice->IsPlaying();
}

FmodSong* Music_LoadSong(const char* name)
{
    FmodState& f = Fmod();
    if (!f.mixer || name == nullptr)
        return nullptr;
    // Opened without looping; Music_SetLooping changes that later.
    auto decoder = OpenModuleDecoder(name, false);
    if (!decoder)
        return nullptr;
    auto song = std::make_unique<FmodSong>();
    song->channel = std::make_unique<MusicChannel>(f.mixer, std::move(decoder), true);
    f.songs.insert(song.get());
    return song.release();
}

namespace {
// Compares addresses only, so an unknown pointer is never dereferenced.
MusicChannel* SongChannel(FmodSong* song) { return Fmod().songs.count(song) != 0 ? song->channel.get() : nullptr; }
}  // namespace

bool Music_PlaySong(FmodSong* song)
{
    MusicChannel* const channel = SongChannel(song);
    if (channel != nullptr)
        channel->Play(true);
    return channel != nullptr;
}

bool Music_StopSong(FmodSong* song)
{
    MusicChannel* const channel = SongChannel(song);
    if (channel != nullptr)
        channel->Stop();
    return channel != nullptr;
}

bool Music_SetLooping(FmodSong* song, bool looping)
{
    MusicChannel* const channel = SongChannel(song);
    if (channel != nullptr)
        channel->SetLooping(looping);
    return channel != nullptr;
}

bool Music_SetOrder(FmodSong* song, int order)
{
    MusicChannel* const channel = SongChannel(song);
    // A negative order is ignored but still reported as success; cast to unsigned it would be a
    // huge position.
    if (channel != nullptr && order >= 0)
        channel->SetPosition(static_cast<uint64_t>(order));
    return channel != nullptr;
}

bool Music_SetPaused(FmodSong* song, bool paused)
{
    MusicChannel* const channel = SongChannel(song);
    if (channel == nullptr)
        return false;
    // Only a paused song is resumed, so unpausing a stopped one does not start it.
    if (paused)
        channel->Pause();
    else if (channel->GetState() == MusicChannel::State::Paused)
        channel->Play(false);
    return true;
}

bool Music_SetMasterVolume(FmodSong* song, int volume)
{
    MusicChannel* const channel = SongChannel(song);
    // The scale ends at 256, not 255, and goes to the channel as a linear gain: 128 gives 0.5.
    if (channel != nullptr)
        channel->SetVolume(std::clamp(volume, 0, 256) / 256.0);
    return channel != nullptr;
}

bool Music_IsPlaying(FmodSong* song)
{
    MusicChannel* const channel = SongChannel(song);
    // A paused song counts as not playing.
    return channel != nullptr && channel->GetState() == MusicChannel::State::Playing;
}

}  // namespace fmod

}  // namespace plat
