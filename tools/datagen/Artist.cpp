/*
 * Turns a resource row (recipe name, argument, size, cel count) into a finished picture. Draw
 * picks a painter by recipe name; the painters build layers back to front on canvases, with shapes
 * given as signed distances that are negative inside. Tile and Award rest on Emoji for their
 * centre picture, and Tile also borrows Misc and DrawnCreature, so a change to one of these shows
 * in several recipes. Colours by region come from one table through Habitat. The five font faces
 * are loaded once by the constructor, and Ok has to hold before text or emoji are drawn.
 */
#include "tools/datagen/Artist.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace datagen {

namespace {

// The first row doubles as the fallback that Habitat returns for an unknown code, so moving
// another row to the top changes the look of those pictures.
const HabitatLook kHabitats[] = {
    // code plate skyTop skyBottom far mid near ground aurora
    {"AM", Hex(0x3f9a48), Hex(0x7cc6e8), Hex(0xe6f4d0), Hex(0x4f8f5a), Hex(0x2f7a3a), Hex(0x1f5a2a), 0, false},
    {"GC", Hex(0xc9663a), Hex(0x6fb0e0), Hex(0xf8d9a8), Hex(0xd98a5a), Hex(0xb8583a), Hex(0x8a3a26), 1, false},
    {"AL", Hex(0x2f8a8a), Hex(0x5a9ad0), Hex(0xd8ecf0), Hex(0x9ab8c8), Hex(0x3a6e5a), Hex(0x24503e), 2, false},
    {"AR", Hex(0x4f9ad0), Hex(0x1a2a5a), Hex(0x6a9ac8), Hex(0xc8e0f0), Hex(0xe0f0fa), Hex(0xf4fbff), 3, true},
    {"EU", Hex(0x7fa23a), Hex(0x88c0f0), Hex(0xeaf4e0), Hex(0x9ac078), Hex(0x6fa24a), Hex(0x4a7f30), 0, false},
    {"DE", Hex(0xd9a23a), Hex(0x58a8e8), Hex(0xfae8b8), Hex(0xe8c07a), Hex(0xdca85a), Hex(0xc88a40), 4, false},
    {"AF", Hex(0xd9822a), Hex(0xf0a050), Hex(0xfce0a0), Hex(0xc89a58), Hex(0xb07a3a), Hex(0x7a5a2a), 0, false},
    {"AS", Hex(0xc24f6a), Hex(0xe8a0b8), Hex(0xfbe8e0), Hex(0x9ab0a8), Hex(0x5f8f6a), Hex(0x3a6a4a), 2, false},
    {"AU", Hex(0x9a5ab0), Hex(0x5a5aa8), Hex(0xf8b888), Hex(0xb8684a), Hex(0x9a4a30), Hex(0x6a3222), 0, false},
    {"PA", Hex(0x2f7fc0), Hex(0x4aa8e8), Hex(0xd8f4f8), Hex(0x58b8c8), Hex(0x2a88b0), Hex(0x1a5a8a), 5, false},
};

// Splits at any run of white space, so doubled blanks give no empty words. Empty or blank text
// gives an empty list, which callers test before they index.
std::vector<std::string> Words(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// The weights add up to 1, so white stays 1 and black 0, while pure green becomes 0.59. Alpha
// passes through unchanged, which keeps soft edges soft.
Rgba Luma(const Rgba& c)
{
    const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {l, l, l, c.a};
}

// A soft drop shadow of a picture, blurred and offset.
void DrawWithShadow(Canvas& dst, const Canvas& pic, float x, float y, float w, float h, int blur, float dx, float dy,
                    float strength)
{
    // The shadow gets a layer of the full target size, not the picture's, so the blur has room to
    // spread past the picture's box. The picture goes on last and covers the middle of its own
    // shadow.
    Canvas shadow(dst.Width(), dst.Height());
    shadow.Draw(pic.Silhouette(Hex(0x2a1608), strength), x + dx, y + dy, w, h);
    shadow.Blur(blur);
    dst.Draw(shadow, 0, 0);
    dst.Draw(pic, x, y, w, h);
}

}  // namespace

// Never fails: a code that is not in the table gets the first row. The reference points into a
// static table and stays valid for the whole run.
const HabitatLook& Habitat(const std::string& code)
{
    for (const HabitatLook& h : kHabitats)
        if (code == h.code)
            return h;
    return kHabitats[0];
}

// The font folder is joined with a slash here, while the emoji path names the font file itself.
Artist::Artist(const std::string& fontFolder, const std::string& emojiPath)
    : sans_(new Typeface(fontFolder + "/DejaVuSans.ttf")),
      bold_(new Typeface(fontFolder + "/DejaVuSans-Bold.ttf")),
      condensed_(new Typeface(fontFolder + "/DejaVuSansCondensed-Bold.ttf")),
      serif_(new Typeface(fontFolder + "/DejaVuSerif-BoldItalic.ttf")),
      emoji_(new EmojiFace(emojiPath))
{
}

// One face that failed is enough to make the whole Artist unusable; the constructor itself does
// not check them.
bool Artist::Ok() const { return sans_->Ok() && bold_->Ok() && condensed_->Ok() && serif_->Ok() && emoji_->Ok(); }

// The recipe is a hexadecimal code point followed by modifiers, all split at colons, as in
// "1f41f:mirror:rot20". Colour modifiers and mirror change the picture at once, in the order
// written; rot, glow, disc and the gold rim are only noted and applied after the loop, so their
// place in the recipe does not matter.
Canvas Artist::Emoji(const std::string& recipe, int size)
{
    const std::vector<std::string> parts = SplitOn(recipe, ':');
    Canvas out(size, size);
    const std::string code = parts.empty() ? "2753" : parts[0];
    size_t used = 0;
    // stoul stops at the first character that is not a hex digit and throws by itself if there is
    // none. The count in used exposes the half-read case: "clownfsh" reads as c with used at 1 of
    // 8.
    const unsigned cp = unsigned(std::stoul(code, &used, 16));
    if (used != code.size())
        // A misspelt drawn creature ("clownfsh") would read as a short code point and give a
        // plain disc without a word: refuse it, so the row is reported.
        throw std::invalid_argument("not a code point: " + code);
    Canvas pic = emoji_->Picture(cp);
    // This also keeps a zero size away from the division that works out the scale below. Modifiers
    // have no effect on the plain disc.
    if (pic.Width() == 0) {
        // Not in this emoji face: a plain disc keeps the picture readable.
        out.FillSdf([&](float x, float y) { return SdCircle(x, y, size / 2.0f, size / 2.0f, size * 0.42f); },
                    Hex(0xf2c94c));
        return out;
    }
    float angle = 0;
    bool glow = false, disc = false, rim = false;
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& m = parts[i];
        if (m == "mirror")
            pic = pic.FlippedX();
        else if (m == "white")
            // Snow-white fur or feathers with a soft shade, while eyes and noses stay dark: a
            // plain lightening left the animal grey.
            pic.Map([](const Rgba& c) {
                const float l = Luma(c).r;
                // fur separates dark features from coat: 0 up to a luma of 0.2, 1 from 0.35 on,
                // with a ramp between. At luma 0.5 the pixel is all coat, 0.8 of the way from
                // blue-grey to white.
                const float fur = std::clamp((l - 0.2f) / 0.15f, 0.0f, 1.0f);
                return Mix(Darken(Luma(c), 0.3f), Mix(Hex(0xc8d2dc, c.a), Hex(0xffffff, c.a), std::min(1.0f, l * 1.6f)),
                           fur);
            });
        else if (m == "dark")
            pic.Map([](const Rgba& c) { return Mix(Darken(c, 0.55f), Luma(Darken(c, 0.6f)), 0.5f); });
        else if (m == "pale")
            pic.Map([](const Rgba& c) { return Mix(c, Mix(Luma(c), Hex(0xf0c878, c.a), 0.5f), 0.6f); });
        else if (m == "grey")
            pic.Map([](const Rgba& c) { return Luma(c); });
        else if (m == "gold") {
            // Deep gold from dark amber to a bright highlight: a paler map washed the animal out.
            pic.Map([](const Rgba& c) {
                const float l = Luma(c).r;
                // Two ramps share the middle colour at luma 0.5, so there is no visible step where
                // they meet. Luma 0.25 lands halfway along the dark ramp and 0.75 halfway along
                // the bright one.
                return l < 0.5f ? Mix(Hex(0x4a2800, c.a), Hex(0xd08a00, c.a), l * 2)
                                : Mix(Hex(0xd08a00, c.a), Hex(0xffe680, c.a), (l - 0.5f) * 2);
            });
            rim = true;
        } else if (m.rfind("rot", 0) == 0)
            angle = std::stof(m.substr(3)) * 3.14159265f / 180.0f;
        else if (m == "glow")
            glow = true;
        else if (m == "disc")
            disc = true;
    }
    // With a disc the picture shrinks to 0.66 of the size to stay clear of the ring. The longer
    // side decides the scale: a 50 by 200 picture at size 100 without a disc gets 0.47 and is
    // drawn 94 high.
    const float fit = disc ? 0.66f : 0.94f;
    const float scale = size * fit / std::max(pic.Width(), pic.Height());
    if (disc) {
        const float c = size / 2.0f;
        out.FillSdf([&](float x, float y) { return SdCircle(x, y, c, c + 1, c - 2); }, Hex(0x6b3e1f, 0.5f));
        out.FillSdf([&](float x, float y) { return SdCircle(x, y, c, c, c - 2); },
                    [&](float, float y) { return Mix(Hex(0xfff6dc), Hex(0xf0c878), y / size); });
        // Taking the absolute distance minus 1 turns the filled circle into a ring, 1 pixel to
        // either side of the edge. The outlines further down use the same trick.
        out.FillSdf([&](float x, float y) { return std::fabs(SdCircle(x, y, c, c, c - 3)) - 1.0f; }, Hex(0x9a5a24));
    }
    if (glow) {
        Canvas halo(size, size);
        // The halo must use the same centre and angle as the picture, only 8 percent larger, or it
        // would stick out on one side. Blurring thins it, so it is drawn twice.
        halo.DrawRotated(pic.Silhouette(Hex(0xffe070)), size / 2.0f, size / 2.0f, scale * 1.08f, angle);
        halo.Blur(std::max(2, size / 16));
        out.Draw(halo, 0, 0);
        out.Draw(halo, 0, 0);
    }
    if (rim) {
        // A dark edge keeps a golden animal readable on pale paper as on the board.
        Canvas edge(size, size);
        edge.DrawRotated(pic.Silhouette(Hex(0x3a1e00)), size / 2.0f, size / 2.0f, scale * 1.04f, angle);
        edge.Blur(1);
        out.Draw(edge, 0, 0);
        out.Draw(edge, 0, 0);
    }
    // The picture comes last, over disc, halo and edge, which are all meant to show only around
    // it.
    out.DrawRotated(pic, size / 2.0f, size / 2.0f, scale, angle);
    return out;
}

