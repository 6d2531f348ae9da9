// The two faces of sound effects: the set of loaded sounds (256 numbered slots) and one playing
// copy of a sound. The game reaches both only through these interfaces; DSoundManager and
// DSoundInstance implement them over the mixer. Volumes are 0.0..1.0, pans -10000..10000.
#pragma once

#include <string>

namespace plat {
class VideoWindow;
}

namespace Quor {

class SoundInstance {
public:
    virtual ~SoundInstance() = default;
    virtual void Release() = 0;
    virtual void SetSoundVolumeFactor(double baseVolume) = 0;
    virtual void SetSoundPanOffset(int basePan) = 0;
    virtual void AdjustPitch(double semitones) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void SetPan(int pan) = 0;
    virtual bool Play(bool looping, bool autoRelease) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsReleased() = 0;
    virtual double GetVolume() = 0;
};

class SoundManager {
public:
    virtual ~SoundManager() = default;
    virtual bool IsInitialized() = 0;
    // Slot id of the sound, -1 when no slot is free or loading failed.
    virtual int LoadSound(const std::string& name) = 0;
    virtual bool LoadSound(unsigned id, const std::string& name) = 0;
    virtual void ReleaseSound(unsigned id) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual bool SetSoundVolumeFactor(unsigned id, double volume) = 0;
    virtual bool SetSoundPanOffset(unsigned id, int pan) = 0;
    // Owned by the manager; null when the sound cannot play now.
    virtual SoundInstance* GetSoundInstance(unsigned id) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void DeleteAllInstances() = 0;
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
    virtual void EmptyHook() = 0;
    virtual void SetOwnerWindow(plat::VideoWindow* window, bool flag) = 0;
    virtual void StopAllSounds() = 0;
    virtual int FindFreeSoundSlot() = 0;
    virtual int CountLoadedSounds() = 0;
};

}  // namespace Quor
