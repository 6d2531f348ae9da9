// A font drawn from glyph images described by a font descriptor. For its point size, scale
// and tags it picks the active layers of the shared font data, builds scaled glyph images
// when needed, and draws a string by queuing one glyph draw per character and layer, sorted by
// draw order (a shadow layer with a low order lies under every face glyph of the string).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Font.h"
#include "framework/graphics/FontData.h"

namespace Quor {

class MemoryImage;

class ActiveFontLayer {
public:
    ActiveFontLayer() = default;
    ActiveFontLayer(const ActiveFontLayer& other);  // an owned image is copied, a borrowed one shared
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer();

    FontLayer* mBaseFontLayer = nullptr;
    Image* mScaledImage = nullptr;  // scaled glyphs (owned) or the layer's own image
    bool mOwnsImage = false;
    std::array<Rect, 256> mScaledCharImageRects;
};

class ImageFont : public Font {
public:
    // Scaled glyph sheets larger than this many pixels are not built (the layer draws nothing):
    // a tiny layer point size against a huge font size would otherwise ask for any amount.
    static constexpr int64_t kMaxScaledPixels = int64_t(1) << 24;
    // Glyph draws queued per string over all layers.
    static constexpr int kGlyphPoolSize = 4096;

    ImageFont(const FontSources* sources, const std::string& descriptorPath);
    // Legacy form: a glyph strip image (not owned) and its metrics text file.
    ImageFont(Image* stripImage, const std::string& metricsPath);
    // Made from already loaded font data (shared, counted).
    explicit ImageFont(FontData* fontData);
    ImageFont(const ImageFont& other);
    ~ImageFont() override;

    int StringWidth(const std::string& text) override;
    int CharWidth(char c) override;
    int CharWidthKern(char c, char previous) override;
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip) override;
    Font* Duplicate() const override { return new ImageFont(*this); }

    virtual void BuildActiveLayers();
    // Drawn glyph rectangles are appended to rects and the width written to width when given.
    virtual void DrawStringEx(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip,
                              std::vector<Rect>* rects, int* width);
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize() const { return mPointSize; }
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize() const { return mFontData->GetDefaultPointSize(); }
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag) const;
    virtual std::string LookupDefine(const std::string& name);
    virtual void Prepare();

    FontData* GetFontData() const { return mFontData; }
    size_t GetActiveLayerCount() const { return mActiveLayerList.size(); }

private:
    void InitFromData();

    FontData* mFontData;  // shared, counted
    int mPointSize = 0;
    std::vector<std::string> mTagVector;  // upper case
    bool mActiveListValid = false;
    std::vector<std::unique_ptr<ActiveFontLayer>> mActiveLayerList;  // in base-layer order
    double mScale = 1.0;
};

}  // namespace Quor
