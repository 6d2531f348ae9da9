// Draws every picture of the data set from a table row's recipe and argument, in one
// warm look: rounded shapes with darker rims, soft shadows, cream and orange panels,
// and a palette per habitat.
#pragma once

#include <memory>
#include <string>

#include "tools/datagen/Canvas.h"
#include "tools/datagen/ResourceTable.h"
#include "tools/datagen/Typeface.h"

namespace datagen {

struct HabitatLook {
    const char* code;
    Rgba plate;      // tile plate and accents
    Rgba skyTop, skyBottom;
    Rgba far, mid, near;  // landscape layers, back to front
    int ground;      // 0 hills, 1 canyon, 2 pines, 3 ice, 4 dunes, 5 sea
    bool aurora;
};

const HabitatLook& Habitat(const std::string& code);

class Artist {
public:
    explicit Artist(const std::string& fontFolder, const std::string& emojiPath);

    bool Ok() const;
    // The whole picture of a row: width x (height x cels). False for an unknown recipe.
    bool Draw(const ResourceRow& row, Canvas& out);

    // Pieces the contact sheet reuses.
    Canvas Emoji(const std::string& recipe, int size);
    Canvas WordArt(const std::string& text, int w, int h, const std::string& style);

private:
    // tiles and small items
    Canvas Tile(const std::string& arg);
    Canvas TileLabel(const std::string& text);
    Canvas Plate(const std::string& metal, int w, int h);
    Canvas Award(const std::string& arg, int w, int h);
    // screens
    Canvas Landscape(const HabitatLook& look, int w, int h, unsigned seed, float dusk);
    Canvas Screen(const std::string& which);
    Canvas HabitatTop(const HabitatLook& look);
    Canvas Mask(const HabitatLook& look, int w, int h);
    // widgets
    Canvas Panel(const std::string& style, int w, int h);
    Canvas Button(const std::string& style, int w, int h);
    Canvas Bar(const std::string& style, int w, int h);
    Canvas Misc(const ResourceRow& row);
    // cel animations
    Canvas Animation(const ResourceRow& row);

    std::unique_ptr<Typeface> sans_, bold_, condensed_, serif_;
    std::unique_ptr<EmojiFace> emoji_;
};

}  // namespace datagen
