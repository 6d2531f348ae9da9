// Reading the string table file through the framework's XML reader.
#include "framework/core/XMLParser.h"
#include "game/shell/content/StringTable.h"

bool StringTable::Load(const std::string& path)
{
    Quor::XMLParser reader;
    if (!reader.Open(path)) {
        mLoadError = "Resource file not found: " + path;
        return false;
    }
    mLoadError.clear();
    for (;;) {
        Quor::XMLItem item;
        if (!reader.ReadNext(item))
            break;
        // Only elements directly inside the top-level "Strings" are entries.
        if (item.kind != Quor::XMLItemKind::Start || item.section != "Strings")
            continue;
        const auto value = item.attributes.find("value");
        Set(item.value, value == item.attributes.end() ? std::string() : value->second);
    }
    return true;
}
