// What the layout check's detectors share: rectangle helpers, the pixels of the pictures a frame
// drew, the colour the screen has at a point before a given drawing operation, and the texts of
// the frame with the letters their font drew for them.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "tests/screens/ScreenKit.h"

namespace screenkit::layout {

extern const Quor::Rect kScreen;
// The alpha from which a picture's pixel is its face rather than its shadow or glow.
constexpr int kSolid = 160;

bool Holds(const Quor::Rect& outer, const Quor::Rect& inner);
bool HoldsPoint(const Quor::Rect& r, int x, int y);
Quor::Rect Shrunk(const Quor::Rect& r, int by);
Quor::Rect Overlap(const Quor::Rect& a, const Quor::Rect& b);
Quor::Rect Union(const Quor::Rect& a, const Quor::Rect& b);
int Area(const Quor::Rect& r);
std::string Describe(const Quor::Rect& r);

// The picture's own pixel (0xAARRGGBB) at a screen point; false when its pixels are not at hand
// (turned pictures, pictures without bits) or the point is not on it.
bool PixelAt(const DrawnImage& drawn, int x, int y, uint32_t* pixel);
// The alpha the picture puts at a screen point on it (its tint's alpha applied), or -1 when its
// pixels are not at hand: such a picture counts as opaque over its whole rectangle.
int AlphaAt(const DrawnImage& drawn, int x, int y);
// The picture's pixel at a screen point, tint applied; alpha 0 where it has none at hand.
Quor::Color ColorAt(const DrawnImage& drawn, int x, int y);

// The contrast ratio of two colours as the web's accessibility guidelines measure it, from
// their relative luminance: 1 (none) to 21 (black on white).
double Contrast(const Quor::Color& a, const Quor::Color& b);

// A picture's name in a fault: the file it came from, or its size.
std::string NameOf(const DrawnImage& drawn);

// One text of the frame as the detectors see it.
struct TextPart {
    const DrawnText* text = nullptr;
    std::string name;                       // "\"text\" at (x, y, w x h)"
    bool shown = false;                     // has a box, is not blank, is not clear
    std::vector<const DrawnImage*> glyphs;  // the draws its image font made for its letters
    Quor::Rect ink;                         // where the letters put ink (the box when unknown)
    int twin = -1;                          // the same text drawn a pixel or two off: its shadow
};

class Frame {
public:
    // Draws of the pictures given as picture texts become texts of their own, in pictureTexts.
    explicit Frame(const DrawLog& drawn, const std::vector<const Quor::Image*>& pictureTextImages = {});
    Frame(const Frame&) = delete;  // the picture texts point into it
    Frame& operator=(const Frame&) = delete;

    const DrawLog& log;
    std::vector<TextPart> texts;
    // The pictures that are texts, as drawn: their letters are their solid pixels. The cover
    // check judges them, and the placement check keeps them on the screen and on a painted
    // panel (a label on a tile sits as its picture lays it out).
    std::vector<TextPart> pictureTexts;

    bool IsGlyph(const DrawnImage& drawn) const { return mGlyphSheets.count(drawn.image) > 0; }
    // Pictures no text is judged against: none, clear, the scan lines that wash over everything
    // on purpose, a font's letters.
    bool Ignored(const DrawnImage& drawn) const;
    // Where the layer a drawing operation belongs to ends: at the next fill or picture over the
    // whole screen (a screen opened above dims or covers what lies below it).
    int NextLayer(int order) const;
    // Where the layer of a drawing operation starts (-1: the frame's first layer).
    int LayerStart(int order) const;
    // The next layer start after that order that hides what lies below: a picture over the
    // whole screen that is clear over most of it (a frame round the board) lays itself over
    // the layer, it does not cover it.
    int NextCover(int order) const;
    // The layer starts: orders of the fills and pictures over the whole screen.
    const std::vector<int>& LayerStarts() const { return mLayerStarts; }
    // The colour of the screen at a point once every drawing operation before that order has
    // run, texts left out; false where a picture whose pixels are not at hand lies there, or
    // where nothing was drawn.
    bool ColourBefore(int order, int x, int y, Quor::Color* colour) const;
    // Points where the text's letters put solid ink (a grid over its box without a font's
    // letters), at most about that many.
    std::vector<std::pair<int, int>> InkPoints(const TextPart& text, int most) const;

private:
    // A picture over the whole screen that is clear over most of it.
    static bool IsSeeThrough(const DrawnImage& drawn);

    struct Paint {
        int order;
        const DrawnImage* image;
        const DrawnFill* fill;
    };
    std::set<const Quor::Image*> mGlyphSheets;
    std::vector<Paint> mPaints;  // pictures and fills in drawing order, letters left out
    std::vector<int> mLayerStarts;
    std::set<int> mSeeThroughStarts;  // layer starts of pictures over the screen clear over most of it
    std::vector<DrawnText> mPictureTextDraws;
};

// The detectors; each adds one line per fault.
void FindPlacementFaults(const Frame& frame, const std::vector<Quor::Rect>& paintedPanels,
                         std::vector<std::string>& faults);
void FindContrastFaults(const Frame& frame, std::vector<std::string>& faults);
void FindCoverFaults(const Frame& frame, const std::vector<const Quor::Image*>& popups,
                     std::vector<std::string>& faults);
void FindOverlapFaults(const Frame& frame, std::vector<std::string>& faults);
void FindStrayPictureFaults(const Frame& frame, const std::vector<const Quor::Image*>& popups,
                            std::vector<std::string>& faults);

}  // namespace screenkit::layout