// The letters are drawn once as a white mask; rim, shadow, gradient and gloss are all derived from
// it, so they line up exactly. An unknown or empty style keeps the default colours.
Canvas Artist::WordArt(const std::string& text, int w, int h, const std::string& style)
{
    // Bold letters with a warm vertical gradient, a dark rim and a soft shadow, sized to fit.
    Rgba top = Hex(0xfff27a), bottom = Hex(0xf08a1c), rim = Hex(0x5a2a0a);
    if (style == "copper")
        top = Hex(0xffc8a0), bottom = Hex(0xb8602a);
    if (style == "silver")
        top = Hex(0xffffff), bottom = Hex(0x9aa8b8), rim = Hex(0x2a3a4a);
    if (style == "gold")
        top = Hex(0xfff6b0), bottom = Hex(0xd89a10);
    if (style == "white")
        top = Hex(0xffffff), bottom = Hex(0xd8d8d8), rim = Hex(0x404040);
    if (style == "cream")
        top = Hex(0xfff6dc), bottom = Hex(0xf0d8a0);
    const int pad = std::max(2, h / 10);
    // Starts from the height and shrinks until both width and height fit. For h 50 that is px 36
    // with pad 5, and at w 200 the text may take 188. The search stops at 6 even if the text is
    // still wider.
    int px = int(h * 0.72f);
    while (px > 6 &&
           (bold_->Measure(text, px) > w - 2 * pad - 2 || bold_->Ascent(px) + bold_->Descent(px) / 2 > h - 2 * pad))
        --px;
    Canvas mask(w, h);
    const int tw = bold_->Measure(text, px);
    // Takes 0.74 of the ascent as the height of a capital and centres that. With h 50 and an
    // ascent of 30 the letters are 22.2 high and the baseline is 36.1, leaving 13.9 above and
    // below.
    const float base = (h + bold_->Ascent(px) * 0.74f) / 2.0f;
    bold_->Draw(mask, text, (w - tw) / 2.0f, base, px, Hex(0xffffff));
    const int rimWidth = std::max(1, px / 12);
    Canvas outline = mask.Silhouette(rim, 1.0f);
    {
        // Grow the rim by blurring and steepening the mask's alpha.
        outline.Blur(rimWidth);
        // Any blurred alpha of 0.25 or more becomes fully opaque, which pushes the edge outward
        // past the letters; lower values stay as a thin soft border.
        outline.Map([&](const Rgba& c) { return Rgba{rim.r, rim.g, rim.b, std::min(1.0f, c.a * 4.0f)}; });
    }
    Canvas out(w, h);
    Canvas shadow = outline.Silhouette(Hex(0x000000), 0.45f);
    shadow.Blur(std::max(1, px / 14));
    out.Draw(shadow, 1, std::max(1.0f, px / 14.0f));
    out.Draw(outline, 0, 0);
    Canvas fill = mask;
    const float y0 = base - bold_->Ascent(px) * 0.74f, y1 = base;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float* p = fill.At(x, y);
            // The gradient spans the capitals, not the canvas, and is sampled at pixel centres.
            // Rows above or below take the end colours, and the lower bound of 1 keeps the
            // division sound for tiny text.
            const float t = std::clamp((y + 0.5f - y0) / std::max(1.0f, y1 - y0), 0.0f, 1.0f);
            const Rgba c = Mix(top, bottom, t);
            // Canvas pixels hold colour already multiplied by alpha, so the new colour is scaled
            // by p[3]. Alpha itself is left alone and keeps the smooth letter edges.
            p[0] = c.r * p[3];
            p[1] = c.g * p[3];
            p[2] = c.b * p[3];
        }
    out.Draw(fill, 0, 0);
    // A glossy line across the upper half of the letters.
    Canvas gloss = mask.Silhouette(Hex(0xffffff), 0.35f);
    // The cut lies at the middle of the capitals, which is also h / 2 because of how base is
    // placed.
    gloss.MultiplyAlpha([&](float, float y) { return y < (y0 + y1) / 2 ? 1.0f : 0.0f; });
    out.Draw(gloss, 0, 0);
    return out;
}

