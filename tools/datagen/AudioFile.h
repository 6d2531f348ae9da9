// Writes sound effects as 16-bit PCM WAV and music as Ogg Vorbis. The Vorbis stream
// has a fixed serial number so the same samples always give the same bytes.
#pragma once

#include <string>
#include <vector>

namespace datagen {

// Mono samples in -1..1.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate);
// Interleaved stereo samples in -1..1; quality is libvorbisenc's VBR quality (-0.1..1).
bool WriteOgg(const std::string& path, const std::vector<float>& stereo, int rate, float quality, int serial);

}  // namespace datagen
