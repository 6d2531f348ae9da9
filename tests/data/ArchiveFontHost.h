// Serves the glyph sheets an image font asks for from the published archive, as the
// application's shared-image cache will: the data tests load the generated fonts through it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/FontData.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/ImageRef.h"
#include "framework/graphics/MemoryImage.h"

class ArchiveFontHost : public Quor::FontHost {
public:
    ~ArchiveFontHost() override
    {
        for (auto& entry : mEntries)
            delete entry->mImage;
    }
    void ShowErrorPopup(const std::string& text) override { mPopups.push_back(text); }
    Quor::SharedImageEntry* AcquireSharedImage(const std::string& path, bool* loadedNow) override
    {
        const std::unique_ptr<ImageLib::Image> file(ImageLib::LoadImageFile(path, true));
        if (file == nullptr)
            return nullptr;
        auto* image = new Quor::MemoryImage(nullptr);
        image->SetBits(file->GetBits(), file->GetWidth(), file->GetHeight(), true);
        mEntries.push_back(std::make_unique<Quor::SharedImageEntry>());
        mEntries.back()->mImage = image;
        *loadedNow = true;
        return mEntries.back().get();
    }

    std::vector<std::string> mPopups;
    std::vector<std::unique_ptr<Quor::SharedImageEntry>> mEntries;
};

