/*
 * Checks how image files are found, decoded and combined with their alpha masks. Each test writes
 * small TGA and PNG files into a temporary folder, loads them by path with LoadImageFile and
 * compares the raw pixels. A mask is a file of the same name with a leading underscore, looked up
 * only when the caller asks for it. The last test serves the same kind of pair from an archive.
 */
#include <gtest/gtest.h>

#include "ImageFileHelpers.h"
#include "framework/core/PakInterface.h"
#include "framework/core/PakWriter.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/PngWriter.h"
#include "tests/support/TempFolder.h"

#include <sys/stat.h>

using namespace imagetest;

namespace {

// Pixels are 0xAARRGGBB. The two lists differ in every value, so the result shows which file was
// read.
const std::vector<uint32_t> kTgaPixels = {0x80112233, 0xFF445566};
const std::vector<uint32_t> kPngPixels = {0xFFABCDEF, 0x40102030};

// A failed ASSERT returns from this helper only; the calling test records the failure and goes on.
void WritePng(const std::string& path) { ASSERT_TRUE(ImageLib::SavePNG(path, *MakeImage(2, 1, kPngPixels))); }

}  // namespace

TEST(LoadImageFile, ExtensionPicksTheReaderAndNoExtensionTriesEveryFormat)
{
    struct Case {
        std::vector<std::string> files;  // written, as TGA or PNG by their extension
        std::string asked;
        std::vector<uint32_t> expected;  // empty: no image
    };
    // A name with an extension is tied to that format: ball.png is not found when only ball.tga
    // exists. Extensions match without regard to case.
    const Case cases[] = {
        {{"ball.png"}, "ball", kPngPixels},
        {{"ball.png"}, "ball.PNG", kPngPixels},
        {{"ball.png", "ball.tga"}, "ball", kTgaPixels},  // TGA is tried first
        {{"ball.png", "ball.tga"}, "ball.png", kPngPixels},
        {{"ball.tga"}, "ball.png", {}},
        {{"ball.png"}, "ball.bmp", {}},
        {{"ball.jpeg"}, "ball.jpeg", {}},
        {{"old.files/ball.tga"}, "old.files/ball", kTgaPixels},  // the dot is in the folder
        {{"old.files/ball.tga"}, "old.files\\ball", kTgaPixels},
        {{}, "ball", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.asked);
        // A new folder for each case, so files from an earlier row cannot answer a later one.
        const testsupport::TempFolder folder;
        ::mkdir((folder.path() + "old.files").c_str(), 0700);
        for (const std::string& file : test.files) {
            // Names without ".tga" get PNG data, so the ball.jpeg row holds a PNG. It must give no
            // image, because the extension and not the content picks the reader.
            if (file.find(".tga") != std::string::npos)
                WriteFile(folder.path() + file, MakeTga(2, 1, kTgaPixels));
            else
                WritePng(folder.path() + file);
        }
        const ImagePtr image(ImageLib::LoadImageFile(folder.path() + test.asked, false));
        if (test.expected.empty()) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(Pixels(*image), test.expected);
    }
}

TEST(LoadImageFile, MaskBlueChannelBecomesTheAlpha)
{
    const testsupport::TempFolder folder;
    WritePng(folder.path() + "ball.png");
    // Only the blue byte counts: 0x000000C8 gives alpha C8, and 0xFFFFFF07 gives 07 although its
    // other channels are full. The image's own alpha, FF and 40, is replaced rather than
    // multiplied.
    WriteFile(folder.path() + "_ball.tga", MakeTga(2, 1, {0x000000C8, 0xFFFFFF07}));
    const std::string path = folder.path() + "ball";

    const ImagePtr merged(ImageLib::LoadImageFile(path, true));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(Pixels(*merged), (std::vector<uint32_t>{0xC8ABCDEF, 0x07102030}));

    const ImagePtr unmasked(ImageLib::LoadImageFile(path, false));
    ASSERT_NE(unmasked, nullptr);
    EXPECT_EQ(Pixels(*unmasked), kPngPixels);
}

TEST(LoadImageFile, MaskOfAnotherSizeLeavesTheImageAlone)
{
    const testsupport::TempFolder folder;
    WritePng(folder.path() + "ball.png");
    // One pixel against the image's two. The mismatch does not fail the load; the image keeps its
    // own alpha.
    WriteFile(folder.path() + "_ball.tga", MakeTga(1, 1, {0x00000011}));
    const ImagePtr image(ImageLib::LoadImageFile(folder.path() + "ball", true));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Pixels(*image), kPngPixels);
}

TEST(LoadImageFile, MaskAloneGivesTheAlphaColourWithTheMaskAsAlpha)
{
    const testsupport::TempFolder folder;
    WriteFile(folder.path() + "_glow.tga", MakeTga(2, 1, {0xFF0000C8, 0x12345607}));
    const std::string path = folder.path() + "glow";

    const ImagePtr white(ImageLib::LoadImageFile(path, true));
    ASSERT_NE(white, nullptr);
    // White is the colour used when the caller gives none. The mask supplies only the alpha, and
    // its other channels are ignored.
    EXPECT_EQ(Pixels(*white), (std::vector<uint32_t>{0xC8FFFFFF, 0x07FFFFFF}));

    const ImagePtr tinted(ImageLib::LoadImageFile(path, true, 0x102030));
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(Pixels(*tinted), (std::vector<uint32_t>{0xC8102030, 0x07102030}));

    // Unless the caller asks for the mask, a mask file alone does not count as an image.
    EXPECT_EQ(ImagePtr(ImageLib::LoadImageFile(path, false)), nullptr);
}

TEST(LoadImageFile, ReadsFilesHeldOnlyInAnArchive)
{
    const testsupport::TempFolder folder;
    WritePng(folder.path() + "logo.png");
    WriteFile(folder.path() + "mask.tga", MakeTga(2, 1, {0x000000C8, 0x00000007}));
    PakWriter writer;
    // Entries are stored with backslashes and requested with a forward slash, so the lookup must
    // treat the two alike. No such folder is made on disk, which leaves the archive as the source.
    ASSERT_TRUE(writer.AddFile("g3archived\\logo.png", ReadFile(folder.path() + "logo.png"), 0));
    ASSERT_TRUE(writer.AddFile("g3archived\\_logo.tga", ReadFile(folder.path() + "mask.tga"), 0));
    ASSERT_TRUE(writer.WriteTo(folder.path() + "images.pak"));
    ASSERT_TRUE(gPakInterface->AddArchive(folder.path() + "images.pak"));

    const ImagePtr image(ImageLib::LoadImageFile("g3archived/logo", true));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xC8ABCDEF, 0x07102030}));
}
