// What the content builders need of the string table: a text for an id. Kept apart from the
// table itself so content can be built and tested without the XML reader or any file.
#pragma once

#include <string>

class StringLookup {
public:
    virtual ~StringLookup() = default;
    // The text of the id; an id without text gives "error::not found " followed by the id.
    virtual std::string GetString(const std::string& id) const = 0;
};
