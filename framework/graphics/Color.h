// Colour of every drawing call: four ints (0..255 by convention, never clamped here) and the
// packed 0xAARRGGBB form. Plain value type, copied everywhere, so no virtuals and no heap.
#pragma once

#include <cstdint>

namespace Quor {

// Passed with every drawing call. Font layers also use -1 for "keep the context's mode".
enum DrawMode : int { DrawModeNormal = 0, DrawModeAdditive = 1 };

struct Color {
    int mRed;
    int mGreen;
    int mBlue;
    int mAlpha;

    static const Color White;  // (255, 255, 255, 255): the image operations read it as "no tint"
    static const Color Black;  // (0, 0, 0, 255)

    constexpr Color() : mRed(0), mGreen(0), mBlue(0), mAlpha(255) {}
    // Packed form; an alpha byte of 0 reads as opaque, so 0x00RRGGBB is an opaque colour.
    explicit constexpr Color(int packed)
        : mRed(int((uint32_t(packed) >> 16) & 0xFF)),
          mGreen(int((uint32_t(packed) >> 8) & 0xFF)),
          mBlue(int(uint32_t(packed) & 0xFF)),
          mAlpha((uint32_t(packed) >> 24) == 0 ? 255 : int(uint32_t(packed) >> 24))
    {
    }
    constexpr Color(int red, int green, int blue) : mRed(red), mGreen(green), mBlue(blue), mAlpha(255) {}
    constexpr Color(int red, int green, int blue, int alpha) : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha) {}
    // Red, green, blue from a three-entry table (the widgets' colour tables); opaque.
    explicit constexpr Color(const int* rgb) : mRed(rgb[0]), mGreen(rgb[1]), mBlue(rgb[2]), mAlpha(255) {}

    constexpr int GetRed() const { return mRed; }
    constexpr int GetGreen() const { return mGreen; }
    constexpr int GetBlue() const { return mBlue; }
    constexpr int GetAlpha() const { return mAlpha; }

    // Packed without masking: a channel outside 0..255 spills into its neighbours' bits,
    // which callers that pack out-of-range colours rely on seeing unchanged.
    constexpr int ToInt() const
    {
        return int((((((uint32_t(mAlpha) << 8) | uint32_t(mRed)) << 8) | uint32_t(mGreen)) << 8) | uint32_t(mBlue));
    }
    constexpr bool IsWhite() const { return mRed == 255 && mGreen == 255 && mBlue == 255 && mAlpha == 255; }
};

inline constexpr Color Color::White{255, 255, 255, 255};
inline constexpr Color Color::Black{0, 0, 0, 255};

constexpr bool operator!=(const Color& a, const Color& b)
{
    return a.mRed != b.mRed || a.mGreen != b.mGreen || a.mBlue != b.mBlue || a.mAlpha != b.mAlpha;
}
constexpr bool operator==(const Color& a, const Color& b) { return !(a != b); }

}  // namespace Quor
