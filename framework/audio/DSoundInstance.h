// One playing copy of a loaded sound: a duplicate of the slot's buffer with its own volume,
// pan and pitch. Without sound it has no buffer, accepts every call and plays nothing.
#pragma once

#include "framework/audio/SoundManager.h"

#include <cstdint>
#include <memory>

namespace plat {
class SoundBuffer;
}

namespace Quor {

class DSoundManager;

class DSoundInstance : public SoundInstance {
public:
    // `source` may be null (no sound). Only DSoundManager makes instances.
    DSoundInstance(plat::SoundBuffer* source, DSoundManager* manager);
    ~DSoundInstance() override;

    void Release() override;
    void SetSoundVolumeFactor(double baseVolume) override;
    void SetSoundPanOffset(int basePan) override;
    void AdjustPitch(double semitones) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    double GetVolume() override;

    // Re-applies the volume after the manager's effects volume changed.
    void ApplyVolume();
    void ApplyPan();
    bool GetAutoRelease() const { return mAutoRelease; }
    void SetAutoRelease(bool autoRelease) { mAutoRelease = autoRelease; }
    // The source had a buffer but it could not be duplicated: the instance cannot play.
    bool DuplicationFailed() const { return mSource != nullptr && !mOwnBuffer; }
    const plat::SoundBuffer* Buffer() const { return mOwnBuffer.get(); }

private:
    DSoundManager* const mManager;
    plat::SoundBuffer* const mSource;
    std::unique_ptr<plat::SoundBuffer> mOwnBuffer;
    bool mAutoRelease = false;
    bool mHasPlayed = false;
    bool mReleased = false;
    int mBasePan = 0;
    double mBaseVolume = 1.0;
    int mPan = 0;
    double mVolume = 1.0;
    uint32_t mBaseFrequency = 44100;  // Hz, the reference for pitch changes
};

}  // namespace Quor
