// A short click of our own, generated in memory, played where the system would play its menu
// sound: when the debug keys are switched and when the tweakable values were read again.
#pragma once

#include <memory>

namespace plat {

class AudioMixer;
class SoundBuffer;

class ClickSound {
public:
    ClickSound();
    ~ClickSound();
    ClickSound(const ClickSound&) = delete;
    ClickSound& operator=(const ClickSound&) = delete;

    // Starts the click and returns at once; from the start again when it still sounds. Without
    // an audio device nothing is heard.
    void Play();

private:
    std::shared_ptr<AudioMixer> mixer_;  // opened on the first Play
    std::unique_ptr<SoundBuffer> buffer_;
};

}  // namespace plat
