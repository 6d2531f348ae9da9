/*
 * Shrinks each added frame to a half-size thumbnail and later lays the thumbnails out as one PNG
 * grid with a text index beside it. Names and thumbnails sit in parallel lists, so one index
 * serves both. Write reads those lists without changing them, and fails if nothing was added.
 */
#include "tests/screens/ScreenSheet.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/PngWriter.h"

namespace screenkit {

namespace {

constexpr int kThumbW = 400, kThumbH = 300, kPerRow = 4, kGap = 8;

// The average of the four pixels, channel by channel, made opaque.
uint32_t Average(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sum =
            ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) + ((d >> shift) & 0xFF);
        // The quotient stays within 0 to 255, so it can't spill into the next channel; 255, 255,
        // 255 and 254 give 1019 / 4 = 254.
        out |= (sum / 4) << shift;
    }
    return out;
}

}  // namespace

void ScreenSheet::Add(const std::string& name, const std::vector<uint32_t>& frame)
{
    std::vector<uint32_t> thumb(kThumbW * kThumbH, 0xFF000000u);
    // A frame that is too short keeps its black thumbnail and so still holds its place.
    if (frame.size() >= 800u * 600u) {
        for (int y = 0; y < kThumbH; ++y)
            for (int x = 0; x < kThumbW; ++x) {
                // Thumbnail pixel (1, 1) starts at 1602 and averages 1602, 1603, 2402 and 2403.
                const size_t i = static_cast<size_t>(2 * y) * 800 + 2 * x;
                thumb[y * kThumbW + x] = Average(frame[i], frame[i + 1], frame[i + 800], frame[i + 801]);
            }
    }
    mNames.push_back(name);
    mThumbs.push_back(std::move(thumb));
    if (mFolder.empty() || frame.size() < 800u * 600u)
        return;
    std::unique_ptr<ImageLib::DecodedImage> whole(ImageLib::NewImage(800, 600, false));
    if (!whole)
        return;
    std::copy(frame.begin(), frame.begin() + 800 * 600, whole->GetBits());
    std::string number = std::to_string(mNames.size());
    // Pads to three digits, 7 becoming "007"; the min keeps the unsigned subtraction from wrapping
    // at longer numbers.
    number.insert(0, 3 - std::min<size_t>(3, number.size()), '0');
    ImageLib::SavePNG(mFolder + "/" + number + " " + name + ".png", *whole);
}

bool ScreenSheet::Write(const std::string& path) const
{
    if (mThumbs.empty())
        return false;
    // Rounds up: five thumbnails need (5 + 3) / 4 = 2 rows.
    const int rows = static_cast<int>((mThumbs.size() + kPerRow - 1) / kPerRow);
    const int width = kPerRow * (kThumbW + kGap) + kGap, height = rows * (kThumbH + kGap) + kGap;
    std::unique_ptr<ImageLib::DecodedImage> sheet(ImageLib::NewImage(width, height, false));
    if (!sheet)
        return false;
    uint32_t* bits = sheet->GetBits();
    std::fill(bits, bits + static_cast<size_t>(width) * height, 0xFF404040u);
    std::ofstream names(path + ".txt");
    for (size_t n = 0; n < mThumbs.size(); ++n) {
        const int col = static_cast<int>(n % kPerRow), row = static_cast<int>(n / kPerRow);
        const int ox = kGap + col * (kThumbW + kGap), oy = kGap + row * (kThumbH + kGap);
        for (int y = 0; y < kThumbH; ++y)
            std::copy(mThumbs[n].begin() + y * kThumbW, mThumbs[n].begin() + (y + 1) * kThumbW,
                      bits + static_cast<size_t>(oy + y) * width + ox);
        names << "row " << row + 1 << ", column " << col + 1 << ": " << mNames[n] << "\n";
    }
    return ImageLib::SavePNG(path, *sheet) && names.good();
}

}  // namespace screenkit
