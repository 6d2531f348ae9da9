/*
 * Builds mono sound in float buffers. A note is computed sample by sample from its voice's formula
 * and added to what the buffer already holds, so chords and layers are made by repeated calls.
 * Sound effects size a buffer first, layer notes and noise into it, then scale and fade the
 * result. Noise comes from explicit seeds, so the same arguments repeat the same samples.
 */
#include "tools/datagen/Synth.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {
const float kTau = 6.2831853f;
}

// A xorshift generator: a nonzero state never becomes zero, and the constructor replaces a zero
// seed, so it cannot stick. The low 24 bits are scaled to 0..2 and shifted down by one.
float Noise::Next()
{
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return (state_ & 0xffffff) / float(0x7fffff) - 1.0f;
}

// Equal temperament around note 69 at 440 Hz, where 12 steps double the pitch: 81 gives 880 Hz and
// 60 about 261.6 Hz.
float NoteHz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

void AddNote(std::vector<float>& buf, int rate, Voice voice, double start, float hz, float seconds, float gain,
             bool wrap, uint32_t seed)
{
    const size_t total = buf.size();
    if (total == 0)
        return;
    // Release tail after the note's nominal length.
    const float tail = voice == Voice::Pad || voice == Voice::Strings ? 0.6f : 0.25f;
    // The tail is added to the nominal length: a 0.3 s bell at 22050 Hz runs for 0.55 s, or 12127
    // samples.
    const int len = int((seconds + tail) * rate);
    Noise noise(seed);
    std::vector<float> ks;  // plucked-string delay line
    float apCoef = 0, apIn = 0, apOut = 0;
    if (voice == Voice::Pluck) {
        // Averaging each sample with the next shortens the loop by half a sample; an all-pass
        // filter supplies the fraction so high notes stay in tune with the other instruments.
        const float period = rate / hz + 0.5f;
        // Taking off 0.1 before the floor keeps frac between about 0.1 and 1.1 for periods long
        // enough to escape the clamp. A frac of zero would make the coefficient 1, and the filter
        // would then ring without decay. For 440 Hz at 44100 the period is 100.73, so length is
        // 100, frac 0.73 and the coefficient about 0.16.
        const int length = std::max(2, int(std::floor(period - 0.1f)));
        const float frac = period - length;
        apCoef = (1 - frac) / (1 + frac);
        ks.resize(size_t(length));
        for (float& v : ks)
            v = noise.Next();
    }
    float lp = 0, prev = 0;
    float phase[3] = {0, 0, 0};  // sawtooth phases, kept as running sums
    for (int i = 0; i < len; ++i) {
        const float t = float(i) / rate;
        // Stays at 1 for the nominal length, then falls in a straight line to 0 over the tail.
        // Voices that leave it out rely on their own exponential decay.
        const float rel = t > seconds ? std::max(0.0f, 1 - (t - seconds) / tail) : 1.0f;
        float v = 0;
        switch (voice) {
        case Voice::Sine:
            v = std::sin(kTau * hz * t) * std::min(1.0f, t * 200) * std::exp(-t * 25) * rel;  // a short blip
            break;
        case Voice::Pluck: {
            // The delay line is a ring: each slot is played, then overwritten with its smoothed
            // value for the next round. Averaging dulls the high partials first, and the factor
            // 0.996 makes the whole string die away.
            const size_t k = size_t(i) % ks.size();
            const float next = ks[(k + 1) % ks.size()];
            v = ks[k];
            const float avg = 0.5f * (v + next) * 0.996f;
            // First-order all-pass: it leaves the loudness of each partial alone and only delays
            // it, by about frac samples at low frequencies. apIn and apOut hold the previous input
            // and output, so they must be updated after this line.
            const float ap = apCoef * avg + apIn - apCoef * apOut;
            apIn = avg;
            apOut = ap;
            ks[k] = ap;
            v *= rel;
            break;
        }
        case Voice::Marimba:
            // The overtone two octaves up fades within a few hundredths of a second, leaving the
            // plain tone after the strike.
            v = (std::sin(kTau * hz * t) + 0.3f * std::sin(kTau * hz * 4 * t) * std::exp(-t * 30)) * std::exp(-t * 6);
            break;
        case Voice::Flute: {
            const float vib = 1 + 0.004f * std::sin(kTau * 5 * t);
            const float env = std::min(1.0f, t * 12) * rel;
            v = (std::sin(kTau * hz * vib * t) + 0.2f * std::sin(kTau * 2 * hz * t) + 0.03f * noise.Next()) * env *
                0.8f;
            break;
        }
        case Voice::Bell: {
            // Frequency modulation: the modulator's depth starts at 2 and decays, so the strike is
            // rich in inharmonic partials and the ringing note approaches a pure sine.
            const float mod = std::sin(kTau * hz * 3.5f * t) * 2.0f * std::exp(-t * 3);
            v = std::sin(kTau * hz * t + mod) * std::exp(-t * 2.5f) * std::min(1.0f, t * 400);
            break;
        }
        case Voice::Pad:
        case Voice::Strings: {
            const float attack = voice == Voice::Pad ? 0.4f : 0.15f;
            const float env = std::min(1.0f, t / attack) * rel;
            float s = 0;
            const float detune[3] = {-0.006f, 0.0f, 0.007f};
            for (int k = 0; k < 3; ++k) {
                // Three sawtooths slightly apart beat against each other and thicken the sound: at
                // 440 Hz they run at about 437.4, 440 and 443.1 Hz. Each phase is wrapped to stay
                // below 1.
                phase[k] += hz * (1 + detune[k]) / rate;
                if (phase[k] >= 1)
                    phase[k] -= 1;
                s += 2 * phase[k] - 1;
            }
            // The smoothing factor applies per sample, not per second, so the same voice sounds
            // duller at a lower sample rate.
            lp += (s / 3 - lp) * (voice == Voice::Pad ? 0.05f : 0.12f);
            v = lp * env * 1.4f;
            break;
        }
        case Voice::Bass:
            v = (std::sin(kTau * hz * t) + 0.25f * std::sin(kTau * 2 * hz * t)) * std::exp(-t * 2.5f) *
                std::min(1.0f, t * 300) * rel;
            break;
        case Voice::Brass: {
            phase[0] += hz / rate;
            if (phase[0] >= 1)
                phase[0] -= 1;
            const float ph = phase[0];
            const float env = std::min(1.0f, t * 25) * rel * (0.8f + 0.2f * std::exp(-t * 4));
            // The filter opens with a factor of 0.28 and settles to 0.08, so the attack is bright
            // and the held note softer.
            lp += ((2 * ph - 1) - lp) * (0.08f + 0.2f * std::exp(-t * 6));
            v = lp * env;
            break;
        }
        case Voice::Kick:
            // The phase is the integral of 50 + 90 * exp(-30 t), a pitch that drops from 140 Hz
            // towards 50 Hz. The hz argument is not used, so callers can pass 0.
            v = std::sin(kTau * (50 * t + 90 * (1 - std::exp(-t * 30)) / 30)) * std::exp(-t * 9) *
                (t < seconds + tail ? 1 : 0);
            break;
        case Voice::Snare: {
            const float n = noise.Next();
            // Subtracting the previous noise value removes the low end and leaves a hiss. The body
            // is a fixed 190 Hz tone, so hz has no effect here either.
            v = (0.6f * (n - prev) + 0.4f * std::sin(kTau * 190 * t)) * std::exp(-t * 18);
            prev = n;
            break;
        }
        case Voice::Shaker: {
            const float n = noise.Next();
            v = (n - prev) * std::exp(-t * 40) * 0.5f;
            prev = n;
            break;
        }
        case Voice::HandDrum:
            // The pitch starts at 1.3 times hz and settles towards it, so a 160 Hz drum is struck
            // at 208 Hz.
            v = (std::sin(kTau * hz * t * (1 + 0.3f * std::exp(-t * 40))) * std::exp(-t * 12) +
                 0.2f * noise.Next() * std::exp(-t * 60));
            break;
        }
        // The start is cut to a whole sample and must not be negative, since it becomes an
        // unsigned index.
        size_t idx = size_t(start) + size_t(i);
        if (idx >= total) {
            // This break leaves the sample loop: without wrap, everything past the end is dropped.
            // With wrap, sample 250 of a note starting at 900 in a buffer of 1000 lands at index
            // 150.
            if (!wrap)
                break;
            idx %= total;
        }
        buf[idx] += v * gain;
    }
}

