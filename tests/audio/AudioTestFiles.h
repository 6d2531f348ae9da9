// Small sound files made by the tests themselves, and a scope that points the per-user cache
// folder at a temporary folder.
#pragma once

#include "framework/audio/WavBytes.h"
#include "platform/AudioMixer.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace plat {
class VideoWindow;
}

namespace audiotest {

using Quor::PutLe16;
using Quor::PutLe32;
using Quor::PutTag;

inline void PutBe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// A RIFF WAVE file; `extra` chunks go between "fmt " and "data".
inline std::vector<uint8_t> MakeWav(uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& data,
                                    uint16_t formatTag = 1, const std::vector<uint8_t>& extra = {})
{
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    PutLe32(out, static_cast<uint32_t>(36 + extra.size() + data.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe32(out, 16);
    PutLe16(out, formatTag);
    PutLe16(out, channels);
    PutLe32(out, rate);
    PutLe32(out, rate * channels * bits / 8);
    PutLe16(out, static_cast<uint16_t>(channels * bits / 8));
    PutLe16(out, bits);
    out.insert(out.end(), extra.begin(), extra.end());
    PutTag(out, "data");
    PutLe32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// 16-bit little-endian samples.
inline std::vector<uint8_t> Samples16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    for (const int16_t s : samples)
        PutLe16(out, static_cast<uint16_t>(s));
    return out;
}

inline std::vector<uint8_t> ConstantSound16(int16_t value, size_t frames)
{
    return Samples16(std::vector<int16_t>(frames, value));
}

inline std::vector<uint8_t> MakeAu(uint32_t encoding, uint32_t rate, uint32_t channels,
                                   const std::vector<uint8_t>& data, uint32_t declaredSize)
{
    std::vector<uint8_t> out;
    PutTag(out, ".snd");
    PutBe32(out, 24);
    PutBe32(out, declaredSize);
    PutBe32(out, encoding);
    PutBe32(out, rate);
    PutBe32(out, channels);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Silent MPEG-1 layer III frames, 44100 Hz stereo at 128 kbit/s: a header, zero side
// information and zero main data decode to silence.
inline std::vector<uint8_t> MakeSilentMp3(int frames)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < frames; ++i) {
        const size_t start = out.size();
        out.insert(out.end(), {0xFF, 0xFB, 0x90, 0x00});
        out.resize(start + 417, 0);
    }
    return out;
}

// A four-channel module without samples whose only pattern breaks on its first row, so that
// the song ends after one row (six ticks, 0.12 s at the default tempo).
inline std::vector<uint8_t> MakeOneRowModule()
{
    std::vector<uint8_t> mod(1084 + 1024, 0);
    for (int s = 0; s < 31; ++s)
        mod[20 + 30 * s + 29] = 1;  // loop length of one word: no loop
    mod[950] = 1;                   // one order
    mod[951] = 127;
    std::memcpy(mod.data() + 1080, "M.K.", 4);
    mod[1084 + 2] = 0x0D;  // row 0, channel 0: pattern break
    return mod;
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* const f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

inline std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    plat::ReadWholeFile(path, bytes);
    return bytes;
}

inline int16_t Sample16At(const uint8_t* data, size_t index)
{
    return static_cast<int16_t>(static_cast<uint16_t>(data[2 * index] | (data[2 * index + 1] << 8)));
}

// Points the per-user cache folder at a temporary folder and gives the tests a file folder.
class AudioFolders {
public:
    AudioFolders()
    {
        const char* const old = std::getenv("XDG_CACHE_HOME");
        hadOld_ = old != nullptr;
        if (hadOld_)
            old_ = old;
        ::setenv("XDG_CACHE_HOME", (cache_.path() + "cache").c_str(), 1);
    }
    ~AudioFolders()
    {
        if (hadOld_)
            ::setenv("XDG_CACHE_HOME", old_.c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
    }
    std::string Files() const { return files_.path(); }
    std::string CacheFolder() const { return cache_.path() + "cache/brambleway/cached/"; }

private:
    testsupport::TempFolder files_;
    testsupport::TempFolder cache_;
    bool hadOld_ = false;
    std::string old_;
};

// While it lives, the sound manager and the music library mix into this mixer, by hand.
class ManualMixer {
public:
    ManualMixer() : mixer_(plat::AudioMixer::CreateWithoutDevice())
    {
        plat::AudioMixer::OverrideDeviceForTesting(mixer_);
    }
    ~ManualMixer() { plat::AudioMixer::OverrideDeviceForTesting(nullptr); }
    plat::AudioMixer& operator*() const { return *mixer_; }
    plat::AudioMixer* operator->() const { return mixer_.get(); }
    std::vector<int16_t> Mix(size_t frames)
    {
        std::vector<int16_t> out(frames * 2);
        mixer_->Mix(out.data(), frames);
        return out;
    }

private:
    std::shared_ptr<plat::AudioMixer> mixer_;
};

// Any non-null window turns sound on; the manager never looks inside it.
inline plat::VideoWindow* FakeWindow()
{
    static int dummy;
    return reinterpret_cast<plat::VideoWindow*>(&dummy);
}

}  // namespace audiotest
