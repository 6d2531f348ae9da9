// Music over the stream-and-module library: streams for ".wav", ".ogg" and ".mp3" files,
// module music for every other file. This is the back end the game uses.
#pragma once

#include "framework/audio/MusicInterface.h"

#include <cstdint>
#include <map>

namespace plat {
class VideoWindow;
}

namespace Quor {

struct BASS_INSTANCE;

struct MusicTrack : MusicFade {
    uint32_t module = 0;  // set for module music
    uint32_t stream = 0;  // set for a stream
    uint32_t Channel() const { return module != 0 ? module : stream; }
};

class BassMusicInterface : public MusicInterface {
public:
    explicit BassMusicInterface(plat::VideoWindow* window);
    ~BassMusicInterface() override;

    bool LoadMusic(int songId, const std::string& fileName) override;
    void PlayMusic(int songId, int startOffset, bool noLoop) override;
    void StopMusic(int songId) override;
    void PauseMusic(int songId) override;
    void ResumeMusic(int songId) override;
    void StopAllMusic() override;
    void UnloadMusic(int songId) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    void FadeIn(int songId, int startOffset, double step, bool noLoop) override;
    void FadeOut(int songId, bool stopWhenSilent, double step) override;
    void FadeOutAll(bool stopWhenSilent, double step) override;
    void SetSongVolume(int songId, double volume) override;
    void SetTrackVolumeCap(int songId, double maximum) override;
    bool IsPlaying(int songId) override;
    void SetVolume(double volume) override;
    void SetAmplification(int songId, double value) override;
    void Update() override;

    // For tests: the track of a song, or null.
    const MusicTrack* FindTrack(int songId) const;

private:
    MusicTrack* Track(int songId);
    void HandVolume(const MusicTrack& track);
    void PlayModuleFrom(const MusicTrack& track, int startOffset, uint32_t flags);
    void PlayStreamFrom(const MusicTrack& track, int startOffset, bool noLoop);

    BASS_INSTANCE* const mBass;
    std::map<int, MusicTrack> mTracks;
    int mMaxGlobalVolume = 40;
};

}  // namespace Quor
