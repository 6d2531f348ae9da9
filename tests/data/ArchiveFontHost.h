// Serves the glyph sheets an image font asks for from the published archive through a shared-
// image cache, as the application does: the data tests load the generated fonts through it.
#pragma once

#include <string>
#include <vector>

#include "framework/graphics/FontData.h"
#include "framework/graphics/SharedImageCache.h"

class ArchiveFontHost : public Quor::FontSources {
public:
    ArchiveFontHost()
    {
        images = &mCache;
        showError = [this](const std::string& text) { mPopups.push_back(text); };
    }
    ArchiveFontHost(const ArchiveFontHost&) = delete;
    ArchiveFontHost& operator=(const ArchiveFontHost&) = delete;

    std::vector<std::string> mPopups;

private:
    Quor::SharedImageCache mCache{Quor::LoadMemoryImage};
};
