// JPEG through libjpeg, fed from the pak layer by a source manager of our own. Greyscale files
// give grey pixels, colour files RGB, four-component (CMYK or YCCK) files are converted to RGB.
// libjpeg reports errors by longjmp, so the decoding frame below holds only plain C data.
#include "framework/graphics/JpegReader.h"

#include "framework/core/PakInterface.h"
#include "framework/graphics/JpegError.h"

#include <jerror.h>

namespace ImageLib {

namespace {

constexpr size_t kInputBufferSize = 4096;

struct PakSource {
    jpeg_source_mgr manager;  // first, so libjpeg's pointer to it is a pointer to the whole
    PakStream* file;
    JOCTET* buffer;
    boolean startOfFile;
};

void InitSource(j_decompress_ptr decoder) { reinterpret_cast<PakSource*>(decoder->src)->startOfFile = TRUE; }

boolean FillInputBuffer(j_decompress_ptr decoder)
{
    PakSource* const source = reinterpret_cast<PakSource*>(decoder->src);
    size_t count = PakFRead(source->buffer, 1, kInputBufferSize, source->file);
    if (count == 0) {
        if (source->startOfFile)
            ERREXIT(decoder, JERR_INPUT_EMPTY);
        // A cut-off file: end the image here, keeping what was decoded.
        WARNMS(decoder, JWRN_JPEG_EOF);
        source->buffer[0] = JOCTET(0xFF);
        source->buffer[1] = JOCTET(JPEG_EOI);
        count = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = count;
    source->startOfFile = FALSE;
    return TRUE;
}

void SkipInputData(j_decompress_ptr decoder, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* const source = decoder->src;
    while (size_t(count) > source->bytes_in_buffer) {
        count -= long(source->bytes_in_buffer);
        FillInputBuffer(decoder);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr) {}

void UsePakSource(j_decompress_ptr decoder, PakStream* const file)
{
    if (decoder->src == nullptr) {
        decoder->src = static_cast<jpeg_source_mgr*>(
            (*decoder->mem->alloc_small)(j_common_ptr(decoder), JPOOL_PERMANENT, sizeof(PakSource)));
        PakSource* const source = reinterpret_cast<PakSource*>(decoder->src);
        source->buffer = static_cast<JOCTET*>(
            (*decoder->mem->alloc_small)(j_common_ptr(decoder), JPOOL_PERMANENT, kInputBufferSize));
    }
    PakSource* const source = reinterpret_cast<PakSource*>(decoder->src);
    source->manager.init_source = InitSource;
    source->manager.fill_input_buffer = FillInputBuffer;
    source->manager.skip_input_data = SkipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = TermSource;
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = nullptr;
    source->file = file;
}

// Adobe's files store CMYK inverted (0 is full ink); others store it plainly.
uint32_t CmykToRgb(const JSAMPLE* const pixel, const bool inverted)
{
    uint32_t cmyk[4];
    for (int i = 0; i < 4; ++i)
        cmyk[i] = inverted ? pixel[i] : 255u - pixel[i];
    const uint32_t red = cmyk[0] * cmyk[3] / 255;
    const uint32_t green = cmyk[1] * cmyk[3] / 255;
    const uint32_t blue = cmyk[2] * cmyk[3] / 255;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

DecodedImage* DecodeJpeg(PakStream* const file)
{
    jpeg_decompress_struct decoder;
    JpegErrorManager errors;
    decoder.err = UseJpegErrorManager(errors);
    DecodedImage* volatile image = nullptr;
    if (setjmp(errors.recovery)) {
        jpeg_destroy_decompress(&decoder);
        delete image;
        return nullptr;
    }
    jpeg_create_decompress(&decoder);
    UsePakSource(&decoder, file);
    jpeg_read_header(&decoder, TRUE);
    // Refused before decoding sets up buffers for the whole width.
    if (decoder.image_width > JDIMENSION(kMaxDimension) || decoder.image_height > JDIMENSION(kMaxDimension)) {
        jpeg_destroy_decompress(&decoder);
        return nullptr;
    }
    // A file of several scans is decoded through a buffer of every coefficient of the image
    // (two bytes per sample), which a short hostile header can make gigabytes large. 64 M samples
    // (a 4096 x 4096 picture of four components) is far beyond any picture the game loads.
    constexpr uint64_t kMaxMultiScanSamples = uint64_t(4096) * 4096 * 4;
    if (jpeg_has_multiple_scans(&decoder) &&
        uint64_t(decoder.image_width) * decoder.image_height * uint64_t(decoder.num_components) >
            kMaxMultiScanSamples) {
        jpeg_destroy_decompress(&decoder);
        return nullptr;
    }
    if (decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK)
        decoder.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&decoder);

    const int components = decoder.output_components;
    if (components == 1 || components == 3 || components == 4)
        image = NewImage(decoder.output_width, decoder.output_height, false);
    if (image == nullptr) {
        jpeg_destroy_decompress(&decoder);
        return nullptr;
    }
    const size_t width = decoder.output_width;
    const JSAMPARRAY line =
        (*decoder.mem->alloc_sarray)(j_common_ptr(&decoder), JPOOL_IMAGE, JDIMENSION(width * size_t(components)), 1);
    const bool inverted = decoder.saw_Adobe_marker != 0;
    uint32_t* const bits = image->GetBits();
    while (decoder.output_scanline < decoder.output_height) {
        uint32_t* const row = bits + size_t(decoder.output_scanline) * width;
        jpeg_read_scanlines(&decoder, line, 1);
        const JSAMPLE* sample = line[0];
        for (size_t x = 0; x < width; ++x, sample += components) {
            if (components == 1)
                row[x] = 0xFF000000u | uint32_t(sample[0]) * 0x010101u;
            else if (components == 3)
                row[x] = 0xFF000000u | (uint32_t(sample[0]) << 16) | (uint32_t(sample[1]) << 8) | sample[2];
            else
                row[x] = CmykToRgb(sample, inverted);
        }
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return image;
}

}  // namespace

DecodedImage* ReadJPEG(const std::string& path) { return ReadThroughPak(path, DecodeJpeg); }

}  // namespace ImageLib
