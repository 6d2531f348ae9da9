// Panels, buttons, bars, digits and the many small props of the game's screens.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tools/datagen/Artist.h"

namespace datagen {

namespace {

const Rgba kRim = Hex(0x6b3e1f);
const Rgba kCream = Hex(0xfff4d6);
const Rgba kParchment = Hex(0xf2dcaa);
const Rgba kOrange = Hex(0xf29a38);
const Rgba kGreen = Hex(0x3f9a48);

std::string Word(const std::string& s, size_t n)
{
    std::istringstream in(s);
    std::string w;
    for (size_t i = 0; i <= n; ++i)
        if (!(in >> w))
            return "";
    return w;
}

// Everything after the first n words, e.g. the caption after a picture's code point.
std::string WordsFrom(const std::string& s, size_t n)
{
    std::istringstream in(s);
    std::string w;
    for (size_t i = 0; i < n; ++i)
        if (!(in >> w))
            return "";
    std::string rest;
    std::getline(in >> std::ws, rest);
    return rest;
}

// The largest size up to maxPx at which the text fits maxWidth.
int FitSize(Typeface& face, const std::string& text, int maxWidth, int maxPx)
{
    int px = maxPx;
    while (px > 6 && face.Measure(text, px) > maxWidth)
        --px;
    return px;
}

void SoftShadow(Canvas& out, const std::function<float(float, float)>& sd, int blur, float alpha)
{
    Canvas shadow(out.Width(), out.Height());
    shadow.FillSdf(sd, Hex(0x2a1608, alpha));
    shadow.Blur(blur);
    out.Draw(shadow, 0, 0);
}

// A tick of two strokes through three points given as fractions of the picture's size.
void Tick(Canvas& out, const std::vector<float>& f, float halfWidth, const Rgba& colour)
{
    const float w = float(out.Width()), h = float(out.Height());
    out.FillSdf(
        [&](float x, float y) {
            return std::min(SdSegment(x, y, w * f[0], h * f[1], w * f[2], h * f[3], halfWidth),
                            SdSegment(x, y, w * f[2], h * f[3], w * f[4], h * f[5], halfWidth));
        },
        colour);
}

}  // namespace

Canvas Artist::Panel(const std::string& style, int w, int h)
{
    Canvas out(w, h);
    // A tooltip's paper is its whole picture: the award panel writes its status line 10 px above
    // the picture's bottom edge.
    const bool tooltip = style == "tooltip";
    const float m = tooltip ? 2 : 6, r = std::min(22.0f, std::min(w, h) * 0.12f);
    auto body = [&](float x, float y) {
        return tooltip ? SdRoundRect(x, y, m, m, w - 2 * m, h - 2 * m, r)
                       : SdRoundRect(x, y, m, m - 2, w - 2 * m, h - 2 * m, r);
    };
    if (!tooltip)
        SoftShadow(
            out, [&](float x, float y) { return SdRoundRect(x, y, m, m + 1, w - 2 * m, h - 2 * m, r); }, 3, 0.55f);
    if (Word(style, 0) == "letter" || style == "note" || style == "paper" || tooltip) {
        // Paper: parchment with darker edges. A letter's paper is not ruled: its texts start at
        // heights of their own, so no one set of lines would lie under all of their lines.
        out.FillSdf(body, [&](float x, float y) {
            const float edge = std::min({x - m, y - m, w - m - x, h - m - y});
            const float grain = 0.03f * std::sin(x * 0.7f + std::sin(y * 0.13f) * 3);
            // The award paper writes its green status line close to its bottom edge: its edge
            // shades lightly and narrowly, so that line stays on light paper.
            const Rgba rim = tooltip ? kParchment : Darken(kParchment, 0.15f);
            return Mix(rim, Lighten(kCream, 0.2f + grain), std::clamp(edge / (tooltip ? 6.0f : 26.0f), 0.0f, 1.0f));
        });
        // "letter <emblem> <SHORT>:<full name>" adds a letterhead above the text, where the game
        // writes none. It stays one line in the top 34 px: the final scene's stamp comes down on
        // the letter from 35 px under its top edge, and must not hide who wrote it.
        const std::vector<std::string> head = SplitOn(WordsFrom(style, 2), ':');
        if (!head.empty() && !head[0].empty()) {
            out.Draw(Emoji(Word(style, 1), 26), 24, 4);
            const int shortPx = FitSize(*bold_, head[0], w / 4, 20);
            bold_->Draw(out, head[0], 56, 25, shortPx, Hex(0x2f5a2a));
            if (head.size() > 1) {
                const float fullX = 56 + bold_->Measure(head[0], shortPx) + 10.0f;
                serif_->Draw(out, head[1], fullX, 25, FitSize(*serif_, head[1], int(w - 26 - fullX), 14),
                             Hex(0x5a3210));
            }
            out.FillSdf(
                [&](float x, float y) {
                    return std::max(std::fabs(y - 32) - 0.8f, std::fabs(x - w / 2.0f) - (w / 2.0f - 26));
                },
                Darken(kParchment, 0.45f), 0, 28, w, 36);
        }
        out.FillSdf([&](float x, float y) { return std::fabs(body(x, y)) - 1.0f; }, Darken(kParchment, 0.45f));
        return out;
    }
    // Framed panels: an orange wooden rim around a cream board.
    out.FillSdf(body, [&](float x, float y) {
        return Mix(Lighten(kOrange, 0.15f), Darken(kOrange, 0.25f), y / h + 0.05f * std::sin(x * 0.2f));
    });
    // A slim rim at the sides: option labels written from x 260 of the 415-px panel end close
    // to its right edge.
    auto inner = [&](float x, float y) {
        return SdRoundRect(x, y, m + 5, m + 7, w - 2 * m - 10, h - 2 * m - 18, r - 6);
    };
    out.FillSdf([&](float x, float y) { return std::fabs(inner(x, y) + 1) - 1.2f; }, Hex(0x4a2410, 0.5f));
    out.FillSdf(inner, [&](float x, float y) {
        return Mix(Lighten(kCream, 0.3f), kParchment,
                   std::clamp(std::hypot(x - w / 2.0f, y - h / 3.0f) / (h * 0.9f), 0.0f, 1.0f));
    });
    out.FillSdf([&](float x, float y) { return std::fabs(body(x, y)) - 1.2f; }, kRim);
    out.FillSdf(
        [&](float x, float y) {
            return std::fabs(SdRoundRect(x, y, m + 3, m + 1, w - 2 * m - 6, h - 2 * m - 6, r - 3)) - 0.6f;
        },
        Hex(0xffffff, 0.45f));
    if (style == "title" || style == "card") {
        // Title band where the code writes its title in green with a white shadow (baseline 35
        // on panels, 110 on the score card): a pale band with a green rim, so the title reads.
        const float bx = w * 0.16f, bw = w * 0.68f, by = style == "card" ? 86.0f : 12.0f,
                    bh = style == "card" ? 36 : 32;
        SoftShadow(
            out, [&](float x, float y) { return SdRoundRect(x, y, bx, by + 2, bw, bh, 14); }, 2, 0.4f);
        out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, bx, by, bw, bh, 14); },
                    [&](float, float y) { return Mix(Hex(0xfffbea), Hex(0xf0e2b0), (y - by) / bh); });
        out.FillSdf([&](float x, float y) { return std::fabs(SdRoundRect(x, y, bx, by, bw, bh, 14)) - 1.2f; }, kGreen);
    }
    return out;
}

