/*
 * Turns a recorded frame into the answers the detectors ask for: which layers it has, what colour
 * lay at a point at a given moment, and which letters belong to which text. That moment is an
 * order number, counted across pictures, fills and texts alike. The Frame constructor gathers
 * everything once, and its queries then just read the sorted lists. PixelAt is the base for
 * pixels: AlphaAt and ColorAt rest on it, and ink boxes, see-through pictures and ColourBefore
 * rest on those two. The frame holds a reference to the log and pointers into it, so the log must
 * outlive the frame.
 */
#include "tests/screens/LayoutFrame.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "game/shell/content/ResourceBinding.h"

namespace screenkit::layout {

// A fill or picture that holds this whole rectangle starts a new layer, and ink points outside it
// are dropped.
const Quor::Rect kScreen(0, 0, 800, 600);

bool Holds(const Quor::Rect& outer, const Quor::Rect& inner)
{
    // Shared edges count as inside, so a rectangle holds itself and a picture of exactly 800 x 600
    // holds the screen.
    return inner.mX >= outer.mX && inner.mY >= outer.mY && inner.mX + inner.mWidth <= outer.mX + outer.mWidth &&
           inner.mY + inner.mHeight <= outer.mY + outer.mHeight;
}

bool HoldsPoint(const Quor::Rect& r, int x, int y)
{
    // The right and bottom edges are outside: the screen holds (799, 599) but not (800, 600). An
    // empty rectangle holds no point, which PixelAt relies on before it divides by the drawn size.
    return x >= r.mX && y >= r.mY && x < r.mX + r.mWidth && y < r.mY + r.mHeight;
}

Quor::Rect Shrunk(const Quor::Rect& r, int by)
{
    // A rectangle too small to shrink becomes empty instead of negative, though its corner still
    // moves: 3 wide shrunk by 2 is 0 wide, 2 further right.
    return Quor::Rect(r.mX + by, r.mY + by, std::max(0, r.mWidth - 2 * by), std::max(0, r.mHeight - 2 * by));
}

Quor::Rect Overlap(const Quor::Rect& a, const Quor::Rect& b)
{
    const int x0 = std::max(a.mX, b.mX), y0 = std::max(a.mY, b.mY);
    const int x1 = std::min(a.mX + a.mWidth, b.mX + b.mWidth), y1 = std::min(a.mY + a.mHeight, b.mY + b.mHeight);
    // Rectangles that merely touch have no overlap and give the empty rectangle.
    return x1 > x0 && y1 > y0 ? Quor::Rect(x0, y0, x1 - x0, y1 - y0) : Quor::Rect();
}

Quor::Rect Union(const Quor::Rect& a, const Quor::Rect& b)
{
    // An empty first rectangle adds nothing, so ink boxes can grow from a default one without
    // being stretched to (0, 0). The second is not tested this way and must not be empty.
    if (a.mWidth <= 0 || a.mHeight <= 0)
        return b;
    const int x0 = std::min(a.mX, b.mX), y0 = std::min(a.mY, b.mY);
    const int x1 = std::max(a.mX + a.mWidth, b.mX + b.mWidth), y1 = std::max(a.mY + a.mHeight, b.mY + b.mHeight);
    return Quor::Rect(x0, y0, x1 - x0, y1 - y0);
}

int Area(const Quor::Rect& r) { return std::max(0, r.mWidth) * std::max(0, r.mHeight); }

std::string Describe(const Quor::Rect& r)
{
    std::ostringstream out;
    out << "(" << r.mX << ", " << r.mY << ", " << r.mWidth << " x " << r.mHeight << ")";
    return out.str();
}

bool PixelAt(const DrawnImage& drawn, int x, int y, uint32_t* pixel)
{
    auto* picture = dynamic_cast<Quor::MemoryImage*>(drawn.image);
    // The operations whose pixels map to the screen by plain scaling, with or without a mirror.
    // For any other the answer is false, since this mapping would read the wrong pixel.
    const bool straight = drawn.op == "Blt" || drawn.op == "BltF" || drawn.op == "BltMirror" ||
                          drawn.op == "StretchBlt" || drawn.op == "StretchBltMirror";
    if (!picture || !straight || !HoldsPoint(drawn.rect, x, y))
        return false;
    // A source without width stands for the whole picture.
    const Quor::Rect src =
        drawn.source.mWidth > 0 ? drawn.source : Quor::Rect(0, 0, picture->GetWidth(), picture->GetHeight());
    // Scales the screen offset back to the source, rounding down: with 10 source pixels drawn 20
    // wide, offset 7 reads column 3, or column 6 when mirrored. The drawn width cannot be zero
    // here, as the point lies on the rectangle.
    int u = (x - drawn.rect.mX) * src.mWidth / drawn.rect.mWidth;
    if (drawn.mirrored)
        u = src.mWidth - 1 - u;
    const int v = (y - drawn.rect.mY) * src.mHeight / drawn.rect.mHeight;
    const uint32_t* bits = picture->GetBits();
    const int px = src.mX + u, py = src.mY + v;
    // The source rectangle may reach beyond the picture, so the final position is checked before
    // the bits are read.
    if (!bits || px < 0 || py < 0 || px >= picture->GetWidth() || py >= picture->GetHeight())
        return false;
    *pixel = bits[py * picture->GetWidth() + px];
    return true;
}

int AlphaAt(const DrawnImage& drawn, int x, int y)
{
    uint32_t pixel = 0;
    // Keeps "no pixel at hand" (-1) apart from "clear" (0). Callers that look for ink with a lower
    // limit drop both, while IsSeeThrough counts -1 as opaque.
    if (!PixelAt(drawn, x, y, &pixel))
        return -1;
    return static_cast<int>(pixel >> 24) * drawn.color.mAlpha / 255;
}

Quor::Color ColorAt(const DrawnImage& drawn, int x, int y)
{
    uint32_t pixel = 0;
    if (!PixelAt(drawn, x, y, &pixel))
        return Quor::Color(0, 0, 0, 0);
    // A tint of 255 leaves a channel as it is and a smaller one scales it down: alpha 200 under a
    // tint alpha of 128 becomes 100.
    const Quor::Color& tint = drawn.color;
    return Quor::Color(static_cast<int>((pixel >> 16) & 0xFF) * tint.mRed / 255,
                       static_cast<int>((pixel >> 8) & 0xFF) * tint.mGreen / 255,
                       static_cast<int>(pixel & 0xFF) * tint.mBlue / 255,
                       static_cast<int>(pixel >> 24) * tint.mAlpha / 255);
}

namespace {

double Luminance(const Quor::Color& c)
{
    // Undoes the sRGB curve, because the weights below hold for linear light. They add up to 1, so
    // white has luminance 1 and black 0.
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.mRed) + 0.7152 * channel(c.mGreen) + 0.0722 * channel(c.mBlue);
}

// An empty string is blank too; tabs and line breaks are not.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Lays a colour of that alpha over the one below, or adds it (draw mode 1).
void Lay(double rgb[3], const Quor::Color& c, int alpha, bool additive)
{
    // At alpha 128, white laid over black gives 128 in each channel. Adding keeps the colour below
    // at full strength and stops at 255.
    const double a = alpha / 255.0;
    const int channels[3] = {c.mRed, c.mGreen, c.mBlue};
    for (int i = 0; i < 3; ++i)
        rgb[i] = additive ? std::min(255.0, rgb[i] + channels[i] * a) : channels[i] * a + rgb[i] * (1 - a);
}

}  // namespace