// The argument is a plate code and a picture, parted by a blank; either may be left out. The
// result is always 86 by 86, so a row with another size fails the check in Draw.
Canvas Artist::Tile(const std::string& arg)
{
    const std::vector<std::string> a = Words(arg);
    const std::string code = a.empty() ? "AM" : a[0];
    const std::string art = a.size() > 1 ? a[1] : "2753";
    Rgba plate = Habitat(code).plate;
    // ITEM and HUNTER are not in the habitat table, so the lookup above gave them the fallback
    // plate, which is replaced here.
    if (code == "ITEM")
        plate = Hex(0xe8a82a);
    if (code == "HUNTER")
        plate = Hex(0x6a5a4a);
    Canvas out(86, 86);
    Canvas shadow(86, 86);
    shadow.FillSdf([](float x, float y) { return SdRoundRect(x, y, 4, 6, 78, 78, 15); }, Hex(0x2a1608, 0.55f));
    shadow.Blur(2);
    out.Draw(shadow, 0, 0);
    out.FillSdf([](float x, float y) { return SdRoundRect(x, y, 3, 3, 80, 79, 15); },
                [&](float x, float y) {
                    const float t = y / 86.0f;
                    // r is the distance from a light spot at (34, 30), in units of 70 pixels. The
                    // lightening drops from 0.45 at the spot to 0.25 at 70 pixels, while t blends
                    // towards the dark shade further down.
                    const float r = std::hypot(x - 34, y - 30) / 70.0f;
                    return Mix(Lighten(plate, 0.45f - 0.2f * r), Darken(plate, 0.25f), t);
                });
    out.FillSdf([](float x, float y) { return std::fabs(SdRoundRect(x, y, 3, 3, 80, 79, 15)) - 0.9f; },
                Darken(plate, 0.5f));
    out.FillSdf([](float x, float y) { return std::fabs(SdRoundRect(x, y, 5.5f, 5.5f, 75, 74, 12.5f)) - 0.6f; },
                Hex(0xffffff, 0.45f));
    Canvas pic;
    if (art == "torch" || art == "shuffle" || art == "bucket") {
        // The power items show the picture the backpack shows for them.
        ResourceRow r;
        r.recipe = art == "shuffle" ? "coin" : art;
        r.arg = art == "torch" ? "tile" : art == "shuffle" ? "shuffle" : "-";
        r.width = art == "torch" ? 40 : 56;
        r.height = art == "torch" ? 64 : 56;
        pic = Misc(r);
        // Scales the longer side to 62 and centres on (40, 47), the middle of the 62 pixel box
        // used for other tiles. A torch of 40 by 64 becomes 38.75 by 62.
        const float s = 62.0f / std::max(pic.Width(), pic.Height());
        DrawWithShadow(out, pic, 40 - pic.Width() * s / 2, 47 - pic.Height() * s / 2, pic.Width() * s, pic.Height() * s,
                       2, 1.5f, 2.5f, 0.5f);
        return out;
    }
    // Drawn creatures have to be tested first, since Emoji would take their names for hexadecimal
    // numbers. A name that is neither ends in its exception.
    pic = IsDrawnCreature(art) ? DrawnCreature(art, 62) : Emoji(art, 62);
    DrawWithShadow(out, pic, 9, 16, 62, 62, 2, 1.5f, 2.5f, 0.5f);
    return out;
}

