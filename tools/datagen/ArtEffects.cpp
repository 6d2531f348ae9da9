// Cel animations: each cel is drawn from its phase t (0 at the first cel, 1 at the last)
// and stacked below the previous one. Looping ones are periodic in t so the seam is invisible.
#include <algorithm>
#include <cmath>

#include "tools/datagen/Artist.h"

namespace datagen {

namespace {

const float kFullTurn = 6.2831853f;

// Stays at 1 until t reaches from, then falls in a straight line to 0 at t = 1. With from 0.3, t =
// 0.65 gives 1 - 0.35 / 0.7 = 0.5. from must stay below 1, since the slope divides by 1 - from.
float Fade(float t, float from) { return t < from ? 1.0f : std::max(0.0f, 1 - (t - from) / (1 - from)); }

// The star is two crossed bars, not a pointed shape: each reaches r from the centre and is r / 4
// thick to either side, so r = 8 gives bars 16 px long and 4 px thick.
void Star(Canvas& c, float x, float y, float r, const Rgba& colour)
{
    c.FillSdf(
        [&](float px, float py) {
            // Folding the point into one quadrant lets a single pair of tests cover all four arms;
            // the min joins the upright bar to the level one. The value is no true distance:
            // across a bar it would change by 4 per pixel, and the 0.5 halves that.
            const float dx = std::fabs(px - x), dy = std::fabs(py - y);
            return std::min(std::max(dx * 4, dy) - r, std::max(dx, dy * 4) - r) * 0.5f;
        },
        colour, int(x - r - 2), int(y - r - 2), int(x + r + 3), int(y + r + 3));
    c.FillSdf([&](float px, float py) { return SdCircle(px, py, x, y, r * 0.25f); }, Hex(0xffffff, colour.a));
}

}  // namespace

// Picks a recipe by row.arg and returns a strip w wide and h * n tall. An unknown kind raises no
// error: its cels are stacked empty.
Canvas Artist::Animation(const ResourceRow& row)
{
    const int w = row.width, h = row.height, n = row.cels;
    const std::string& kind = row.arg;
    Canvas out(w, h * n);
    const float cx = w / 2.0f, cy = h / 2.0f;
    for (int k = 0; k < n; ++k) {
        // The guard keeps a single cel from dividing 0 by 0. Five cels give t = 0, 0.25, 0.5,
        // 0.75, 1.
        const float t = n > 1 ? float(k) / (n - 1) : 0.0f;
        // Divides by n rather than n - 1, so five cels give 0 to 0.8. The value 1 would repeat the
        // first cel and make the loop stutter.
        const float loop = float(k) / n;  // periodic phase for looping animations
        Canvas cel(w, h);
        if (kind == "burst" || kind == "sparkle") {
            // Grows from 6 px to 2 px short of the nearer edge: 6 to 38 in an 80 px cel.
            const float r = 6 + t * (std::min(w, h) / 2.0f - 8);
            const float a = Fade(t, 0.3f);
            if (kind == "burst")
                cel.FillSdf([&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, r)) - 3 * (1 - t) - 1; },
                            Hex(0xffffff, a));
            for (int i = 0; i < 8; ++i) {
                const float ang = i * kFullTurn / 8 + (kind == "sparkle" ? t : 0.0f);
                // Burst stars ride on the ring; sparkle stars alternate between half and full
                // radius.
                const float d = kind == "burst" ? r : r * (0.5f + 0.5f * (i % 2));
                Star(cel, cx + d * std::cos(ang), cy + d * std::sin(ang), 5 * (1 - t) + 3, Hex(0xffffff, a));
            }
            // The flash's alpha, 1 - 2.5t, reaches 0 at t = 0.4 and would turn negative after it.
            // The flash has its own canvas so that the blur leaves the ring and stars sharp.
            if (t < 0.4f) {
                Canvas flash(w, h);
                flash.FillSdf([&](float x, float y) { return SdCircle(x, y, cx, cy, 10 + 20 * t); },
                              Hex(0xffffff, 1 - t * 2.5f));
                flash.Blur(4);
                cel.Draw(flash, 0, 0);
            }
        } else if (kind == "twirl") {
            const float a = Fade(t, 0.5f);
            for (int arm = 0; arm < 4; ++arm)
                for (float s = 0; s < 1; s += 0.02f) {
                    // s * 4 bends an arm by 4 radians from centre to tip, while t adds one whole
                    // turn over the animation.
                    const float ang = arm * kFullTurn / 4 + s * 4 + t * kFullTurn;
                    const float rr = s * (w / 2.0f - 6);
                    const float x = cx + rr * std::cos(ang), y = cy + rr * std::sin(ang);
                    // Dots grow from 1.5 to 4.5 px in radius, and the box reaches about 6 px
                    // around them. Larger dots need a larger box, or their edges are cut.
                    cel.FillSdf([&](float px, float py) { return SdCircle(px, py, x, y, 1.5f + 3 * s); },
                                Hex(0xffffff, a * (1 - s) * 0.8f), int(x) - 6, int(y) - 6, int(x) + 7, int(y) + 7);
                }
        } else if (kind == "showup") {
            // A gold ring and sparks grow, then everything fades while the tile pops in.
            const float a = Fade(t, 0.7f);
            // Full size, 52 px, comes at t = 0.71, just as the fade begins. These are fixed
            // pixels: with the sparks the shape reaches up to 57 px from the centre, whatever the
            // cel size.
            const float r = 10 + std::min(1.0f, t * 1.4f) * 42;
            Canvas glow(w, h);
            glow.FillSdf([&](float x, float y) { return SdCircle(x, y, cx, cy, r * 0.8f); }, Hex(0xfff0a0, 0.6f * a));
            glow.Blur(6);
            cel.Draw(glow, 0, 0);
            cel.FillSdf([&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, r)) - 2; }, Hex(0xffd84a, a));
            for (int i = 0; i < 6; ++i) {
                const float ang = i * kFullTurn / 6 + t * 2;
                Star(cel, cx + r * std::cos(ang), cy + r * std::sin(ang), 5, Hex(0xffffff, a));
            }
        } else if (kind == "puff" || kind == "cloud") {
            const bool poison = kind == "cloud";
            // The cloud holds full strength until t is about 0.94, so with 32 cels just the last
            // two are dimmed, to about 0.53 and 0. The puff starts fading at a quarter.
            const float a = poison ? Fade(t, 30.0f / 31.0f * 0.97f) : Fade(t, 0.25f);
            const Rgba c = poison ? Hex(0x8ad04a) : Hex(0xfff8ec);
            const int puffs = poison ? 7 : 6;
            for (int i = 0; i < puffs; ++i) {
                const float ang = i * kFullTurn / puffs + (poison ? t * 1.5f : 0.0f);
                // The cloud breathes twice per run between 0.2 and 0.5, with i shifting the puffs
                // out of step. At its widest it reaches 0.25 + 0.22 = 0.47 of the width, inside
                // the cel. The puff just spreads, from 0.15 to 0.75.
                const float spread = (poison ? 0.35f + 0.15f * std::sin(t * kFullTurn * 2 + i) : 0.15f + 0.6f * t);
                const float px = cx + std::cos(ang) * w * spread * 0.5f, py = cy + std::sin(ang) * h * spread * 0.5f;
                const float r = std::min(w, h) * (poison ? 0.22f : 0.12f + 0.1f * t);
                // Alpha runs from 0.9 at the top of a puff to 0.2 at its bottom, which makes it
                // look lit from above.
                cel.FillSdf([&](float x, float y) { return SdCircle(x, y, px, py, r); },
                            [&](float, float y) {
                                return Rgba{c.r, c.g, c.b, a * (0.55f + 0.35f * (py - y) / r)};
                            });
            }
        } else if (kind == "rainbow") {
            const Rgba bands[] = {Hex(0xe84a3a), Hex(0xf29a38), Hex(0xf6e04a),
                                  Hex(0x5ac05a), Hex(0x4a8ae0), Hex(0x8a5ad0)};
            // The arc is complete at t = 0.625, shortly after fading starts at 0.6.
            const float sweep = std::min(1.0f, t * 1.6f) * 3.14159f, a = Fade(t, 0.6f);
            for (int b = 0; b < 6; ++b) {
                // The 6 px step equals the band thickness (3 px to either side), so neighbouring
                // bands touch without a gap. Change both together.
                const float r = w * 0.45f - b * 6;
                cel.FillSdf(
                    [&](float x, float y) {
                        const float ang = std::atan2(cy + 20 - y, x - cx);  // 0 right, pi left
                        // Returning a positive distance hides the point. The arc grows from the
                        // left: at half sweep the angles from pi / 2 to pi show. Negative angles
                        // lie below the arc's centre and are cut off.
                        if (ang < 3.14159f - sweep || ang < 0)
                            return 1.0f;
                        return std::fabs(SdCircle(x, y, cx, cy + 20, r)) - 3.0f;
                    },
                    Rgba{bands[b].r, bands[b].g, bands[b].b, a * 0.85f});
            }
        } else if (kind == "virus") {
            for (int i = 0; i < 5; ++i) {
                // Over one loop the ring advances by a fifth of a turn, which brings the five
                // positions back onto the starting ones.
                const float ang = i * kFullTurn / 5 + loop * kFullTurn / 5;
                const float pulse = 0.5f + 0.5f * std::sin(loop * kFullTurn + i);
                // Neighbouring centres are about 28 px apart and radii peak at 11, so the blobs
                // stay separate.
                const float x = cx + 24 * std::cos(ang), y = cy + 24 * std::sin(ang), r = 7 + 4 * pulse;
                cel.FillSdf([&](float px, float py) { return SdCircle(px, py, x, y, r); }, Hex(0xffffff, 0.6f));
                cel.FillSdf([&](float px, float py) { return std::fabs(SdCircle(px, py, x, y, r)) - 1; },
                            Hex(0xffffff, 0.9f));
            }
        } else if (kind == "streak") {
            const float pulse = 0.5f + 0.5f * std::sin(loop * kFullTurn);
            Canvas glow(w, h);
            glow.FillSdf([&](float x, float y) { return SdCircle(x, y, cx, cy, 8 + 4 * pulse); }, Hex(0xfff080, 0.8f));
            glow.Blur(3);
            cel.Draw(glow, 0, 0);
            Star(cel, cx, cy, 7 + 5 * pulse, Hex(0xffffff, 0.95f));
        } else if (kind == "grasshopper") {
            // The absolute sine gives one hop per loop and lands at 0 on the wrap. Four cels rise
            // 0, 7, 10 and 7 px.
            const float hop = std::fabs(std::sin(loop * 3.14159f)) * 10;
            // The shadow narrows from 14 to 9 px as the hop peaks, which reads as height.
            cel.FillSdf([&](float x, float y) { return SdEllipse(x, y, cx, h - 4.0f, 14 - hop * 0.5f, 3); },
                        Hex(0x000000, 0.3f));
            cel.Draw(Emoji("1F997", 40), cx - 20, h - 44 - hop);
        } else if (kind == "water") {
            const float a = Fade(t, 0.6f);
            for (int i = 0; i < 9; ++i) {
                const float x = 12 + i * 7.7f + 3 * std::sin(i * 2.1f);
                // Drops start at or near the top edge, in three groups staggered by 0.12 of the
                // fall. The factor 1.3 carries them down faster than t.
                const float y = -10 + (t * 1.3f + (i % 3) * 0.12f) * (h - 20);
                // A drop is a circle joined to a triangle whose tip is 11 px above its centre,
                // hence a box that reaches further up than down.
                cel.FillSdf(
                    [&](float px, float py) {
                        return std::min(SdCircle(px, py, x, y, 4),
                                        SdPolygon(px, py, {x - 3.5f, y - 1, x, y - 11, x + 3.5f, y - 1}));
                    },
                    Rgba{0.45f, 0.75f, 1.0f, a * 0.9f}, int(x) - 6, int(y) - 14, int(x) + 7, int(y) + 6);
            }
            if (t > 0.5f)
                cel.FillSdf(
                    [&](float x, float y) {
                        return std::fabs(SdEllipse(x, y, cx, h - 14.0f, 10 + 40 * (t - 0.5f), 6)) - 2;
                    },
                    Rgba{0.7f, 0.9f, 1.0f, a});
        } else if (kind == "fireball") {
            // Flying toward the bottom of the cel, a flickering head and a tapering tail.
            const float flick = 0.5f + 0.5f * std::sin(k * 2.3f);
            const float hx = cx, hy = h * 0.7f;
            Canvas fire(w, h);
            for (int i = 0; i < 14; ++i) {
                const float s = i / 13.0f;
                // The tail climbs from the head at 0.7h to 0.05h, swaying up to 5 px.
                const float x = hx + 5 * std::sin(k * 1.1f + i), y = hy - s * h * 0.65f;
                const float r = 16 * (1 - s) + 2 + 2 * flick;
                fire.FillSdf([&](float px, float py) { return SdCircle(px, py, x, y, r); },
                             Mix(Hex(0xfff080, 0.9f), Hex(0xe0401a, 0.5f), s));
            }
            fire.Blur(2);
            cel.Draw(fire, 0, 0);
            // Drawn after the blurred fire so that the core stays crisp and on top of the tail
            // circles.
            cel.FillSdf([&](float x, float y) { return SdCircle(x, y, hx, hy, 8); }, Hex(0xffffe0));
        } else if (kind == "webfire") {
            const float a = Fade(t, 0.6f);
            for (int i = 0; i < 7; ++i) {
                // Tips start from 0.75h at phase 0 and peak at 0.25h at phase 0.5. Flames further
                // right are 0.13 ahead of their neighbour, so the crest travels leftward.
                const float x = 10 + i * 11.0f, top = h * (0.75f - 0.5f * std::sin((t * 1.2f + i * 0.13f) * 3.14159f));
                cel.FillSdf(
                    [&](float px, float py) {
                        return SdPolygon(px, py, {x - 7, h - 6.0f, x, top, x + 7, h - 6.0f});
                    },
                    [&](float, float py) {
                        return Rgba{1.0f, 0.45f + 0.5f * (py - top) / (h - top), 0.1f, a * 0.85f};
                    });
            }
        } else if (kind == "ring") {
            const float r = 6 + t * (w / 2.0f - 8), a = Fade(t, 0.4f);
            // The line thins as it grows, from 3.3 to 0.8 px on either side, and its outer edge
            // stops 1.2 px inside the cel's width.
            cel.FillSdf([&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, r)) - 2.5f * (1 - t) - 0.8f; },
                        Hex(0xffffff, a));
        } else if (kind == "sweep") {
            // A shimmering band of leaves and sparks crossing the cel.
            const float x0 = -30 + t * (w + 60);
            cel.FillSdf([&](float x, float y) { return SdEllipse(x, y, x0, cy, 30, h * 0.45f); }, Hex(0xfff4c0, 0.35f));
            for (int i = 0; i < 6; ++i)
                Star(cel, x0 + 18 * std::sin(i * 2.0f), 10 + i * (h - 20) / 5.0f, 5, Hex(0xffffff, 0.9f));
        }
        // Cels are composed on their own canvas first, so a shape that crosses an edge is cut
        // there instead of spilling into the next cel.
        out.Draw(cel, 0, float(k * h));
    }
    return out;
}

}  // namespace datagen
