// Archive tables: the input is an archive's unscrambled bytes. Whatever the table says, every
// read must stay inside the mapped file.
#include "FuzzFile.h"
#include "framework/core/PakFormat.h"
#include "framework/core/PakInterface.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> scrambled(data, data + size);
    for (uint8_t& byte : scrambled)
        byte = PakFormat::Scramble(byte);
    const FuzzFile file("pak", scrambled.data(), scrambled.size());

    PakInterface pak;
    if (!pak.AddArchive(file.path()))
        return 0;
    for (const auto& [key, entry] : pak.GetEntries()) {
        PakStream stream;
        stream.entry = &entry;
        uint8_t chunk[61];
        // Each call asks for 20 items of 3 bytes, 60 in all, so an entry whose length is no
        // multiple of 3 ends in a partial item.
        while (pak.FRead(chunk, 3, sizeof chunk / 3, &stream) > 0) {
        }
        // For an entry shorter than 7 bytes this asks for a position before its start.
        pak.FSeek(&stream, -7, SEEK_END);
        char line[16];
        while (pak.FGetS(line, sizeof line, &stream) != nullptr) {
        }
        // In an empty entry position 1 is already past the end; the pushed-back character is then
        // mixed with the reads that follow.
        pak.FSeek(&stream, 1, SEEK_SET);
        pak.UnGetC('x', &stream);
        while (pak.FGetC(&stream) != -1) {
        }
    }
    PakFindData found;
    if (PakFindHandle* const search = pak.FindFirst("*", &found)) {
        while (pak.FindNext(search, &found)) {
        }
        pak.FindEnd(search);
    }
    return 0;
}
