/*
 * Moves a song's volume along its fade and gives the music calls do-nothing defaults, which stay
 * in force wherever a back end overrides none.
 */
#include "framework/audio/MusicInterface.h"

namespace Quor {

bool MusicFade::Advance()
{
    // From 0.5 with step -0.25, two updates give 0.25 and 0.0; the third goes below 0 and clamps.
    volume += step;
    if (volume > maximum) {
        volume = maximum;
        step = 0.0;
    } else if (volume < 0.0) {
        volume = 0.0;
        step = 0.0;
        // With step now 0, later updates return false, so the stop is reported once per fade.
        return stopWhenSilent;
    }
    return false;
}

bool MusicInterface::LoadMusic(int, const std::string&) { return false; }
void MusicInterface::PlayMusic(int, int, bool) {}
void MusicInterface::StopMusic(int) {}
void MusicInterface::PauseMusic(int) {}
void MusicInterface::ResumeMusic(int) {}
void MusicInterface::StopAllMusic() {}
// FModMusicInterface inherits this and the next three unchanged.
void MusicInterface::UnloadMusic(int) {}
void MusicInterface::UnloadAllMusic() {}
void MusicInterface::PauseAllMusic() {}
void MusicInterface::ResumeAllMusic() {}
void MusicInterface::FadeIn(int, int, double, bool) {}
void MusicInterface::FadeOut(int, bool, double) {}
void MusicInterface::FadeOutAll(bool, double) {}
void MusicInterface::SetSongVolume(int, double) {}
void MusicInterface::SetTrackVolumeCap(int, double) {}
bool MusicInterface::IsPlaying(int) { return false; }
void MusicInterface::SetVolume(double) {}
void MusicInterface::SetAmplification(int, double) {}
void MusicInterface::Update() {}

}  // namespace Quor
