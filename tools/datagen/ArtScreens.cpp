// Full-screen pictures: layered habitat landscapes, the board frames laid over them,
// search masks, and the title, menu, map, food-web, credits and awards screens.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/datagen/Artist.h"

namespace datagen {

namespace {

// Deterministic value noise from a fixed seed.
float Hash(int x, unsigned seed)
{
    unsigned h = unsigned(x) * 374761393u + seed * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float Noise1(float x, unsigned seed)
{
    const int i = int(std::floor(x));
    const float t = x - i, s = t * t * (3 - 2 * t);
    return Hash(i, seed) * (1 - s) + Hash(i + 1, seed) * s;
}

float Ridge(float x, unsigned seed, float scale, int octaves)
{
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise1(x / scale * float(1 << o), seed + o * 17) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

const float kPi = 3.14159265f;

}  // namespace

Canvas Artist::Landscape(const HabitatLook& look, int w, int h, unsigned seed, float dusk)
{
    Canvas out(w, h);
    const Rgba skyTop = Darken(look.skyTop, dusk), skyBottom = Mix(look.skyBottom, look.skyTop, dusk * 0.6f);
    out.FillSdf([](float, float) { return -1.0f; },
                [&](float, float y) { return Mix(skyTop, skyBottom, std::pow(y / (h * 0.7f), 0.8f)); });
    if (look.aurora) {
        // Curtains of green and violet light.
        Canvas aur(w, h);
        for (int band = 0; band < 3; ++band) {
            aur.FillSdf(
                [&](float x, float y) {
                    const float c = h * (0.12f + 0.07f * band) + 30 * std::sin(x / 90.0f + band * 1.7f);
                    return std::fabs(y - c) - 14.0f;
                },
                band == 1 ? Hex(0xb080f0, 0.55f) : Hex(0x60f0a0, 0.6f));
        }
        aur.Blur(10);
        out.Draw(aur, 0, 0);
        for (int i = 0; i < 90; ++i) {
            const float sx = Hash(i, seed + 91) * w, sy = Hash(i, seed + 92) * h * 0.45f;
            out.FillSdf([&](float x, float y) { return SdCircle(x, y, sx, sy, 0.6f + Hash(i, 5)); },
                        Hex(0xffffff, 0.8f), int(sx) - 3, int(sy) - 3, int(sx) + 4, int(sy) + 4);
        }
    }
    // Sun or moon, with a halo.
    const float sunX = w * (0.72f + 0.1f * Hash(seed, 3)), sunY = h * 0.18f;
    Canvas halo(240, 240);  // only around the sun: blurring the whole sky costs for nothing
    halo.FillSdf([&](float x, float y) { return SdCircle(x, y, 120, 120, 60); }, Hex(0xfff4c0, 0.5f));
    halo.Blur(18);
    out.Draw(halo, sunX - 120, sunY - 120);
    out.FillSdf([&](float x, float y) { return SdCircle(x, y, sunX, sunY, 34); },
                look.aurora ? Hex(0xf4f8ff) : Hex(0xfff2b0));
    // Soft clouds.
    if (!look.aurora) {
        Canvas clouds(w, int(h * 0.4f));
        for (int i = 0; i < 6; ++i) {
            const float cx = Hash(i, seed + 11) * w, cy = h * (0.08f + 0.22f * Hash(i, seed + 12));
            for (int k = 0; k < 4; ++k)
                clouds.FillSdf(
                    [&](float x, float y) { return SdEllipse(x, y, cx + k * 22 - 33, cy - (k % 2) * 8, 30, 16); },
                    Hex(0xffffff, 0.75f), int(cx) - 90, int(cy) - 40, int(cx) + 90, int(cy) + 40);
        }
        clouds.Blur(3);
        out.Draw(clouds, 0, 0);
    }
    // Three layers of land, each with its own silhouette per ground type.
    // Mini-game versions (dusk) darken the land too, so white pieces stand out on it.
    const float shade = dusk * 0.45f;
    const Rgba evening = Hex(0x1a2440);
    const Rgba layers[3] = {Mix(Mix(look.far, skyBottom, 0.3f), evening, shade), Mix(look.mid, evening, shade),
                            Mix(look.near, evening, shade)};
    for (int l = 0; l < 3; ++l) {
        const float baseY = h * (0.5f + 0.14f * l);
        const unsigned s = seed * 31 + l;
        auto height = [&](float x) -> float {
            switch (look.ground) {
            case 1: {  // mesas: flat tops and steep walls
                const float r = Ridge(x, s, 160, 2);
                return baseY - 90 * std::round(r * 3) / 3 + 4 * Ridge(x, s + 5, 9, 1);
            }
            case 2: {  // pine-covered slopes
                const float hill = baseY - 70 * Ridge(x, s, 260, 3);
                const float period = 26 - 4 * l;
                const float tri = std::fabs(std::fmod(x + 1000, period) - period / 2) / (period / 2);
                return hill - (20 + 6 * l) * (1 - tri) * (Hash(int(x / period), s) > 0.3f ? 1.0f : 0.2f);
            }
            case 3:  // ice shelves
                return baseY - 60 * Ridge(x, s, 120, 1) + (l == 2 ? 40 : 0);
            case 4:  // dunes
                return baseY - 55 * std::pow(std::fabs(std::sin(x / (140 + 40 * l) + s)), 1.6f) + 30;
            case 5:  // sea: islands far back, waves in front
                if (l == 0)
                    return baseY - 50 * std::max(0.0f, Ridge(x, s, 90, 2) - 0.45f) * 3;
                return baseY + 30 + 6 * std::sin(x / 24.0f + l);
            default:  // rolling hills
                return baseY - 80 * Ridge(x, s, 220, 3);
            }
        };
        std::vector<float> column(size_t(w) + 1);  // the silhouette depends on x alone
        for (int x = 0; x <= w; ++x)
            column[size_t(x)] = height(x + 0.5f);
        const Rgba top = Lighten(layers[l], 0.12f), bottom = Darken(layers[l], 0.18f + dusk * 0.3f);
        out.FillSdf([&](float x, float y) { return column[size_t(std::clamp(int(x), 0, w))] - y; },
                    [&](float, float y) {
                        return Mix(top, bottom, std::clamp((y - baseY + 80) / (h - baseY + 80), 0.0f, 1.0f));
                    },
                    0, 0, w, h, true);
    }
    // Foreground dressing per habitat.
    const int trees = look.ground == 5 ? 0 : 7;
    for (int i = 0; i < trees; ++i) {
        const float tx = Hash(i, seed + 40) * w, ty = h * (0.86f + 0.1f * Hash(i, seed + 41));
        const float sz = 26 + 18 * Hash(i, seed + 42);
        const Rgba leaf = Darken(Mix(look.near, Hex(0x4aa03a), 0.5f), 0.1f + dusk * 0.3f);
        if (look.ground == 4) {  // cacti
            out.FillSdf(
                [&](float x, float y) {
                    return std::min({SdRoundRect(x, y, tx - 5, ty - sz * 1.6f, 10, sz * 1.6f, 5),
                                     SdRoundRect(x, y, tx - 16, ty - sz * 1.1f, 7, sz * 0.6f, 3.5f),
                                     SdRoundRect(x, y, tx + 9, ty - sz * 1.3f, 7, sz * 0.55f, 3.5f)});
                },
                Darken(Hex(0x4a8a3a), dusk * 0.4f));
        } else if (look.ground == 3) {  // ice blocks
            out.FillSdf(
                [&](float x, float y) { return SdRoundRect(x, y, tx - sz, ty - sz * 0.7f, sz * 1.8f, sz * 0.7f, 6); },
                Mix(Hex(0xf4fbff, 0.95f), Hex(0x1a2440, 0.95f), shade));
        } else if (std::string(look.code) == "AF" || std::string(look.code) == "AU") {  // flat-topped savanna trees
            out.FillSdf([&](float x, float y) { return SdSegment(x, y, tx, ty, tx + sz * 0.15f, ty - sz, 2.5f); },
                        Hex(0x5a3a1e), int(tx - sz), int(ty - 2 * sz), int(tx + sz), int(ty + 4));
            out.FillSdf(
                [&](float x, float y) { return SdEllipse(x, y, tx + sz * 0.15f, ty - sz, sz * 1.1f, sz * 0.28f); },
                [&](float, float y) {
                    return Mix(Lighten(leaf, 0.25f), leaf, std::clamp((y - ty + sz * 1.3f) / (sz * 0.6f), 0.0f, 1.0f));
                },
                int(tx - 2 * sz), int(ty - 2 * sz), int(tx + 2 * sz), int(ty));
        } else {  // round trees
            out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, tx - 3, ty - sz * 0.9f, 6, sz, 2); },
                        Hex(0x5a3a1e));
            out.FillSdf([&](float x, float y) { return SdCircle(x, y, tx, ty - sz, sz * 0.62f); },
                        [&](float x, float y) {
                            return Mix(Lighten(leaf, 0.3f), leaf,
                                       std::clamp((x - tx + y - ty + sz) / sz + 0.5f, 0.0f, 1.0f));
                        });
        }
    }
    if (look.ground == 5) {
        for (int i = 0; i < 40; ++i) {  // sparkles on the water
            const float sx = Hash(i, seed + 60) * w, sy = h * (0.72f + 0.26f * Hash(i, seed + 61));
            out.FillSdf([&](float x, float y) { return SdEllipse(x, y, sx, sy, 9, 1.5f); }, Hex(0xffffff, 0.5f),
                        int(sx) - 12, int(sy) - 4, int(sx) + 12, int(sy) + 4);
        }
    }
    return out;
}

