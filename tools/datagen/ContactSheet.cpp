/*
 * Renders a tall PNG that samples the resource table: labelled tiles, then screens at about half
 * size, then widgets, then small pictures shrunk to fit. One running x, y pair places everything,
 * so each section must leave y below its own drawings before the next starts. Pictures come from
 * the Artist, either straight from a row or by id through Find. The sheet is allocated at a fixed
 * height and cropped to the used part before it is written.
 */
#include "tools/datagen/ContactSheet.h"

#include <algorithm>

#include "tools/datagen/PngFile.h"

namespace datagen {

namespace {

// Linear search in which the first row wins if an id occurs twice. The pointer refers into rows,
// so it holds only while that vector is unchanged.
const ResourceRow* Find(const std::vector<ResourceRow>& rows, const std::string& id)
{
    for (const ResourceRow& r : rows)
        if (r.id == id)
            return &r;
    return nullptr;
}

}  // namespace

bool WriteContactSheet(const std::vector<ResourceRow>& rows, Artist& artist, const std::string& path)
{
    const int width = 1640;
    Canvas sheet(width, 3400);
    sheet.Clear(Hex(0x2a2420));
    // False when the id has no row or the artist reports failure; the null test must come first
    // because r is dereferenced after it.
    auto draw = [&](const std::string& id, Canvas& out) {
        const ResourceRow* r = Find(rows, id);
        return r && artist.Draw(*r, out);
    };
    // Tiles with their labels, 17 per row.
    int x = 20, y = 20;
    for (const ResourceRow& r : rows) {
        const bool tile = r.recipe == "tile";
        if (!tile)
            continue;
        Canvas pic, label;
        artist.Draw(r, pic);
        sheet.Draw(pic, float(x), float(y));
        if (draw(r.id + "_LABEL", label))
            sheet.Draw(label, float(x), float(y));
        // Columns run from 20 to 1524; after the seventeenth tile x is 1618, and 1618 + 94 exceeds
        // 1640, so the row wraps.
        x += 94;
        if (x + 94 > width) {
            x = 20;
            y += 96;
        }
    }
    y += 110;
    // Screens at half size: every habitat with its board frame, then the other screens.
    const char* habitats[] = {"AMAZON", "GRANDCANYON", "ALASKA", "ARCTIC",    "EUROPE",
                              "DESERT", "AFRICA",      "ASIA",   "AUSTRALIA", "PACIFIC"};
    std::vector<std::vector<std::string>> screens;
    // Layer order is paint order: back, board frame, top, then the name label.
    for (const char* h : habitats)
        screens.push_back({std::string("IMAGE_HABITAT_") + h + "_BACK", "IMAGE_GAME_ELEMENTS_HOLDER",
                           std::string("IMAGE_HABITAT_") + h + "_TOP", std::string("IMAGE_GAME_") + h + "_LABEL"});
    for (const char* s : {"IMAGE_TITLE_BACKGROUND", "IMAGE_MENU_BACKGROUND", "IMAGE_GAME_GAMEMAP",
                          "IMAGE_GAME_FOODWEB_BACKGROUND", "IMAGE_TITLE_COMPANY_LOGO", "IMAGE_GAME_BACKGROUND_CREDITS",
                          "IMAGE_MINI_GAME_AFRICA", "IMAGE_AWARD_BACKGROUND"})
        screens.push_back({s});
    x = 20;
    for (const auto& layers : screens) {
        Canvas screen(800, 600);
        for (const std::string& id : layers) {
            Canvas part;
            if (!draw(id, part))
                continue;
            if (id.find("_LABEL") != std::string::npos)
                screen.Draw(part, 85, 20);
            else
                screen.Draw(part, 0, 0);
        }
        // Only habitats have several layers. k stays below 6, so the tiles form one row at x = 256
        // + 89k, y = 16 + 356 = 372.
        if (layers.size() > 1) {  // a few tiles on the board show how the frame sits
            int k = 0;
            for (const ResourceRow& r : rows)
                if (r.recipe == "tile" && k < 6) {
                    Canvas t;
                    artist.Draw(r, t);
                    screen.Draw(t, 256 + 89.0f * (k % 6) - 6 + 6, 16 + 89.0f * (k / 6) + 4 * 89);
                    ++k;
                }
        }
        sheet.Draw(screen, float(x), float(y), 392, 294);
        x += 400;
        if (x + 400 > width) {
            x = 20;
            y += 302;
        }
    }
    // A full last row has already moved y down; only a partial one still needs the step.
    if (x != 20)
        y += 302;
    // Widgets and awards.
    x = 20;
    for (const char* id :
         {"IMAGE_GAME_SUBMENU", "IMAGE_GAME_STORY_BACK", "IMAGE_GAME_SCORE_CARD", "IMAGE_GAME_WAPPO_MEMO"}) {
        Canvas p;
        if (draw(id, p))
            sheet.Draw(p, float(x), float(y), p.Width() * 0.5f, p.Height() * 0.5f);
        // Advances even when a picture is missing, so the other widgets keep their places.
        x += 290;
    }
    int wx = x, wy = y;
    for (const char* id :
         {"IMAGE_GAME_BUTTON_LARGE", "IMAGE_GAME_BUTTON_LARGE_OVER", "IMAGE_GAME_CHEER_FANTASTIC",
          "IMAGE_GAME_CHEER_AWESOME", "IMAGE_GAME_MASTERCOMBO", "IMAGE_GAME_PNT_300", "IMAGE_GAME_PLATE_GOLDEN_BONUS",
          "IMAGE_GAME_STAGE_AM", "IMAGE_GAME_GOAL_PROGRESS_BAR_FULL", "IMAGE_GAME_PROGRESS_BAR_FULL"}) {
        Canvas p;
        if (draw(id, p)) {
            sheet.Draw(p, float(wx), float(wy), std::min(p.Width(), 400), float(p.Height()));
            wy += p.Height() + 8;
        }
    }
    // Continues below the taller of the two: the widget row or the column beside it.
    y = std::max(y + 290, wy) + 10;
    x = 20;
    for (const ResourceRow& r : rows) {
        const bool small = r.recipe == "award" || r.recipe == "plate" || r.id == "IMAGE_GAME_CAGE" ||
                           r.id == "IMAGE_GAME_SPIDERWEB" || r.id == "IMAGE_GAME_BANANAS" || r.recipe == "bear" ||
                           r.id == "IMAGE_GAME_HUNTER_PHOTO" || r.id == "IMAGE_GAME_STORY_JANEPORTRET" ||
                           r.recipe == "frame" || r.recipe == "caller" || r.recipe == "signature";
        if (!small)
            continue;
        Canvas p;
        artist.Draw(r, p);
        // Brings the longer side down to 110 but never enlarges: 220 x 110 becomes 110 x 55. This
        // keeps a row within its 118 pixel step.
        const float s = std::min(1.0f, 110.0f / std::max(p.Width(), p.Height()));
        if (x + p.Width() * s > width - 20) {
            x = 20;
            y += 118;
        }
        sheet.Draw(p, float(x), float(y), p.Width() * s, p.Height() * s);
        x += int(p.Width() * s) + 10;
    }
    y += 130;
    return WritePng(path, sheet.Crop(0, 0, width, std::min(sheet.Height(), y)), false);
}

}  // namespace datagen