double Contrast(const Quor::Color& a, const Quor::Color& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string NameOf(const DrawnImage& drawn)
{
    std::string name = drawn.image && !drawn.image->mFilePath.empty() ? drawn.image->mFilePath : "a picture";
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    return name + " at " + Describe(drawn.rect);
}

// The order of the steps matters: the glyph sheets must be complete before IsGlyph can keep
// letters out of the paints and pick out each text's run of letters.
Frame::Frame(const DrawLog& drawn, const std::vector<const Quor::Image*>& pictureTextImages) : log(drawn)
{
    // The pictures image fonts draw their letters from: the ones drawn inside a text's box right
    // after the text was handed to its font.
    for (const DrawnText& text : log.texts) {
        // Two pixels of slack let a letter overhang its text's box. The first letter carries the
        // text's own order, so one match gives the sheet away; from then on every draw of that
        // picture counts as a letter, wherever it lands.
        const Quor::Rect around(text.box.mX - 2, text.box.mY - 2, text.box.mWidth + 4, text.box.mHeight + 4);
        for (const DrawnImage& image : log.images) {
            if (image.order == text.order && image.image && Holds(around, image.rect))
                mGlyphSheets.insert(image.image);
        }
    }
    for (const DrawnImage& image : log.images) {
        if (image.image && !IsGlyph(image) && image.color.mAlpha > 0)
            mPaints.push_back({image.order, &image, nullptr});
    }
    for (const DrawnFill& fill : log.fills) {
        if (fill.op == "FillRect" && fill.color.mAlpha > 0)
            mPaints.push_back({fill.order, nullptr, &fill});
        // Any fill over the whole screen starts a layer, even a half-clear one that dims. Fills
        // never enter mSeeThroughStarts, so NextCover stops at them as well.
        if (fill.op == "FillRect" && fill.color.mAlpha > 0 && Holds(fill.rect, kScreen))
            mLayerStarts.push_back(fill.order);
    }
    // Pictures and fills come from two lists; ColourBefore lays them in this order and stops at
    // the first one too late.
    std::sort(mPaints.begin(), mPaints.end(), [](const Paint& a, const Paint& b) { return a.order < b.order; });
    for (const DrawnImage& image : log.images) {
        // The scan lines wash over the whole frame, so taking them for a layer would put every
        // text before them on a lower layer.
        if (image.color.mAlpha > 0 && Holds(image.rect, kScreen) && image.image != IMAGE_GAME_SCAN_LINES) {
            mLayerStarts.push_back(image.order);
            if (IsSeeThrough(image))
                mSeeThroughStarts.insert(image.order);
        }
    }
    // The layer queries use binary search, which needs sorted orders.
    std::sort(mLayerStarts.begin(), mLayerStarts.end());

    // Sized once, so a text keeps the same index here as in the log, and twin can be such an
    // index.
    texts.resize(log.texts.size());
    for (size_t t = 0; t < log.texts.size(); ++t) {
        TextPart& part = texts[t];
        const DrawnText& text = log.texts[t];
        part.text = &text;
        part.name = "\"" + text.text + "\" at " + Describe(text.box);
        part.shown = text.box.mWidth > 0 && !Blank(text.text) && text.color.mAlpha > 0;
        // The letters: the run of glyph draws that starts with the text's own order and ends
        // where the next text starts.
        int nextText = INT_MAX;
        // Stays INT_MAX for the last text, whose letters may then run to the end of the pictures.
        for (const DrawnText& other : log.texts)
            if (other.order > text.order)
                nextText = std::min(nextText, other.order);
        auto at = std::find_if(log.images.begin(), log.images.end(),
                               [&](const DrawnImage& image) { return image.order == text.order; });
        // The run needs unbroken order numbers: with this text at 12 and the next at 17, the
        // letters are at most 12 to 16. A fill or another picture in between ends it sooner.
        for (int order = text.order; at != log.images.end() && at->order == order && order < nextText && IsGlyph(*at);
             ++at, ++order)
            part.glyphs.push_back(&*at);
        Quor::Rect ink;
        for (const DrawnImage* glyph : part.glyphs) {
            // The limit of 96 takes in the soft edges of the letters, unlike the 200 that
            // InkPoints asks for. Letters without pixels at hand add no ink, and the box stands in
            // below.
            for (int y = glyph->rect.mY; y < glyph->rect.mY + glyph->rect.mHeight; ++y)
                for (int x = glyph->rect.mX; x < glyph->rect.mX + glyph->rect.mWidth; ++x)
                    if (AlphaAt(*glyph, x, y) > 96)
                        ink = Union(ink, Quor::Rect(x, y, 1, 1));
        }
        part.ink = ink.mWidth > 0 ? ink : text.box;
        // A text whose font drew no letter, the next drawing operation taking its place, was
        // clipped away (drawn under a screen that covers it).
        const auto taken = [&](int order) {
            return std::any_of(log.images.begin(), log.images.end(),
                               [&](const DrawnImage& image) { return image.order == order; }) ||
                   std::any_of(log.fills.begin(), log.fills.end(),
                               [&](const DrawnFill& fill) { return fill.order == order; });
        };
        // If nothing took the number, the text stays shown without letters, and InkPoints samples
        // its box instead.
        if (part.glyphs.empty() && taken(text.order))
            part.shown = false;
        // A shadow or outline: the same string drawn right before or after, a pixel or two off.
        for (size_t u : {t - 1, t + 1}) {
            // For the first text, t - 1 wraps round to the largest size_t, and this test drops it
            // as well as the index past the end.
            if (u >= log.texts.size())
                continue;
            const DrawnText& other = log.texts[u];
            // An exact repeat in the same place and colour is no twin. The later neighbour is
            // tried last and wins: copies 5, 6 and 7 get the twins 6, 7 and 6, so the copy drawn
            // last is the one whose twin lies before it.
            if (other.text == text.text && std::abs(other.x - text.x) <= 2 && std::abs(other.y - text.y) <= 2 &&
                (other.x != text.x || other.y != text.y || other.color != text.color))
                part.twin = static_cast<int>(u);
        }
    }

    // The pictures that are texts: the picture is its own single letter.
    std::vector<const DrawnImage*> shownPictureTexts;
    for (const DrawnImage& image : log.images) {
        if (image.image && image.color.mAlpha > 0 &&
            std::find(pictureTextImages.begin(), pictureTextImages.end(), image.image) != pictureTextImages.end())
            shownPictureTexts.push_back(&image);
    }
    mPictureTextDraws.reserve(shownPictureTexts.size());  // the parts point into it
    for (const DrawnImage* image : shownPictureTexts) {
        Quor::Rect ink;
        for (int y = image->rect.mY; y < image->rect.mY + image->rect.mHeight; ++y)
            for (int x = image->rect.mX; x < image->rect.mX + image->rect.mWidth; ++x)
                if (AlphaAt(*image, x, y) > 96)
                    ink = Union(ink, Quor::Rect(x, y, 1, 1));
        mPictureTextDraws.push_back(
            DrawnText{NameOf(*image), image->rect.mX, image->rect.mY, image->color, image->order, image->rect});
        TextPart part;
        part.text = &mPictureTextDraws.back();
        part.name = "the picture text " + NameOf(*image);
        part.shown = ink.mWidth > 0;  // turned pictures have no pixels at hand
        part.glyphs.push_back(image);
        // The box does not stand in here: a picture with no ink found is marked as not shown
        // instead.
        part.ink = ink;
        pictureTexts.push_back(part);
    }
}

bool Frame::IsSeeThrough(const DrawnImage& drawn)
{
    // Samples every eighth pixel, 100 x 75 = 7500 points for a picture of exactly the screen's
    // size, and asks for more than half to be clear. The tint counts, so a solid picture faded to
    // alpha 100 is see-through, while one without pixels at hand is not.
    int clear = 0, all = 0;
    for (int y = drawn.rect.mY + 4; y < drawn.rect.mY + drawn.rect.mHeight; y += 8)
        for (int x = drawn.rect.mX + 4; x < drawn.rect.mX + drawn.rect.mWidth; x += 8) {
            const int alpha = AlphaAt(drawn, x, y);
            ++all;
            clear += alpha >= 0 && alpha <= kSolid ? 1 : 0;
        }
    return all > 0 && clear * 2 > all;
}

bool Frame::Ignored(const DrawnImage& drawn) const
{
    return !drawn.image || drawn.color.mAlpha == 0 || drawn.image == IMAGE_GAME_SCAN_LINES || IsGlyph(drawn);
}

int Frame::NextLayer(int order) const
{
    // Looks strictly after the order, so an operation that starts a layer belongs to it: with
    // starts at 0 and 40, order 39 gives 40 and order 40 gives INT_MAX.
    const auto next = std::upper_bound(mLayerStarts.begin(), mLayerStarts.end(), order);
    return next == mLayerStarts.end() ? INT_MAX : *next;
}

int Frame::NextCover(int order) const
{
    auto next = std::upper_bound(mLayerStarts.begin(), mLayerStarts.end(), order);
    while (next != mLayerStarts.end() && mSeeThroughStarts.count(*next) > 0)
        ++next;
    return next == mLayerStarts.end() ? INT_MAX : *next;
}

int Frame::LayerStart(int order) const
{
    // The counterpart of NextLayer: with starts at 0 and 40, order 39 gives 0 and order 40 gives
    // 40.
    const auto next = std::upper_bound(mLayerStarts.begin(), mLayerStarts.end(), order);
    return next == mLayerStarts.begin() ? -1 : *(next - 1);
}

bool Frame::ColourBefore(int order, int x, int y, Quor::Color* colour) const
{
    // Starts from black and lays each paint in turn. The colour is written even when the result is
    // false, so callers must test the result first.
    double rgb[3] = {0, 0, 0};
    bool known = true, drawn = false;
    for (const Paint& paint : mPaints) {
        if (paint.order >= order)
            break;
        if (paint.fill) {
            if (HoldsPoint(paint.fill->rect, x, y)) {
                Lay(rgb, paint.fill->color, paint.fill->color.mAlpha, false);
                drawn = true;
            }
            continue;
        }
        const DrawnImage& image = *paint.image;
        if (!HoldsPoint(image.rect, x, y))
            continue;
        const Quor::Color c = ColorAt(image, x, y);
        drawn = true;
        // Asked again because ColorAt gives alpha 0 both for a clear pixel and for one not at
        // hand, and just the second makes the colour unknown.
        uint32_t pixel = 0;
        if (!PixelAt(image, x, y, &pixel)) {
            known = false;
            continue;
        }
        Lay(rgb, c, c.mAlpha, image.additive);
        if (c.mAlpha == 255 && !image.additive)
            known = true;  // painted over whatever was not known
    }
    *colour = Quor::Color(static_cast<int>(rgb[0] + 0.5), static_cast<int>(rgb[1] + 0.5),
                          static_cast<int>(rgb[2] + 0.5), 255);
    return known && drawn;
}

std::vector<std::pair<int, int>> Frame::InkPoints(const TextPart& text, int most) const
{
    std::vector<std::pair<int, int>> points;
    for (const DrawnImage* glyph : text.glyphs) {
        // Takes pixels of alpha 200 and more: the body of the strokes, without the soft edges that
        // blend into what is behind.
        for (int y = glyph->rect.mY; y < glyph->rect.mY + glyph->rect.mHeight; ++y)
            for (int x = glyph->rect.mX; x < glyph->rect.mX + glyph->rect.mWidth; ++x)
                if (AlphaAt(*glyph, x, y) >= 200 && HoldsPoint(kScreen, x, y))
                    points.emplace_back(x, y);
    }
    if (text.glyphs.empty()) {
        // Without letters, a grid of every third pixel, two in from the box's edge, stands in. A
        // text with letters but no solid pixel gets no points at all.
        const Quor::Rect inside = Shrunk(text.text->box, 2);
        for (int y = inside.mY; y < inside.mY + inside.mHeight; y += 3)
            for (int x = inside.mX; x < inside.mX + inside.mWidth; x += 3)
                if (HoldsPoint(kScreen, x, y))
                    points.emplace_back(x, y);
    }
    if (static_cast<int>(points.size()) <= most)
        return points;
    // The points are listed letter by letter, so taking the first ones would judge just the start
    // of the text. Even steps reach its end: 100 points cut to 48 give the indices 0, 2, 4, 6 and
    // so on up to 97.
    std::vector<std::pair<int, int>> spread;
    for (int i = 0; i < most; ++i)
        spread.push_back(points[points.size() * static_cast<size_t>(i) / static_cast<size_t>(most)]);
    return spread;
}

}  // namespace screenkit::layout