Canvas Artist::HabitatTop(const HabitatLook& look)
{
    // A frame of the habitat's colour around the board, with leafy corners; the board,
    // the habitat label and the score row stay clear. The board is placed at (256, 16), but
    // its cells are laid from 7 px left of it (the tiles from 6), on an 89-px pitch, 88 px
    // wide at most (the plates): the frame opens on that area, so that it hides no part of a
    // tile or of the name on it.
    Canvas out(800, 600);
    const float bx = 256 - 7, by = 16, bw = 5 * 89 + 88, bh = 5 * 89 + 88;
    Canvas shadow(800, 600);
    shadow.FillSdf(
        [&](float x, float y) { return std::fabs(SdRoundRect(x, y, bx - 2, by - 2, bw + 4, bh + 4, 12)) - 3; },
        Hex(0x1a0a00, 0.6f));
    shadow.Blur(3);
    out.Draw(shadow, 0, 0);
    const Rgba wood = Mix(look.plate, Hex(0x8a5a2a), 0.45f);
    out.FillSdf(
        [&](float x, float y) {
            const float outer = SdRoundRect(x, y, bx - 9, by - 9, bw + 18, bh + 18, 16);
            const float inner = SdRoundRect(x, y, bx, by, bw, bh, 8);
            return std::max(outer, -inner);
        },
        [&](float x, float y) {
            return Mix(Lighten(wood, 0.3f), Darken(wood, 0.2f), 0.5f + 0.5f * std::sin((x + y) * 0.05f));
        });
    out.FillSdf(
        [&](float x, float y) { return std::fabs(SdRoundRect(x, y, bx - 9, by - 9, bw + 18, bh + 18, 16)) - 0.8f; },
        Darken(wood, 0.5f));
    out.FillSdf([&](float x, float y) { return std::fabs(SdRoundRect(x, y, bx, by, bw, bh, 8)) - 0.8f; },
                Darken(wood, 0.5f));
    // Ground strip below the board, behind the habitat bar.
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 248, 562, 548, 44, 10); },
                [&](float, float y) { return Mix(Darken(wood, 0.1f), Darken(wood, 0.4f), (y - 562) / 40); });
    // Corner dressing: a few habitat creatures' leaves or stones.
    static const char* decor[] = {"1F33F", "1F342", "1F332", "2744",  "1F33C",
                                  "1F335", "1F33E", "1F38D", "1F33F", "1F41A"};
    int index = 0;
    const std::string codes[] = {"AM", "GC", "AL", "AR", "EU", "DE", "AF", "AS", "AU", "PA"};
    for (int i = 0; i < 10; ++i)
        if (codes[i] == look.code)
            index = i;
    const Canvas leaf = Emoji(decor[index], 40);
    const Canvas leafM = leaf.FlippedX();
    out.Draw(leaf, bx + bw - 26, by + bh - 18);
    out.Draw(leafM, bx - 16, by + bh - 18);
    out.Draw(leaf, bx + bw - 26, by - 16, 32, 32);
    // The corners' leaves and the shadow tuck under the board's edge: nothing lies over a cell.
    out.MultiplyAlpha([&](float x, float y) { return SdRoundRect(x, y, bx, by, bw, bh, 8) + 1.0f; });
    return out;
}

