/*
 * Composes and renders the game's music as interleaved stereo floats. RenderSong looks up a Style
 * by name, seeds a random generator from that name, and writes notes into five mono tracks: lead,
 * second, chords, bass and drums. Pitch turns scale degrees into midi notes, and echo, filtering,
 * mixing and levelling follow once the notes are in. The engine sound takes a separate path
 * through Engine and uses no Style.
 */
#include "tools/datagen/Music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/datagen/Synth.h"

namespace datagen {

namespace {

struct Style {
    const char* name;
    int root;                // midi note of the key
    std::vector<int> scale;  // semitones above the root
    float bpm;
    // Four beats each. Must be even, since motifs are laid two bars at a time and an odd count
    // would start notes past the end.
    int bars;
    // The second voice plays only in every other block of eight bars; chords sound in every bar.
    Voice lead, second, chords;
    int drums;                     // 0 none, 1 soft, 2 hand drums, 3 full kit
    std::vector<int> progression;  // scale degrees, one per bar
    bool drone;
};

// The number of entries matters as well as their values: Pitch moves up an octave after that many
// degrees, seven here and five in the pentatonic scales.
const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kMixo = {0, 2, 4, 5, 7, 9, 10};
const std::vector<int> kLydian = {0, 2, 4, 6, 7, 9, 11};
const std::vector<int> kHijaz = {0, 1, 4, 5, 7, 8, 10};
const std::vector<int> kMajPenta = {0, 2, 4, 7, 9};
const std::vector<int> kMinPenta = {0, 3, 5, 7, 10};
const std::vector<int> kInSen = {0, 2, 3, 7, 8};

// Copies the scale vectors above at start-up, so they must stay defined before this table.
const Style kStyles[] = {
    {"title", 60, kMajor, 96, 20, Voice::Pluck, Voice::Flute, Voice::Pad, 1, {0, 5, 3, 4}, false},
    {"amazon", 62, kMinPenta, 104, 24, Voice::Marimba, Voice::Flute, Voice::Pad, 2, {0, 3, 2, 4}, false},
    {"grandcanyon", 52, kMixo, 88, 20, Voice::Pluck, Voice::Brass, Voice::Pad, 1, {0, 6, 3, 0}, false},
    {"alaska", 57, kDorian, 76, 16, Voice::Flute, Voice::Pluck, Voice::Strings, 1, {0, 3, 6, 4}, false},
    {"arctic", 66, kLydian, 70, 16, Voice::Bell, Voice::Flute, Voice::Pad, 0, {0, 1, 5, 4}, false},
    {"europe", 55, kMajor, 100, 20, Voice::Flute, Voice::Pluck, Voice::Strings, 1, {0, 3, 4, 0}, false},
    {"desert", 62, kHijaz, 92, 20, Voice::Pluck, Voice::Flute, Voice::Pad, 2, {0, 1, 0, 6}, true},
    {"africa", 65, kMajPenta, 112, 24, Voice::Marimba, Voice::Bell, Voice::Pad, 2, {0, 3, 4, 3}, false},
    {"asia", 57, kInSen, 84, 16, Voice::Pluck, Voice::Flute, Voice::Pad, 1, {0, 3, 4, 1}, false},
    {"australia", 52, kMixo, 96, 20, Voice::Pluck, Voice::Marimba, Voice::Pad, 2, {0, 6, 0, 4}, true},
    {"pacific", 60, kMajPenta, 90, 20, Voice::Marimba, Voice::Bell, Voice::Pad, 1, {0, 3, 1, 4}, false},
    {"fly_orchestra", 58, kMajor, 112, 24, Voice::Brass, Voice::Strings, Voice::Strings, 3, {0, 4, 5, 3}, false},
    {"medal_loop", 63, kMajor, 80, 16, Voice::Bell, Voice::Flute, Voice::Pad, 0, {0, 3, 5, 4}, false},
    {"success", 60, kMajor, 104, 16, Voice::Brass, Voice::Bell, Voice::Strings, 1, {0, 3, 4, 0}, false},
    {"minigame", 64, kMajPenta, 132, 32, Voice::Marimba, Voice::Pluck, Voice::Pad, 3, {0, 3, 4, 2}, false},
};

class Random {
public:
    explicit Random(uint32_t seed) : noise_(seed) {}
    float Unit() { return 0.5f + 0.5f * noise_.Next(); }
    // The min covers Unit() returning exactly 1, where Below(5) would otherwise give 5 instead of
    // 4.
    int Below(int n) { return std::min(n - 1, int(Unit() * n)); }

private:
    Noise noise_;
};

// Degrees may run past either end of the scale, so the octave is rounded down, also for negatives.
// In a major key degree 9 is octave 1, entry 2, or root + 16; degree -1 is octave -1, entry 6, or
// root - 1.
int Pitch(const Style& s, int degree)
{
    const int n = int(s.scale.size());
    const int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    return s.root + 12 * octave + s.scale[size_t(degree - octave * n)];
}

std::vector<float> Engine(float seconds)
{
    // A droning engine with propeller flutter, fading in and out (played once).
    const size_t n = size_t(seconds * kMusicRate);
    std::vector<float> out(n * 2);
    Noise noise(77);
    float lp = 0, phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = float(i) / kMusicRate;
        const float f = 46 + 4 * std::sin(t * 0.7f);
        // Phase is accumulated rather than computed from t, so the pitch can drift between 42 and
        // 50 Hz without jumps in the wave.
        phase += f / kMusicRate;
        lp += (noise.Next() - lp) * 0.06f;
        const float flutter = 0.7f + 0.3f * std::sin(6.2831853f * 23 * t);
        float v =
            (std::sin(6.2831853f * phase) * 0.5f + std::sin(6.2831853f * phase * 2) * 0.25f + lp * 1.5f) * flutter;
        // Fades in over 1.5 seconds and out over the last 4.
        v *= std::min(1.0f, t / 1.5f) * std::min(1.0f, (seconds - t) / 4.0f) * 0.5f;
        out[i * 2] = v;
        out[i * 2 + 1] = v * 0.95f;
    }
    return out;
}

}  // namespace