Canvas Artist::TileLabel(const std::string& text)
{
    // The plate keeps to x 5..81 of the tile, so that a bonus pattern's gold band fits beside it
    // and beside the plate of the tile next to it.
    constexpr int kWidestText = 66;
    Canvas out(86, 86);
    int px = 12;
    // Long names shrink down to 7 pixels but no further.
    while (px > 7 && condensed_->Measure(text, px) > kWidestText)
        --px;
    const int tw = condensed_->Measure(text, px);
    // Short names still get a plate of 40: a text 20 wide sits on a plate from x 23 to 63, one 50
    // wide on a plate from 13 to 73.
    const float bw = std::max(40, tw + 10);
    const float bx = (86 - bw) / 2;
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, bx, 66, bw, 17, 8); }, Hex(0x3a1e08, 0.35f));
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, bx, 65, bw, 16, 8); },
                [&](float, float y) { return Mix(Hex(0xfff6dc, 0.95f), Hex(0xf2d89a, 0.95f), (y - 65) / 16); });
    out.FillSdf([&](float x, float y) { return std::fabs(SdRoundRect(x, y, bx, 65, bw, 16, 8)) - 0.6f; },
                Hex(0x7a4a1e));
    // 73 is the middle of the plate; the baseline goes below it by about half the height of a
    // capital.
    condensed_->Draw(out, text, (86 - tw) / 2.0f, 65 + 8 + condensed_->Ascent(px) * 0.38f, px, Hex(0x4a2608));
    return out;
}