namespace {

// A cream plate with a brown edge, for a line of dark text on a dark picture.
void PaleBand(Canvas& out, float x, float y, float w, float h)
{
    out.FillSdf([&](float px, float py) { return SdRoundRect(px, py, x, y + 2, w, h, 12); }, Hex(0x1a0a00, 0.35f));
    out.FillSdf([&](float px, float py) { return SdRoundRect(px, py, x, y, w, h, 12); },
                [&](float, float py) { return Mix(Hex(0xfffbea), Hex(0xf0e2b0), (py - y) / h); });
    out.FillSdf([&](float px, float py) { return std::fabs(SdRoundRect(px, py, x, y, w, h, 12)) - 1.0f; },
                Hex(0x7a4a1e));
}

}  // namespace

Canvas Artist::Mask(const HabitatLook& look, int w, int h)
{
    // An opaque cover with a pattern of the habitat's colour: the player searches through it.
    Canvas out(w, h);
    const Rgba base = Darken(look.plate, 0.35f);
    out.FillSdf([](float, float) { return -1.0f; },
                [&](float x, float y) {
                    const float v =
                        0.5f + 0.25f * std::sin(x * 0.09f) * std::cos(y * 0.07f) + 0.25f * std::sin((x + y) * 0.031f);
                    return Mix(Darken(base, 0.3f), Lighten(base, 0.15f), v);
                });
    const Canvas leaf = Emoji(look.ground == 3   ? "2744"
                              : look.ground == 5 ? "1F30A"
                              : look.ground == 4 ? "1FAA8"
                                                 : "1F343",
                              40);
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 9; ++i) {
            const float x = i * 64 + (j % 2) * 32 - 4, y = j * 64 - 4;
            out.Draw(leaf, x, y, 40, 40, 0.35f);
        }
    out.Map([](const Rgba& c) { return Rgba{c.r, c.g, c.b, 1.0f}; });
    return out;
}

