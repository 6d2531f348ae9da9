/*
 * Plays one duplicate of a source buffer. Volume is a product of three factors and pan a sum of
 * two; each setter stores its part and reapplies the whole, so they can be called in any order.
 * Without a duplicate the values are kept but nothing sounds.
 */
#include "framework/audio/DSoundInstance.h"

#include "framework/audio/DSoundManager.h"
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Quor {

DSoundInstance::DSoundInstance(plat::SoundBuffer* source, DSoundManager* manager) : mManager(manager), mSource(source)
{
    if (mSource != nullptr && mManager->Mixer() != nullptr) {
        // A failed duplication leaves the instance without a buffer; the manager drops it and
        // the sound is skipped instead of ending the program.
        mOwnBuffer = mManager->Mixer()->DuplicateBuffer(*mSource);
    }
    if (mOwnBuffer)
        mBaseFrequency = mOwnBuffer->GetFrequency();
    ApplyVolume();
}

DSoundInstance::~DSoundInstance() = default;

void DSoundInstance::ApplyVolume()
{
    if (mOwnBuffer)
        mOwnBuffer->SetVolume(DSoundManager::VolumeToAttenuation(mVolume * mBaseVolume * mManager->GetEffectsVolume()));
}

void DSoundInstance::ApplyPan()
{
    if (mOwnBuffer)
        mOwnBuffer->SetPan(mPan + mBasePan);
}

void DSoundInstance::Release()
{
    Stop();
    mReleased = true;
}

void DSoundInstance::SetSoundVolumeFactor(double baseVolume)
{
    mBaseVolume = baseVolume;
    ApplyVolume();
}

void DSoundInstance::SetSoundPanOffset(int basePan)
{
    mBasePan = basePan;
    ApplyPan();
}

void DSoundInstance::AdjustPitch(double semitones)
{
    if (!mOwnBuffer)
        return;
    // The factor is the twelfth root of two, so 12 semitones turn 44100 Hz into 88200, while 24
    // would give 176400 and are held at 100000. Starting from mBaseFrequency keeps repeated calls
    // from adding up.
    const double frequency = mBaseFrequency * std::pow(1.0594630943592953, semitones);
    mOwnBuffer->SetFrequency(static_cast<uint32_t>(std::clamp(frequency, 100.0, 100000.0)));
}

void DSoundInstance::SetVolume(double volume)
{
    mVolume = volume;
    ApplyVolume();
}

void DSoundInstance::SetPan(int pan)
{
    mPan = pan;
    ApplyPan();
}

bool DSoundInstance::Play(bool looping, bool autoRelease)
{
    // Stop clears mAutoRelease, so it must run before the new value is stored.
    Stop();
    mHasPlayed = true;
    mAutoRelease = autoRelease;
    return mOwnBuffer && mOwnBuffer->Play(looping);
}

void DSoundInstance::Stop()
{
    if (mOwnBuffer) {
        mOwnBuffer->Stop();
        mOwnBuffer->SetCurrentPosition(0);
    }
    mAutoRelease = false;
}

bool DSoundInstance::IsPlaying() { return mHasPlayed && mOwnBuffer && mOwnBuffer->IsPlaying(); }

bool DSoundInstance::IsReleased()
{
    // Automatic release happens only when someone asks here. Requiring mHasPlayed keeps an
    // instance that has not been started from counting as finished.
    if (!mReleased && mAutoRelease && mHasPlayed && !IsPlaying())
        Release();
    return mReleased;
}

double DSoundInstance::GetVolume() { return mVolume; }

}  // namespace Quor
