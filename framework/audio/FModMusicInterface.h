// Music over the sample-and-module library: module songs, and songs played from decoded
// samples (with an intro joined to a loop). Chosen only with the FMOD setting, where the sound
// manager has already started the library.
#pragma once

#include "framework/audio/MusicInterface.h"

#include <map>

namespace plat {
struct FmodSample;
struct FmodSong;
}  // namespace plat

namespace Quor {

struct FMOD_INSTANCE;

struct FModMusicTrack : MusicFade {
    plat::FmodSample* sample = nullptr;  // songs made from decoded samples
    plat::FmodSong* song = nullptr;      // module songs
    bool sampleLoops = false;
};

class FModMusicInterface : public MusicInterface {
public:
    FModMusicInterface();
    ~FModMusicInterface() override;

    bool LoadMusic(int songId, const std::string& fileName) override;
    void PlayMusic(int songId, int startOffset, bool noLoop) override;
    void StopMusic(int songId) override;
    void PauseMusic(int songId) override;
    void ResumeMusic(int songId) override;
    void StopAllMusic() override;
    void FadeIn(int songId, int startOffset, double step, bool noLoop) override;
    void FadeOut(int songId, bool stopWhenSilent, double step) override;
    void FadeOutAll(bool stopWhenSilent, double step) override;
    void SetSongVolume(int songId, double volume) override;
    bool IsPlaying(int songId) override;
    void SetVolume(double volume) override;
    void Update() override;

    virtual bool LoadIntroLoopSample(int songId, const std::string& introFile, const std::string& loopFile,
                                     bool sampleLoops);
    virtual bool LoadSampleMusic(int songId, const std::string& fileName, bool sampleLoops);

    const FModMusicTrack* FindTrack(int songId) const;

private:
    plat::FmodSample* LoadSampleFile(const std::string& fileName);
    FModMusicTrack* Track(int songId);
    void HandVolume(int songId, const FModMusicTrack& track);
    void StartSample(int songId, const FModMusicTrack& track);

    FMOD_INSTANCE* const mFmod;
    std::map<int, FModMusicTrack> mTracks;
    double mGlobalVolume = 1.0;
    int mModuleVolumeScale = 100;
    int mSampleVolumeScale = 100;
};

}  // namespace Quor