Canvas Artist::Screen(const std::string& which)
{
    if (which == "logo") {
        Canvas out(800, 600);
        out.FillSdf(
            [](float, float) { return -1.0f; },
            [](float x, float y) { return Mix(Hex(0x4a2a12), Hex(0x1a0c04), std::hypot(x - 400, y - 280) / 500); });
        Canvas glow(800, 600);
        glow.FillSdf([](float x, float y) { return SdCircle(x, y, 400, 250, 90); }, Hex(0xffb040, 0.6f));
        glow.Blur(30);
        out.Draw(glow, 0, 0);
        out.Draw(Emoji("1F985", 150), 325, 160);  // a bird of prey for the kestrel
        out.Draw(WordArt("Kestrelsoft", 560, 80, ""), 120, 330);
        out.Draw(WordArt("G A M E S", 300, 40, "cream"), 250, 410);
        return out;
    }
    if (which == "title" || which == "menu") {
        Canvas out = Landscape(Habitat("EU"), 800, 600, which == "title" ? 3 : 5, 0.0f);
        if (which == "title") {
            const char* parade[] = {"1F98A", "1F43C", "1F418", "1F981", "1F99C", "1F428", "1F42C", "1F43B"};
            for (int i = 0; i < 8; ++i) {
                const float ax = 40 + i * 92.0f, ay = 360 + 12 * std::sin(i * 1.3f);
                out.FillSdf([&](float x, float y) { return SdEllipse(x, y, ax + 35, ay + 68, 26, 5); },
                            Hex(0x1a2a08, 0.35f), int(ax) - 5, int(ay) + 55, int(ax) + 80, int(ay) + 80);
                out.Draw(Emoji(parade[i], 70), ax, ay);
            }
            out.Draw(WordArt("Brambleway", 620, 130, ""), 90, 90);
            out.Draw(WordArt("A wildlife puzzle adventure", 440, 40, "cream"), 180, 215);
            // A band behind the loading bar and the click-here line.
            out.FillSdf([](float x, float y) { return SdRoundRect(x, y, 180, 440, 440, 120, 18); },
                        Hex(0x3a1e08, 0.45f));
            out.FillSdf([](float x, float y) { return std::fabs(SdRoundRect(x, y, 180, 440, 440, 120, 18)) - 1.0f; },
                        Hex(0xfff4d6, 0.6f));
        } else {
            // The frame hugs the button column (x 312 to 488): its face starts at x 306, its
            // shadow at about 303, so that the welcome plate, which reaches x 299, stands clear
            // of it.
            Canvas panel = Panel("frame", 200, 300);
            out.Draw(panel, 300, 195);
            out.Draw(WordArt("Brambleway", 420, 90, ""), 190, 70);
            // Welcome corner and the change-player plate at its fixed place. The player's name
            // is written from x 10 in the label font: fifteen of its widest letters (285 px) end
            // at x 295, inside the plate's edge.
            out.FillSdf([](float x, float y) { return SdRoundRect(x, y, 4, 250, 295, 100, 14); }, Hex(0xfff4d6, 0.9f));
            out.FillSdf([](float x, float y) { return std::fabs(SdRoundRect(x, y, 4, 250, 295, 100, 14)) - 1.0f; },
                        Hex(0x7a4a1e));
            out.Draw(Button("plain", 130, 30), 28, 309);
        }
        return out;
    }
    if (which == "map") {
        Canvas out(800, 600);
        out.FillSdf([](float, float) { return -1.0f; },
                    [](float x, float y) { return Mix(Hex(0x6ac0e8), Hex(0x2a78b0), (y + 0.3f * x) / 840); });
        for (int i = 0; i < 30; ++i)  // wave marks
            out.FillSdf(
                [&](float x, float y) { return SdEllipse(x, y, Hash(i, 71) * 800, Hash(i, 72) * 600, 12, 1.5f); },
                Hex(0xffffff, 0.35f));
        // Land masses placed around the habitat points, as soft rounded blobs.
        struct Blob {
            float x, y, rx, ry;
        };
        const Blob land[] = {{60, 130, 90, 70},  {150, 200, 110, 80}, {230, 330, 70, 110}, {290, 80, 80, 40},
                             {440, 170, 70, 50}, {500, 250, 80, 50},  {460, 340, 60, 80},  {640, 230, 110, 80},
                             {730, 410, 60, 45}, {560, 160, 120, 50}, {280, 440, 40, 70}};
        const Rgba sand = Hex(0xf2dca0), green = Hex(0x8ac060);
        auto sd = [&](float x, float y) {
            float d = 1e9f;
            for (const Blob& b : land)
                d = std::min(d, SdEllipse(x, y, b.x, b.y, b.rx, b.ry) + 8 * Noise1(x / 30 + y / 47, 9));
            return d;
        };
        Canvas shade(800, 600);
        shade.FillSdf([&](float x, float y) { return sd(x, y) - 4; }, Hex(0xffffff, 0.5f));
        shade.Blur(4);
        out.Draw(shade, 0, 0);
        out.FillSdf(sd, [&](float x, float y) {
            return Mix(green, sand, std::clamp(0.5f + 0.5f * std::sin(x / 60 + y / 80), 0.0f, 1.0f));
        });
        out.FillSdf([&](float x, float y) { return std::fabs(sd(x, y)) - 0.8f; }, Hex(0x6a4a1e));
        const float pts[10][2] = {{248, 360}, {120, 200}, {32, 125},  {280, 85},  {428, 170},
                                  {500, 250}, {460, 335}, {645, 250}, {730, 410}, {750, 270}};
        const std::string codes[] = {"AM", "GC", "AL", "AR", "EU", "DE", "AF", "AS", "AU", "PA"};
        for (int i = 0; i < 10; ++i) {
            const Rgba c = Habitat(codes[i]).plate;
            out.FillSdf([&](float x, float y) { return SdCircle(x, y, pts[i][0], pts[i][1], 7); }, Hex(0xffffff));
            out.FillSdf([&](float x, float y) { return SdCircle(x, y, pts[i][0], pts[i][1], 5); }, c);
        }
        // Compass rose.
        out.Draw(Emoji("1F9ED", 60), 20, 510);
        // Parchment edge.
        out.FillSdf([](float x, float y) { return -(SdRoundRect(x, y, 6, 6, 788, 588, 20)); }, Hex(0x8a5a2a));
        // The green titles (centred, baseline 30: the map's and the new award's) on a pale plate
        // above the flags: they do not read on the sky blue.
        PaleBand(out, 300, 10, 200, 32);
        return out;
    }
    if (which == "foodweb") {
        Canvas out(800, 600);
        out.FillSdf(
            [](float, float) { return -1.0f; },
            [](float x, float y) { return Mix(Hex(0x2f6a3a), Hex(0x173a20), std::hypot(x - 500, y - 300) / 600); });
        const Canvas leaf = Emoji("1F343", 36);
        for (int i = 0; i < 24; ++i)
            out.Draw(leaf, Hash(i, 81) * 780, Hash(i, 82) * 580, 36, 36, 0.18f);
        // The creature's name and facts are written from x 10 to 260 and y 170 to 530: the note
        // reaches past them on every side.
        out.Draw(Panel("note", 276, 392), -4, 152);
        out.FillSdf([](float x, float y) { return SdRoundRect(x, y, 280, 66, 500, 470, 16); }, Hex(0xfff6dc, 0.16f));
        // Pale plates under the title (centred in x 300 to 750, baseline 40) and the hint line
        // (centred in x 280 to 780, baseline 555): brown text does not read on the dark green.
        PaleBand(out, 435, 18, 180, 32);
        PaleBand(out, 300, 538, 460, 26);
        return out;
    }
    if (which == "credits") {
        Canvas out = Landscape(Habitat("AF"), 800, 600, 9, 0.5f);
        out.Draw(Panel("paper", 520, 480), 140, 40);
        out.Draw(WordArt("Credits", 300, 60, ""), 250, 60);
        const char* lines[] = {"Brambleway",
                               "",
                               "Game design, code, pictures, sounds and music:",
                               "the Brambleway team",
                               "",
                               "Every picture, sound and song was made by the",
                               "game's own generator. It draws the lettering",
                               "with the DejaVu fonts (Bitstream Vera licence)",
                               "and most animals, plants and items with the",
                               "Noto Color Emoji font (SIL Open Font License 1.1).",
                               "",
                               "The story's people and office are made up:",
                               "Dr. Tamsin Reed, Ruben Marsh, Corvin Slade",
                               "and the Office for Wild Lands and Species.",
                               "",
                               "Thank you for playing!"};
        float y = 142;
        for (const char* line : lines) {
            const int tw = bold_->Measure(line, 15);
            bold_->Draw(out, line, 400 - tw / 2.0f, y, 15, Hex(0x5a3210));
            y += 21;
        }
        return out;
    }
    // awards
    Canvas out(800, 600);
    out.FillSdf([](float, float) { return -1.0f; },
                [](float x, float y) { return Mix(Hex(0x7a2a3a), Hex(0x2a0a14), std::hypot(x - 400, y - 250) / 560); });
    for (int i = 0; i < 40; ++i) {
        const float a = i * kPi / 20;
        out.FillSdf(
            [&](float x, float y) {
                return SdSegment(x, y, 400, 20, 400 + 900 * std::cos(a), 20 + 900 * std::sin(a), 14);
            },
            Hex(0xffd080, 0.04f));
    }
    // A dark board behind all four rows of medals (the top row starts at y 30), so that their
    // yellow captions stand out.
    out.FillSdf([](float x, float y) { return SdRoundRect(x, y, 40, 16, 720, 520, 22); }, Hex(0x1a0810, 0.6f));
    out.FillSdf([](float x, float y) { return std::fabs(SdRoundRect(x, y, 40, 16, 720, 520, 22)) - 1.5f; },
                Hex(0xffd080, 0.7f));
    // The green title (centred, baseline 40) on a pale plate between the top row's medals.
    PaleBand(out, 320, 20, 160, 32);
    return out;
}

}  // namespace datagen
