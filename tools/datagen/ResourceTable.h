// Reads data/resources.tsv, the one list of every resource of the data set: the
// generator draws from it and writes the manifest in its order, and the game's
// resource binding and the data tests read the same rows.
#pragma once

#include <string>
#include <vector>

namespace datagen {

struct ResourceRow {
    std::string id;
    std::string group;  // "-" for files the code names itself (music)
    std::string kind;   // font, image, sound, music
    std::string file;   // relative to the data folder, "/" separated
    int width = 0;      // of one cel
    int height = 0;
    int cels = 1;      // stacked as rows
    std::string anim;  // none, once, loop
    int delay = 0;     // frame delay; 0 leaves the attribute out
    std::string recipe;
    std::string arg;
    bool InManifest() const { return group != "-"; }
};

// Parses the table text; on a malformed line returns false with the line number in error.
bool ParseResourceTable(const std::string& text, std::vector<ResourceRow>& rows, std::string& error);
bool LoadResourceTable(const std::string& path, std::vector<ResourceRow>& rows, std::string& error);

// Cells of a line split at sep; a trailing separator gives a last empty cell.
std::vector<std::string> SplitOn(const std::string& line, char sep);

// "IMAGE_", "SOUND_" or "FONT_": the id prefix the manifest factors out per kind.
std::string IdPrefix(const ResourceRow& row);

}  // namespace datagen
