// A stand-in for the application's side of image fonts: records error popups and serves layer
// images from a table of memory images the test makes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/FontData.h"
#include "framework/graphics/MemoryImage.h"

class FontTestHost : public Quor::FontHost {
public:
    ~FontTestHost() override {
        for (auto& entry : mEntries)
            delete entry.second->mImage;
    }
    void ShowErrorPopup(const std::string& text) override { mPopups.push_back(text); }
    Quor::SharedImageEntry* AcquireSharedImage(const std::string& path, bool* loadedNow) override {
        mRequests.push_back(path);
        const auto it = mEntries.find(path);
        if (it == mEntries.end())
            return nullptr;
        *loadedNow = !it->second->mImage->mDrawn;  // first request "loads" it
        it->second->mImage->mDrawn = 1;
        return it->second.get();
    }
    // Registers an image (owned by the host) under the path.
    Quor::MemoryImage* AddImage(const std::string& path, int width, int height, uint32_t pixel) {
        auto* image = new Quor::MemoryImage(nullptr);
        const std::vector<uint32_t> pixels(size_t(width) * size_t(height), pixel);
        image->SetBits(pixels.data(), width, height, true);
        auto entry = std::make_unique<Quor::SharedImageEntry>();
        entry->mImage = image;
        mEntries[path] = std::move(entry);
        return image;
    }

    std::vector<std::string> mPopups;
    std::vector<std::string> mRequests;
    std::map<std::string, std::unique_ptr<Quor::SharedImageEntry>> mEntries;
};
