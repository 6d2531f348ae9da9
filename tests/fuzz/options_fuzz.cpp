// Any "options.dat" must read without harm, with volumes in 0..1, and what reads writes back
// to bytes that read the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/shell/save/GameOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameOptions options;
    if (!options.FromBytes(std::vector<uint8_t>(data, data + size)))
        return 0;
    if (!(options.musicVolume >= 0.0 && options.musicVolume <= 1.0 && options.soundVolume >= 0.0 &&
          options.soundVolume <= 1.0))
        std::abort();
    const std::vector<uint8_t> written = options.ToBytes();
    GameOptions again;
    if (!again.FromBytes(written) || again.ToBytes() != written)
        std::abort();
    return 0;
}