Canvas Artist::Button(const std::string& style, int w, int h)
{
    // Symmetric left to right: the game mirrors some buttons.
    const bool over = style == "over";
    const Rgba top = over ? Hex(0xffd45a) : Hex(0xf6b048), bottom = over ? Hex(0xf08a1c) : Hex(0xd0641e);
    Canvas out(w, h);
    // The game writes a label's first line from a few pixels under the top edge (its centre
    // line sits about 14 px down on a 40-px button): a tall button keeps its face in the upper
    // part, round that line, with its shadow below.
    const float fh = h >= 36 ? h - 12.0f : h - 4.0f;
    const float r = fh / 2.0f;
    SoftShadow(
        out, [&](float x, float y) { return SdRoundRect(x, y, 2, 4, w - 4.0f, fh, r); }, 2, 0.5f);
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 2, 1, w - 4.0f, fh, r); },
                [&](float, float y) { return Mix(top, bottom, (y - 1) / fh); });
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 6, 3, w - 12.0f, fh * 0.42f, r * 0.8f); },
                Hex(0xffffff, over ? 0.4f : 0.3f));
    out.FillSdf([&](float x, float y) { return std::fabs(SdRoundRect(x, y, 2, 1, w - 4.0f, fh, r)) - 0.9f; }, kRim);
    return out;
}

Canvas Artist::Bar(const std::string& style, int w, int h)
{
    Canvas out(w, h);
    const float r = h / 2.0f - 1;
    auto sd = [&](float x, float y) { return SdRoundRect(x, y, 1, 1, w - 2.0f, h - 2.0f, r); };
    if (style == "base") {
        out.FillSdf(sd, [&](float, float y) { return Mix(Hex(0x3a2410), Hex(0x6a4a2a), y / h); });
    } else {
        const Rgba top = style == "green" ? Hex(0xa0e870) : Hex(0xfff080);
        const Rgba bottom = style == "green" ? Hex(0x3a9a2a) : Hex(0xf08a1c);
        out.FillSdf(sd, [&](float x, float y) {
            const float stripe = std::fmod(x + y, 16.0f) < 8 ? 0.08f : 0.0f;
            return Lighten(Mix(top, bottom, y / h), stripe);
        });
        out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 4, 2.5f, w - 8.0f, h * 0.3f, r * 0.6f); },
                    Hex(0xffffff, 0.35f));
    }
    out.FillSdf([&](float x, float y) { return std::fabs(sd(x, y)) - 0.8f; }, kRim);
    return out;
}

Canvas Artist::Misc(const ResourceRow& row)
{
    static const struct {
        const char* recipe;
        Canvas (Artist::*draw)(const ResourceRow&);
    } kRecipes[] = {
        {"cursor", &Artist::Cursor},     {"glow", &Artist::Glow},          {"hablabel", &Artist::NamePlate},
        {"stage", &Artist::NamePlate},   {"flag", &Artist::Flag},          {"dot", &Artist::Ball},
        {"ball", &Artist::Ball},         {"rock", &Artist::Rock},          {"torch", &Artist::Torch},
        {"coin", &Artist::Coin},         {"photo", &Artist::Photo},        {"caller", &Artist::Photo},
        {"cage", &Artist::Cage},         {"badge", &Artist::Badge},        {"inventory", &Artist::Inventory},
        {"web", &Artist::Web},           {"holder", &Artist::Holder},      {"slider", &Artist::Slider},
        {"checkbox", &Artist::Checkbox}, {"check", &Artist::CheckMark},    {"gender", &Artist::Gender},
        {"digit", &Artist::Characters},  {"letter", &Artist::Characters},  {"signature", &Artist::Signature},
        {"bubble", &Artist::Bubble},     {"stamp", &Artist::Stamp},        {"scanlines", &Artist::Scanlines},
        {"frame", &Artist::Frame},       {"cannon", &Artist::Cannon},      {"target", &Artist::Target},
        {"bear", &Artist::Bear},         {"mouse", &Artist::MouseButtons}, {"arrow", &Artist::Arrow},
        {"bucket", &Artist::Bucket},     {"trap", &Artist::TrapPhoto},     {"tubes", &Artist::TubeRack},
    };
    for (const auto& recipe : kRecipes)
        if (row.recipe == recipe.recipe)
            return (this->*recipe.draw)(row);
    return Canvas();  // unknown recipe: the caller reports it
}