// Any metal other than silver or gold gets the copper pair set first.
Canvas Artist::Plate(const std::string& metal, int w, int h)
{
    Rgba light = Hex(0xf6c49a), dark = Hex(0xa8582a);
    if (metal == "silver")
        light = Hex(0xfafcff), dark = Hex(0x8a98aa);
    if (metal == "gold")
        light = Hex(0xfff2a0), dark = Hex(0xc88a10);
    Canvas out(w, h);
    const float r = std::min(w, h) * 0.17f;
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 1, 1, w - 2.0f, h - 2.0f, r); },
                [&](float x, float y) {
                    const float t = (x + y) / float(w + h);
                    // t runs from 0 at the top left corner to 1 at the bottom right, so the sine
                    // makes nearly one and a half waves, with bright bands near t 0.17 and 0.87.
                    // The blend below stays between 0.35 and 0.85, never reaching either pure
                    // colour.
                    const float sheen = 0.5f + 0.5f * std::sin(t * 9.0f);
                    return Mix(dark, light, 0.35f + 0.5f * sheen);
                });
    out.FillSdf([&](float x, float y) { return std::fabs(SdRoundRect(x, y, 1, 1, w - 2.0f, h - 2.0f, r)) - 0.8f; },
                Darken(dark, 0.4f));
    out.FillSdf(
        [&](float x, float y) { return std::fabs(SdRoundRect(x, y, 5, 5, w - 10.0f, h - 10.0f, r - 3)) - 0.7f; },
        Hex(0xffffff, 0.5f));
    // Four rivets.
    for (int k = 0; k < 4; ++k) {
        // Bit 0 of k picks left or right and bit 1 top or bottom, so k = 2 is the lower left
        // corner.
        const float cx = (k & 1) ? w - 10.0f : 10.0f, cy = (k & 2) ? h - 10.0f : 10.0f;
        out.FillSdf([&](float x, float y) { return SdCircle(x, y, cx, cy, 2.2f); }, Darken(dark, 0.3f));
    }
    return out;
}

