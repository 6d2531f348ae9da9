/*
 * Checks the JPEG 2000 reader against files it has not written itself. EncodeJ2k makes lossless
 * files with OpenJPEG from raw component samples, and one small code stream is spelled out byte by
 * byte so that single header fields can be altered. The fixture loads the codec before each test
 * and frees it afterwards, since the reader gives nothing without it. The tests cover conversion
 * to opaque 8-bit pixels, format detection, and broken or oversized files.
 */
#include <gtest/gtest.h>

#include "ImageFileHelpers.h"
#include "framework/graphics/J2kReader.h"
#include "tests/support/TempFolder.h"

#include <openjpeg.h>

using namespace imagetest;

namespace {

struct Component {
    // Bits per sample; signed samples run from -(1 << (precision - 1)) upwards.
    int precision;
    bool isSigned;
    int subsampling;           // 1 or 2, both ways
    std::vector<int> samples;  // row-major, at the component's own size
};

// A lossless JPEG 2000 file of the given components, written by OpenJPEG.
bool EncodeJ2k(const std::string& path, const OPJ_CODEC_FORMAT format, const int width, const int height,
               const std::vector<Component>& components, const OPJ_COLOR_SPACE colorSpace)
{
    std::vector<opj_image_cmptparm_t> parameters(components.size());
    for (size_t i = 0; i < components.size(); ++i) {
        opj_image_cmptparm_t& part = parameters[i];
        part = {};
        part.dx = part.dy = OPJ_UINT32(components[i].subsampling);
        // Rounded up, so a subsampled component still covers an odd edge: width 2 at subsampling 2
        // gives (2 + 1) / 2 = 1, and width 3 gives 2.
        part.w = OPJ_UINT32((width + components[i].subsampling - 1) / components[i].subsampling);
        part.h = OPJ_UINT32((height + components[i].subsampling - 1) / components[i].subsampling);
        part.prec = OPJ_UINT32(components[i].precision);
        part.sgnd = components[i].isSigned ? 1 : 0;
    }
    opj_image_t* const image = opj_image_create(OPJ_UINT32(parameters.size()), parameters.data(), colorSpace);
    if (image == nullptr)
        return false;
    // The extent is given on the full-size grid, whatever the components' subsampling. Creating
    // the image does not set it from the components.
    image->x1 = OPJ_UINT32(width);
    image->y1 = OPJ_UINT32(height);
    for (size_t i = 0; i < components.size(); ++i)
        std::copy(components[i].samples.begin(), components[i].samples.end(), image->comps[i].data);

    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    // One resolution means no wavelet decomposition, which suits images of only 2 x 2 pixels.
    settings.numresolution = 1;
    settings.tcp_numlayers = 1;
    // With a single layer, rate 0 means no compression limit, so samples come back exactly and the
    // tests can compare for equality.
    settings.tcp_rates[0] = 0;
    settings.cp_disto_alloc = 1;
    opj_codec_t* const codec = opj_create_compress(format);
    opj_stream_t* const stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
    // The chain stops at the first step that fails, and the three destroy calls below run either
    // way; OpenJPEG accepts null in them.
    const bool encoded = codec != nullptr && stream != nullptr && opj_setup_encoder(codec, &settings, image) &&
                         opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                         opj_end_compress(codec, stream);
    // Also closes the file, which has to happen before the caller reads it back.
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return encoded;
}

std::vector<int> Fill(const size_t count, const int value) { return std::vector<int>(count, value); }

// SOC, SIZ (2 x 1, one unsigned 8-bit component), COD (no wavelet levels), QCD, one tile part
// whose one packet is empty, EOC: every sample decodes to zero, which is mid-grey once unsigned.
const Bytes kHandMadeCodeStream = {
    0xFF, 0x4F, 0xFF, 0x51, 0x00, 0x29, 0x00, 0x00, 0,    0,    0,    2,    0,    0,    0,    1,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    2,    0,    0,    0,    1,    0,    0,
    0,    0,    0,    0,    0,    0,    0x00, 0x01, 0x07, 0x01, 0x01, 0xFF, 0x52, 0x00, 0x0C, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x04, 0x04, 0x00, 0x01, 0xFF, 0x5C, 0x00, 0x04, 0x00, 0x40, 0xFF, 0x90, 0x00,
    0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x01, 0xFF, 0x93, 0x00, 0xFF, 0xD9,
};

// The codec is shared state outside the fixture, so each test loads and frees it in a pair and
// starts from the same condition. The folder is new for each test as well.
class J2kReader : public ::testing::Test {
protected:
    void SetUp() override { ImageLib::LoadJ2KCodec(); }
    void TearDown() override { ImageLib::FreeJ2KCodec(); }
    const testsupport::TempFolder folder;
};

}  // namespace

