/*
 * Turns tab-separated text into checked rows. The loader reads the whole file and hands it to the
 * parser, which splits each line into cells, skips the column names and checks the values before
 * it stores a row. The first bad line stops the parse with a message; rows accepted before it stay
 * in the output.
 */
#include "tools/datagen/ResourceTable.h"

#include <fstream>
#include <sstream>

namespace datagen {

namespace {

bool ParseInt(const std::string& s, int low, int high, int& out)
{
    // Six digits at most keep v below a million, so the int cannot overflow. Signs and spaces are
    // refused, and out changes only on success.
    if (s.empty() || s.size() > 6)
        return false;
    int v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high)
        return false;
    out = v;
    return true;
}

}  // namespace

std::vector<std::string> SplitOn(const std::string& line, char sep)
{
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, sep))
        cells.push_back(cell);
    // getline reports no empty cell after a final separator: "a,b," split at a comma gives only a
    // and b, and this adds the third. A row whose last column is empty thus still has 11 cells.
    if (!line.empty() && line.back() == sep)
        cells.emplace_back();
    return cells;
}

bool ParseResourceTable(const std::string& text, std::vector<ResourceRow>& rows, std::string& error)
{
    rows.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool header = true;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Skipped lines are already counted, so the numbers in messages match the file.
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> c = SplitOn(line, '\t');
        if (c.size() != 11) {
            error = "line " + std::to_string(number) + ": expected 11 tab-separated columns";
            return false;
        }
        // The first line that is neither blank nor a comment is taken as the header, whatever it
        // says, but it too must have 11 columns.
        if (header) {  // the column names
            header = false;
            continue;
        }
        ResourceRow r;
        r.id = c[0];
        r.group = c[1];
        r.kind = c[2];
        r.file = c[3];
        r.anim = c[7];
        r.recipe = c[9];
        r.arg = c[10];
        const bool kindOk = r.kind == "font" || r.kind == "image" || r.kind == "sound" || r.kind == "music";
        const bool animOk = r.anim == "none" || r.anim == "once" || r.anim == "loop";
        if (r.id.empty() || r.group.empty() || r.file.empty() || !kindOk || !animOk ||
            !ParseInt(c[4], 0, 4096, r.width) || !ParseInt(c[5], 0, 4096, r.height) ||
            !ParseInt(c[6], 1, 256, r.cels) || !ParseInt(c[8], 0, 1000, r.delay)) {
            error = "line " + std::to_string(number) + ": bad value in " + r.id;
            return false;
        }
        if (r.kind == "image" && (r.width == 0 || r.height == 0)) {
            error = "line " + std::to_string(number) + ": image without size: " + r.id;
            return false;
        }
        rows.push_back(r);
    }
    return true;
}

bool LoadResourceTable(const std::string& path, std::vector<ResourceRow>& rows, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseResourceTable(text.str(), rows, error);
}

std::string IdPrefix(const ResourceRow& row)
{
    if (row.kind == "image")
        return "IMAGE_";
    if (row.kind == "sound")
        return "SOUND_";
    if (row.kind == "font")
        return "FONT_";
    return "";
}

}  // namespace datagen
