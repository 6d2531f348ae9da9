// Every text the game shows, by string id, read once at start from "properties/strings.xml".
// Ids are compared byte for byte; a missing id shows on screen as "error::not found <id>" so
// a gap in the texts is visible rather than silent.
#pragma once

#include <map>
#include <string>

#include "game/shell/StringLookup.h"

class StringTable : public StringLookup {
public:
    StringTable() = default;

    // Stores the text under the id, replacing an earlier text of that id.
    void Set(const std::string& id, const std::string& text);
    std::string GetString(const std::string& id) const override;
    bool IsEmpty() const { return texts_.empty(); }

    // The process-wide table, made on first use and destroyed at exit.
    static StringTable& Instance();

private:
    std::map<std::string, std::string> texts_;
};
