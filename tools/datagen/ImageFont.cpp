/*
 * Turns a range of Windows-1252 codes into a glyph sheet and the text descriptor that indexes it.
 * WriteImageFont first renders and measures the glyphs, then packs them into cells of equal
 * height, draws the sheet, and finally writes lists built from the same cells. The sheet is saved
 * first, so a failed PNG leaves the descriptor untouched.
 */
#include "tools/datagen/ImageFont.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "tools/datagen/PngFile.h"

namespace datagen {

// An apostrophe goes inside double quotes and a backslash is doubled; other characters are written
// as their raw byte, not as UTF-8.
std::string QuoteFontChar(unsigned char c)
{
    if (c == '\'')
        return "\"'\"";
    if (c == '\\')
        return "'\\\\'";
    return std::string("'") + char(c) + "'";
}

bool WriteImageFont(Typeface& face, int pixelSize, int firstChar, int lastChar, const std::string& descriptorPath,
                    int wrapTop)
{
    struct Cell {
        unsigned char c;
        Glyph g;
        int originX, width;
        int x = 0, y = 0;
    };
    const int ascent = face.Ascent(pixelSize), descent = face.Descent(pixelSize);
    const int lineH = ascent + descent;
    std::vector<Cell> cells;
    for (int c = firstChar; c <= lastChar; ++c) {
        const unsigned cp = Cp1252ToUnicode(static_cast<unsigned char>(c));
        // Codes without a Unicode mapping or a glyph are left out; the two spaces skip the glyph
        // test because their advance is needed even without ink.
        if (c == 127 || cp == 0 || (cp != 0x20 && cp != 0xA0 && !face.HasGlyph(cp)))
            continue;
        Glyph g = face.Render(cp, pixelSize);
        // The cell covers both the ink and the advance. With left -2, advance 10 and image width
        // 11, originX is -2, right is 10 and the width 12; the offset of -2 written later puts the
        // overhang back.
        const int originX = std::min(0, g.left);
        const int right = std::max(g.advance, g.left + g.image.Width());
        cells.push_back({static_cast<unsigned char>(c), std::move(g), originX, std::max(1, right - originX)});
    }
    // Shelf packing into a sheet 512 pixels wide.
    const int sheetW = 512;
    int x = 0, y = 0;
    for (Cell& cell : cells) {
        // The extra pixel keeps neighbouring cells apart.
        if (x + cell.width + 1 > sheetW) {
            x = 0;
            y += lineH + 1;
        }
        cell.x = x;
        cell.y = y;
        x += cell.width + 1;
    }
    Canvas sheet(sheetW, y + lineH);
    // Every cell has its baseline ascent pixels below its top, which is why the vertical offsets
    // below can all be 0.
    for (const Cell& cell : cells)
        sheet.Draw(cell.g.image, float(cell.x + cell.g.left - cell.originX), float(cell.y + ascent - cell.g.top));

    const size_t slash = descriptorPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : descriptorPath.substr(0, slash);
    std::string name = descriptorPath.substr(slash == std::string::npos ? 0 : slash + 1);
    name = name.substr(0, name.find_last_of('.'));
    const std::string sheetName = name + "_glyphs.png";
    if (!WritePng(folder + "/" + sheetName, sheet))
        return false;

    std::string chars, rects, widths, offsets;
    // The lists are matched by position, so each cell must add exactly one entry to all four.
    for (const Cell& cell : cells) {
        chars += ' ' + QuoteFontChar(cell.c);
        rects += " (" + std::to_string(cell.x) + ' ' + std::to_string(cell.y) + ' ' + std::to_string(cell.width) + ' ' +
                 std::to_string(lineH) + ')';
        widths += ' ' + std::to_string(cell.g.advance);
        offsets += " (" + std::to_string(cell.originX) + " 0)";
    }
    std::ofstream out(descriptorPath, std::ios::binary);
    out << "# Generated glyph sheet: white glyphs, coloured by the text colour when drawn.\n"
        << "SetDefaultPointSize " << pixelSize << ";\n"
        << "CreateLayer Main;\n"
        << "LayerSetImage Main '" << sheetName << "';\n"
        << "Define Chars (" << chars << " );\n"
        << "Define Rects (" << rects << " );\n"
        << "LayerSetCharOffsets Main Chars (" << offsets << " );\n"
        << "LayerSetImageMap Main Chars Rects;\n"
        << "LayerSetCharWidths Main Chars (" << widths << " );\n"
        << "LayerSetAscent Main " << ascent << ";\n"
        << "LayerSetLineSpacingOffset Main 1;\n";
    if (wrapTop != 0)
        out << "LayerSetAscentPadding Main " << -wrapTop << ";\n";
    // Flushing first lets a late write error show in the result.
    return bool(out.flush());
}

}  // namespace datagen
