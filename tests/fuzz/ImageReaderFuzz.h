// Image readers: whatever the bytes, a reader gives null or an image of its stated size, never a
// crash or a read outside its tables.
#pragma once

#include "FuzzFile.h"
#include "framework/graphics/ImageLib.h"

#include <memory>

// The pixels read are summed into it, so the reads are not optimised away.
inline volatile uint32_t gImageFuzzSink = 0;

inline int FuzzImageReader(const char* kind, ImageLib::DecodedImage* (*read)(const std::string&), const uint8_t* data,
                           const size_t size)
{
    const FuzzFile file(kind, data, size);
    const std::unique_ptr<ImageLib::DecodedImage> image(read(file.path()));
    if (image == nullptr)
        return 0;
    // The ends of every row: enough for the sanitizer to check the buffer's size.
    uint32_t sum = 0;
    const size_t width = size_t(image->GetWidth());
    for (size_t y = 0; y < size_t(image->GetHeight()); ++y)
        sum += image->GetBits()[y * width] + image->GetBits()[y * width + width - 1];
    gImageFuzzSink = sum;
    return 0;
}
