/*
 * Builds the manifest XML in one pass over the rows, comparing each with the group, folder and id
 * prefix last written. Only a change produces a new section or SetDefaults line, so row order
 * decides how compact the result is. Rows outside the manifest are skipped before they can affect
 * that state.
 */
#include "tools/datagen/Manifest.h"

namespace datagen {

namespace {

std::string Folder(const std::string& file)
{
    const size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? "." : file.substr(0, slash);
}

std::string BaseName(const std::string& file)
{
    const size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

std::string ManifestXml(const std::vector<ResourceRow>& rows)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<ResourceManifest>\n";
    xml += "  <!-- written by the data-set generator from data/resources.tsv; edit the table, not this file -->\n";
    std::string group, folder, prefix;
    for (const ResourceRow& r : rows) {
        if (!r.InManifest())
            continue;
        // Compares with the previous group only, so a group that returns later opens a second
        // section with the same id. Clearing folder and prefix makes the new section state its own
        // defaults instead of relying on the last one's.
        if (r.group != group) {
            if (!group.empty())
                xml += "  </Resources>\n";
            xml += "  <Resources id=\"" + r.group + "\">\n";
            group = r.group;
            folder.clear();
            prefix.clear();
        }
        const std::string f = Folder(r.file), p = IdPrefix(r);
        if (f != folder || p != prefix) {
            xml += "    <SetDefaults path=\"" + f + "\" idprefix=\"" + p + "\"/>\n";
            folder = f;
            prefix = p;
        }
        // The entry carries only what follows the prefix; a prefix longer than the id would make
        // substr throw.
        const std::string id = r.id.substr(p.size());
        std::string name = BaseName(r.file);
        if (r.kind == "sound")
            name = name.substr(0, name.find_last_of('.'));  // the loader tries .wav, .ogg, .au
        // Any kind other than image or sound is written as a font.
        const char* tag = r.kind == "image" ? "Image" : r.kind == "sound" ? "Sound" : "Font";
        xml += std::string("    <") + tag + " id=\"" + id + "\" path=\"" + name + "\"";
        if (r.kind == "image" && r.cels > 1)
            xml += " rows=\"" + std::to_string(r.cels) + "\"";
        if (r.kind == "image" && r.anim != "none") {
            xml += " anim=\"" + r.anim + "\"";
            if (r.delay > 0)
                xml += " framedelay=\"" + std::to_string(r.delay) + "\"";
        }
        xml += "/>\n";
    }
    if (!group.empty())
        xml += "  </Resources>\n";
    xml += "</ResourceManifest>\n";
    return xml;
}

}  // namespace datagen