Canvas Artist::Cursor(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f;
    if (arg == "arrow") {
        // Tip at the picture's centre: the pointer is drawn centred on the mouse.
        const std::vector<float> poly = {16, 16, 16, 31, 19.5f, 27.5f, 22.5f, 32, 25, 30.5f, 22, 26.5f, 27, 26};
        SoftShadow(
            out, [&](float x, float y) { return SdPolygon(x - 1, y - 1, poly) - 0.5f; }, 1, 0.6f);
        out.FillSdf([&](float x, float y) { return SdPolygon(x, y, poly) - 1.0f; }, kRim);
        out.FillSdf([&](float x, float y) { return SdPolygon(x, y, poly); }, Hex(0xfff6dc));
    } else if (arg == "ring") {
        out.FillSdf([&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 6)) - 1.2f; }, Hex(0xfff6dc, 0.8f));
    } else if (arg == "beam") {
        out.FillSdf(
            [&](float x, float y) {
                return std::min({SdRoundRect(x, y, cx - 1, 6, 2, 20, 1), SdRoundRect(x, y, cx - 4, 5, 8, 2, 1),
                                 SdRoundRect(x, y, cx - 4, 25, 8, 2, 1)}) -
                       0.8f;
            },
            kRim);
        out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, cx - 0.5f, 6, 1, 20, 0.5f); }, Hex(0xffffff));
    } else {
        // Hands: fingertip (or palm centre) at the picture's centre.
        const Canvas hand = Emoji(arg == "hand" ? "1F446" : "270A", 26);
        out.Draw(hand, cx - 13, arg == "hand" ? cy - 1 : cy - 13);
    }
    return out;
}

Canvas Artist::Glow(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f;
    const Rgba c = arg == "gold" ? Hex(0xffd84a) : Hex(0xfff4c0);
    if (arg == "gold") {
        // The candidate glow lies under a tile and shows only where it reaches past the tile's
        // rounded square: a rounded square itself, bright to its edge, so the whole rim glows.
        out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 1, 1, w - 2.0f, h - 2.0f, 18); },
                    [&](float x, float y) {
                        const float edge = -SdRoundRect(x, y, 1, 1, w - 2.0f, h - 2.0f, 18) / 5.0f;
                        return Rgba{c.r, c.g, c.b, 0.55f + 0.4f * std::clamp(1 - edge, 0.0f, 1.0f)};
                    });
        return out;
    }
    out.FillSdf([](float, float) { return -1.0f; },
                [&](float x, float y) {
                    const float d = std::hypot(x - cx, y - cy) / (std::min(w, h) / 2.0f);
                    if (arg == "frame") {
                        const float e = std::fabs(SdRoundRect(x, y, 6, 6, w - 12.0f, h - 12.0f, 14)) / 6.0f;
                        return Rgba{1.0f, 0.85f, 0.35f, std::max(0.0f, 1 - e) * 0.9f};
                    }
                    return Rgba{c.r, c.g, c.b, std::pow(std::max(0.0f, 1 - d), 1.6f) * (arg == "spot" ? 0.8f : 1.0f)};
                });
    return out;
}

// A habitat's plate is as wide as its row makes it: a little wider than the name, so that the
// map can stand it whole under a point near its edge.
Canvas Artist::NamePlate(const ResourceRow& row)
{
    const std::string& rc = row.recipe;
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const std::string code = Word(arg, 0);
    const std::string name = arg.size() > 3 ? arg.substr(3) : arg;
    const Rgba c = Habitat(code).plate;
    const float bh = rc == "stage" ? h - 20.0f : h - 4.0f, by = rc == "stage" ? 10.0f : 1.0f;
    SoftShadow(
        out, [&](float x, float y) { return SdRoundRect(x, y, 2, by + 2, w - 4.0f, bh, bh / 2); }, 1, 0.5f);
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 2, by, w - 4.0f, bh, bh / 2); },
                [&](float, float y) { return Mix(Lighten(c, 0.35f), Darken(c, 0.2f), (y - by) / bh); });
    out.FillSdf([&](float x, float y) { return std::fabs(SdRoundRect(x, y, 2, by, w - 4.0f, bh, bh / 2)) - 0.8f; },
                Darken(c, 0.55f));
    out.Draw(WordArt(name, w - 16, int(bh), "white"), 8, by);
    return out;
}

Canvas Artist::Flag(const ResourceRow& row)
{
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    // Pole foot at (5,35).
    out.FillSdf([](float x, float y) { return SdRoundRect(x, y, 4, 2, 2.5f, 34, 1); }, Hex(0x5a3a1e));
    out.FillSdf(
        [](float x, float y) {
            const float wave = 2 * std::sin(x * 0.35f);
            return SdRoundRect(x, y - wave, 6.5f, 3, 22, 14, 2);
        },
        [](float x, float) { return Mix(Hex(0xe84a3a), Hex(0xb02a1a), x / 30); });
    out.FillSdf([](float x, float y) { return SdEllipse(x, y, 5, 36, 4, 1.5f); }, Hex(0x2a1608, 0.5f));
    return out;
}

