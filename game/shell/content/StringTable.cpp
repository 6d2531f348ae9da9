/*
 * Keeps the texts in a map by id and shares one instance through Loki's SingletonHolder.
 */
#include "game/shell/content/StringTable.h"

#include <loki/Singleton.h>

void StringTable::Set(const std::string& id, const std::string& text) { mTexts[id] = text; }

std::string StringTable::GetString(const std::string& id) const
{
    // Unlike operator[], find adds no empty entry for a missing id and works in a const method.
    const auto it = mTexts.find(id);
    if (it == mTexts.end())
        return "error::not found " + id;
    return it->second;
}

StringTable& StringTable::Instance() { return Loki::SingletonHolder<StringTable>::Instance(); }