// An unknown name gives an empty vector. The result holds two floats per frame, left then right.
std::vector<float> RenderSong(const std::string& name)
{
    if (name == "plane_engine")
        return Engine(30.0f);
    const Style* style = nullptr;
    for (const Style& s : kStyles)
        if (name == s.name)
            style = &s;
    if (!style)
        return {};
    const Style& s = *style;
    const bool loop = name != "success";
    const float beat = 60.0f / s.bpm;
    const int bars = s.bars;
    // Frames per channel: "title" has 20 bars of 4 beats at 0.625 s, which makes 50 seconds.
    const size_t frames = size_t(bars * 4 * beat * kMusicRate);
    std::vector<float> lead(frames), second(frames), chords(frames), bass(frames), drums(frames);
    // The seed depends only on the name, so a song comes out the same on every run. The motifs and
    // the bass draw from rnd in turn; adding, removing or reordering a draw changes everything
    // composed after it.
    uint32_t seed = 1;
    for (const char c : name)
        seed = seed * 131 + uint8_t(c);
    Random rnd(seed);
    auto at = [&](float beats) { return double(beats * beat * kMusicRate); };

    // A two-bar motif and its answer, arranged A A' B A over each eight bars.
    struct Note {
        float beat;
        int degree;
        float length;
    };
    // Walks through 16 half-beat steps, moving at most two degrees at a time between 0 and the
    // scale size plus 5, so 0 to 12 for seven notes. Every fourth step always sounds; the others
    // are dropped 42% of the time. Steps 2, 6, 10 and 14 may last a whole beat.
    auto makeMotif = [&](int startDegree) {
        std::vector<Note> m;
        int d = startDegree;
        for (int step = 0; step < 16; ++step) {
            const bool strong = step % 4 == 0;
            if (!strong && rnd.Unit() < 0.42f)
                continue;
            const int move = rnd.Below(5) - 2;
            d = std::clamp(d + move, 0, int(s.scale.size()) + 5);
            float len = 0.5f;
            if (step % 4 == 2 && rnd.Unit() < 0.4f)
                len = 1.0f;
            m.push_back({step * 0.5f, d, len});
        }
        return m;
    };
    const std::vector<Note> a = makeMotif(int(s.scale.size()));
    std::vector<Note> a2 = a;
    if (!a2.empty())
        a2.back().degree = int(s.scale.size());  // the answer comes home
    const std::vector<Note> b = makeMotif(int(s.scale.size()) + 2);
    for (int bar = 0; bar < bars; bar += 2) {
        // Each eight bars play a, a2, b, a. In the odd blocks the lead is silent for the first two
        // bars, such as bars 8 and 9, while the second voice plays the motif.
        const int section = (bar / 2) % 4;
        const std::vector<Note>& motif = section == 2 ? b : section == 1 ? a2 : a;
        const bool rest = (bar / 8) % 2 == 1 && section == 0;  // let the second voice take over
        for (const Note& n : motif) {
            const float when = bar * 4 + n.beat;
            const int midi = Pitch(s, n.degree);
            if (!rest)
                AddNote(lead, kMusicRate, s.lead, at(when), NoteHz(midi), n.length * beat, 0.32f, loop,
                        seed + uint32_t(when * 8));
            // Follows the lead an octave lower, or five semitones lower in the b section (-12 +
            // 7).
            if ((bar / 8) % 2 == 1)
                AddNote(second, kMusicRate, s.second, at(when + 0.0f), NoteHz(midi - 12 + (section == 2 ? 7 : 0)),
                        n.length * beat, 0.2f, loop, seed + 7 + uint32_t(when * 8));
        }
    }
    for (int bar = 0; bar < bars; ++bar) {
        const int degree = s.progression[size_t(bar) % s.progression.size()];
        // Stacks every other scale degree into a chord. Degree 4 in a major key takes degrees 4, 6
        // and 8, which are 7, 11 and 14 semitones above the root before the octave is taken off.
        for (const int k : {0, 2, 4})
            AddNote(chords, kMusicRate, s.chords, at(bar * 4.0f), NoteHz(Pitch(s, degree + k) - 12), 4 * beat * 0.95f,
                    0.13f, loop, seed + 100 + bar * 3 + k);
        const int root = Pitch(s, degree) - 24;
        // The first beat always sounds and uses no random draw; the others sound about 60% of the
        // time. Beat 3 is raised by a fifth.
        for (const float bt : {0.0f, 1.5f, 2.0f, 3.0f})
            if (bt == 0 || rnd.Unit() < 0.6f)
                AddNote(bass, kMusicRate, Voice::Bass, at(bar * 4 + bt), NoteHz(root + (bt == 3.0f ? 7 : 0)),
                        0.45f * beat, 0.45f, loop, seed);
        if (s.drone)
            AddNote(bass, kMusicRate, Voice::Pad, at(bar * 4.0f), NoteHz(s.root - 24), 4 * beat, 0.15f, loop, seed);
        // Eight half-beat steps per bar: the kick falls on beats 0 and 2, the snare on 1 and 3.
        // Hand drums play at 1.5 and 3, and also at 3.5 in odd bars.
        for (int e = 0; e < 8; ++e) {
            const float bt = bar * 4 + e * 0.5f;
            if (s.drums >= 1 && e % 4 == 0)
                AddNote(drums, kMusicRate, Voice::Kick, at(bt), 0, 0.2f, s.drums == 1 ? 0.35f : 0.55f, loop, seed);
            if (s.drums >= 1)
                AddNote(drums, kMusicRate, Voice::Shaker, at(bt), 0, 0.05f, e % 2 ? 0.12f : 0.2f, loop,
                        seed + e + bar * 8);
            if (s.drums == 2 && (e == 3 || e == 6 || (e == 7 && bar % 2)))
                AddNote(drums, kMusicRate, Voice::HandDrum, at(bt), e == 6 ? 180.0f : 240.0f, 0.15f, 0.4f, loop,
                        seed + e);
            if (s.drums == 3 && e % 4 == 2)
                AddNote(drums, kMusicRate, Voice::Snare, at(bt), 0, 0.1f, 0.4f, loop, seed + e + bar);
        }
    }
    // Added to the lead track before Echo runs, so the fanfare is echoed with the melody.
    if (name == "success") {
        // Opening fanfare before the calm part.
        const int fan[] = {0, 2, 4, 7};
        for (int k = 0; k < 4; ++k)
            AddNote(lead, kMusicRate, Voice::Brass, at(k * 0.5f), NoteHz(Pitch(s, fan[k]) + 12), 0.45f * beat, 0.4f,
                    false, seed);
    }
    // Delays are fractions of a beat, so the repeats follow each song's tempo.
    Echo(lead, kMusicRate, beat * 0.75f, 0.3f, loop);
    Echo(second, kMusicRate, beat * 0.5f, 0.25f, loop);
    LowPass(drums, kMusicRate, 9000);
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // The weights place the tracks: lead leans left (0.8 against 0.55), second leans right,
        // bass stays in the centre.
        out[i * 2] = lead[i] * 0.8f + second[i] * 0.45f + chords[i] * 0.6f + bass[i] * 0.5f + drums[i] * 0.55f;
        out[i * 2 + 1] = lead[i] * 0.55f + second[i] * 0.75f + chords[i] * 0.65f + bass[i] * 0.5f + drums[i] * 0.45f;
    }
    if (!loop) {
        const size_t fade = size_t(4.0f * kMusicRate);
        // i counts back from the end, so the last frame gets gain 0 and the gain rises to nearly 1
        // four seconds earlier. The frames test covers songs shorter than the fade.
        for (size_t i = 0; i < fade && i < frames; ++i) {
            const float g = float(i) / fade;
            out[(frames - 1 - i) * 2] *= g;
            out[(frames - 1 - i) * 2 + 1] *= g;
        }
    }
    // Comes last so that the level is set on the mixed and faded signal.
    Normalize(out, 0.85f);
    return out;
}

}  // namespace datagen