Canvas Artist::Ball(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f;
    const Rgba c = arg == "red" ? Hex(0xd83a2a) : arg == "gold" ? Hex(0xf2c23a) : Hex(0xfff6c0);
    const float r = std::min(w, h) / 2.0f - 0.5f;
    out.FillSdf([&](float x, float y) { return SdCircle(x, y, cx, cy, r); },
                [&](float x, float y) {
                    return Mix(Lighten(c, 0.6f), Darken(c, 0.3f),
                               std::hypot(x - cx + r / 3, y - cy + r / 3) / (1.6f * r));
                });
    return out;
}

Canvas Artist::Rock(const ResourceRow& row)
{
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f;
    out.FillSdf([&](float x, float y) { return SdEllipse(x, y, cx, cy + 3, cx - 2, cy - 5); },
                [&](float x, float y) { return Mix(Hex(0xb8a890), Hex(0x6a5a48), (y + x * 0.2f) / (h + w * 0.2f)); });
    out.FillSdf([&](float x, float y) { return SdEllipse(x, y, cx - 10, cy - 1, 10, 3); }, Hex(0xffffff, 0.25f));
    return out;
}

Canvas Artist::Torch(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f;
    // A wooden handle under a flame; the cursor form puts the flame tip at the centre.
    Canvas t(40, 64);
    t.FillSdf(
        [](float x, float y) {
            return SdPolygon(x, y, {15, 28, 25, 28, 23, 62, 17, 62});
        },
        [](float x, float) { return Mix(Hex(0xa8703a), Hex(0x6a3e1a), x / 40); });
    t.FillSdf([](float x, float y) { return SdRoundRect(x, y, 12, 25, 16, 7, 3); }, Hex(0x5a5a5a));
    const Canvas flame = Emoji("1F525", 34);
    t.Draw(flame, 3, -2);
    if (arg == "cursor")
        out.Draw(t, cx - 15, cy - 1, 30, 48);
    else
        out.Draw(t, 0, 0, float(w), float(h));
    return out;
}

// A blue pail full of water with a drop splashing up, the same picture in the backpack, on
// the cursor and on the board's water item, so the three read as one thing.
Canvas Artist::Bucket(const ResourceRow& row)
{
    const int w = row.width, h = row.height;
    Canvas b(96, 96);
    const Rgba handle = Hex(0xaab4bd), handleEdge = Hex(0x6e7a86);
    auto handleArc = [](float x, float y) {
        return std::max(std::fabs(SdEllipse(x, y, 48, 40, 33, 30)) - 2.2f, 40 - y);
    };
    // The handle's far half shows inside the opening, behind the water.
    b.FillSdf([](float x, float y) { return std::max(std::fabs(SdEllipse(x, y, 48, 36, 33, 24)) - 2.0f, y - 36); },
              handleEdge);
    const std::vector<float> pail = {16, 36, 80, 36, 71, 88, 25, 88};
    b.FillSdf([&](float x, float y) { return SdPolygon(x, y, pail) - 1.5f; },
              [](float x, float y) {
                  const Rgba side = Mix(Hex(0x4cc2f7), Hex(0x0a7fd4), std::clamp((x - 18) / 62, 0.0f, 1.0f));
                  return y > 80 ? Darken(side, 0.18f) : side;
              });
    // Rim, and the water filling the pail to the brim.
    b.FillSdf([](float x, float y) { return SdEllipse(x, y, 48, 36, 33.5f, 10); }, Hex(0x6fd2ff));
    b.FillSdf([](float x, float y) { return SdEllipse(x, y, 48, 36.5f, 29, 7.5f); },
              [](float, float y) { return Mix(Hex(0x0f6fb8), Hex(0x2f9be0), std::clamp((y - 29) / 15, 0.0f, 1.0f)); });
    b.FillSdf([](float x, float y) { return SdEllipse(x, y, 48, 38, 25, 5.5f); },
              [](float x, float) { return Mix(Hex(0xa8e8ff), Hex(0x5cc4f4), std::clamp((x - 24) / 48, 0.0f, 1.0f)); });
    b.FillSdf([](float x, float y) { return std::max(std::fabs(SdEllipse(x, y, 44, 38, 12, 2.6f)) - 0.7f, y - 38); },
              Hex(0xffffff, 0.85f));
    // A drop leaping out of the water.
    b.FillSdf(
        [](float x, float y) {
            return std::min(SdCircle(x, y, 60, 22, 6.5f), SdPolygon(x, y, {54.2f, 19, 65.8f, 19, 60, 4}));
        },
        Hex(0x47b4f0));
    b.FillSdf([](float x, float y) { return SdEllipse(x, y, 58, 21, 1.8f, 3); }, Hex(0xffffff, 0.9f));
    b.FillSdf([](float x, float y) { return SdCircle(x, y, 40, 24, 2.6f); }, Hex(0x47b4f0));
    // The handle's near half hangs across the front, with its lugs on the rim.
    b.FillSdf(handleArc, handleEdge);
    b.FillSdf([&](float x, float y) { return handleArc(x, y) + 0.9f; }, handle);
    for (const float lx : {15.5f, 80.5f})
        b.FillSdf([lx](float x, float y) { return SdCircle(x, y, lx, 41, 3.6f); }, handleEdge);
    Canvas out(w, h);
    out.Draw(b, 0, 0, float(w), float(h));
    return out;
}

Canvas Artist::Coin(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f;
    const float r = std::min(w, h) / 2.0f - 1;
    out.FillSdf([&](float x, float y) { return SdCircle(x, y, cx, cy + 1, r); }, Hex(0x7a4a08));
    out.FillSdf([&](float x, float y) { return SdCircle(x, y, cx, cy, r); },
                [&](float x, float y) { return Mix(Hex(0xfff0a0), Hex(0xd08a10), (x + y) / float(w + h)); });
    out.FillSdf([&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, r * 0.78f)) - 0.8f; }, Hex(0xa86a08));
    if (arg == "shuffle")
        out.Draw(Emoji("1F500", int(r * 1.2f)), cx - r * 0.6f, cy - r * 0.6f);
    else
        out.Draw(Emoji("2B50", int(r * 1.1f)), cx - r * 0.55f, cy - r * 0.55f);
    return out;
}

