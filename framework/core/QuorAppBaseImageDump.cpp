// The image dump (Shift+F11 among the debug keys): every live image written to the "_dump"
// folder below the data folder as a picture and a thumbnail, with a page that lists them by the
// memory they take.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/PathUtils.h"
#include "framework/core/QuorAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/JpegWriter.h"
#include "framework/graphics/PngWriter.h"
#include "framework/graphics/TextureData.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace Quor {

namespace {

// How long the dump keeps trying to make its folder afresh before it gives up.
constexpr uint32_t kFolderRetryMs = 5000;
// Pause between tries; with the limit above that makes about 50 tries at most, fewer when removing
// the old folder takes time itself.
constexpr uint32_t kFolderRetryStepMs = 100;
constexpr int kThumbSize = 64;

// Byte counts for one image, split by the kind of storage. The image pointer is borrowed from the
// display's list and holds only while the display lock is held. The same struct also serves as the
// sum over all images, with image left null.
struct ImageMemory {
    MemoryImage* image = nullptr;
    uint64_t bits = 0;
    uint64_t surface = 0;
    uint64_t palette = 0;
    uint64_t native = 0;
    uint64_t alphaRuns = 0;
    uint64_t additiveRuns = 0;
    uint64_t texture = 0;
    uint64_t Total() const { return bits + surface + palette + native + alphaRuns + additiveRuns + texture; }
};

// Estimates from the size and the flags rather than from real allocations; only the texture figure
// is taken from stored data. An image of 100 x 50 with bits and a surface has 5000 pixels and
// counts 20000 + 20000 = 40000 bytes.
ImageMemory MeasureImage(MemoryImage* image)
{
    // Negative sizes become 0 before the cast, which would otherwise turn them into huge unsigned
    // values. Both factors are widened first, so the product is not computed in int.
    const uint64_t pixels = uint64_t(std::max(0, image->GetWidth())) * uint64_t(std::max(0, image->GetHeight()));
    ImageMemory m;
    m.image = image;
    if (image->HasBits())
        m.bits = pixels * 4;
    // The cast gives null for an image that is not a DDImage, and its surface count then stays 0.
    const auto* const display = dynamic_cast<DDImage*>(image);
    if (display && display->HasSurface())
        m.surface = pixels * 4;
    if (image->HasPalette())
        m.palette = pixels + 1024;
    // With a palette the native copy counts a fixed 1024 bytes whatever the image size; without
    // one it counts four bytes a pixel.
    if (image->HasNativeCopy())
        m.native = image->HasPalette() ? 1024 : pixels * 4;
    if (image->HasAlphaRuns())
        m.alphaRuns = pixels;
    if (image->HasAdditiveRuns())
        m.additiveRuns = pixels;
    if (image->mTextureData)
        m.texture = image->mTextureData->memorySize;
    return m;
}

// Puts a comma wherever the number of digits still to come is a multiple of three. For 1234567
// that is before index 1 (6 left) and index 4 (3 left), giving 1,234,567. The test for i > 0 keeps
// 123 from becoming ",123".
std::string Commas(uint64_t value)
{
    const std::string digits = std::to_string(value);
    std::string result;
    for (size_t i = 0; i < digits.size(); i++) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += ',';
        result += digits[i];
    }
    return result;
}

// A byte-count cell: its label and the count, or a blank cell for none.
std::string BytesCell(const char* label, uint64_t bytes)
{
    return bytes == 0 ? "<TD>&nbsp;</TD>" : std::string("<TD>") + label + "<BR>" + Commas(bytes) + "</TD>";
}

// An unset flag still yields a cell, because a row with fewer cells would shift the columns after
// it.
std::string FlagCell(const char* label, bool set)
{
    return set ? std::string("<TD>") + label + "</TD>" : "<TD>&nbsp;</TD>";
}

