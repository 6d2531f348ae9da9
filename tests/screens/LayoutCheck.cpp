#include "tests/screens/LayoutCheck.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "framework/graphics/MemoryImage.h"
#include "game/shell/content/ResourceBinding.h"

namespace screenkit {

namespace {

const Quor::Rect kScreen(0, 0, 800, 600);

bool Holds(const Quor::Rect& outer, const Quor::Rect& inner)
{
    return inner.mX >= outer.mX && inner.mY >= outer.mY && inner.mX + inner.mWidth <= outer.mX + outer.mWidth &&
           inner.mY + inner.mHeight <= outer.mY + outer.mHeight;
}

bool HoldsPoint(const Quor::Rect& r, int x, int y)
{
    return x >= r.mX && y >= r.mY && x < r.mX + r.mWidth && y < r.mY + r.mHeight;
}

Quor::Rect Shrunk(const Quor::Rect& r, int by)
{
    return Quor::Rect(r.mX + by, r.mY + by, std::max(0, r.mWidth - 2 * by), std::max(0, r.mHeight - 2 * by));
}

Quor::Rect Overlap(const Quor::Rect& a, const Quor::Rect& b)
{
    const int x0 = std::max(a.mX, b.mX), y0 = std::max(a.mY, b.mY);
    const int x1 = std::min(a.mX + a.mWidth, b.mX + b.mWidth), y1 = std::min(a.mY + a.mHeight, b.mY + b.mHeight);
    return x1 > x0 && y1 > y0 ? Quor::Rect(x0, y0, x1 - x0, y1 - y0) : Quor::Rect();
}

std::string Describe(const Quor::Rect& r)
{
    std::ostringstream out;
    out << "(" << r.mX << ", " << r.mY << ", " << r.mWidth << " x " << r.mHeight << ")";
    return out.str();
}

// The picture's own pixel at a screen point; false when its pixels are not at hand (turned
// pictures, pictures without bits) or the point is not on it.
bool PixelAt(const DrawnImage& drawn, int x, int y, uint32_t* pixel)
{
    auto* picture = dynamic_cast<Quor::MemoryImage*>(drawn.image);
    if (!picture || drawn.op == "BltRotated" || drawn.op == "BltTransformed" || !HoldsPoint(drawn.rect, x, y))
        return false;
    const Quor::Rect src =
        drawn.source.mWidth > 0 ? drawn.source : Quor::Rect(0, 0, picture->GetWidth(), picture->GetHeight());
    int u = (x - drawn.rect.mX) * src.mWidth / drawn.rect.mWidth;
    if (drawn.mirrored)
        u = src.mWidth - 1 - u;
    const int v = (y - drawn.rect.mY) * src.mHeight / drawn.rect.mHeight;
    const uint32_t* bits = picture->GetBits();
    const int px = src.mX + u, py = src.mY + v;
    if (!bits || px < 0 || py < 0 || px >= picture->GetWidth() || py >= picture->GetHeight())
        return false;
    *pixel = bits[py * picture->GetWidth() + px];
    return true;
}

// The alpha the picture puts at a screen point on it, or -1 when its pixels are not at hand:
// such a picture counts as opaque over its whole rectangle.
int AlphaAt(const DrawnImage& drawn, int x, int y)
{
    uint32_t pixel = 0;
    if (!PixelAt(drawn, x, y, &pixel))
        return -1;
    return static_cast<int>(pixel >> 24) * drawn.color.mAlpha / 255;
}

// Whether the picture shows anything (more than a faint wash) inside the area.
bool ShowsIn(const DrawnImage& drawn, const Quor::Rect& area)
{
    for (int y = area.mY; y < area.mY + area.mHeight; y += 2)
        for (int x = area.mX; x < area.mX + area.mWidth; x += 2) {
            const int alpha = AlphaAt(drawn, x, y);
            if (alpha < 0 || alpha > 96)
                return true;
        }
    return false;
}

// The pictures image fonts draw their letters from: the ones drawn inside a text's box right
// after the text was handed to its font.
std::set<const Quor::Image*> GlyphSheets(const DrawLog& log)
{
    std::set<const Quor::Image*> sheets;
    for (const DrawnText& text : log.texts) {
        const Quor::Rect around(text.box.mX - 2, text.box.mY - 2, text.box.mWidth + 4, text.box.mHeight + 4);
        for (const DrawnImage& drawn : log.images) {
            if (drawn.order == text.order && drawn.image && Overlap(drawn.rect, around).mWidth > 0)
                sheets.insert(drawn.image);
        }
    }
    return sheets;
}

bool Ignored(const DrawnImage& drawn, const std::set<const Quor::Image*>& glyphs)
{
    // The scan lines wash over everything on purpose.
    return !drawn.image || drawn.color.mAlpha == 0 || drawn.image == IMAGE_GAME_SCAN_LINES ||
           glyphs.count(drawn.image) > 0;
}

// Where the layer a drawing operation belongs to ends: at the next fill or picture over the
// whole screen (a screen opened above dims or covers what lies below it).
int NextLayer(const DrawLog& log, int order)
{
    int end = INT_MAX;
    for (const DrawnFill& fill : log.fills)
        if (fill.order > order && fill.op == "FillRect" && Holds(fill.rect, kScreen))
            end = std::min(end, fill.order);
    for (const DrawnImage& drawn : log.images)
        if (drawn.order > order && drawn.color.mAlpha > 0 && Holds(drawn.rect, kScreen) &&
            drawn.image != IMAGE_GAME_SCAN_LINES)
            end = std::min(end, drawn.order);
    return end;
}

Quor::Rect Union(const Quor::Rect& a, const Quor::Rect& b)
{
    const int x0 = std::min(a.mX, b.mX), y0 = std::min(a.mY, b.mY);
    const int x1 = std::max(a.mX + a.mWidth, b.mX + b.mWidth), y1 = std::max(a.mY + a.mHeight, b.mY + b.mHeight);
    return Quor::Rect(x0, y0, x1 - x0, y1 - y0);
}

// A panel drawn as a box (corners, edges and middle cut from one picture) arrives as a run of
// draws of that picture: all of them make the panel.
std::vector<const DrawnImage*> PiecesOf(const DrawLog& log, const DrawnImage& piece)
{
    size_t at = 0;
    while (&log.images[at] != &piece)
        ++at;
    size_t first = at, last = at;
    while (first > 0 && log.images[first - 1].image == piece.image &&
           log.images[first - 1].order == log.images[first].order - 1)
        --first;
    while (last + 1 < log.images.size() && log.images[last + 1].image == piece.image &&
           log.images[last + 1].order == log.images[last].order + 1)
        ++last;
    std::vector<const DrawnImage*> pieces;
    for (size_t i = first; i <= last; ++i)
        pieces.push_back(&log.images[i]);
    return pieces;
}

// Whether the drawing context cut the picture at an edge of the screen: it ends on that edge
// and shows less of its picture than the picture holds.
bool CutByScreen(const DrawnImage& drawn)
{
    if (!drawn.image || drawn.source.mWidth <= 0 || drawn.op != "Blt")
        return false;
    const Quor::Rect& r = drawn.rect;
    const bool cutBelow = r.mY + r.mHeight >= 600 && drawn.source.mY + drawn.source.mHeight < drawn.image->GetHeight();
    const bool cutRight = r.mX + r.mWidth >= 800 && drawn.source.mX + drawn.source.mWidth < drawn.image->GetWidth();
    const bool cutAbove = r.mY <= 0 && drawn.source.mY > 0;
    const bool cutLeft = r.mX <= 0 && drawn.source.mX > 0;
    return cutBelow || cutRight || cutAbove || cutLeft;
}

// The colour of a picture's pixel at a screen point, or alpha 0 where it has none at hand.
Quor::Color ColorAt(const DrawnImage& drawn, int x, int y)
{
    uint32_t pixel = 0;
    if (!PixelAt(drawn, x, y, &pixel))
        return Quor::Color(0, 0, 0, 0);
    return Quor::Color(static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                       static_cast<int>(pixel & 0xFF), static_cast<int>(pixel >> 24));
}

// The average colour of the (mostly opaque) pixels the pieces put under the box; alpha 0 when
// none are at hand.
Quor::Color AverageUnder(const std::vector<const DrawnImage*>& pieces, const Quor::Rect& box)
{
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = box.mY; y < box.mY + box.mHeight; y += 2)
        for (int x = box.mX; x < box.mX + box.mWidth; x += 2)
            for (const DrawnImage* piece : pieces) {
                const Quor::Color c = ColorAt(*piece, x, y);
                if (c.mAlpha > 160) {
                    r += c.mRed;
                    g += c.mGreen;
                    b += c.mBlue;
                    ++n;
                    break;
                }
            }
    if (n == 0)
        return Quor::Color(0, 0, 0, 0);
    return Quor::Color(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n), 255);
}