Canvas Artist::Photo(const ResourceRow& row)
{
    const std::string& rc = row.recipe;
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    // A polaroid-like photo (portraits) or a tall card with a phone (callers).
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 3, 4, w - 6.0f, h - 6.0f, 6); }, Hex(0x2a1608, 0.4f));
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 2, 2, w - 6.0f, h - 6.0f, 6); }, Hex(0xfffaf0));
    const float ph = rc == "photo" ? h - 26.0f : h - 90.0f;
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 9, 9, w - 20.0f, ph - 8, 3); },
                [&](float, float y) { return Mix(Hex(0x9ad0f0), Hex(0xc8e8a0), y / ph); });
    const int s = int(std::min(w - 24.0f, ph - 14));
    out.Draw(Emoji(Word(arg, 0), s), (w - 2 - s) / 2.0f, 5 + (ph - s) / 2.0f);
    if (rc == "caller")
        out.Draw(Emoji("1F4F1", 64), (w - 66) / 2.0f, h - 84.0f);
    // The caption after the code point: a name tag under a caller's face, or a
    // hand-written line on a photo's white strip.
    const std::string caption = WordsFrom(arg, 1);
    if (!caption.empty() && rc == "caller") {
        const int px = FitSize(*bold_, caption, int(w) - 40, 16);
        const float tw = float(bold_->Measure(caption, px)), top = ph - 30;
        out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, (w - tw) / 2 - 9, top, tw + 18, 25, 10); },
                    Hex(0x2a1608, 0.7f));
        bold_->Draw(out, caption, (w - tw) / 2, top + 12.5f + bold_->Ascent(px) * 0.37f, px, Hex(0xfff4d6));
    } else if (!caption.empty()) {
        const int px = FitSize(*serif_, caption, int(w) - 14, 14);
        serif_->Draw(out, caption, (w - 2 - serif_->Measure(caption, px)) / 2.0f, h - 10.0f, px, Hex(0x1a2a6a));
    }
    return out;
}

Canvas Artist::Cage(const ResourceRow& row)
{
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    for (int i = 0; i < 6; ++i) {
        const float x0 = 10 + i * 13.2f;
        out.FillSdf([&](float x, float y) { return SdSegment(x, y, x0, 8, x0, 80, 2.2f); },
                    [&](float x, float) { return Mix(Hex(0xd8d8e0), Hex(0x6a6a78), std::fabs(x - x0) / 2.5f); });
    }
    for (const float y0 : {8.0f, 44.0f, 80.0f})
        out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 5, y0 - 3, 76, 6, 3); },
                    [&](float, float y) { return Mix(Hex(0xb07a3a), Hex(0x6a4a1a), (y - y0 + 3) / 6); });
    out.FillSdf([](float x, float y) { return SdRoundRect(x, y, 36, 38, 14, 12, 3); }, Hex(0xc8a020));
    return out;
}

Canvas Artist::Badge(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f;
    const bool rescued = arg == "rescued";
    const Rgba c = rescued ? Hex(0x4ac060) : Hex(0x7a7a80);
    out.FillSdf([&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, cx - 6)) - 3; }, Hex(0x2a1608, 0.3f));
    out.FillSdf([&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy - 1, cx - 6)) - 3; }, c);
    out.Draw(Emoji(rescued ? "1F49A" : "1F43E:grey", int(w * 0.45f)), cx - w * 0.225f, cy - w * 0.225f);
    return out;
}

Canvas Artist::Inventory(const ResourceRow& row)
{
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    // A mossy log in front of the item rocks.
    SoftShadow(
        out, [&](float x, float y) { return SdRoundRect(x, y, 4, 62, w - 8.0f, 34, 17); }, 2, 0.5f);
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 4, 58, w - 8.0f, 34, 17); },
                [&](float x, float y) {
                    return Mix(Hex(0xb07a40), Hex(0x6a4220), (y - 58) / 34 + 0.05f * std::sin(x * 0.5f));
                });
    out.FillSdf([&](float x, float y) { return SdEllipse(x, y, w - 20.0f, 75, 12, 16); }, Hex(0xe0b070));
    out.FillSdf([&](float x, float y) { return std::fabs(SdEllipse(x, y, w - 20.0f, 75, 7, 10)) - 0.8f; },
                Hex(0x8a5a2a));
    out.FillSdf([&](float x, float y) { return SdEllipse(x, y, 50, 59, 40, 6); }, Hex(0x6aa040));
    out.Draw(Emoji("1F344", 26), 18, 36);
    return out;
}

Canvas Artist::Web(const ResourceRow& row)
{
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f;
    const float r = std::min(w, h) / 2.0f - 3;
    for (int k = 0; k < 8; ++k) {
        const float a = k * 3.14159265f / 4;
        out.FillSdf(
            [&](float x, float y) { return SdSegment(x, y, cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), 0.7f); },
            Hex(0xf8f8ff, 0.9f));
    }
    for (int ring = 1; ring <= 4; ++ring)
        out.FillSdf(
            [&](float x, float y) {
                const float a = std::atan2(y - cy, x - cx);
                const float rr = r * ring / 4.3f * (1 - 0.12f * std::fabs(std::sin(a * 4)));
                return std::fabs(std::hypot(x - cx, y - cy) - rr) - 0.6f;
            },
            Hex(0xf8f8ff, 0.85f));
    Canvas glow = out.Silhouette(Hex(0x404060), 0.6f);
    glow.Blur(1);
    Canvas both(w, h);
    both.Draw(glow, 1, 1);
    both.Draw(out, 0, 0);
    return both;
}

