// Pictures the story's pages and letters point at: the camera-trap photo of the smuggler in the
// dunes and the rack of sample tubes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "tools/datagen/Artist.h"

namespace datagen {

namespace {

// The scene is laid out on a 160 x 106 grid (the photo's window) and drawn at this many
// pixels per grid unit, then shrunk into the window.
constexpr int kTrapScale = 3;

}  // namespace

// A camera-trap snapshot: two camels on the dunes and, beside them, a man in a cowboy hat
// with a golden monkey sitting on the hat. The man stands clear of the camels and the monkey
// against the sky, so that both read at the photo's small size.
Canvas Artist::TrapPhoto(const ResourceRow& row)
{
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    // The white card with its shadow, as the other photos.
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 3, 4, w - 6.0f, h - 6.0f, 6); }, Hex(0x2a1608, 0.4f));
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 2, 2, w - 6.0f, h - 6.0f, 6); }, Hex(0xfffaf0));

    const float gw = 160, gh = 106, k = kTrapScale;
    Canvas scene(int(gw * k), int(gh * k));
    auto fill = [&](const std::function<float(float, float)>& sd, const std::function<Rgba(float, float)>& paint) {
        scene.FillSdf([&](float x, float y) { return sd(x / k, y / k) * k; },
                      [&](float x, float y) { return paint(x / k, y / k); });
    };
    auto solid = [&](const std::function<float(float, float)>& sd, const Rgba& c) {
        fill(sd, [c](float, float) { return c; });
    };
    auto emoji = [&](const std::string& recipe, float cx, float cy, float size) {
        const int px = int(size * k);
        scene.Draw(Emoji(recipe, px), cx * k - px / 2.0f, cy * k - px / 2.0f);
    };

    // Hot sky, the sun low on the left, and two bands of dunes.
    fill([&](float x, float y) { return SdRoundRect(x, y, -1, -1, gw + 2, gh + 2, 0); },
         [&](float, float y) { return Mix(Hex(0x7ec0ea), Hex(0xfbe6b8), std::clamp(y / 60.0f, 0.0f, 1.0f)); });
    solid([](float x, float y) { return SdCircle(x, y, 22, 20, 9); }, Hex(0xfff4c0));
    auto far = [](float x) { return 58 + 6 * std::sin(x * 0.045f + 0.8f) + 3 * std::sin(x * 0.11f); };
    auto near = [](float x) { return 78 + 5 * std::sin(x * 0.03f + 2.1f); };
    fill(
        [&](float x, float y) { return (far(x) - y) * 0.8f; },
        [&](float x, float y) { return Mix(Hex(0xf0c47a), Hex(0xd89a52), std::clamp((y - far(x)) / 30, 0.0f, 1.0f)); });
    fill([&](float x, float y) { return (near(x) - y) * 0.8f; },
         [&](float x, float y) {
             return Mix(Hex(0xf4cf8a), Hex(0xe0a860), std::clamp((y - near(x)) / 28, 0.0f, 1.0f));
         });

    // Two camels on the left, the far one smaller and facing the other way.
    auto shadow = [&](float cx, float cy, float rx) {
        solid([=](float x, float y) { return SdEllipse(x, y, cx, cy, rx, rx * 0.18f); }, Hex(0x6a3a10, 0.35f));
    };
    shadow(66, 92, 18);
    emoji("1F42A:mirror", 66, 72, 40);
    shadow(40, 101, 24);
    emoji("1F42A", 36, 74, 56);

    // The man on the right: boots, trousers, a checked red shirt, arms at his sides and one
    // hand holding the lead camel's rope.
    const float mx = 122;
    shadow(mx, 103, 14);
    const Rgba trousers = Hex(0x3a4a6a), boots = Hex(0x4a2a12), skin = Hex(0xe8b07a);
    solid([=](float x, float y) { return SdSegment(x, y, mx - 4, 80, mx - 5, 100, 3.2f); }, trousers);
    solid([=](float x, float y) { return SdSegment(x, y, mx + 4, 80, mx + 5, 100, 3.2f); }, trousers);
    solid([=](float x, float y) { return SdRoundRect(x, y, mx - 9, 98, 8, 5, 2); }, boots);
    solid([=](float x, float y) { return SdRoundRect(x, y, mx + 2, 98, 8, 5, 2); }, boots);
    // The rope from his hand to the near camel's halter.
    solid(
        [=](float x, float y) {
            const float t = std::clamp((x - 76) / (mx - 14 - 76), 0.0f, 1.0f);
            const float ty = 66 + t * (80 - 66) + 3 * std::sin(t * 3.14159f);
            return std::max(std::fabs(y - ty) - 0.6f, std::max(76 - x, x - (mx - 14)));
        },
        Hex(0x5a3a1a));
    solid([=](float x, float y) { return SdSegment(x, y, mx - 8, 62, mx - 13, 79, 2.6f); }, Hex(0xb02a22));
    solid([=](float x, float y) { return SdSegment(x, y, mx + 8, 62, mx + 12, 79, 2.6f); }, Hex(0xb02a22));
    solid([=](float x, float y) { return SdCircle(x, y, mx - 13.5f, 80.5f, 2.4f); }, skin);
    solid([=](float x, float y) { return SdCircle(x, y, mx + 12.5f, 80.5f, 2.4f); }, skin);
    fill([=](float x, float y) { return SdRoundRect(x, y, mx - 9, 58, 18, 25, 5); },
         [=](float x, float y) {
             const bool check = (int(std::floor(x / 3)) + int(std::floor(y / 3))) % 2 == 0;
             return check ? Hex(0xc8342a) : Hex(0x9a2218);
         });
    solid([=](float x, float y) { return SdRoundRect(x, y, mx - 9, 79, 18, 3, 1); }, Hex(0x2a1a0a));
    // His face in the cowboy hat, as the hunter's tile shows him.
    emoji("1F920", mx, 48, 27);
    // The golden monkey sitting on the crown of the hat.
    emoji("1F412:gold", mx + 1, 29, 24);

    // The photo's window, and the caption on the white strip below it.
    const float ph = h - 26.0f;
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, 9, 9, w - 20.0f, ph - 8, 3); }, Hex(0x3a2a1a));
    Canvas window(w - 20, int(ph - 8));
    window.Draw(scene, 0, 0, float(window.Width()), float(window.Height()));
    window.MultiplyAlpha(
        [&](float x, float y) { return SdRoundRect(x, y, 0, 0, w - 20.0f, ph - 8, 3) < 0 ? 1.0f : 0.0f; });
    out.Draw(window, 9, 9);
    if (!row.arg.empty() && row.arg != "-") {
        const int px = std::min(14, std::max(8, int(h - ph - 4)));
        serif_->Draw(out, row.arg, (w - 2 - serif_->Measure(row.arg, px)) / 2.0f, h - 10.0f, px, Hex(0x1a2a6a));
    }
    return out;
}