double Luminance(const Quor::Color& c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.mRed) + 0.7152 * channel(c.mGreen) + 0.0722 * channel(c.mBlue);
}

// The contrast ratio of two colours (1 to 21); 0 when the background is not known.
double Contrast(const Quor::Color& text, const Quor::Color& under)
{
    if (under.mAlpha == 0)
        return 0;
    const double a = Luminance(text), b = Luminance(under);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The opaque run of a small picture's column at x: its face, in screen coordinates.
Quor::Rect FaceAt(const DrawnImage& drawn, int x)
{
    int top = -1, bottom = -1;
    for (int y = drawn.rect.mY; y < drawn.rect.mY + drawn.rect.mHeight; ++y) {
        if (ColorAt(drawn, x, y).mAlpha > 200) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return top < 0 ? Quor::Rect() : Quor::Rect(drawn.rect.mX, top, drawn.rect.mWidth, bottom - top + 1);
}

// The alpha from which a picture's pixel is its face rather than its shadow or glow.
constexpr int kSolid = 160;

// The alpha a run of pieces puts at a screen point: 0 outside all of them (-1: not at hand).
int AlphaOfPieces(const std::vector<const DrawnImage*>& pieces, int x, int y)
{
    for (const DrawnImage* piece : pieces)
        if (HoldsPoint(piece->rect, x, y))
            return AlphaAt(*piece, x, y);
    return 0;
}

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::vector<std::string> FindLayoutFaults(const DrawLog& log, const PaintedPanels& paintedPanels, const Popups& popups)
{
    std::vector<std::string> faults;
    const std::set<const Quor::Image*> glyphs = GlyphSheets(log);
    for (size_t t = 0; t < log.texts.size(); ++t) {
        const DrawnText& text = log.texts[t];
        const Quor::Rect& box = text.box;
        if (box.mWidth <= 0 || Blank(text.text) || text.color.mAlpha == 0)
            continue;
        const std::string name = "\"" + text.text + "\" at " + Describe(box);
        if (!Holds(kScreen, box)) {
            faults.push_back(name + " runs off the screen");
            continue;
        }
        const int cx = box.mX + box.mWidth / 2, cy = box.mY + box.mHeight / 2;

        // What it sits on: the topmost picture under its middle drawn since the last full-screen
        // layer, or a panel painted into the screen's picture.
        const DrawnImage* base = nullptr;
        for (const DrawnImage& drawn : log.images) {
            if (drawn.order >= text.order)
                break;
            if (Ignored(drawn, glyphs))
                continue;
            if (Holds(drawn.rect, kScreen))
                base = nullptr;
            else if (HoldsPoint(drawn.rect, cx, cy) && AlphaAt(drawn, cx, cy) != 0)
                base = &drawn;
        }
        const std::vector<const DrawnImage*> pieces = base ? PiecesOf(log, *base) : std::vector<const DrawnImage*>();
        Quor::Rect panel;
        for (const DrawnImage* piece : pieces)
            panel = panel.mWidth > 0 ? Union(panel, piece->rect) : piece->rect;
        bool painted = false;
        for (const Quor::Rect& plate : paintedPanels) {
            if (HoldsPoint(plate, cx, cy) && (!base || plate.mWidth * plate.mHeight < panel.mWidth * panel.mHeight)) {
                panel = plate;
                painted = true;
            }
        }
        if (panel.mWidth > 0) {
            bool inside = Holds(Shrunk(panel, kPanelMargin), box);
            // A shaped picture (a bubble, a plate with round ends) must be under the text's
            // corners too, a margin out.
            if (inside && !painted) {
                const Quor::Rect out(box.mX - kPanelMargin, box.mY - 1, box.mWidth + 2 * kPanelMargin, box.mHeight + 2);
                for (const auto& [x, y] : {std::pair<int, int>{out.mX, out.mY},
                                           {out.mX + out.mWidth - 1, out.mY},
                                           {out.mX, out.mY + out.mHeight - 1},
                                           {out.mX + out.mWidth - 1, out.mY + out.mHeight - 1}}) {
                    const int alpha = AlphaOfPieces(pieces, x, y);
                    inside = inside && (alpha < 0 || alpha > kSolid);
                }
            }
            if (!inside)
                faults.push_back(name + " runs past the edge of its panel " + Describe(panel));
            else if (!Holds(kScreen, panel) || std::any_of(pieces.begin(), pieces.end(),
                                                           [](const DrawnImage* piece) { return CutByScreen(*piece); }))
                faults.push_back(name + " sits on a panel that runs off the screen " + Describe(panel));
        }

        // A fill laid over the picture before the text (an edit field's box) hides its colours.
        const bool filledOver = base && std::any_of(log.fills.begin(), log.fills.end(), [&](const DrawnFill& fill) {
                                    return fill.op == "FillRect" && fill.order > base->order &&
                                           fill.order < text.order && fill.color.mAlpha >= 100 &&
                                           HoldsPoint(fill.rect, cx, cy);
                                });
        if (base && !painted && !filledOver) {
            // Readable: the text's colour stands out from the picture under it (a shadow drawn
            // under the same text a pixel off is part of the text).
            const bool shadow = t + 1 < log.texts.size() && log.texts[t + 1].text == text.text &&
                                std::abs(log.texts[t + 1].x - text.x) <= 1 &&
                                std::abs(log.texts[t + 1].y - text.y) <= 1;
            const double contrast = Contrast(text.color, AverageUnder(pieces, box));
            if (!shadow && contrast > 0 && contrast < kLeastContrast)
                faults.push_back(name + " hardly stands out from the picture under it (contrast " +
                                 std::to_string(contrast).substr(0, 4) + ")");
            // On a button, the label sits in the middle of the button's face.
            const Quor::Rect face = FaceAt(*base, cx);
            if (panel.mHeight <= 60 && face.mHeight > 0 && std::abs(cy - (face.mY + face.mHeight / 2)) > kOffCentre)
                faults.push_back(name + " sits off the middle of its button's face " + Describe(face));
        }

        // Pictures drawn later on its own layer that cover part of it (one that covers all of it
        // is a layer above).
        const Quor::Rect core = Shrunk(box, 1);
        const int layerEnd = NextLayer(log, text.order);
        for (const DrawnImage& drawn : log.images) {
            if (drawn.order < text.order || Ignored(drawn, glyphs) ||
                std::find(popups.begin(), popups.end(), drawn.image) != popups.end())
                continue;
            if (drawn.order >= layerEnd)
                break;
            const Quor::Rect hit = Overlap(drawn.rect, core);
            if (hit.mWidth > 0 && !Holds(drawn.rect, box) && ShowsIn(drawn, hit)) {
                faults.push_back(name + " is covered by a picture drawn over it at " + Describe(drawn.rect));
                break;
            }
        }
    }
    return faults;
}

}  // namespace screenkit
