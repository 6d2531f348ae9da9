// Small deterministic synthesis kit shared by the sound effects and the songs:
// a seeded noise source, envelopes, a few instrument voices and filters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next();  // -1..1
private:
    uint32_t state_;
};

enum class Voice { Sine, Pluck, Marimba, Flute, Bell, Pad, Bass, Brass, Strings, Kick, Snare, Shaker, HandDrum };

float NoteHz(int midi);

// Adds one note into buf (mono) from sample `start`, wrapping around the end when wrap is
// set so that a looping piece has no seam.
void AddNote(std::vector<float>& buf, int rate, Voice voice, double start, float hz, float seconds, float gain,
             bool wrap, uint32_t seed);

// One-pole low-pass over the buffer (cutoff in Hz).
void LowPass(std::vector<float>& buf, int rate, float cutoff);
// Simple feedback delay as a room; wraps around for loops.
void Echo(std::vector<float>& buf, int rate, float seconds, float feedback, bool wrap);
// Scales so that the loudest sample is at peak.
void Normalize(std::vector<float>& buf, float peak);

// Sound effect by name (the table's argument), mono at the given rate.
std::vector<float> SoundEffect(const std::string& name, int rate);

}  // namespace datagen
