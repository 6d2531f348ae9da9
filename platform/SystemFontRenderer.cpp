/*
 * Turns a font description into an opened FreeType face, then measures and draws text with it one
 * byte at a time. Create maps the face name, has fontconfig pick a file, opens and sizes the face,
 * and only then runs the constructor, which reads metrics that exist only once a size is set.
 * TextWidth and Render both go through Impl::LoadGlyph, which overwrites the face's single glyph
 * slot, so one renderer must not be used by two threads at once; the mutex covers only the font
 * search.
 */
#include "platform/SystemFontRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/TextCodec.h"

#if defined(__SANITIZE_ADDRESS__)
#define BW_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BW_LEAK_CHECKED 1
#endif
#endif
#ifdef BW_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace plat {

namespace {

std::mutex gFontconfigLock;  // matching is done rarely; one at a time keeps fontconfig simple

std::string FindFontFile(const std::string& family, const bool bold, const bool italic, int* index)
{
    const std::lock_guard<std::mutex> lock(gFontconfigLock);
#ifdef BW_LEAK_CHECKED
    // Fontconfig loses a few bytes while it parses its configuration files; they are its own,
    // made once per process, and not ours to report.
    __lsan_disable();
#endif
    const bool ready = FcInit();
#ifdef BW_LEAK_CHECKED
    // Must follow FcInit directly, so that the allocations made below are still checked for leaks.
    __lsan_enable();
#endif
    if (!ready)
        return std::string();
    FcPattern* const pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions have to run before FcFontMatch: they add the configured aliases and fill
    // in the values the pattern leaves open. The match is the nearest font, not an exact one, so
    // an unknown family normally still yields a file.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* const match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    if (match) {
        // The string belongs to the match, so it is copied into path before the pattern is
        // destroyed.
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
            *index = 0;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

}  // namespace

// Owns the FreeType handles. Both start null, so Create can drop a half-built Impl at any step;
// the face is released before the library it came from.
struct SystemFontRenderer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool emboldenSynth = false;  // bold asked but the face is regular
    bool slantSynth = false;     // italic asked but the face is upright
    int underlineTop = 0;        // rows below the baseline
    int underlineThickness = 0;

    ~Impl()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    // Loads the glyph of a 1252 byte (outline transformed when synthesising); false when none.
    bool LoadGlyph(const uint8_t byte, const bool render)
    {
        // A character the face lacks gives index 0, the face's "missing" glyph, so it is still
        // drawn and still takes up width.
        const FT_UInt index = FT_Get_Char_Index(face, Cp1252ToUnicode(byte));
        // Embedded bitmaps are refused because the synthetic styles below can only change an
        // outline.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
            return false;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // The strength is in 1/64 pixel: a 24th of the em, but at least one pixel. At 48
            // pixels it is 128 (two pixels); at 12 it would be 32 and is raised to 64. Only the
            // outline changes, not slot->advance, so measuring and drawing stay in step.
            if (emboldenSynth)
                FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(64, face->size->metrics.y_ppem * 64 / 24));
            if (slantSynth) {
                // In 16.16 fixed point 0x366A is about 0.2126, so a point 10 pixels above the
                // baseline moves about 2 pixels right and one below it moves left.
                const FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
                FT_Outline_Transform(&slot->outline, &shear);
            }
        }
        return !render || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0;
    }
};

SystemFontRenderer::SystemFontRenderer(std::unique_ptr<Impl> impl, const SystemFontDescription& description)
    : impl_(std::move(impl)), description_(description)
{
    const FT_Size_Metrics& metrics = impl_->face->size->metrics;
    // Metrics are in 1/64 pixel and are rounded up so that no partial row is lost: 594 gives (594
    // + 63) >> 6 = 10. The descender is negative below the baseline, hence the sign change.
    ascent_ = int((metrics.ascender + 63) >> 6);
    const int descent = int((-metrics.descender + 63) >> 6);
    height_ = ascent_ + descent;
    const FT_Fixed yScale = metrics.y_scale;
    // The position is negative below the baseline. At least 1 keeps the line off the baseline
    // itself, and the thickness never rounds down to nothing.
    impl_->underlineTop = std::max(1, int(-FT_MulFix(impl_->face->underline_position, yScale) >> 6));
    impl_->underlineThickness = std::max(1, int((FT_MulFix(impl_->face->underline_thickness, yScale) + 32) >> 6));
}

