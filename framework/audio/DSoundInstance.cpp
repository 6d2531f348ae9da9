#include "framework/audio/DSoundInstance.h"

#include "framework/audio/DSoundManager.h"
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Quor {

DSoundInstance::DSoundInstance(plat::SoundBuffer* source, DSoundManager* manager) : manager_(manager), source_(source) {
    if (source_ != nullptr && manager_->Mixer() != nullptr) {
        // A failed duplication leaves the instance without a buffer; the manager drops it and
        // the sound is skipped instead of ending the program.
        ownBuffer_ = manager_->Mixer()->DuplicateBuffer(*source_);
    }
    if (ownBuffer_)
        baseFrequency_ = ownBuffer_->GetFrequency();
    ApplyVolume();
}

DSoundInstance::~DSoundInstance() = default;

void DSoundInstance::ApplyVolume() {
    if (ownBuffer_)
        ownBuffer_->SetVolume(DSoundManager::VolumeToAttenuation(volume_ * baseVolume_ * manager_->GetEffectsVolume()));
}

void DSoundInstance::ApplyPan() {
    if (ownBuffer_)
        ownBuffer_->SetPan(pan_ + basePan_);
}

void DSoundInstance::Release() {
    Stop();
    released_ = true;
}

void DSoundInstance::SetSoundVolumeFactor(double baseVolume) {
    baseVolume_ = baseVolume;
    ApplyVolume();
}

void DSoundInstance::SetSoundPanOffset(int basePan) {
    basePan_ = basePan;
    ApplyPan();
}

void DSoundInstance::AdjustPitch(double semitones) {
    if (!ownBuffer_)
        return;
    const double frequency = baseFrequency_ * std::pow(1.0594630943592953, semitones);
    ownBuffer_->SetFrequency(static_cast<uint32_t>(std::clamp(frequency, 100.0, 100000.0)));
}

void DSoundInstance::SetVolume(double volume) {
    volume_ = volume;
    ApplyVolume();
}

void DSoundInstance::SetPan(int pan) {
    pan_ = pan;
    ApplyPan();
}

bool DSoundInstance::Play(bool looping, bool autoRelease) {
    Stop();
    hasPlayed_ = true;
    autoRelease_ = autoRelease;
    return ownBuffer_ && ownBuffer_->Play(looping);
}

void DSoundInstance::Stop() {
    if (ownBuffer_) {
        ownBuffer_->Stop();
        ownBuffer_->SetCurrentPosition(0);
    }
    autoRelease_ = false;
}

bool DSoundInstance::IsPlaying() { return hasPlayed_ && ownBuffer_ && ownBuffer_->IsPlaying(); }

bool DSoundInstance::IsReleased() {
    if (!released_ && autoRelease_ && hasPlayed_ && !IsPlaying())
        Release();
    return released_;
}

double DSoundInstance::GetVolume() { return volume_; }

}  // namespace Quor
