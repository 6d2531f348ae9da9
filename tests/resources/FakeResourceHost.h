// What resource manager tests give the manager: a shared-image cache over real image files (on
// the disk or in an archive), 256 sound slots that remember their settings, and a display that
// answers whether 3D is on.
#pragma once

#include "framework/audio/SoundManager.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/SharedImageCache.h"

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

class FakeSoundManager : public Quor::SoundManager {
public:
    bool IsInitialized() override { return true; }
    int LoadSound(const std::string& name) override
    {
        const int id = FindFreeSoundSlot();
        return id >= 0 && LoadSound(unsigned(id), name) ? id : -1;
    }
    bool LoadSound(unsigned id, const std::string& path) override
    {
        if (missingSounds.count(path))
            return false;
        sounds[int(id)] = FakeSoundSlot{path};
        return true;
    }
    void ReleaseSound(unsigned id) override { sounds.erase(int(id)); }
    void SetVolume(double) override {}
    bool SetSoundVolumeFactor(unsigned id, double volume) override
    {
        sounds[int(id)].volume = volume;
        return true;
    }
    bool SetSoundPanOffset(unsigned id, int pan) override
    {
        sounds[int(id)].pan = pan;
        return true;
    }
    Quor::SoundInstance* GetSoundInstance(unsigned) override { return nullptr; }
    void ReleaseSounds() override { sounds.clear(); }
    void DeleteAllInstances() override {}
    double GetMasterVolume() override { return 1.0; }
    void SetMasterVolume(double) override {}
    void EmptyHook() override {}
    void SetOwnerWindow(plat::VideoWindow*, bool) override {}
    void StopAllSounds() override {}
    int FindFreeSoundSlot() override
    {
        for (int id = 0; id < 256; ++id)
            if (!sounds.count(id))
                return id;
        return -1;
    }
    int CountLoadedSounds() override { return int(sounds.size()); }

    std::set<std::string> missingSounds;  // set by the tests
    std::map<int, FakeSoundSlot> sounds;
};

class FakeResourceHost {
public:
    FakeResourceHost() : mPrevious(Quor::GetNativeDisplay()) { Quor::SetNativeDisplay(&display); }
    ~FakeResourceHost() { Quor::SetNativeDisplay(mPrevious); }
    FakeResourceHost(const FakeResourceHost&) = delete;
    FakeResourceHost& operator=(const FakeResourceHost&) = delete;

    // The uses of every entry the cache loaded, in load order.
    std::vector<int> UseCounts() const
    {
        std::vector<int> counts;
        for (const auto& key : loaded)
            counts.push_back(images.UseCount(key.first, key.second));
        return counts;
    }

    Quor::NativeDisplay display;  // no pixel format: images keep their 32-bit pixels
    FakeSoundManager soundManager;
    std::set<std::string>& missingSounds = soundManager.missingSounds;
    std::map<int, FakeSoundSlot>& sounds = soundManager.sounds;

    // What the cache loaded, and the mask colour each load was given.
    std::vector<std::pair<std::string, std::string>> loaded;
    std::vector<int> alphaColorsSeen;

    Quor::SharedImageCache images{[this](const std::string& path, const std::string& variant, uint32_t maskColor) {
        loaded.emplace_back(path, variant);
        alphaColorsSeen.push_back(int(maskColor));
        return MakeImage(path, maskColor);
    }};

private:
    // A blank image for a '!' name, else the file's pixels; null when it cannot be read.
    static Quor::Image* MakeImage(const std::string& path, uint32_t maskColor)
    {
        if (!path.empty() && path[0] == '!')
            return new Quor::MemoryImage();
        return Quor::LoadMemoryImage(path, "", maskColor);
    }

    Quor::NativeDisplay* mPrevious;
};

}  // namespace restest
