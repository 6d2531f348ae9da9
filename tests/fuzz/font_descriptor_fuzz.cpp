// Font descriptors on arbitrary text: parsed with a host that serves one small glyph sheet for
// every image, then measured and drawn at two sizes.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SharedImageCache.h"

namespace {

class SheetHost : public Quor::FontSources {
public:
    SheetHost()
    {
        std::vector<uint32_t> pixels(32 * 16);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (i % 3) ? 0xFFFFFFFFu : 0x80FF0000u;
        mPixels = pixels;
        images = &mCache;
    }

private:
    Quor::Image* Load(const std::string& path) const
    {
        if (path.find("missing") != std::string::npos)
            return nullptr;
        auto* sheet = new Quor::MemoryImage(nullptr);
        sheet->SetBits(mPixels.data(), 32, 16, true);
        return sheet;
    }

    std::vector<uint32_t> mPixels;
    Quor::SharedImageCache mCache{[this](const std::string& path, const std::string&, uint32_t) { return Load(path); }};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SheetHost host;
    auto* fontData = new Quor::FontData();
    fontData->LoadFromText(&host, "fonts/fuzz.txt", std::string(reinterpret_cast<const char*>(data), size));
    {
        Quor::ImageFont font(fontData);
        Quor::MemoryImage target(nullptr);
        const std::vector<uint32_t> pixels(64 * 32, 0xFF000000u);
        target.SetBits(pixels.data(), 64, 32, true);
        Quor::Graphics g(&target);
        g.SetFont(&font);
        const std::string text = "AaBb Hello ^FF0000^World\n";
        g.DrawWrappedText(text, Quor::Rect(0, 0, 40, 0));
        font.AddTag("BOLD");
        // The input may set any point size: doubled in 64 bits and kept to an int, so the
        // harness never overflows where the font code would not.
        const int64_t larger = int64_t{font.GetPointSize()} * 2 + 1;
        font.SetPointSize(static_cast<int>(
            std::clamp<int64_t>(larger, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
        g.DrawTaggedString(text, 1, 20, 64, 0);
        font.StringWidth(text);
        font.LookupDefine("A");
    }
    return 0;
}
