// The set of loaded sound effects: 256 slots each holding one decoded buffer, and 32 instance
// slots for the copies that play. Sounds come from ".wav", ".mp3" (through the sample library
// when the FMOD setting is on), ".ogg" and ".au" files; a decoded sound is written back as a
// WAV file into the per-user cache folder so that the next start skips decoding.
// Without a window or without an audio device the manager runs without sound: loads succeed
// without loading and instances play nothing.
#pragma once

#include "framework/audio/SoundManager.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class AudioMixer;
class SoundBuffer;
struct PcmFormat;
}  // namespace plat

namespace Quor {

class DSoundInstance;
struct FMOD_INSTANCE;

class DSoundManager : public SoundManager {
public:
    static constexpr unsigned kSlots = 256;
    static constexpr unsigned kInstances = 32;
    // Every byte of a cache file's samples is XORed with this.
    static constexpr uint8_t kScrambleByte = 0x5A;

    DSoundManager(plat::VideoWindow* window, bool useFmod);
    ~DSoundManager() override;
    DSoundManager(const DSoundManager&) = delete;
    DSoundManager& operator=(const DSoundManager&) = delete;

    bool IsInitialized() override;
    int LoadSound(const std::string& name) override;
    bool LoadSound(unsigned id, const std::string& name) override;
    void ReleaseSound(unsigned id) override;
    void SetVolume(double volume) override;
    bool SetSoundVolumeFactor(unsigned id, double volume) override;
    bool SetSoundPanOffset(unsigned id, int pan) override;
    SoundInstance* GetSoundInstance(unsigned id) override;
    void ReleaseSounds() override;
    void DeleteAllInstances() override;
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;
    void EmptyHook() override;
    void SetOwnerWindow(plat::VideoWindow* window, bool flag) override;
    void StopAllSounds() override;
    int FindFreeSoundSlot() override;
    int CountLoadedSounds() override;

    // Hundredths of a decibel for a volume 0.0..1.0; below -2000 it is silence (-10000).
    static int VolumeToAttenuation(double volume);
    // The file's last change as a Windows file time; 0 when it is not on the disk.
    static uint64_t GetFileTime(const std::string& path);
    // Where the decoded copy of a sound lives; empty for names that may not have one (absolute
    // names, drive names, names that climb out with "..").
    static std::string CachePathFor(const std::string& name);

    bool ReadWavFile(unsigned id, const std::string& path);
    bool ReadOggFile(unsigned id, const std::string& path);
    bool ReadAuFile(unsigned id, const std::string& path);
    bool ReadMp3File(unsigned id, const std::string& path);
    bool WriteCachedWav(const std::string& cachePath, unsigned id, const std::string& sourceName);

    plat::AudioMixer* Mixer() const { return mMixer.get(); }
    double GetEffectsVolume() const { return mEffectsVolume; }
    const std::string& SoundName(unsigned id) const { return mNames.at(id); }
    const plat::SoundBuffer* SlotBuffer(unsigned id) const { return mBuffers.at(id).get(); }
    DSoundInstance* InstanceAt(unsigned slot) const { return mInstances.at(slot).get(); }

private:
    int FindFreeChannel();
    void SweepReleasedChannels();
    // A silent buffer for a reader to fill; stored in the slot only once the read succeeded.
    std::unique_ptr<plat::SoundBuffer> MakeSlotBuffer(const plat::PcmFormat& format, uint64_t length);
    void StoreSlot(unsigned id, std::unique_ptr<plat::SoundBuffer> buffer);

    std::array<std::unique_ptr<plat::SoundBuffer>, kSlots> mBuffers;
    std::array<std::string, kSlots> mNames;
    std::array<uint32_t, kSlots> mDataLengths{};
    std::array<double, kSlots> mBaseVolumes;
    std::array<int, kSlots> mBasePans{};
    std::array<std::unique_ptr<DSoundInstance>, kInstances> mInstances;
    double mEffectsVolume = 1.0;
    uint32_t mLastSweep = 0;
    std::shared_ptr<plat::AudioMixer> mMixer;  // null: no sound
    const bool mUseFmod;
    FMOD_INSTANCE* mFmod = nullptr;
};

}  // namespace Quor