TEST_F(J2kReader, ComponentsOfAnyPrecisionBecomeOpaqueEightBitPixels)
{
    struct Case {
        const char* name;
        OPJ_CODEC_FORMAT format;
        std::vector<Component> components;
        OPJ_COLOR_SPACE colorSpace;
        std::vector<uint32_t> expected;  // 2 x 2
    };
    // Samples are brought to 8 bits: 12-bit 0xABC loses its low four bits and gives AB, 4-bit 8 is
    // stretched to 0x88 so that 15 reaches FF, and signed values are raised by 128, so -128
    // becomes 00 and 0 becomes 80. A fourth component is ignored: its zeros would otherwise make
    // the pixels transparent. Chroma 128 is neutral, so luma 100 becomes the grey 0x64.
    const Case cases[] = {
        {"grey",
         OPJ_CODEC_J2K,
         {{8, false, 1, {0x00, 0x40, 0x80, 0xFF}}},
         OPJ_CLRSPC_GRAY,
         {0xFF000000, 0xFF404040, 0xFF808080, 0xFFFFFFFF}},
        {"RGB in JP2",
         OPJ_CODEC_JP2,
         {{8, false, 1, {0x10, 0x20, 0x30, 0x40}},
          {8, false, 1, {0x50, 0x60, 0x70, 0x80}},
          {8, false, 1, {0x90, 0xA0, 0xB0, 0xC0}}},
         OPJ_CLRSPC_SRGB,
         {0xFF105090, 0xFF2060A0, 0xFF3070B0, 0xFF4080C0}},
        {"12-bit grey",
         OPJ_CODEC_J2K,
         {{12, false, 1, {0xABC, 0x000, 0xFFF, 0x123}}},
         OPJ_CLRSPC_GRAY,
         {0xFFABABAB, 0xFF000000, 0xFFFFFFFF, 0xFF121212}},
        {"4-bit grey",
         OPJ_CODEC_J2K,
         {{4, false, 1, {0, 15, 8, 1}}},
         OPJ_CLRSPC_GRAY,
         {0xFF000000, 0xFFFFFFFF, 0xFF888888, 0xFF111111}},
        {"signed grey",
         OPJ_CODEC_J2K,
         {{8, true, 1, {-128, 127, 0, -1}}},
         OPJ_CLRSPC_GRAY,
         {0xFF000000, 0xFFFFFFFF, 0xFF808080, 0xFF7F7F7F}},
        {"alpha component not used",
         OPJ_CODEC_JP2,
         {{8, false, 1, Fill(4, 0x11)},
          {8, false, 1, Fill(4, 0x22)},
          {8, false, 1, Fill(4, 0x33)},
          {8, false, 1, Fill(4, 0x00)}},
         OPJ_CLRSPC_SRGB,
         std::vector<uint32_t>(4, 0xFF112233)},
        {"subsampled YCC, neutral chroma",
         OPJ_CODEC_JP2,
         {{8, false, 1, {100, 50, 200, 0}}, {8, false, 2, {128}}, {8, false, 2, {128}}},
         OPJ_CLRSPC_SYCC,
         {0xFF646464, 0xFF323232, 0xFFC8C8C8, 0xFF000000}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // JP2 files get this name too; the reader goes by content, so one name serves both formats
        // and is overwritten for each case.
        const std::string path = folder.path() + "a.j2k";
        ASSERT_TRUE(EncodeJ2k(path, test.format, 2, 2, test.components, test.colorSpace));
        const ImagePtr image(ImageLib::ReadJ2K(path));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 2);
        EXPECT_EQ(image->GetHeight(), 2);
        EXPECT_EQ(Pixels(*image), test.expected);
    }
}

TEST_F(J2kReader, SubsampledRedChromaIsConvertedToRgb)
{
    const std::string path = folder.path() + "a.jp2";
    ASSERT_TRUE(EncodeJ2k(path, OPJ_CODEC_JP2, 4, 4,
                          {{8, false, 1, Fill(16, 100)}, {8, false, 2, Fill(4, 128)}, {8, false, 2, Fill(4, 228)}},
                          OPJ_CLRSPC_SYCC));
    const ImagePtr image(ImageLib::ReadJ2K(path));
    ASSERT_NE(image, nullptr);
    // Luma 100 with red chroma 100 above neutral gives red near 100 + 1.402 * 100 = 240 and green
    // near 100 - 0.714 * 100 = 29. The bounds leave room for rounding and would catch swapped
    // chroma planes, which would raise blue instead.
    for (const uint32_t pixel : Pixels(*image)) {
        EXPECT_GT((pixel >> 16) & 0xFF, 200u);
        EXPECT_LT((pixel >> 8) & 0xFF, 60u);
    }
}

TEST_F(J2kReader, HandMadeCodeStreamThroughLoadImageFile)
{
    WriteFile(folder.path() + "flat.j2k", kHandMadeCodeStream);
    const ImagePtr image(ImageLib::LoadImageFile(folder.path() + "flat", false));
    ASSERT_NE(image, nullptr);
    // An empty packet decodes to 0, and undoing the level shift of unsigned 8-bit data adds 128,
    // which is 0x80.
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xFF808080, 0xFF808080}));
}