Canvas Artist::Award(const std::string& arg, int w, int h)
{
    // A medal on a ribbon: habitat awards take the habitat's colour, the others gold.
    const std::vector<std::string> a = Words(arg);
    // X as the first word means no habitat and keeps the place, so that the second word can still
    // name the emoji.
    const bool habitat = !a.empty() && a[0] != "X";
    const Rgba ribbon = habitat ? Habitat(a[0]).plate : Hex(0xc0392b);
    Canvas out(w, h);
    // The radius follows the height alone: the medal ends at 0.94 h and needs a width of at least
    // 0.72 h to show whole.
    const float cx = w / 2.0f, cy = h * 0.58f, r = h * 0.36f;
    for (int side = -1; side <= 1; side += 2) {
        // side mirrors the band about the centre line. The lower corners lie below the medal's top
        // edge at cy - r, and the medal drawn afterwards covers the join.
        std::vector<float> poly = {cx + side * 4.0f,  cy - r + 4, cx + side * 18.0f, 2,
                                   cx + side * 30.0f, 2,          cx + side * 16.0f, cy - r + 10};
        out.FillSdf([&](float x, float y) { return SdPolygon(x, y, poly); },
                    [&](float, float y) { return Mix(Lighten(ribbon, 0.2f), Darken(ribbon, 0.2f), y / h); });
    }
    Canvas shadow(w, h);
    shadow.FillSdf([&](float x, float y) { return SdCircle(x, y, cx + 1, cy + 2, r); }, Hex(0x2a1608, 0.5f));
    shadow.Blur(2);
    out.Draw(shadow, 0, 0);
    const Rgba goldL = Hex(0xfff0a0), goldD = Hex(0xc8860a);
    out.FillSdf([&](float x, float y) { return SdCircle(x, y, cx, cy, r); },
                [&](float x, float y) {
                    // Runs along the diagonal with 0.5 at the centre. On the rim towards the lower
                    // right it would reach about 1.2, hence the clamp.
                    return Mix(goldL, goldD, std::clamp((x - cx + y - cy) / (2 * r) + 0.5f, 0.0f, 1.0f));
                });
    out.FillSdf(
        [&](float x, float y) { return SdCircle(x, y, cx, cy, r - 4); },
        [&](float, float y) { return Mix(Lighten(ribbon, 0.55f), Lighten(ribbon, 0.2f), (y - cy + r) / (2 * r)); });
    out.FillSdf([&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, r)) - 0.7f; }, Hex(0x7a4a08));
    // A square of 1.35 r has a half diagonal of about 0.95 r, so even its corners stay on the
    // medal.
    const int s = int(r * 1.35f);
    out.Draw(Emoji(a.size() > 1 ? a[1] : "2B50", s), cx - s / 2.0f, cy - s / 2.0f);
    return out;
}

