#include "tests/screens/LayoutCheck.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "framework/graphics/Image.h"
#include "tests/screens/LayoutFrame.h"

namespace screenkit {

namespace layout {

namespace {

// A panel drawn as a box (corners, edges and middle cut from one picture) arrives as a run of
// draws of that picture: all of them make the panel.
std::vector<const DrawnImage*> PiecesOf(const DrawLog& log, const DrawnImage& piece)
{
    size_t at = 0;
    while (&log.images[at] != &piece)
        ++at;
    size_t first = at, last = at;
    while (first > 0 && log.images[first - 1].image == piece.image &&
           log.images[first - 1].order == log.images[first].order - 1)
        --first;
    while (last + 1 < log.images.size() && log.images[last + 1].image == piece.image &&
           log.images[last + 1].order == log.images[last].order + 1)
        ++last;
    std::vector<const DrawnImage*> pieces;
    for (size_t i = first; i <= last; ++i)
        pieces.push_back(&log.images[i]);
    return pieces;
}

// Whether the drawing context cut the picture at an edge of the screen: it ends on that edge
// and shows less of its picture than the picture holds.
bool CutByScreen(const DrawnImage& drawn)
{
    if (!drawn.image || drawn.source.mWidth <= 0 || drawn.op != "Blt")
        return false;
    const Quor::Rect& r = drawn.rect;
    const bool cutBelow = r.mY + r.mHeight >= 600 && drawn.source.mY + drawn.source.mHeight < drawn.image->GetHeight();
    const bool cutRight = r.mX + r.mWidth >= 800 && drawn.source.mX + drawn.source.mWidth < drawn.image->GetWidth();
    const bool cutAbove = r.mY <= 0 && drawn.source.mY > 0;
    const bool cutLeft = r.mX <= 0 && drawn.source.mX > 0;
    return cutBelow || cutRight || cutAbove || cutLeft;
}

// The solid run of a small picture's column at x: its face, in screen coordinates.
Quor::Rect ColumnFaceAt(const DrawnImage& drawn, int x)
{
    int top = -1, bottom = -1;
    for (int y = drawn.rect.mY; y < drawn.rect.mY + drawn.rect.mHeight; ++y) {
        if (ColorAt(drawn, x, y).mAlpha > 200) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return top < 0 ? Quor::Rect() : Quor::Rect(drawn.rect.mX, top, drawn.rect.mWidth, bottom - top + 1);
}

// The solid run of a picture's row at y.
Quor::Rect RowFaceAt(const DrawnImage& drawn, int y)
{
    int left = -1, right = -1;
    for (int x = drawn.rect.mX; x < drawn.rect.mX + drawn.rect.mWidth; ++x) {
        if (ColorAt(drawn, x, y).mAlpha > 200) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    return left < 0 ? Quor::Rect() : Quor::Rect(left, drawn.rect.mY, right - left + 1, drawn.rect.mHeight);
}

// The alpha a run of pieces puts at a screen point: 0 outside all of them (-1: not at hand).
int AlphaOfPieces(const std::vector<const DrawnImage*>& pieces, int x, int y)
{
    for (const DrawnImage* piece : pieces)
        if (HoldsPoint(piece->rect, x, y))
            return AlphaAt(*piece, x, y);
    return 0;
}

// The colour a run of pieces puts at a screen point (alpha 0 outside all of them).
Quor::Color ColourOfPieces(const std::vector<const DrawnImage*>& pieces, int x, int y)
{
    for (const DrawnImage* piece : pieces)
        if (HoldsPoint(piece->rect, x, y))
            return ColorAt(*piece, x, y);
    return Quor::Color(0, 0, 0, 0);
}

// The share of sample points in the area where the picture shows more than a faint wash (a
// picture without pixels at hand shows everywhere on it).
double ShareShown(const DrawnImage& drawn, const Quor::Rect& area, int least)
{
    int shown = 0, all = 0;
    const int step = std::max(1, std::min(area.mWidth, area.mHeight) / 6);
    for (int y = area.mY; y < area.mY + area.mHeight; y += step)
        for (int x = area.mX; x < area.mX + area.mWidth; x += step) {
            if (!HoldsPoint(drawn.rect, x, y))
                continue;
            const int alpha = AlphaAt(drawn, x, y);
            ++all;
            shown += alpha < 0 || alpha > least ? 1 : 0;
        }
    return all == 0 ? 0.0 : static_cast<double>(shown) / all;
}

bool IsPopup(const DrawnImage& drawn, const std::vector<const Quor::Image*>& popups)
{
    return std::find(popups.begin(), popups.end(), drawn.image) != popups.end();
}

}  // namespace

void FindPlacementFaults(const Frame& frame, const std::vector<Quor::Rect>& paintedPanels,
                         std::vector<std::string>& faults)
{
    const DrawLog& log = frame.log;
    for (const TextPart& part : frame.texts) {
        const DrawnText& text = *part.text;
        const Quor::Rect& box = text.box;
        if (!part.shown)
            continue;
        if (!Holds(kScreen, box)) {
            faults.push_back(part.name + " runs off the screen");
            continue;
        }
        const int cx = box.mX + box.mWidth / 2, cy = box.mY + box.mHeight / 2;

        // What it sits on: the topmost picture or solid fill under its middle drawn since the
        // layer began, or a panel painted into the screen's picture.
        const int layer = frame.LayerStart(text.order);
        const DrawnImage* base = nullptr;
        for (const DrawnImage& drawn : log.images) {
            if (drawn.order >= text.order)
                break;
            if (drawn.order > layer && !frame.Ignored(drawn) && !Holds(drawn.rect, kScreen) &&
                HoldsPoint(drawn.rect, cx, cy) && AlphaAt(drawn, cx, cy) != 0)
                base = &drawn;
        }
        const DrawnFill* fill = nullptr;
        for (const DrawnFill& drawn : log.fills) {
            if (drawn.order < text.order && drawn.order > layer && (!base || drawn.order > base->order) &&
                drawn.op == "FillRect" && drawn.color.mAlpha >= 200 && !Holds(drawn.rect, kScreen) &&
                HoldsPoint(drawn.rect, cx, cy))
                fill = &drawn;
        }
        if (fill)
            base = nullptr;
        const std::vector<const DrawnImage*> pieces = base ? PiecesOf(log, *base) : std::vector<const DrawnImage*>();
        Quor::Rect panel = fill ? fill->rect : Quor::Rect();
        for (const DrawnImage* piece : pieces)
            panel = Union(panel, piece->rect);
        bool painted = false;
        for (const Quor::Rect& plate : paintedPanels) {
            if (HoldsPoint(plate, cx, cy) && (panel.mWidth <= 0 || Area(plate) < Area(panel))) {
                panel = plate;
                painted = true;
            }
        }
        if (panel.mWidth <= 0)
            continue;
        // A band of a list is as tall as its line: it keeps the margin only at its ends.
        const Quor::Rect within = fill && !painted ? Quor::Rect(panel.mX + kPanelMargin, panel.mY,
                                                                panel.mWidth - 2 * kPanelMargin, panel.mHeight)
                                                   : Shrunk(panel, kPanelMargin);
        bool inside = Holds(within, box);
        // A shaped picture (a bubble, a plate with round ends) must be under the text's corners
        // too, a margin out.
        if (inside && base && !painted) {
            const Quor::Rect out(box.mX - kPanelMargin, box.mY - 1, box.mWidth + 2 * kPanelMargin, box.mHeight + 2);
            for (const auto& [x, y] : {std::pair<int, int>{out.mX, out.mY},
                                       {out.mX + out.mWidth - 1, out.mY},
                                       {out.mX, out.mY + out.mHeight - 1},
                                       {out.mX + out.mWidth - 1, out.mY + out.mHeight - 1}}) {
                const int alpha = AlphaOfPieces(pieces, x, y);
                inside = inside && (alpha < 0 || alpha > kSolid);
            }
        }
        if (!inside) {
            faults.push_back(part.name + " runs past the edge of its panel " + Describe(panel));
            continue;
        }
        // On a panel, the text keeps the margin from the panel's face too: the picture shows
        // the same colour a margin out around its letters as behind them, not its rim.
        if (base && !painted && panel.mHeight > 60) {
            const Quor::Color face = ColourOfPieces(pieces, cx, cy);
            const Quor::Rect& ink = part.ink;
            const int left = ink.mX - kPanelMargin, right = ink.mX + ink.mWidth - 1 + kPanelMargin;
            const int top = ink.mY - kPanelMargin, bottom = ink.mY + ink.mHeight - 1 + kPanelMargin;
            bool touches = false;
            for (int i = 0; i < 3 && face.mAlpha >= 200; ++i) {
                const int y = ink.mY + ink.mHeight * (2 * i + 1) / 6, x = ink.mX + ink.mWidth * (2 * i + 1) / 6;
                for (const auto& [px, py] : {std::pair<int, int>{left, y}, {right, y}, {x, top}, {x, bottom}}) {
                    const Quor::Color there = ColourOfPieces(pieces, px, py);
                    touches = touches || (there.mAlpha >= 200 && Contrast(there, face) > kFaceChange);
                }
            }
            if (touches) {
                faults.push_back(part.name + " touches the edge of its panel's face " + Describe(panel));
                continue;
            }
        }
        if (!Holds(kScreen, panel) ||
            std::any_of(pieces.begin(), pieces.end(), [](const DrawnImage* piece) { return CutByScreen(*piece); }))
            faults.push_back(part.name + " sits on a panel that runs off the screen " + Describe(panel));

        // On a button, the label sits in the middle of the button's face, both ways (a button
        // painted into the screen's picture is all face).
        if ((!base && !painted) || panel.mHeight > 60)
            continue;
        const Quor::Rect face = painted ? panel : ColumnFaceAt(*base, cx);
        if (face.mHeight <= 0)
            continue;
        if (std::abs(cy - (face.mY + face.mHeight / 2)) > kOffCentre)
            faults.push_back(part.name + " sits off the middle of its button's face " + Describe(face) +
                             ", up or down");
        const Quor::Rect row = painted ? panel : RowFaceAt(*base, face.mY + face.mHeight / 2);
        const int inkMiddle = part.ink.mX + part.ink.mWidth / 2;
        if (row.mWidth > 0 && std::abs(inkMiddle - (row.mX + row.mWidth / 2)) > kOffCentre)
            faults.push_back(part.name + " sits off the middle of its button's face " + Describe(row) +
                             ", left or right");
    }
    // A picture of a text (a name plate) keeps its solid pixels on the screen, and inside the
    // smallest panel painted into the screen that holds its middle.
    for (const TextPart& part : frame.pictureTexts) {
        const Quor::Rect& ink = part.ink;
        if (!part.shown)
            continue;
        if (!Holds(kScreen, ink)) {
            faults.push_back(part.name + " runs off the screen");
            continue;
        }
        const Quor::Rect* panel = nullptr;
        for (const Quor::Rect& plate : paintedPanels)
            if (HoldsPoint(plate, ink.mX + ink.mWidth / 2, ink.mY + ink.mHeight / 2) &&
                (!panel || Area(plate) < Area(*panel)))
                panel = &plate;
        if (panel && !Holds(Shrunk(*panel, kPanelMargin), ink))
            faults.push_back(part.name + " runs past the edge of its panel " + Describe(*panel));
    }
}

namespace {

// Points of a text's letters looked at under a later picture: enough to see a letter hidden.
// A picture text is looked at whole: its edge, where a frame would cut it, is thin.
constexpr int kCoverSamples = 64;
constexpr int kPictureTextSamples = 86 * 86;

// The share of the text's letters under solid pixels of the picture (a picture without pixels
// at hand covers its whole rectangle, a turned one none); -1 when the text has no letters to
// look at.
double ShareOfInkCovered(const std::vector<std::pair<int, int>>& ink, const DrawnImage& drawn)
{
    // A turned picture's place on the screen is not known to the pixel.
    if (drawn.op == "BltRotated" || drawn.op == "BltTransformed")
        return 0.0;
    int covered = 0, all = 0;
    for (const auto& [x, y] : ink) {
        ++all;
        if (!HoldsPoint(drawn.rect, x, y))
            continue;
        const int alpha = AlphaAt(drawn, x, y);
        covered += alpha < 0 || alpha > kSolid ? 1 : 0;
    }
    return all == 0 ? -1.0 : static_cast<double>(covered) / all;
}

}  // namespace

void FindCoverFaults(const Frame& frame, const std::vector<const Quor::Image*>& popups,
                     std::vector<std::string>& faults)
{
    const auto judge = [&](const TextPart& part, bool picture) {
        const DrawnText& text = *part.text;
        if (!part.shown || !Holds(kScreen, text.box))
            return;
        // Pictures drawn later on its own layer, or over it through a frame clear in the middle,
        // that cover part of it or part of its letters, or a small one that hides all of it (a
        // bigger one that covers it all is a screen opened above).
        const Quor::Rect core = Shrunk(text.box, 1);
        const int layerEnd = frame.NextCover(text.order);
        const std::vector<std::pair<int, int>> ink =
            frame.InkPoints(part, picture ? kPictureTextSamples : kCoverSamples);
        for (const DrawnImage& drawn : frame.log.images) {
            if (drawn.order <= text.order || frame.Ignored(drawn) || IsPopup(drawn, popups))
                continue;
            if (drawn.order >= layerEnd)
                break;
            // The same picture drawn again in the same place hides nothing of it.
            if (picture && drawn.image == part.glyphs.front()->image && drawn.rect == part.glyphs.front()->rect)
                continue;
            const Quor::Rect hit = Overlap(drawn.rect, core);
            if (hit.mWidth <= 0)
                continue;
            // A picture text is judged by its letters alone: what its tile lays over its
            // corners (a mark, a glow) leaves its name alone.
            if (!picture && !Holds(drawn.rect, text.box) && ShareShown(drawn, hit, 96) > 0) {
                faults.push_back(part.name + " is covered by a picture drawn over it, " + NameOf(drawn));
                return;
            }
            const bool holds = Holds(drawn.rect, text.box);
            if (!picture && holds && Area(drawn.rect) <= kSmallPicture && ShareShown(drawn, core, kSolid) >= 0.5) {
                faults.push_back(part.name + " is hidden under a small picture drawn over it, " + NameOf(drawn));
                return;
            }
            if (!holds && !picture)
                continue;
            const double covered = ShareOfInkCovered(ink, drawn);
            const bool all = covered >= 1.0;
            if (covered > 0 && !(all && holds && Area(drawn.rect) > kSmallPicture)) {
                faults.push_back(part.name +
                                 (all ? " is hidden under a picture drawn over it, "
                                      : " is partly hidden under a picture drawn over it, ") +
                                 NameOf(drawn));
                return;
            }
        }
    };
    for (const TextPart& part : frame.texts)
        judge(part, false);
    for (const TextPart& part : frame.pictureTexts)
        judge(part, true);
}

void FindOverlapFaults(const Frame& frame, std::vector<std::string>& faults)
{
    const std::vector<TextPart>& texts = frame.texts;
    for (size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& first = *texts[i].text;
        if (!texts[i].shown || !Holds(kScreen, first.box))
            continue;
        const int layerEnd = frame.NextLayer(first.order);
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const DrawnText& second = *texts[j].text;
            if (!texts[j].shown || second.order >= layerEnd)
                continue;
            // The same words a pixel or two off are one text with its shadow.
            if (second.text == first.text && std::abs(second.x - first.x) <= 2 && std::abs(second.y - first.y) <= 2)
                continue;
            const Quor::Rect hit = Overlap(texts[i].ink, texts[j].ink);
            if (hit.mWidth < 2 || hit.mHeight < 2)
                continue;
            // A picture laid between them over the place hides the first one there.
            const int hx = hit.mX + hit.mWidth / 2, hy = hit.mY + hit.mHeight / 2;
            const bool hidden = std::any_of(frame.log.images.begin(), frame.log.images.end(), [&](const DrawnImage& d) {
                if (d.order <= first.order || d.order >= second.order || frame.Ignored(d))
                    return false;
                const int alpha = HoldsPoint(d.rect, hx, hy) ? AlphaAt(d, hx, hy) : 0;
                return alpha < 0 || alpha > kSolid;
            });
            if (!hidden)
                faults.push_back(texts[i].name + " and " + texts[j].name + " overlap each other");
        }
    }
}

void FindStrayPictureFaults(const Frame& frame, const std::vector<const Quor::Image*>& popups,
                            std::vector<std::string>& faults)
{
    const DrawLog& log = frame.log;
    // A screen that dims what lies below it and lays its panel over that: every picture it
    // draws afterwards on its layer belongs to the panel.
    for (const DrawnFill& dim : log.fills) {
        if (dim.op != "FillRect" || !Holds(dim.rect, kScreen) || dim.color.mAlpha >= 255)
            continue;
        const int layerEnd = frame.NextLayer(dim.order);
        std::vector<const DrawnImage*> pieces;
        Quor::Rect panel;
        for (const DrawnImage& drawn : log.images) {
            if (drawn.order <= dim.order || frame.Ignored(drawn) || IsPopup(drawn, popups))
                continue;
            if (drawn.order >= layerEnd)
                break;
            if (pieces.empty()) {
                if (Area(drawn.rect) < kLeastPanel)
                    break;  // the screen starts with something other than a panel
                pieces = PiecesOf(log, drawn);
                for (const DrawnImage* piece : pieces)
                    panel = Union(panel, piece->rect);
                continue;
            }
            if (std::find(pieces.begin(), pieces.end(), &drawn) != pieces.end())
                continue;
            const Quor::Rect inside = Overlap(drawn.rect, panel);
            if (Area(inside) == Area(drawn.rect))
                continue;
            // The part of the picture outside the panel, checked for what it shows.
            bool shows = false;
            for (int y = drawn.rect.mY; y < drawn.rect.mY + drawn.rect.mHeight && !shows; y += 2)
                for (int x = drawn.rect.mX; x < drawn.rect.mX + drawn.rect.mWidth && !shows; x += 2) {
                    if (HoldsPoint(panel, x, y))
                        continue;
                    const int alpha = AlphaAt(drawn, x, y);
                    shows = alpha < 0 || alpha > 96;
                }
            if (shows)
                faults.push_back(NameOf(drawn) + " is drawn by the screen of the panel " + Describe(panel) +
                                 " but hangs outside it");
        }
    }
}

}  // namespace layout

std::vector<std::string> FindLayoutFaults(const DrawLog& log, const PaintedPanels& paintedPanels, const Popups& popups,
                                          const PictureTexts& pictureTexts)
{
    std::vector<std::string> faults;
    const layout::Frame frame(log, pictureTexts);
    layout::FindPlacementFaults(frame, paintedPanels, faults);
    layout::FindContrastFaults(frame, faults);
    layout::FindCoverFaults(frame, popups, faults);
    layout::FindOverlapFaults(frame, faults);
    layout::FindStrayPictureFaults(frame, popups, faults);
    return faults;
}

}  // namespace screenkit
