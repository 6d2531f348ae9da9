// Little-endian writing of the WAV files the audio classes leave in the cache folder.
#pragma once

#include <cstdint>
#include <vector>

namespace Quor {

inline void PutLe16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutLe32(std::vector<uint8_t>& out, uint32_t v)
{
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

inline void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// "RIFF", the size a file of only "fmt " and "data" would have, "WAVE" and a PCM "fmt " chunk.
inline void PutWavHeader(std::vector<uint8_t>& out, uint32_t dataLength, uint32_t channels, uint32_t rate,
                         uint32_t bits)
{
    const uint32_t blockAlign = channels * bits / 8;
    PutTag(out, "RIFF");
    PutLe32(out, dataLength + 36);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe32(out, 16);
    PutLe16(out, 1);
    PutLe16(out, channels);
    PutLe32(out, rate);
    PutLe32(out, rate * blockAlign);
    PutLe16(out, blockAlign);
    PutLe16(out, bits);
}

}  // namespace Quor
