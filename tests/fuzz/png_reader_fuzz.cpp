/*
 * Runs the PNG reader on the input through the shared harness.
 */
#include "ImageReaderFuzz.h"
#include "framework/graphics/PngReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzImageReader("png", ImageLib::ReadPNG, data, size);
}
