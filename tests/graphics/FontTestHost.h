// The application's side of image fonts for tests: records error popups and serves layer
// images from a table of memory images the test makes, through a real shared-image cache.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/graphics/FontData.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SharedImageCache.h"

class FontTestHost : public Quor::FontSources {
public:
    FontTestHost()
    {
        images = &mCache;
        showError = [this](const std::string& text) { mPopups.push_back(text); };
    }
    ~FontTestHost()
    {
        for (auto& entry : mWaiting)
            delete entry.second;
    }
    FontTestHost(const FontTestHost&) = delete;
    FontTestHost& operator=(const FontTestHost&) = delete;

    // Registers an image under the path; the cache takes it on the first request.
    Quor::MemoryImage* AddImage(const std::string& path, int width, int height, uint32_t pixel)
    {
        auto* image = new Quor::MemoryImage(nullptr);
        const std::vector<uint32_t> pixels(size_t(width) * size_t(height), pixel);
        image->SetBits(pixels.data(), width, height, true);
        mWaiting[path] = image;
        return image;
    }

    std::vector<std::string> mPopups;
    std::vector<std::string> mRequests;  // the loads the cache asked for

private:
    Quor::Image* Load(const std::string& path)
    {
        mRequests.push_back(path);
        const auto it = mWaiting.find(path);
        if (it == mWaiting.end())
            return nullptr;
        Quor::Image* const image = it->second;
        mWaiting.erase(it);
        return image;
    }

    std::map<std::string, Quor::MemoryImage*> mWaiting;
    Quor::SharedImageCache mCache{[this](const std::string& path, const std::string&, uint32_t) { return Load(path); }};
};