SystemFontRenderer::~SystemFontRenderer() = default;

// The comparison ignores case; a name without a mapping is returned exactly as given.
std::string SystemFontRenderer::MapFaceName(const std::string& face)
{
    std::string lower;
    for (const char c : face)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "arial" || lower == "arial unicode ms" || lower == "tahoma")
        return "DejaVu Sans";
    if (lower == "courier new")
        return "DejaVu Sans Mono";
    return face;
}

std::unique_ptr<SystemFontRenderer> SystemFontRenderer::Create(const SystemFontDescription& description)
{
    // The size is bounded: glyph bitmaps and the text image grow with its square.
    if (description.pixelHeight <= 0 || description.pixelHeight > 1000)
        return nullptr;
    int index = 0;
    const std::string path = FindFontFile(MapFaceName(description.face), description.bold, description.italic, &index);
    if (path.empty())
        return nullptr;
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0)
        return nullptr;
    if (FT_New_Face(impl->library, path.c_str(), index, &impl->face) != 0) {
        // Keeps ~Impl from releasing a face that was never opened.
        impl->face = nullptr;
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(impl->face, 0, FT_UInt(description.pixelHeight)) != 0)
        return nullptr;
    // A style is synthesised only when the matched face lacks it, so a true bold face is not
    // thickened twice.
    impl->emboldenSynth = description.bold && !(impl->face->style_flags & FT_STYLE_FLAG_BOLD);
    impl->slantSynth = description.italic && !(impl->face->style_flags & FT_STYLE_FLAG_ITALIC);
    return std::unique_ptr<SystemFontRenderer>(new SystemFontRenderer(std::move(impl), description));
}

// Each advance is rounded before it is added, just as Render moves its pen: 480 (7.5 pixels)
// counts as 8.
int SystemFontRenderer::TextWidth(const std::string& text)
{
    int64_t width = 0;
    for (const char c : text)
        if (impl_->LoadGlyph(uint8_t(c), false))
            width += (impl_->face->glyph->advance.x + 32) >> 6;
    return int(std::min<int64_t>(width, 1 << 30));
}

void SystemFontRenderer::Render(const std::string& text, const int penX, const int baselineY, uint8_t* coverage,
                                const int width, const int height, const int stride)
{
    const auto plot = [&](const int x, const int y, const int value) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        // Neighbouring glyphs may overlap, so coverage is added as int and capped: 200 + 100 gives
        // 255 instead of wrapping to 44.
        uint8_t& pixel = coverage[size_t(y) * size_t(stride) + size_t(x)];
        pixel = uint8_t(std::min(255, pixel + value));
    };
    int64_t pen = penX;
    for (const char c : text) {
        // The rest of the text is not loaded once the pen reaches the right edge; the underline
        // then runs up to that edge.
        if (pen >= width)
            break;
        if (!impl_->LoadGlyph(uint8_t(c), true))
            continue;
        const FT_GlyphSlot slot = impl_->face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // bitmap_left counts from the pen to the right, bitmap_top from the baseline up to the
        // first row, so the latter is subtracted.
        const int64_t left = pen + slot->bitmap_left;
        const int top = baselineY - slot->bitmap_top;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && left + int64_t(bitmap.width) > 0)
            for (unsigned row = 0; row < bitmap.rows; ++row)
                for (unsigned col = 0; col < bitmap.width; ++col)
                    plot(int(left + col), top + int(row), bitmap.buffer[int64_t(row) * bitmap.pitch + col]);
        pen += (slot->advance.x + 32) >> 6;
    }
    if (description_.underline) {
        const int64_t end = std::min<int64_t>(pen, width);
        for (int t = 0; t < impl_->underlineThickness; ++t)
            for (int64_t x = std::max(0, penX); x < end; ++x)
                plot(int(x), baselineY + impl_->underlineTop + t, 255);
    }
}

}  // namespace plat