Canvas Artist::Holder(const ResourceRow& row)
{
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    // The left panel: a wooden board with recesses for goals, counters and the mode.
    out.FillSdf([](float x, float y) { return SdRoundRect(x, y, -20, -20, 268, 640, 24); },
                [](float x, float y) {
                    // Long vertical grain with a few gentle waves.
                    const float grain = std::sin(x * 0.35f + 2.5f * std::sin(y * 0.013f + x * 0.02f));
                    return Mix(Hex(0xc48650), Hex(0xa46634), 0.5f + 0.35f * grain);
                });
    out.FillSdf([](float x, float y) { return std::fabs(SdRoundRect(x, y, -20, -20, 268, 640, 24)) - 1.2f; }, kRim);
    // The score plate: nine digits from x 120 end 9 px short of its right edge.
    out.FillSdf([](float x, float y) { return SdRoundRect(x, y, 14, 52, 232, 44, 14); }, Hex(0x3a1e08, 0.45f));
    out.FillSdf([](float x, float y) { return SdRoundRect(x, y, 10, 98, 236, 192 - 10, 14); }, Hex(0xfff4d6, 0.85f));
    out.FillSdf([](float x, float y) { return std::fabs(SdRoundRect(x, y, 10, 98, 236, 182, 14)) - 1; }, kRim);
    out.FillSdf([](float x, float y) { return SdRoundRect(x, y, 8, 300, 240, 260, 16); }, Hex(0x5a3a1e, 0.35f));
    // A pale wooden face under the mode label (x 30 to 130 for the widest, baseline 325), left
    // of the mode picture at x 152: dark brown letters do not read on the darker recess.
    auto label = [](float x, float y) { return SdRoundRect(x, y, 18, 303, 126, 34, 12); };
    out.FillSdf([](float x, float y) { return SdRoundRect(x, y, 18, 305, 126, 34, 12); }, Hex(0x1a0a00, 0.35f));
    out.FillSdf(label, [](float x, float y) {
        const float grain = std::sin(x * 0.35f + 2.5f * std::sin(y * 0.013f + x * 0.02f));
        return Mix(Hex(0xf6e0b8), Hex(0xe8c896), 0.5f + 0.35f * grain);
    });
    out.FillSdf([&](float x, float y) { return std::fabs(label(x, y)) - 1.0f; }, kRim);
    return out;
}

Canvas Artist::Slider(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    if (arg == "rail") {
        out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 1, 3, w - 2.0f, h - 6.0f, (h - 6) / 2.0f); },
                    [&](float, float y) { return Mix(Hex(0x5a3a1e), Hex(0x9a6a3a), y / h); });
        out.FillSdf(
            [&](float x, float y) {
                return std::fabs(SdRoundRect(x, y, 1, 3, w - 2.0f, h - 6.0f, (h - 6) / 2.0f)) - 0.7f;
            },
            kRim);
    } else {
        out = Button("over", w, h);
    }
    return out;
}

Canvas Artist::Checkbox(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 1, 1, w - 2.0f, h - 2.0f, 5); },
                [&](float, float y) { return Mix(Hex(0xfffaf0), Hex(0xf0d8a0), y / h); });
    out.FillSdf([&](float x, float y) { return std::fabs(SdRoundRect(x, y, 1, 1, w - 2.0f, h - 2.0f, 5)) - 1.0f; },
                kRim);
    if (arg == "checked")
        Tick(out, {0.22f, 0.5f, 0.42f, 0.72f, 0.8f, 0.24f}, 2.2f, Hex(0x2f8a3a));
    return out;
}

Canvas Artist::CheckMark(const ResourceRow& row)
{
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f;
    out.FillSdf([&](float x, float y) { return SdCircle(x, y, cx, cy, cx - 1); }, Hex(0x3aa04a));
    out.FillSdf([&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, cx - 1)) - 0.8f; }, Hex(0x1a5a24));
    Tick(out, {0.27f, 0.52f, 0.44f, 0.7f, 0.75f, 0.3f}, 2.4f, Hex(0xffffff));
    return out;
}

Canvas Artist::Gender(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f;
    const bool male = arg == "male";
    const Rgba c = male ? Hex(0x3a7ad8) : Hex(0xe0508a);
    out.FillSdf([&](float x, float y) { return SdCircle(x, y, cx, cy, cx - 0.5f); }, c);
    out.FillSdf([&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, cx - 0.5f)) - 0.5f; }, Hex(0xffffff));
    const unsigned cp = male ? 0x2642 : 0x2640;
    const Glyph g = bold_->Render(cp, 15);
    out.Draw(g.image, cx - g.image.Width() / 2.0f, cy - g.image.Height() / 2.0f);
    return out;
}

Canvas Artist::Characters(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const std::string text = Word(arg, 0);
    const bool small = Word(arg, 1) == "small";
    if (small) {
        // Score digits: plain cream figures with a dark edge, equal cells.
        Canvas mask(w, h);
        const int px = h;
        const Glyph g = bold_->Render(unsigned(text[0]), px);
        mask.Draw(g.image, (w - g.image.Width()) / 2.0f, (h - g.image.Height()) / 2.0f);
        Canvas edge = mask.Silhouette(Hex(0x4a2608));
        edge.Blur(1);
        edge.Map([](const Rgba& c) { return Rgba{c.r, c.g, c.b, std::min(1.0f, c.a * 3)}; });
        out.Draw(edge, 0, 0);
        out.Draw(mask.Silhouette(Hex(0xfff0b0)), 0, 0);
        return out;
    }
    return WordArt(text, w, h, "");
}