void LowPass(std::vector<float>& buf, int rate, float cutoff)
{
    // Converts the cutoff to a per-sample step: 1000 Hz at 44100 gives about 0.13, so each output
    // moves 13 % of the way to its input.
    const float a = 1 - std::exp(-kTau * cutoff / rate);
    float y = 0;
    for (float& s : buf) {
        y += (s - y) * a;
        s = y;
    }
}

// Adds four delayed copies of the dry signal, each weaker by the feedback factor: 0.3 gives gains
// of 0.3, 0.09, 0.027 and 0.0081. A delay of zero, or one as long as the buffer, leaves the sound
// unchanged.
void Echo(std::vector<float>& buf, int rate, float seconds, float feedback, bool wrap)
{
    const size_t n = buf.size(), d = size_t(seconds * rate);
    if (d == 0 || d >= n)
        return;
    // The taps read from this copy; reading buf would pick up echoes already added in the same
    // pass.
    const std::vector<float> dry = buf;
    float g = 1;
    for (size_t tap = 1; tap <= 4; ++tap) {
        g *= feedback;
        const size_t off = (d * tap) % n;
        for (size_t i = 0; i < n; ++i) {
            if (i < off && !wrap)
                continue;
            // Adding n before subtracting keeps the unsigned index from going below zero: with n
            // 1000 and off 300, sample 100 reads sample 800.
            buf[i] += dry[(i + n - off) % n] * g;  // a loop hears its own end at its start
        }
    }
}