TEST_F(J2kReader, FormatComesFromTheFirstBytesNotTheName)
{
    // A raw code stream under a name that promises the JP2 container: trusting the extension would
    // choose the wrong decoder.
    ASSERT_TRUE(
        EncodeJ2k(folder.path() + "pic.jp2", OPJ_CODEC_J2K, 2, 2, {{8, false, 1, Fill(4, 0x40)}}, OPJ_CLRSPC_GRAY));
    const ImagePtr image(ImageLib::LoadImageFile(folder.path() + "pic.jp2", false));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Pixels(*image), std::vector<uint32_t>(4, 0xFF404040));
}

TEST_F(J2kReader, NothingWhileTheCodecIsNotLoaded)
{
    WriteFile(folder.path() + "flat.j2k", kHandMadeCodeStream);
    // Undoes the fixture's load before reading. The file itself is a good one, so the null below
    // comes from the missing codec alone. TearDown then frees a second time.
    ImageLib::FreeJ2KCodec();
    EXPECT_EQ(ImagePtr(ImageLib::ReadJ2K(folder.path() + "flat.j2k")), nullptr);
}

TEST_F(J2kReader, BrokenFilesGiveNull)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The size segment runs to byte 44, so 20 bytes end in the middle of it. The first 65 bytes
    // hold the complete main header and stop right before the tile part.
    std::vector<Case> cases = {
        {"empty", {}},
        {"no magic", {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g', ' ', '2', '0', '0', '0'}},
        {"cut inside the size marker", Bytes(kHandMadeCodeStream.begin(), kHandMadeCodeStream.begin() + 20)},
        {"cut before the tile", Bytes(kHandMadeCodeStream.begin(), kHandMadeCodeStream.begin() + 65)},
    };
    Bytes huge = kHandMadeCodeStream;
    // Header fields are big-endian and four bytes long. The width starts at byte 8, so setting
    // byte 9 turns 2 into 0x00010002. The tile width at byte 24 is changed alike, which keeps the
    // image in one tile.
    huge[9] = 0x01;   // width 65538
    huge[25] = 0x01;  // in one tile as wide
    cases.push_back({"wider than the cap", huge});
    // 16384 x 16384 is within the dimension cap, but the decoder would need a gigabyte for it.
    Bytes tooManySamples = kHandMadeCodeStream;
    // Each field becomes 0x00004000, which is 16384. That makes 268,435,456 samples at four bytes
    // each, all claimed by a file of under a hundred bytes.
    for (const int offset : {8, 12, 24, 28}) {  // image width and height, tile width and height
        tooManySamples[offset] = 0x00;
        tooManySamples[offset + 1] = 0x00;
        tooManySamples[offset + 2] = 0x40;
        tooManySamples[offset + 3] = 0x00;
    }
    cases.push_back({"more samples than the decoder may hold", tooManySamples});
    // 256 x 160 in tiles of one pixel: a small image, but 40,960 tiles of decoder state.
    Bytes manyTiles = kHandMadeCodeStream;
    manyTiles[10] = 0x01;  // width 0x100
    manyTiles[11] = 0x00;
    manyTiles[15] = 0xA0;  // height 0xA0
    // Both dimensions are small, so only a check on the number of tiles, 256 * 160, can refuse
    // this header.
    manyTiles[27] = 0x01;  // tile width 1, tile height 1
    manyTiles[31] = 0x01;
    cases.push_back({"tens of thousands of tiles", manyTiles});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WriteFile(folder.path() + "a.j2k", test.bytes);
        EXPECT_EQ(ImagePtr(ImageLib::ReadJ2K(folder.path() + "a.j2k")), nullptr);
    }
    // Any cut of a real file reads without a crash.
    ASSERT_TRUE(EncodeJ2k(folder.path() + "b.jp2", OPJ_CODEC_JP2, 8, 8,
                          {{8, false, 1, Fill(64, 1)}, {8, false, 1, Fill(64, 2)}, {8, false, 1, Fill(64, 3)}},
                          OPJ_CLRSPC_SRGB));
    const Bytes whole = ReadFile(folder.path() + "b.jp2");
    // Steps of 7 bytes put the cuts at many places in the headers and data without trying every
    // length.
    for (size_t length = 0; length < whole.size(); length += 7) {
        WriteFile(folder.path() + "c.jp2", Bytes(whole.begin(), whole.begin() + long(length)));
        const ImagePtr image(ImageLib::ReadJ2K(folder.path() + "c.jp2"));
        // A cut file may give null or a partly decoded image; both are accepted, but an image must
        // have the size its header states.
        if (image != nullptr) {
            EXPECT_EQ(image->GetWidth(), 8);
        }
    }
}
