/*
 * Runs the JPEG reader on the input through the shared harness.
 */
#include "ImageReaderFuzz.h"
#include "framework/graphics/JpegReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzImageReader("jpeg", ImageLib::ReadJPEG, data, size);
}