Canvas Artist::Signature(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    // The name in slanted ink with an underline flourish.
    const int px = FitSize(*serif_, arg, w - 24, 38);
    serif_->Draw(out, arg, (w - serif_->Measure(arg, px)) / 2.0f, 42, px, Hex(0x1a2a6a));
    out.FillSdf([](float x, float y) { return SdSegment(x, y, 20, 52, 140, 46, 0.9f); }, Hex(0x1a2a6a, 0.8f));
    return out;
}

Canvas Artist::Bubble(const ResourceRow& row)
{
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    // A rounded box rather than an ellipse: the call's text fills a rectangle from 30 px in
    // and 70 px down, and must stay clear of the outline.
    auto sd = [&](float x, float y) {
        return std::min(SdRoundRect(x, y, 8, 8, w - 16.0f, h - 90.0f, 56),
                        SdPolygon(x, y, {60, h - 92.0f, 120, h - 82.0f, 30, h - 8.0f}));
    };
    SoftShadow(
        out, [&](float x, float y) { return sd(x - 2, y - 4); }, 3, 0.5f);
    out.FillSdf(sd, Hex(0xfffdf6));
    out.FillSdf([&](float x, float y) { return std::fabs(sd(x, y)) - 1.2f; }, kRim);
    return out;
}

Canvas Artist::Stamp(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    // White and grey so the game's red tint shows through.
    out.FillSdf([&](float x, float y) { return std::fabs(SdRoundRect(x, y, 4, 4, w - 8.0f, h - 8.0f, 8)) - 2.5f; },
                Hex(0xffffff));
    out.Draw(WordArt(arg, w - 24, h - 16, "white"), 12, 8);
    out.MultiplyAlpha([](float x, float y) { return 0.75f + 0.25f * std::sin(x * 1.7f + y * 2.3f); });
    return out;
}

Canvas Artist::Scanlines(const ResourceRow& row)
{
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    out.FillSdf([](float, float y) { return std::fmod(y, 3.0f) < 1.0f ? -1.0f : 1.0f; },
                [](float, float) { return Hex(0x000000, 0.5f); }, 0, 0, w, h, true);
    return out;
}

Canvas Artist::Frame(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    // Golden frames over one cell (106x108), two, three, a square or an L; each cell of the
    // shape is a 89-px step. The board lays a frame 10 px left of its first tile and 11 px above
    // it, so a tile's x and y are the frame's less 10 and 11. The band runs between the tiles'
    // name plates (a tile's x 5..81, y 65..81) with 2 px to spare: between its own plates and
    // those of the tiles beside it, and below the plates of the row above.
    std::vector<std::pair<int, int>> cells;
    if (arg == "x1")
        cells = {{0, 0}};
    else if (arg == "x2")
        cells = {{0, 0}, {1, 0}};
    else if (arg == "x3")
        cells = {{0, 0}, {1, 0}, {2, 0}};
    else if (arg == "square")
        cells = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    else
        cells = {{0, 0}, {0, 1}, {1, 1}};
    auto sd = [&](float x, float y) {
        float d = 1e9f;
        for (const auto& c : cells)
            d = std::min(d, SdRoundRect(x, y, 8.5f + c.first * 89.0f, 9.5f + c.second * 89.0f, 89, 89, 14));
        return d;
    };
    // Plainly visible over any tile: a warm wash over the framed cells, a gold band and a dark
    // edge on both sides of it.
    out.FillSdf([&](float x, float y) { return sd(x, y) + 4.0f; }, Hex(0xffe27a, 0.22f));
    SoftShadow(
        out, [&](float x, float y) { return std::fabs(sd(x, y - 2)) - 4.0f; }, 2, 0.6f);
    out.FillSdf([&](float x, float y) { return std::fabs(sd(x, y)) - 4.5f; }, Hex(0x4a2a04, 0.9f));
    out.FillSdf(
        [&](float x, float y) { return std::fabs(sd(x, y)) - 3.2f; },
        [&](float x, float y) { return Mix(Hex(0xfff6b0), Hex(0xf0a010), 0.5f + 0.5f * std::sin((x - y) * 0.08f)); });
    out.FillSdf([&](float x, float y) { return std::fabs(sd(x, y)) - 0.8f; }, Hex(0xfffbe0, 0.9f));
    return out;
}

Canvas Artist::Cannon(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const float cx = w / 2.0f;
    const Rgba metal = Hex(0x4a4a58), wood = Hex(0x9a6a3a);
    if (arg == "body") {
        out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 4, 16, w - 8.0f, h - 18.0f, 10); },
                    [&](float, float y) { return Mix(Lighten(wood, 0.2f), Darken(wood, 0.3f), y / h); });
        out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, cx - 9, 2, 18, 24, 6); },
                    [&](float x, float) { return Mix(Lighten(metal, 0.4f), metal, std::fabs(x - cx) / 9); });
        for (const float wx : {14.0f, w - 14.0f})
            out.FillSdf([&](float x, float y) { return SdCircle(x, y, wx, h - 10.0f, 9); }, Darken(wood, 0.45f));
    } else if (arg == "barrel") {
        // Pivot at (18,23), muzzle to the right.
        out.FillSdf(
            [&](float x, float y) {
                return SdPolygon(x, y, {10, 12, 66, 16, 66, 30, 10, 34});
            },
            [&](float, float y) { return Mix(Lighten(metal, 0.5f), Darken(metal, 0.3f), std::fabs(y - 23) / 12); });
        out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 60, 13, 8, 20, 3); }, Darken(metal, 0.3f));
        out.FillSdf([&](float x, float y) { return SdCircle(x, y, 18, 23, 8); }, Hex(0xc8a040));
    } else {
        const bool back = arg == "wheel_back";
        out.FillSdf([&](float x, float y) { return std::fabs(SdCircle(x, y, 18, 23, 15)) - 2.5f; },
                    back ? Darken(wood, 0.5f) : wood);
        for (int k = 0; k < 6; ++k) {
            const float a = k * 3.14159265f / 3;
            out.FillSdf(
                [&](float x, float y) {
                    return SdSegment(x, y, 18, 23, 18 + 14 * std::cos(a), 23 + 14 * std::sin(a), 1.4f);
                },
                back ? Darken(wood, 0.5f) : Darken(wood, 0.2f));
        }
        out.FillSdf([&](float x, float y) { return SdCircle(x, y, 18, 23, 3.5f); }, metal);
    }
    return out;
}

