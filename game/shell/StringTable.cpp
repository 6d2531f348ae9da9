#include "game/shell/StringTable.h"

#include <loki/Singleton.h>

// Setting an id again replaces its text, and looking up an unknown id gives an error text that
// names it.
void StringTable::Set(const std::string& id, const std::string& text)
{
    texts_[id] = text;
}

std::string StringTable::GetString(const std::string& id) const
{
    const auto it = texts_.find(id);
    if (it == texts_.end())
        return "error::not found " + id;
    return it->second;
}

StringTable& StringTable::Instance()
{
    return Loki::SingletonHolder<StringTable>::Instance();
}
