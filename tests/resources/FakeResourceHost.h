// The application's part for resource manager tests: a shared-image cache over real image files
// (on the disk or in an archive) and 256 sound slots that remember their settings.
#pragma once

#include "framework/graphics/FontData.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/ImageRef.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceHost.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace restest {

struct FakeSoundSlot {
    std::string path;
    double volume = 1.0;
    int pan = 0;
};

class FakeResourceHost : public Quor::ResourceHost {
public:
    ~FakeResourceHost() override {
        for (auto& entry : cache)
            delete entry.second->mImage;
    }

    bool IsHardware3DOn() const override { return hardware3D; }

    Quor::ImageRef AcquireSharedImage(const std::string& path, const std::string& variant, bool& isNew) override {
        alphaColorsSeen.push_back(ImageLib::gAlphaColor);
        auto& entry = cache[{path, variant}];
        isNew = !entry;
        if (!entry) {
            entry = std::make_unique<Quor::SharedImageEntry>();
            entry->mImage = MakeImage(path);
        }
        Quor::ImageRef ref;
        ref.AssignShared(entry.get());
        return ref;
    }

    Quor::Image* LoadImageFile(const std::string& path, bool) override { return MakeImage(path); }

    int FindFreeSoundSlot() override {
        for (int id = 0; id < 256; ++id)
            if (!sounds.count(id))
                return id;
        return -1;
    }
    bool LoadSound(unsigned id, const std::string& path) override {
        if (missingSounds.count(path))
            return false;
        sounds[int(id)] = FakeSoundSlot{path};
        return true;
    }
    bool SetSoundVolumeFactor(unsigned id, double volume) override {
        sounds[int(id)].volume = volume;
        return true;
    }
    bool SetSoundPanOffset(unsigned id, int pan) override {
        sounds[int(id)].pan = pan;
        return true;
    }
    void ReleaseSound(unsigned id) override { sounds.erase(int(id)); }

    Quor::FontHost* GetFontHost() override { return &fontHost; }

    // Set by the tests.
    bool hardware3D = false;
    std::set<std::string> missingSounds;

    // What the manager did.
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Quor::SharedImageEntry>> cache;
    std::vector<int> alphaColorsSeen;
    std::map<int, FakeSoundSlot> sounds;

private:
    // Image fonts load their glyph images through the same cache.
    class CacheFontHost : public Quor::FontHost {
    public:
        explicit CacheFontHost(FakeResourceHost& owner) : mOwner(owner) {}
        void ShowErrorPopup(const std::string&) override {}
        Quor::SharedImageEntry* AcquireSharedImage(const std::string& path, bool* loadedNow) override {
            bool isNew = false;
            mOwner.AcquireSharedImage(path, "", isNew);
            if (loadedNow)
                *loadedNow = isNew;
            Quor::SharedImageEntry* const entry = mOwner.cache[{path, ""}].get();
            return entry->mImage ? entry : nullptr;
        }

    private:
        FakeResourceHost& mOwner;
    };

    CacheFontHost fontHost{*this};

    // A blank image for a '!' name, else the file's pixels; null when it cannot be read.
    static Quor::MemoryImage* MakeImage(const std::string& path) {
        if (!path.empty() && path[0] == '!')
            return new Quor::MemoryImage();
        const std::unique_ptr<ImageLib::Image> file(ImageLib::LoadImageFile(path, true));
        if (!file)
            return nullptr;
        auto* image = new Quor::MemoryImage();
        image->SetBits(file->GetBits(), file->GetWidth(), file->GetHeight(), true);
        return image;
    }
};

}  // namespace restest