void Normalize(std::vector<float>& buf, float peak)
{
    float m = 0;
    for (const float s : buf)
        m = std::max(m, std::fabs(s));
    // A silent buffer has no peak to scale by and is left as it is. Quiet buffers are raised as
    // well as loud ones lowered.
    if (m > 0)
        for (float& s : buf)
            s *= peak / m;
}

// Picks a recipe by name; an unknown name gets the two-note chime of the last branch and no error.
// Each recipe must give b its length before adding notes, because AddNote does nothing on an empty
// buffer.
std::vector<float> SoundEffect(const std::string& name, int rate)
{
    auto sec = [&](float s) { return std::vector<float>(size_t(s * rate), 0.0f); };
    auto at = [&](float s) { return double(s) * rate; };
    std::vector<float> b;
    uint32_t seed = 1;
    // Hashes the name into the seed, so an effect's noise depends on its name and not on the order
    // in which effects are made. Overflow simply wraps.
    for (const char c : name)
        seed = seed * 31 + uint8_t(c);
    Noise noise(seed);
    // Filtered noise whose colour follows a curve: whooshes, splashes, wind.
    auto whoosh = [&](float len, float loHz, float hiHz, float gain) {
        b = sec(len);
        float lp = 0, lp2 = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            // Here t runs from 0 to 1 over the whole effect, not in seconds. The cutoff therefore
            // climbs from loHz to hiHz at the middle and returns, and the loudness follows the
            // same arch.
            const float t = float(i) / b.size();
            const float cutoff = loHz + (hiHz - loHz) * std::sin(3.14159f * t);
            const float a = 1 - std::exp(-kTau * cutoff / rate);
            lp += (noise.Next() - lp) * a;
            lp2 += (lp - lp2) * a;
            // Taking away half of the twice-filtered signal thins the lowest frequencies, so the
            // noise sounds like moving air and not like a rumble.
            b[i] = (lp - lp2 * 0.5f) * std::sin(3.14159f * t) * gain;
        }
    };
    auto chimes = [&](std::initializer_list<int> notes, float step, Voice v, float len) {
        b = sec(len);
        int k = 0;
        for (const int n : notes) {
            // Note k starts k steps in, so with a step of 0.07 the third begins at 0.14 s. Each is
            // rendered for 0.55 s, and whatever passes len is cut off.
            AddNote(b, rate, v, at(step * k), NoteHz(n), 0.3f, 0.5f, false, seed + uint32_t(k));
            ++k;
        }
    };
    if (name == "button_action") {
        b = sec(0.12f);
        AddNote(b, rate, Voice::Marimba, 0, NoteHz(84), 0.05f, 0.7f, false, seed);
        // A click of 2 ms, 44 samples at 22050 Hz, on top of the note's start.
        for (int i = 0; i < rate / 500; ++i)
            b[size_t(i)] += noise.Next() * 0.4f;
    } else if (name == "button_rollover") {
        b = sec(0.08f);
        AddNote(b, rate, Voice::Sine, 0, NoteHz(91), 0.03f, 0.25f, false, seed);
    } else if (name == "checkbox_check") {
        b = sec(0.15f);
        AddNote(b, rate, Voice::Marimba, 0, NoteHz(79), 0.04f, 0.6f, false, seed);
        AddNote(b, rate, Voice::Marimba, at(0.05f), NoteHz(86), 0.04f, 0.6f, false, seed);
    } else if (name == "wind_twirl") {
        whoosh(1.6f, 300, 2400, 2.5f);
    } else if (name == "combo_x3") {
        chimes({72, 76, 79}, 0.07f, Voice::Bell, 0.8f);
    } else if (name == "combo_x4") {
        chimes({72, 76, 79, 84}, 0.06f, Voice::Bell, 0.9f);
    } else if (name == "combo_x5") {
        chimes({72, 76, 79, 84, 88}, 0.05f, Voice::Bell, 1.0f);
    } else if (name == "combo_collector") {
        chimes({79, 83, 86, 91, 95}, 0.05f, Voice::Marimba, 0.9f);
    } else if (name == "combo_master" || name == "award_congrats" || name == "award_survivor") {
        const bool big = name != "award_survivor";
        b = sec(big ? 1.6f : 1.2f);
        const int notes[] = {67, 72, 76, 79};
        for (int k = 0; k < 4; ++k)
            AddNote(b, rate, Voice::Brass, at(0.1f * k), NoteHz(notes[k]), 0.1f, 0.4f, false, seed);
        // The full chord enters at 0.45 s, after the four rising notes at 0, 0.1, 0.2 and 0.3 s.
        for (const int n : {72, 76, 79, 84})
            AddNote(b, rate, Voice::Brass, at(0.45f), NoteHz(n), big ? 0.7f : 0.4f, 0.3f, false, seed);
        AddNote(b, rate, Voice::Bell, at(0.45f), NoteHz(96), 0.5f, 0.3f, false, seed);
    } else if (name == "animal_appear") {
        b = sec(0.5f);
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = float(i) / rate;
            // The phase 300 t + 900 t * t means a pitch of 300 + 1800 t: it rises from 300 Hz to
            // 1200 Hz over the half second.
            b[i] = std::sin(kTau * (300 * t + 900 * t * t)) * std::exp(-t * 6) * std::min(1.0f, t * 100) * 0.6f;
        }
        AddNote(b, rate, Voice::Bell, at(0.12f), NoteHz(84), 0.2f, 0.3f, false, seed);
    } else if (name == "fish_eaten") {
        b = sec(0.4f);
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = float(i) / rate;
            // The pitch here is 220 - 400 t, sinking from 220 Hz to 60 Hz at 0.4 s. A longer
            // buffer would carry it through zero and up again.
            b[i] = std::sin(kTau * (220 * t - 200 * t * t)) * std::exp(-t * 10) * 0.7f;
        }
        AddNote(b, rate, Voice::Snare, at(0.05f), 0, 0.05f, 0.4f, false, seed);
    } else if (name == "spider_hit") {
        b = sec(0.45f);
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = float(i) / rate;
            // An 18 Hz wobble of depth 4 swings the pitch by 72 Hz either side of 330 Hz.
            b[i] = std::sin(kTau * 330 * t + 4 * std::sin(kTau * 18 * t)) * std::exp(-t * 7) * 0.6f;
        }
    } else if (name == "cannon_fire" || name == "fireball_burst") {
        b = sec(name == "cannon_fire" ? 0.6f : 1.0f);
        float lp = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = float(i) / rate;
            // The smaller factor filters harder, so the cannon is a dull thud and the burst a
            // brighter roar.
            lp += (noise.Next() - lp) * (name == "cannon_fire" ? 0.08f : 0.25f);
            b[i] = lp * std::exp(-t * (name == "cannon_fire" ? 7 : 4)) * 3;
        }
        AddNote(b, rate, Voice::Kick, 0, 0, 0.2f, 0.9f, false, seed);
    } else if (name == "lock_banana" || name == "stamp_dry") {
        b = sec(0.35f);
        AddNote(b, rate, Voice::Kick, 0, 0, 0.15f, 0.8f, false, seed);
        AddNote(b, rate, Voice::HandDrum, 0, 160, 0.1f, 0.5f, false, seed);
        if (name == "stamp_dry")
            AddNote(b, rate, Voice::Shaker, at(0.02f), 0, 0.1f, 0.6f, false, seed);
    } else if (name == "lock_spider" || name == "unlock_spider" || name == "fireball_quickwhoosh" || name == "swing") {
        whoosh(name == "swing" ? 0.8f : 0.35f, 400, name == "lock_spider" ? 5000 : 3000, 3.0f);
    } else if (name == "unlock_banana") {
        whoosh(0.7f, 1500, 6000, 2.0f);
        // The remainder folds steps of five into one octave, giving notes 84, 89, 94, 87 and 92.
        for (int k = 0; k < 5; ++k)
            AddNote(b, rate, Voice::Sine, at(0.05f + 0.1f * k), NoteHz(84 + (k * 5) % 12), 0.03f, 0.15f, false, seed);
    } else if (name == "shuffle") {
        b = sec(0.7f);
        // A different seed per hit keeps the eight shakes from being exact copies of each other.
        for (int k = 0; k < 8; ++k)
            AddNote(b, rate, Voice::Shaker, at(0.07f * k), 0, 0.05f, 0.8f, false, seed + k);
        AddNote(b, rate, Voice::Bell, at(0.55f), NoteHz(88), 0.1f, 0.3f, false, seed);
    } else if (name == "number_counting") {
        b = sec(0.06f);
        AddNote(b, rate, Voice::Sine, 0, NoteHz(96), 0.02f, 0.3f, false, seed);
    } else if (name == "surprise_1") {
        chimes({84, 88, 91, 96}, 0.04f, Voice::Bell, 0.8f);
    } else if (name == "surprise_2") {
        chimes({79, 84, 91}, 0.06f, Voice::Marimba, 0.6f);
    } else if (name == "surprise_3") {
        chimes({76, 83, 88}, 0.05f, Voice::Bell, 0.8f);
    } else if (name == "collected_tile" || name == "surprise_collect") {
        chimes({84, 91}, 0.07f, name == "collected_tile" ? Voice::Bell : Voice::Marimba, 0.5f);
    } else if (name == "decollected_tile") {
        chimes({72, 68, 65, 60}, 0.13f, Voice::Marimba, 1.0f);
    } else if (name == "cage_lock_real" || name == "cage_lock" || name == "cage_release_real" ||
               name == "cage_release") {
        // The four names are told apart by substring: "release" adds a bell, and "real" makes the
        // clank ring longer.
        const bool release = name.find("release") != std::string::npos;
        const bool real = name.find("real") != std::string::npos;
        b = sec(0.6f);
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = float(i) / rate;
            const float clank =
                std::sin(kTau * 523 * t + 3 * std::sin(kTau * 1397 * t)) * std::exp(-t * (real ? 8 : 14));
            b[i] = clank * 0.5f + noise.Next() * std::exp(-t * 60) * 0.4f;
        }
        if (release)
            AddNote(b, rate, Voice::Bell, at(0.1f), NoteHz(88), 0.2f, 0.3f, false, seed);
    } else if (name == "spooky") {
        b = sec(2.2f);
        float phase = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = float(i) / rate;
            const float f = 440 + 60 * std::sin(kTau * 5 * t) + 120 * std::sin(kTau * 0.4f * t);
            // The pitch changes all the time, so its phase is summed step by step; multiplying the
            // current pitch by t would bend it wrongly. The 2.2 in the next line's envelope must
            // match the buffer length, or the arch would not end at silence.
            phase += f / rate;
            b[i] = (std::sin(kTau * phase) * 0.4f + std::sin(kTau * 55 * t) * 0.3f) * std::sin(3.14159f * t / 2.2f);
        }
    } else if (name == "tutorial_appear" || name == "story_appear") {
        whoosh(0.4f, 800, 4000, 1.5f);
        AddNote(b, rate, Voice::Bell, at(0.15f), NoteHz(name == "story_appear" ? 79 : 84), 0.2f, 0.25f, false, seed);
    } else if (name == "logo") {
        b = sec(2.0f);
        const int chord[] = {60, 64, 67, 72};
        for (int k = 0; k < 4; ++k)
            AddNote(b, rate, Voice::Bell, at(0.12f * k), NoteHz(chord[k]), 1.0f, 0.35f, false, seed + k);
        // 1.4 s plus the pad's 0.6 s tail fills the 2 s buffer exactly.
        AddNote(b, rate, Voice::Pad, 0, NoteHz(48), 1.4f, 0.3f, false, seed);
    } else {
        chimes({72, 79}, 0.08f, Voice::Bell, 0.5f);
    }
    // Because of this scaling, the gains in a recipe set only the balance between its layers, not
    // the final loudness.
    Normalize(b, name == "button_rollover" || name == "number_counting" ? 0.35f : 0.8f);  // heard very often
    // Short fades at both ends keep clicks out.
    const size_t fade = std::min(b.size() / 2, size_t(rate / 400));
    // The ramps last 2.5 ms, 55 samples at 22050 Hz. A fade of zero skips the loop, so the
    // division never sees zero.
    for (size_t i = 0; i < fade; ++i) {
        b[i] *= float(i) / fade;
        b[b.size() - 1 - i] *= float(i) / fade;
    }
    return b;
}

}  // namespace datagen
