// The JPEG writer of thumbnails, quality 80. libjpeg reports errors by longjmp, so the encoding
// frame below holds only plain C data.
#include "framework/graphics/JpegWriter.h"

#include "framework/graphics/JpegError.h"

namespace ImageLib {

namespace {

constexpr int kQuality = 80;

bool EncodeJpeg(FILE* const file, const DecodedImage& image)
{
    const uint32_t* const bits = image.GetBits();
    const JDIMENSION width = JDIMENSION(image.mWidth);
    const JDIMENSION height = JDIMENSION(image.mHeight);
    jpeg_compress_struct encoder;
    JpegErrorManager errors;
    // Set before the encoder is created, because creation itself reports errors through it.
    encoder.err = UseJpegErrorManager(errors);
    // Returns 0 at first; a later libjpeg error lands here again with 1, and destroying the
    // encoder also frees its row buffer.
    if (setjmp(errors.recovery)) {
        jpeg_destroy_compress(&encoder);
        return false;
    }
    jpeg_create_compress(&encoder);
    encoder.image_width = width;
    encoder.image_height = height;
    encoder.input_components = 3;
    encoder.in_color_space = JCS_RGB;
    // Needs the input colour space set above, and resets the quality tables, so the quality comes
    // after it.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, kQuality, TRUE);
    jpeg_stdio_dest(&encoder, file);
    jpeg_start_compress(&encoder, TRUE);
    const JSAMPARRAY rows = (*encoder.mem->alloc_sarray)(j_common_ptr(&encoder), JPOOL_IMAGE, width * 3, 1);
    JSAMPLE* const line = rows[0];
    // jpeg_write_scanlines advances next_scanline, which ends the loop; finishing needs all rows
    // written.
    while (encoder.next_scanline < height) {
        const uint32_t* const row = bits + size_t(encoder.next_scanline) * width;
        for (size_t x = 0; x < width; ++x) {
            // The casts keep the low 8 bits, so 0xFF123456 gives 0x12, 0x34, 0x56 and the alpha is
            // lost.
            line[x * 3] = JSAMPLE(row[x] >> 16);
            line[x * 3 + 1] = JSAMPLE(row[x] >> 8);
            line[x * 3 + 2] = JSAMPLE(row[x]);
        }
        jpeg_write_scanlines(&encoder, rows, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    return true;
}

}  // namespace

bool SaveJPEG(const std::string& path, const DecodedImage& image) { return WriteToDisk(path, image, EncodeJpeg); }

}  // namespace ImageLib
