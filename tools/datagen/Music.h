// The game's songs, synthesised: each habitat has its own scale, tempo and instruments;
// looping pieces wrap their tails around so the loop point cannot be heard.
#pragma once

#include <string>
#include <vector>

namespace datagen {

constexpr int kMusicRate = 44100;

// Interleaved stereo at kMusicRate for the song's name (the table's argument); empty for
// an unknown name.
std::vector<float> RenderSong(const std::string& name);

}  // namespace datagen
