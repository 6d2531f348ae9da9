// Whether a text stands out from what is behind it: the colour of its letters against the real
// pixels under their solid ink (every picture and fill drawn before it, laid over each other).
#include <algorithm>

#include "tests/screens/LayoutCheck.h"
#include "tests/screens/LayoutFrame.h"

namespace screenkit::layout {

namespace {

// Sample points per text: enough for a median, few enough for a frame of a hundred texts.
constexpr int kInkSamples = 48;

std::string Ratio(double value)
{
    const int tenths = static_cast<int>(value * 10 + 0.5);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

void FindContrastFaults(const Frame& frame, std::vector<std::string>& faults)
{
    for (size_t t = 0; t < frame.texts.size(); ++t) {
        const TextPart& part = frame.texts[t];
        const DrawnText& text = *part.text;
        // A text fading in or out is on its way; one drawn with its shadow is judged once, with it.
        if (!part.shown || text.color.mAlpha < 250 || (part.twin >= 0 && part.twin < static_cast<int>(t)))
            continue;
        const DrawnText* shadow = part.twin >= 0 ? frame.texts[part.twin].text : nullptr;
        const int before = shadow ? std::min(text.order, shadow->order) : text.order;
        std::vector<double> ratios;
        for (const auto& [x, y] : frame.InkPoints(part, kInkSamples)) {
            Quor::Color behind;
            if (!frame.ColourBefore(before, x, y, &behind))
                continue;
            // An outline or shadow counts where it is what stands out.
            double ratio = Contrast(text.color, behind);
            if (shadow && shadow->color.mAlpha >= 250)
                ratio = std::max(ratio, Contrast(shadow->color, behind));
            ratios.push_back(ratio);
        }
        if (ratios.size() < 4)
            continue;
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
        const double median = ratios[ratios.size() / 2];
        if (median < kLeastContrast)
            faults.push_back(part.name + " hardly stands out from what is behind it (contrast " + Ratio(median) +
                             ", needs " + Ratio(kLeastContrast) + ")");
    }
}

}  // namespace screenkit::layout
