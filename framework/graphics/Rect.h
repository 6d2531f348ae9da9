// Integer and double rectangles and the integer point. A rectangle covers x .. x+width-1 and
// y .. y+height-1 (right and bottom edges exclusive).
#pragma once

#include <algorithm>
#include <type_traits>

namespace Quor {

template <typename T>
struct BasicRect {
    T mX = 0;
    T mY = 0;
    T mWidth = 0;
    T mHeight = 0;

    constexpr BasicRect() = default;
    constexpr BasicRect(T x, T y, T width, T height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

    // Symmetric. A zero width or height keeps its position (rectangles touching along an edge
    // give a zero-width strip on that edge); only a negative extent collapses to all zero.
    constexpr BasicRect Intersection(const BasicRect& other) const
    {
        // Edges in a wider type: a rectangle reaching past the end of int's range must not wrap.
        using Wide = std::conditional_t<std::is_integral_v<T>, long long, T>;
        const Wide left = std::max<Wide>(mX, other.mX);
        const Wide top = std::max<Wide>(mY, other.mY);
        const Wide width = std::min(Wide(mX) + mWidth, Wide(other.mX) + other.mWidth) - left;
        const Wide height = std::min(Wide(mY) + mHeight, Wide(other.mY) + other.mHeight) - top;
        if (width < 0 || height < 0)
            return BasicRect();
        // Never wider than either rectangle, so it fits T again.
        return BasicRect(T(left), T(top), T(width), T(height));
    }

    constexpr bool operator==(const BasicRect& o) const
    {
        return mX == o.mX && mY == o.mY && mWidth == o.mWidth && mHeight == o.mHeight;
    }
    constexpr bool operator!=(const BasicRect& o) const { return !(*this == o); }
};

using Rect = BasicRect<int>;
using DoubleRect = BasicRect<double>;

struct Point {
    int mX = 0;
    int mY = 0;
    constexpr Point() = default;
    constexpr Point(int x, int y) : mX(x), mY(y) {}
};

}  // namespace Quor
