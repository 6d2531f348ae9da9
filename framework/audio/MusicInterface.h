// Music by int song id. The base class is the silent back end used when sound is switched off:
// loads fail, nothing plays, every other call is accepted. The fades of the real back ends
// advance once per call of Update, which the main loop makes every 10 ms.
#pragma once

#include <string>

namespace Quor {

// The volume and fade state of one song, shared by both library back ends.
struct MusicFade {
    double volume = 0.0;   // 0..1
    double step = 0.0;     // change per update; 0 = no fade running
    double maximum = 1.0;  // fades in stop here
    bool stopWhenSilent = false;

    // One update of a running fade. A volume that just reaches 0 or the maximum does not end
    // the fade; the next update passes the bound and clamps. True when the song must stop now.
    bool Advance();
};

// The track of a song in a back end's map, or null for an unknown id.
template <typename Map>
auto FindSongTrack(Map& tracks, int songId) -> decltype(&tracks.begin()->second)
{
    const auto it = tracks.find(songId);
    return it == tracks.end() ? nullptr : &it->second;
}

class MusicInterface {
public:
    MusicInterface() = default;
    virtual ~MusicInterface() = default;
    MusicInterface(const MusicInterface&) = delete;
    MusicInterface& operator=(const MusicInterface&) = delete;

    virtual bool LoadMusic(int songId, const std::string& fileName);
    virtual void PlayMusic(int songId, int startOffset, bool noLoop);
    virtual void StopMusic(int songId);
    virtual void PauseMusic(int songId);
    virtual void ResumeMusic(int songId);
    virtual void StopAllMusic();
    virtual void UnloadMusic(int songId);
    virtual void UnloadAllMusic();
    virtual void PauseAllMusic();
    virtual void ResumeAllMusic();
    virtual void FadeIn(int songId, int startOffset, double step, bool noLoop);
    virtual void FadeOut(int songId, bool stopWhenSilent, double step);
    virtual void FadeOutAll(bool stopWhenSilent, double step);
    virtual void SetSongVolume(int songId, double volume);
    virtual void SetTrackVolumeCap(int songId, double maximum);
    virtual bool IsPlaying(int songId);
    virtual void SetVolume(double volume);
    virtual void SetAmplification(int songId, double value);
    virtual void Update();
};

}  // namespace Quor
