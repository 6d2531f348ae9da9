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
    Rgba plate;  // tile plate and accents
    Rgba skyTop, skyBottom;
    Rgba far, mid, near;  // landscape layers, back to front
    int ground;           // 0 hills, 1 canyon, 2 pines, 3 ice, 4 dunes, 5 sea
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
    // Creatures the emoji face has no picture of, drawn from shapes: "tapir".
    static bool IsDrawnCreature(const std::string& name);
    Canvas DrawnCreature(const std::string& name, int size);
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
    // The small props and widgets: Misc picks the drawing by the row's recipe from a table.
    Canvas Misc(const ResourceRow& row);
    Canvas Cursor(const ResourceRow& row);
    Canvas Glow(const ResourceRow& row);
    Canvas NamePlate(const ResourceRow& row);
    Canvas Flag(const ResourceRow& row);
    Canvas Ball(const ResourceRow& row);
    Canvas Rock(const ResourceRow& row);
    Canvas Torch(const ResourceRow& row);
    Canvas Bucket(const ResourceRow& row);
    Canvas Coin(const ResourceRow& row);
    Canvas Photo(const ResourceRow& row);
    Canvas TrapPhoto(const ResourceRow& row);
    Canvas TubeRack(const ResourceRow& row);
    Canvas Cage(const ResourceRow& row);
    Canvas Badge(const ResourceRow& row);
    Canvas Inventory(const ResourceRow& row);
    Canvas Web(const ResourceRow& row);
    Canvas Holder(const ResourceRow& row);
    Canvas Slider(const ResourceRow& row);
    Canvas Checkbox(const ResourceRow& row);
    Canvas CheckMark(const ResourceRow& row);
    Canvas Gender(const ResourceRow& row);
    Canvas Characters(const ResourceRow& row);
    Canvas Signature(const ResourceRow& row);
    Canvas Bubble(const ResourceRow& row);
    Canvas Stamp(const ResourceRow& row);
    Canvas Scanlines(const ResourceRow& row);
    Canvas Frame(const ResourceRow& row);
    Canvas Cannon(const ResourceRow& row);
    Canvas Target(const ResourceRow& row);
    Canvas Bear(const ResourceRow& row);
    Canvas MouseButtons(const ResourceRow& row);
    Canvas Arrow(const ResourceRow& row);
    // cel animations
    Canvas Animation(const ResourceRow& row);

    std::unique_ptr<Typeface> sans_, bold_, condensed_, serif_;
    std::unique_ptr<EmojiFace> emoji_;
};

}  // namespace datagen
