// Installed typefaces through fontconfig and FreeType, standing in for the system's font
// output: a face name picks an installed face (the usual Windows names map to DejaVu), and
// text is measured and rendered as 8-bit coverage that the caller writes as alpha.
// Text is Windows-1252 and converted to Unicode here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

struct SystemFontDescription {
    std::string face;     // as the program names it ("Arial", "Courier New", ...)
    int pixelHeight = 0;  // character (em) height in pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class SystemFontRenderer {
public:
    // Null when no face can be found or opened.
    static std::unique_ptr<SystemFontRenderer> Create(const SystemFontDescription& description);
    ~SystemFontRenderer();
    SystemFontRenderer(const SystemFontRenderer&) = delete;
    SystemFontRenderer& operator=(const SystemFontRenderer&) = delete;

    // The installed family that the program's face name stands for.
    static std::string MapFaceName(const std::string& face);

    const SystemFontDescription& GetDescription() const { return description_; }
    int GetAscent() const { return ascent_; }
    int GetHeight() const { return height_; }  // ascent + descent
    // Sum of the rounded advances; no kerning.
    int TextWidth(const std::string& text);
    // Adds the text's coverage into the buffer (saturating), pen at (penX, baselineY) in
    // buffer pixels; whatever falls outside width x height is cut off.
    void Render(const std::string& text, int penX, int baselineY, uint8_t* coverage, int width, int height, int stride);

private:
    struct Impl;
    explicit SystemFontRenderer(std::unique_ptr<Impl> impl, const SystemFontDescription& description);

    std::unique_ptr<Impl> impl_;
    SystemFontDescription description_;
    int ascent_ = 0;
    int height_ = 0;
};

}  // namespace plat
