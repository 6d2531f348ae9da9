// Whether a text stands out from what is behind it: the colour of its letters against the real
// pixels under their solid ink (every picture and fill drawn before it, laid over each other).
#include <algorithm>
#include <climits>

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
    const std::vector<TextPart>& texts = frame.texts;
    for (size_t t = 0; t < texts.size(); ++t) {
        const TextPart& part = texts[t];
        const DrawnText& text = *part.text;
        // Judged: texts at full strength (one fading is on its way) on the top layer (a screen
        // opened above dims or hides the ones below), each with its copies once, by its face:
        // the copy drawn last.
        if (!part.shown || text.color.mAlpha < 250 || frame.NextLayer(text.order) != INT_MAX ||
            (part.twin > static_cast<int>(t)))
            continue;
        // The copies a pixel or two off, drawn right before it: one is a shadow, which does not
        // make the face readable; three or more around it are an outline, which does.
        std::vector<const DrawnText*> copies;
        for (size_t u = t; u-- > 0 && texts[u].twin >= 0 && texts[u].text->text == text.text;)
            copies.push_back(texts[u].text);
        const bool outlined = copies.size() >= 3;
        int before = text.order;
        for (const DrawnText* copy : copies)
            before = std::min(before, copy->order);
        std::vector<double> ratios;
        for (const auto& [x, y] : frame.InkPoints(part, kInkSamples)) {
            Quor::Color behind;
            if (!frame.ColourBefore(before, x, y, &behind))
                continue;
            double ratio = Contrast(text.color, behind);
            for (const DrawnText* copy : copies)
                if (outlined && copy->color.mAlpha >= 250)
                    ratio = std::max(ratio, Contrast(copy->color, behind));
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