Canvas Artist::Target(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const std::string kind = Word(arg, 0);
    const bool on = Word(arg, 1) == "on";
    const char* art = kind == "flower"    ? (on ? "1F33B" : "1F337")
                      : kind == "ruby"    ? "1F534"
                      : kind == "diamond" ? "1F48E"
                                          : "26AA";
    Canvas pic = Emoji(art, 20);
    if (kind == "ruby" && !on)
        pic.Map([](const Rgba& c) { return Darken(c, 0.5f); });
    if (on) {
        Canvas halo = pic.Silhouette(Hex(0xfff080));
        halo.Blur(1);
        out.Draw(halo, 0, 0);
    }
    out.Draw(pic, 0, 0);
    return out;
}

Canvas Artist::Bear(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    // Looking up-left: head circle about (88,86) r 35, mouth at (56,32), body over y 107-149.
    const bool white = Word(arg, 0) == "white", open = Word(arg, 1) == "open";
    const Rgba fur = white ? Hex(0xf4f0e6) : Hex(0x8a5a30), dark = white ? Hex(0xc8c0b0) : Hex(0x5a3618);
    SoftShadow(
        out, [](float x, float y) { return SdEllipse(x, y, 108, 146, 90, 6); }, 2, 0.5f);
    out.FillSdf([](float x, float y) { return SdRoundRect(x, y, 24, 100, 164, 49, 24); },
                [&](float, float y) { return Mix(fur, dark, (y - 100) / 49); });
    for (const float lx : {44.0f, 160.0f})
        out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, lx - 12, 126, 24, 23, 8); }, dark);
    out.FillSdf([](float x, float y) { return SdCircle(x, y, 150, 104, 10); }, fur);  // tail side
    out.FillSdf([](float x, float y) { return SdCircle(x, y, 88, 86, 35); },
                [&](float x, float y) {
                    return Mix(Lighten(fur, 0.15f), dark, std::clamp((x - 60 + y - 60) / 120, 0.0f, 1.0f));
                });
    out.FillSdf([](float x, float y) { return SdCircle(x, y, 108, 56, 11); }, fur);  // ear
    out.FillSdf([](float x, float y) { return SdCircle(x, y, 108, 56, 6); }, dark);
    out.FillSdf([](float x, float y) { return SdSegment(x, y, 80, 70, 60, 42, 17); }, Lighten(fur, 0.1f));  // snout
    out.FillSdf([](float x, float y) { return SdCircle(x, y, 55, 32, 5); }, Hex(0x2a1a10));
    out.FillSdf([](float x, float y) { return SdCircle(x, y, 90, 68, 4); }, Hex(0x1a0a00));  // eye
    out.FillSdf([](float x, float y) { return SdCircle(x, y, 91, 67, 1.3f); }, Hex(0xffffff));
    if (open) {
        out.FillSdf([](float x, float y) { return SdEllipse(x, y, 62, 44, 14, 9); }, Hex(0x6a1a1a));
        out.FillSdf([](float x, float y) { return SdEllipse(x, y, 62, 47, 8, 4); }, Hex(0xe06a7a));
    } else {
        out.FillSdf([](float x, float y) { return SdSegment(x, y, 56, 44, 74, 52, 1.2f); }, Hex(0x2a1a10));
    }
    return out;
}

Canvas Artist::MouseButtons(const ResourceRow& row)
{
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const float cx = w / 2.0f;
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 2, 2, w - 4.0f, h - 4.0f, 10); }, Hex(0xf6f0e6));
    out.FillSdf(
        [&](float x, float y) {
            return std::max(SdRoundRect(x, y, 2, 2, w - 4.0f, h - 4.0f, 10), std::max(x - cx + 0.5f, y - 13));
        },
        Hex(0xf2603a));
    out.FillSdf([&](float x, float y) { return std::fabs(SdRoundRect(x, y, 2, 2, w - 4.0f, h - 4.0f, 10)) - 0.8f; },
                kRim);
    out.FillSdf([&](float x, float y) { return SdSegment(x, y, cx, 3, cx, 13, 0.5f); }, kRim);
    return out;
}

Canvas Artist::Arrow(const ResourceRow& row)
{
    const std::string& arg = row.arg;
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const float cy = h / 2.0f;
    // Points right.
    auto sd = [&](float x, float y) {
        const float wave = arg == "wave" ? 2.5f * std::sin(x * 0.35f) : 0;
        return std::min(SdRoundRect(x, y - wave, 2, cy - h * 0.17f, w * 0.62f, h * 0.34f, h * 0.1f),
                        SdPolygon(x, y, {w * 0.55f, 2, w - 2.0f, cy, w * 0.55f, h - 2.0f}));
    };
    SoftShadow(
        out, [&](float x, float y) { return sd(x - 1, y - 2); }, 1, 0.5f);
    out.FillSdf(sd, [&](float, float y) { return Mix(Hex(0xffd45a), Hex(0xe0701a), y / h); });
    out.FillSdf([&](float x, float y) { return std::fabs(sd(x, y)) - 0.8f; }, kRim);
    return out;
}

}  // namespace datagen
