/*
 * Loads the JPEG 2000 codec, then runs its reader on the input.
 */
#include "ImageReaderFuzz.h"
#include "framework/graphics/J2kReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageLib::LoadJ2KCodec();
    return FuzzImageReader("j2k", ImageLib::ReadJ2K, data, size);
}
