// Every text the game shows, by string id, read once at start from "properties/strings.xml".
// Ids are compared byte for byte; a missing id shows on screen as "error::not found <id>" so
// a gap in the texts is visible rather than silent.
#pragma once

#include <map>
#include <string>

#include "game/shell/content/StringLookup.h"

class StringTable : public StringLookup {
public:
    StringTable() = default;

    // Reads every entry of the file: each element directly inside "Strings" is one id, its
    // "value" attribute the text. A file that cannot be opened gives false with the error text
    // "Resource file not found: <path>" for the resource-error report; a file broken part-way
    // keeps the entries read before the fault. Built together with the framework's XML reader.
    bool Load(const std::string& path = "properties/strings.xml");
    std::string GetLoadError() const { return mLoadError; }

    // Stores the text under the id, replacing an earlier text of that id.
    void Set(const std::string& id, const std::string& text);
    std::string GetString(const std::string& id) const override;
    bool IsEmpty() const { return mTexts.empty(); }

    // The process-wide table, made on first use and destroyed at exit.
    static StringTable& Instance();

private:
    std::map<std::string, std::string> mTexts;
    std::string mLoadError;
};
