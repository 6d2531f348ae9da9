// The music library, built into the program. The framework reaches its two music back ends
// through function tables filled by name. Both name sets are served here from our own functions
// over the mixer (streams and module music through MusicChannel, samples through SoundBuffer). A
// test can make a library or a single name missing to reach the framework's message-and-exit
// path.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

using MusicFunction = void (*)();

constexpr const char* kBassLibrary = "bass.dll";
constexpr const char* kFmodLibrary = "fmod.dll";

bool IsMusicLibraryPresent(const std::string& library);
// The entry point of that name, or null when the library has none.
MusicFunction FindMusicFunction(const std::string& library, const std::string& name);

// While it lives, the named entry point (or, with an empty name, the whole library) is missing.
class ScopedMusicLibraryGap {
public:
    ScopedMusicLibraryGap(std::string library, std::string name);
    ~ScopedMusicLibraryGap();
    ScopedMusicLibraryGap(const ScopedMusicLibraryGap&) = delete;
    ScopedMusicLibraryGap& operator=(const ScopedMusicLibraryGap&) = delete;

private:
    std::string library_;
    std::string name_;
};

// ---- The stream-and-module library ("bass.dll"). Handles are nonzero; 0 is failure.
namespace bass {
bool Init(int device, uint32_t frequency, uint32_t flags, void* window, const void* classId);
bool Free();
bool Stop();
bool Start();
bool SetConfig(uint32_t option, uint32_t value);  // 0 buffer ms, 5 stream and 6 module volume (0..100)
uint32_t GetConfig(uint32_t option);
bool SetGlobalVolumes(int modules, int samples, int streams);  // 0..100 each
bool ChannelStop(uint32_t channel);
bool ChannelPlay(uint32_t channel, bool restart);
bool ChannelPause(uint32_t channel);
// Frequency -1 and pan -101 leave those as they are; volume 0..100 (-1 leaves it).
bool ChannelSetAttributes(uint32_t channel, int frequency, int volume, int pan);
// Streams: a byte position. Modules: 0x80000000 | order.
bool ChannelSetPosition(uint32_t channel, uint64_t position);
bool ChannelSetFlags(uint32_t channel, uint32_t flags);  // 4: loop
uint32_t ChannelIsActive(uint32_t channel);              // 0 stopped, 1 playing, 3 paused
// From memory: `file` points at `length` bytes (from `offset`); otherwise it is a file name.
uint32_t MusicLoad(bool fromMemory, const void* file, uint64_t offset, uint32_t length, uint32_t flags,
                   uint32_t frequency);
bool MusicFree(uint32_t handle);
bool MusicSetAttribute(uint32_t handle, uint32_t attribute, uint32_t value);  // 0: amplification, 50 = 1x
uint32_t StreamCreateFile(bool fromMemory, const void* file, uint64_t offset, uint64_t length, uint32_t flags);
bool StreamFree(uint32_t handle);
int ErrorGetCode();
}  // namespace bass

// ---- The sample-and-module library ("fmod.dll").
struct FmodSample;
struct FmodSong;
namespace fmod {
constexpr unsigned kLoopOff = 0x1;
constexpr unsigned kLoopNormal = 0x2;
constexpr unsigned k8Bits = 0x8;
constexpr unsigned k16Bits = 0x10;
constexpr unsigned kMono = 0x20;
constexpr unsigned kStereo = 0x40;

bool SetBufferSize(int milliseconds);
bool SetHWND(void* window);
bool Init(int mixRate, int maxChannels, unsigned flags);
void Close();
FmodSample* Sample_Load(int index, const char* name, unsigned mode, int memoryLength);
FmodSample* Sample_Alloc(int index, int length, unsigned mode, int frequency, int volume, int pan, int priority);
void Sample_Free(FmodSample* sample);
bool Sample_Lock(FmodSample* sample, int offset, int length, void** part1, void** part2, unsigned* length1,
                 unsigned* length2);
bool Sample_Unlock(FmodSample* sample, void* part1, void* part2, unsigned length1, unsigned length2);
bool Sample_SetLoopPoints(FmodSample* sample, int loopStart, int loopEnd);
unsigned Sample_GetLength(FmodSample* sample);  // frames
bool Sample_GetDefaults(FmodSample* sample, int* frequency, int* volume, int* pan, int* priority);
unsigned Sample_GetMode(FmodSample* sample);
int PlaySound(int channel, FmodSample* sample);
bool StopSound(int channel);
bool SetVolume(int channel, int volume);  // 0..255
bool SetPaused(int channel, bool paused);
bool SetLoopMode(int channel, unsigned mode);
bool IsPlaying(int channel);
FmodSong* Music_LoadSong(const char* name);
bool Music_PlaySong(FmodSong* song);
bool Music_StopSong(FmodSong* song);
bool Music_SetLooping(FmodSong* song, bool looping);
bool Music_SetOrder(FmodSong* song, int order);
bool Music_SetPaused(FmodSong* song, bool paused);
bool Music_SetMasterVolume(FmodSong* song, int volume);  // 0..256
bool Music_IsPlaying(FmodSong* song);
}  // namespace fmod

}  // namespace plat