// An unknown format gives an empty name, not null, so the result can be appended to the page as it
// is.
const char* TextureFormatName(int format)
{
    switch (format) {
    case TextureFormatA8R8G8B8:
        return "A8R8G8B8";
    case TextureFormatA4R4G4B4:
        return "A4R4G4B4";
    case TextureFormatR5G6B5:
        return "R5G6B5";
    case TextureFormatPalette8:
        return "Palette8";
    default:
        return "";
    }
}

// The format must hold exactly one int conversion. The number is padded to four digits and simply
// grows beyond that: 7 gives img0007.png and 12345 gives img12345.png.
std::string Numbered(const char* format, int number)
{
    char name[32];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

// The classic 24-character local time ("Thu Dec 17 10:39:22 2026").
std::string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    asctime_r(&local, text);
    std::string result = text;
    // asctime_r ends its text with a newline, which is taken off here.
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    return result;
}

// Writes the two files that the page links to under the same number. An image without a size or
// without bits gets no files, though its row stays in the page.
void WritePictures(MemoryImage& image, const std::string& folder, int number)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (width <= 0 || height <= 0)
        return;
    const uint32_t* const bits = image.GetBits();
    if (!bits)
        return;
    const std::unique_ptr<ImageLib::DecodedImage> thumb(ImageLib::NewImage(kThumbSize, kThumbSize, false));
    if (thumb) {
        for (int j = 0; j < kThumbSize; j++) {
            // Samples the source pixel under the centre of each thumbnail pixel. With a height of
            // 128, row 0 reads source row 1 and row 63 reads row 127; 63.5 / 64 is below 1, so the
            // index stays inside the image at any size. Width and height are scaled separately, so
            // the thumbnail is square whatever the shape of the source.
            const int y = int((j + 0.5) * height / kThumbSize);
            for (int i = 0; i < kThumbSize; i++) {
                const int x = int((i + 0.5) * width / kThumbSize);
                thumb->mBits[size_t(j) * kThumbSize + size_t(i)] = bits[size_t(y) * size_t(width) + size_t(x)];
            }
        }
        ImageLib::SaveJPEG(folder + Numbered("thumb%04d.jpg", number), *thumb);
    }
    const std::unique_ptr<ImageLib::DecodedImage> copy(ImageLib::NewImage(size_t(width), size_t(height), false));
    if (copy) {
        // One block copy works only because the rows lie directly behind each other, width * 4
        // bytes each, in both buffers.
        std::memcpy(copy->mBits.get(), bits, size_t(width) * size_t(height) * 4);
        ImageLib::SavePNG(folder + Numbered("img%04d.png", number), *copy);
    }
}

}  // namespace

// Blocks the calling thread while it retries. The clock is checked after a failed try, so at least
// one try is made, and false means that no fresh folder could be made in time.
bool QuorAppBase::MakeDumpFolder(const std::string& folder)
{
    // Whatever stands there goes first, a link as a link: nothing outside is ever touched.
    const uint32_t start = plat::TickCount();
    for (;;) {
        plat::RemovePathNoFollow(folder);
        if (plat::MakeFolder(folder))
            return true;
        if (plat::TickDelta(plat::TickCount(), start) >= kFolderRetryMs)
            return false;
        plat::SleepMs(kFolderRetryStepMs);
    }
}

