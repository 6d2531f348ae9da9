/*
 * Runs the shared image fuzz harness on the TGA reader.
 */
#include "ImageReaderFuzz.h"
#include "framework/graphics/TgaReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzImageReader("tga", ImageLib::ReadTGA, data, size);
}