// Returns false when the painter's size differs from the row's, though out already holds the
// picture. Exceptions from a malformed emoji code pass through to the caller.
bool Artist::Draw(const ResourceRow& row, Canvas& out)
{
    const std::string& rc = row.recipe;
    const int w = row.width, h = row.height;
    if (rc == "tile")
        out = Tile(row.arg);
    else if (rc == "tile_label")
        out = TileLabel(row.arg);
    else if (rc == "plate")
        out = Plate(row.arg, w, h);
    else if (rc == "award")
        out = Award(row.arg, w, h);
    else if (rc == "screen")
        out = Screen(row.arg);
    else if (rc == "habitat_back")
        out = Landscape(Habitat(row.arg), w, h, 1, 0.0f);
    else if (rc == "habitat_minigame")
        out = Landscape(Habitat(row.arg), w, h, 7, 0.35f);
    else if (rc == "habitat_top")
        out = HabitatTop(Habitat(row.arg));
    else if (rc == "mask")
        out = Mask(Habitat(row.arg), w, h);
    else if (rc == "panel")
        out = Panel(row.arg, w, h);
    else if (rc == "button")
        out = Button(row.arg, w, h);
    else if (rc == "bar")
        out = Bar(row.arg, w, h);
    else if (rc == "anim")
        out = Animation(row);
    else if (rc == "word") {
        // The argument is the text, then optionally a colon and a style, so the text itself cannot
        // contain a colon.
        const std::vector<std::string> p = SplitOn(row.arg, ':');
        out = WordArt(p[0], w, h, p.size() > 1 ? p[1] : "");
    } else if (rc == "emoji") {
        // Fitted inside the picture: a taller picture keeps the whole emoji, centred.
        Canvas sq = Emoji(row.arg, std::min(w, h));
        out = Canvas(w, h);
        out.Draw(sq, (w - sq.Width()) / 2.0f, (h - sq.Height()) / 2.0f);
    } else {
        // Every recipe not named above lands here, so a new one needs either a branch in this
        // chain or support in Misc.
        out = Misc(row);
    }
    // Cels are stacked downwards: 40 by 50 with 6 cels must come out as 40 by 300.
    return out.Width() == w && out.Height() == h * row.cels;
}

}  // namespace datagen