void QuorAppBase::DumpImages()
{
    if (!mDisplay)
        return;
    const std::string base = GetAppDataPath();
    // An empty base skips this step and leaves the relative path "_dump/". Otherwise the name is
    // appended without a separator, so the base has to end in a slash.
    if (!base.empty())
        plat::MakeDirectories(base);
    const std::string folder = base + "_dump/";
    if (!MakeDumpFolder(folder))
        return;

    // Held to the end of the method, since the list below keeps raw image pointers until the last
    // picture is written. It is taken after the folder is made, so the retries do not hold up
    // other users of the display.
    LockScope lock(mDisplay->GetDisplayLock());
    std::vector<ImageMemory> images;
    for (MemoryImage* image : mDisplay->GetMemoryImages())
        images.push_back(MeasureImage(image));
    // Largest first; images of equal size keep the display's order. From here on the position in
    // this list is the image's number, so it must not be reordered again.
    std::stable_sort(images.begin(), images.end(),
                     [](const ImageMemory& a, const ImageMemory& b) { return a.Total() > b.Total(); });

    ImageMemory totals;
    for (const ImageMemory& m : images) {
        totals.bits += m.bits;
        totals.surface += m.surface;
        totals.palette += m.palette;
        totals.native += m.native;
        totals.alphaRuns += m.alphaRuns;
        totals.additiveRuns += m.additiveRuns;
        totals.texture += m.texture;
    }

    std::string page = "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>" + LocalTimeText() + "</B></FONT><BR>";
    page += "Total Image Allocation: " + Commas(totals.Total()) + " bytes<BR>";
    page += "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>";
    for (size_t n = 0; n < images.size(); n++) {
        const ImageMemory& m = images[n];
        MemoryImage& image = *m.image;
        const int number = int(n);
        page += "<TR><TD><A HREF=" + Numbered("img%04d.png", number) +
                "><IMG SRC=" + Numbered("thumb%04d.jpg", number) + " WIDTH=64 HEIGHT=64></A></TD>";
        page += "<TD ALIGN=RIGHT>" + std::to_string(image.GetWidth()) + " x " + std::to_string(image.GetHeight()) +
                "<BR>" + Commas(m.Total()) + " bytes</TD>";
        page += BytesCell("mBits", m.bits) + BytesCell("Palletized", m.palette) + BytesCell("DDSurface", m.surface);
        // A non-zero count implies that mTextureData is set, because MeasureImage fills it only in
        // that case; this is what permits the dereference below.
        if (m.texture != 0) {
            page += std::string("<TD>Texture<BR>") + TextureFormatName(image.mTextureData->format) + "<BR>" +
                    Commas(m.texture) + "</TD>";
        } else {
            page += "<TD>&nbsp;</TD>";
        }
        page += FlagCell("Volatile", image.IsVolatile()) + FlagCell("Forced", image.AreAlphaFlagsForced()) +
                FlagCell("HasAlpha", image.HasPartialAlpha()) + FlagCell("HasTrans", image.HasTransparency());
        page += BytesCell("NativeAlpha", m.native) + BytesCell("RLAlpha", m.alphaRuns) +
                BytesCell("RLAdditive", m.additiveRuns);
        page += "<TD>" + (image.mFilePath.empty() ? std::string("&nbsp;") : image.mFilePath) + "</TD></TR>";
    }
    page += "<TR><TD>Totals</TD><TD ALIGN=RIGHT>" + Commas(totals.Total()) + " bytes</TD>";
    page += BytesCell("mBits", totals.bits) + BytesCell("Palletized", totals.palette) +
            BytesCell("DDSurface", totals.surface) + BytesCell("Texture", totals.texture);
    // Blank cells under Volatile, Forced, HasAlpha and HasTrans, which have no sum, keep the later
    // totals below their own columns.
    page += "<TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD>";
    page += BytesCell("NativeAlpha", totals.native) + BytesCell("RLAlpha", totals.alphaRuns) +
            BytesCell("RLAdditive", totals.additiveRuns) + "<TD>&nbsp;</TD></TR>";
    page += "</TABLE></CENTER></BODY></HTML>";
    // A debugging aid: a failed write is silent, as are the pictures'.
    plat::ReplaceFileAtomically(folder + "imagelist.html", page.data(), page.size());

    // Runs after the measuring, so whatever GetBits does to an image's storage cannot change the
    // figures in the page. The index matches the number used for the links above.
    for (size_t n = 0; n < images.size(); n++)
        WritePictures(*images[n].image, folder, int(n));
}

}  // namespace Quor