// The sample tubes the story hands out: three tubes standing upright in a small wooden rack.
Canvas Artist::TubeRack(const ResourceRow& row)
{
    const int w = row.width, h = row.height;
    Canvas out(w, h);
    const float s = std::min(w * 0.62f, h * 0.95f);
    for (int i = 0; i < 3; ++i)
        out.Draw(Emoji(row.arg + ":rot-45", int(s)), w * (0.22f + 0.28f * i) - s / 2, h * 0.46f - s / 2);
    const float top = h * 0.62f, bh = h * 0.16f;
    const Rgba wood = Hex(0xb0783a), dark = Hex(0x6a4018);
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, w * 0.04f, top + 2, w * 0.92f, bh, 3); },
                Hex(0x2a1608, 0.35f));
    out.FillSdf([&](float x, float y) { return SdRoundRect(x, y, w * 0.04f, top, w * 0.92f, bh, 3); },
                [&](float, float y) { return Mix(Lighten(wood, 0.2f), wood, (y - top) / bh); });
    out.FillSdf([&](float x, float y) { return std::fabs(SdRoundRect(x, y, w * 0.04f, top, w * 0.92f, bh, 3)) - 0.8f; },
                dark);
    for (const float fx : {0.1f, 0.9f})
        out.FillSdf(
            [&](float x, float y) { return SdRoundRect(x, y, w * fx - 3, top + bh, 6, h * 0.95f - top - bh, 2); },
            wood);
    return out;
}

}  // namespace datagen
