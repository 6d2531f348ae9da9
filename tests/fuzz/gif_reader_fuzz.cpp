/*
 * Runs the GIF reader on the input through the shared harness.
 */
#include "ImageReaderFuzz.h"
#include "framework/graphics/GifReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzImageReader("gif", ImageLib::ReadGIF, data, size);
}
