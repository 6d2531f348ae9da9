// A contact sheet of drawn screens for a person to look over: each frame at half size, four to a
// row, in the order added, with a text file beside it naming them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace screenkit {

class ScreenSheet {
public:
    // With a folder, every frame is also kept there whole, as "<number> <name>.png".
    explicit ScreenSheet(std::string folder = std::string()) : mFolder(std::move(folder)) {}
    // An 800 x 600 frame as ScreenKit::Snapshot hands it over.
    void Add(const std::string& name, const std::vector<uint32_t>& frame);
    // Writes the PNG and, beside it, "<path>.txt" with the names row by row; false on failure.
    bool Write(const std::string& path) const;
    size_t Count() const { return mNames.size(); }

private:
    std::string mFolder;
    std::vector<std::string> mNames;
    std::vector<std::vector<uint32_t>> mThumbs;  // 400 x 300 each
};

}  // namespace screenkit
