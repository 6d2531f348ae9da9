// JPEG 2000 through OpenJPEG, read from the pak layer by a stream of our own. Bare code streams
// and JP2 files are told apart by their first bytes, whatever the file's extension. Components
// of any precision and subsampling are brought to 8 bits at full size: one or two components
// are grey, three or more are RGB (sYCC converted). The result is opaque.
#include "framework/graphics/J2kReader.h"

#include "framework/core/PakInterface.h"

#include <openjpeg.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>

namespace ImageLib {

namespace {

std::atomic<bool> gCodecLoaded{false};

const uint8_t kJp2Signature[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
const uint8_t kCodeStreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};  // start of code stream, then SIZ

OPJ_SIZE_T ReadFromPak(void* buffer, OPJ_SIZE_T count, void* file)
{
    const size_t read = PakFRead(buffer, 1, count, static_cast<PakStream*>(file));
    return read == 0 ? OPJ_SIZE_T(-1) : read;
}

OPJ_OFF_T SkipInPak(OPJ_OFF_T count, void* file)
{
    PakStream* const stream = static_cast<PakStream*>(file);
    const long before = PakFTell(stream);
    if (PakFSeek(stream, long(count), SEEK_CUR) != 0)
        return -1;
    return PakFTell(stream) - before;
}

OPJ_BOOL SeekInPak(OPJ_OFF_T position, void* file)
{
    return PakFSeek(static_cast<PakStream*>(file), long(position), SEEK_SET) == 0 ? OPJ_TRUE : OPJ_FALSE;
}

void IgnoreMessage(const char*, void*) {}

// Every sample of every component is held as a 32-bit int while decoding: 64 M samples (a
// 4096 x 4096 picture with alpha) is far beyond any picture the game loads.
constexpr uint64_t kMaxDecodedSamples = uint64_t(4096) * 4096 * 4;
// The decoder keeps several kilobytes of state per tile and component from the header on.
constexpr uint64_t kMaxTiles = 4096;
constexpr uint64_t kMaxTileComponents = 4 * kMaxTiles;

bool ReadAt(PakStream* const file, const uint64_t at, uint8_t* const out, const size_t count)
{
    return at <= uint64_t(LONG_MAX) && PakFSeek(file, long(at), SEEK_SET) == 0 &&
           PakFRead(out, 1, count, file) == count;
}

uint64_t BigEndian(const uint8_t* const bytes, const int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Where the code stream starts: at 0 for a bare one, inside the "jp2c" box of a JP2 file.
bool FindCodeStream(PakStream* const file, const OPJ_CODEC_FORMAT format, const uint64_t length, uint64_t& start)
{
    start = 0;
    if (format == OPJ_CODEC_J2K)
        return true;
    while (start + 8 <= length) {
        uint8_t box[16];
        if (!ReadAt(file, start, box, 8))
            return false;
        uint64_t size = BigEndian(box, 4);
        uint64_t header = 8;
        if (size == 1) {
            if (!ReadAt(file, start + 8, box + 8, 8))
                return false;
            size = BigEndian(box + 8, 8);
            header = 16;
        } else if (size == 0) {
            size = length - start;  // the last box runs to the end of the file
        }
        if (std::memcmp(box + 4, "jp2c", 4) == 0) {
            start += header;
            return true;
        }
        if (size < header || size > length - start)
            return false;
        start += size;
    }
    return false;
}

// Reads the image, tile and component counts from the code stream's size marker, so a header
// that would make the decoder allocate for a huge image or tens of thousands of tiles is
// refused before the decoder sees it.
bool SizeWithinCaps(PakStream* const file, const OPJ_CODEC_FORMAT format, const uint64_t length)
{
    uint64_t start = 0;
    uint8_t siz[42];  // SOC, then SIZ up to its component count
    if (!FindCodeStream(file, format, length, start) || !ReadAt(file, start, siz, sizeof siz) ||
        std::memcmp(siz, kCodeStreamStart, sizeof kCodeStreamStart) != 0)
        return false;
    const uint64_t right = BigEndian(siz + 8, 4);
    const uint64_t bottom = BigEndian(siz + 12, 4);
    const uint64_t left = BigEndian(siz + 16, 4);
    const uint64_t top = BigEndian(siz + 20, 4);
    const uint64_t tileWidth = BigEndian(siz + 24, 4);
    const uint64_t tileHeight = BigEndian(siz + 28, 4);
    const uint64_t tileLeft = BigEndian(siz + 32, 4);
    const uint64_t tileTop = BigEndian(siz + 36, 4);
    const uint64_t components = BigEndian(siz + 40, 2);
    if (right <= left || bottom <= top || tileWidth == 0 || tileHeight == 0 || tileLeft > left || tileTop > top ||
        components == 0)
        return false;
    const uint64_t width = right - left;
    const uint64_t height = bottom - top;
    const uint64_t tiles =
        ((right - tileLeft + tileWidth - 1) / tileWidth) * ((bottom - tileTop + tileHeight - 1) / tileHeight);
    return width <= uint64_t(kMaxDimension) && height <= uint64_t(kMaxDimension) &&
           width * height * components <= kMaxDecodedSamples && tiles <= kMaxTiles &&
           tiles * components <= kMaxTileComponents;
}

struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

bool UsableComponent(const opj_image_comp_t& component)
{
    return component.data != nullptr && component.w > 0 && component.h > 0 && component.dx > 0 && component.dy > 0 &&
           component.prec >= 1 && component.prec <= 31;
}

// One component's sample covering the image grid point (x, y), brought to 0..255.
int SampleAt(const opj_image_comp_t& component, const OPJ_UINT32 x, const OPJ_UINT32 y)
{
    const OPJ_UINT32 column = std::min(x / component.dx - std::min(x / component.dx, component.x0), component.w - 1);
    const OPJ_UINT32 row = std::min(y / component.dy - std::min(y / component.dy, component.y0), component.h - 1);
    int64_t value = component.data[size_t(row) * component.w + column];
    if (component.sgnd)
        value += int64_t(1) << (component.prec - 1);
    const int64_t top = (int64_t(1) << component.prec) - 1;
    value = std::clamp<int64_t>(value, 0, top);
    return component.prec >= 8 ? int(value >> (component.prec - 8)) : int(value * 255 / top);
}

int ClampByte(const int value) { return std::clamp(value, 0, 255); }

bool IsSycc(const opj_image_t& image)
{
    if (image.color_space == OPJ_CLRSPC_SYCC)
        return true;
    // Code streams carry no colour space; subsampled chroma says YCC.
    return (image.color_space == OPJ_CLRSPC_UNKNOWN || image.color_space == OPJ_CLRSPC_UNSPECIFIED) &&
           image.comps[0].dx == 1 && image.comps[0].dy == 1 &&
           (image.comps[1].dx > 1 || image.comps[1].dy > 1 || image.comps[2].dx > 1 || image.comps[2].dy > 1);
}

DecodedImage* ToImage(const opj_image_t& decoded)
{
    if (decoded.numcomps == 0 || decoded.x1 <= decoded.x0 || decoded.y1 <= decoded.y0)
        return nullptr;
    const bool color = decoded.numcomps >= 3;
    for (OPJ_UINT32 i = 0; i < (color ? 3u : 1u); ++i) {
        if (!UsableComponent(decoded.comps[i]))
            return nullptr;
    }
    const OPJ_UINT32 width = decoded.x1 - decoded.x0;
    const OPJ_UINT32 height = decoded.y1 - decoded.y0;
    std::unique_ptr<DecodedImage> image(NewImage(width, height, false));
    if (image == nullptr)
        return nullptr;
    const bool sycc = color && IsSycc(decoded);
    uint32_t* pixel = image->GetBits();
    for (OPJ_UINT32 y = decoded.y0; y < decoded.y1; ++y) {
        for (OPJ_UINT32 x = decoded.x0; x < decoded.x1; ++x, ++pixel) {
            if (!color) {
                *pixel = 0xFF000000u | uint32_t(SampleAt(decoded.comps[0], x, y)) * 0x010101u;
                continue;
            }
            int red = SampleAt(decoded.comps[0], x, y);
            int green = SampleAt(decoded.comps[1], x, y);
            int blue = SampleAt(decoded.comps[2], x, y);
            if (sycc) {
                const int luma = red;
                const int cb = green - 128;
                const int cr = blue - 128;
                red = ClampByte(luma + (cr * 22970 >> 14));
                green = ClampByte(luma - ((cb * 5638 + cr * 11700) >> 14));
                blue = ClampByte(luma + (cb * 29032 >> 14));
            }
            *pixel = 0xFF000000u | (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue);
        }
    }
    return image.release();
}

DecodedImage* Decode(PakStream* const file, const OPJ_CODEC_FORMAT format)
{
    if (PakFSeek(file, 0, SEEK_END) != 0)
        return nullptr;
    const long length = PakFTell(file);
    if (length <= 0 || !SizeWithinCaps(file, format, uint64_t(length)) || PakFSeek(file, 0, SEEK_SET) != 0)
        return nullptr;

    const std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    const std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_decompress(format));
    if (stream == nullptr || codec == nullptr)
        return nullptr;
    opj_stream_set_user_data(stream.get(), file, nullptr);
    opj_stream_set_user_data_length(stream.get(), OPJ_UINT64(length));
    opj_stream_set_read_function(stream.get(), ReadFromPak);
    opj_stream_set_skip_function(stream.get(), SkipInPak);
    opj_stream_set_seek_function(stream.get(), SeekInPak);
    opj_set_info_handler(codec.get(), IgnoreMessage, nullptr);
    opj_set_warning_handler(codec.get(), IgnoreMessage, nullptr);
    opj_set_error_handler(codec.get(), IgnoreMessage, nullptr);

    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters))
        return nullptr;
    opj_image_t* header = nullptr;
    const bool headerRead = opj_read_header(stream.get(), codec.get(), &header) != 0;
    const std::unique_ptr<opj_image_t, ImageDeleter> decoded(header);
    if (!headerRead || decoded == nullptr)
        return nullptr;
    // Checked again as the decoder read it, before decoding allocates for the whole size.
    if (decoded->x1 <= decoded->x0 || decoded->y1 <= decoded->y0 ||
        decoded->x1 - decoded->x0 > OPJ_UINT32(kMaxDimension) ||
        decoded->y1 - decoded->y0 > OPJ_UINT32(kMaxDimension) ||
        uint64_t(decoded->x1 - decoded->x0) * (decoded->y1 - decoded->y0) * decoded->numcomps > kMaxDecodedSamples)
        return nullptr;
    if (!opj_decode(codec.get(), stream.get(), decoded.get()) || !opj_end_decompress(codec.get(), stream.get()))
        return nullptr;
    return ToImage(*decoded);
}

DecodedImage* DecodeByMagic(PakStream* const file)
{
    uint8_t magic[12] = {};
    const size_t read = PakFRead(magic, 1, sizeof magic, file);
    if (read == sizeof magic && std::memcmp(magic, kJp2Signature, sizeof kJp2Signature) == 0)
        return Decode(file, OPJ_CODEC_JP2);
    if (read >= sizeof kCodeStreamStart && std::memcmp(magic, kCodeStreamStart, sizeof kCodeStreamStart) == 0)
        return Decode(file, OPJ_CODEC_J2K);
    return nullptr;
}

}  // namespace

void LoadJ2KCodec() { gCodecLoaded = true; }

void FreeJ2KCodec() { gCodecLoaded = false; }

DecodedImage* ReadJ2K(const std::string& path)
{
    if (!gCodecLoaded)
        return nullptr;
    return ReadThroughPak(path, DecodeByMagic);
}

}  // namespace ImageLib
