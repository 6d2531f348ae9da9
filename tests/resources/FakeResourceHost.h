// The application's part for resource manager tests: a shared-image cache over real image files,
// 256 sound slots that remember their settings, and fonts that are plain records.
#pragma once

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

// Stands for a font; the manager only holds, duplicates and deletes fonts through the host.
struct FakeFont {
    std::string kind;  // "sys", "image", "legacy"
    std::string path;
    int pointSize = 0;
    bool bold = false, italic = false, underline = false, shadow = false, simulateBold = false;
    bool loaded = true;
    std::vector<std::string> tags;
    bool prepared = false;
};

inline FakeFont* AsFake(Quor::Font* font) { return reinterpret_cast<FakeFont*>(font); }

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

    Quor::Font* MakeSysFont(const std::string& face, int pointSize, bool bold, bool italic, bool underline,
                            bool drawShadow, bool simulateBold) override {
        FakeFont* const font = NewFont("sys", face);
        font->pointSize = pointSize;
        font->bold = bold;
        font->italic = italic;
        font->underline = underline;
        font->shadow = drawShadow;
        font->simulateBold = simulateBold;
        return Track(font);
    }
    Quor::Font* MakeImageFont(const std::string& descriptorPath) override {
        FakeFont* const font = NewFont("image", descriptorPath);
        font->loaded = !missingFonts.count(descriptorPath);
        return Track(font);
    }
    Quor::Font* MakeLegacyImageFont(Quor::Image*, const std::string& metricsPath) override {
        return Track(NewFont("legacy", metricsPath));
    }
    Quor::Font* DuplicateFont(const Quor::Font* font) override {
        return Track(new FakeFont(*reinterpret_cast<const FakeFont*>(font)));
    }
    bool FinishImageFont(Quor::Font* font, const std::vector<std::string>& tags) override {
        FakeFont* const fake = AsFake(font);
        if (fake->kind == "sys")
            return true;
        if (!fake->loaded)
            return false;
        fake->tags.insert(fake->tags.end(), tags.begin(), tags.end());
        fake->prepared = !tags.empty();
        return true;
    }
    void DeleteFont(Quor::Font* font) override {
        liveFonts.erase(AsFake(font));
        delete AsFake(font);
    }

    // Set by the tests.
    bool hardware3D = false;
    std::set<std::string> missingSounds;
    std::set<std::string> missingFonts;

    // What the manager did.
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Quor::SharedImageEntry>> cache;
    std::vector<int> alphaColorsSeen;
    std::map<int, FakeSoundSlot> sounds;
    std::set<FakeFont*> liveFonts;

private:
    static FakeFont* NewFont(const std::string& kind, const std::string& path) {
        auto* font = new FakeFont;
        font->kind = kind;
        font->path = path;
        return font;
    }
    Quor::Font* Track(FakeFont* font) {
        liveFonts.insert(font);
        return reinterpret_cast<Quor::Font*>(font);
    }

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
