/*
 * Plays songs through the function table in mBass and keeps one track per song id in mTracks.
 * LoadMusic gives a track either a module or a stream handle, and the later calls look the track
 * up by id, doing nothing when it is unknown. Playing and fading store volume, step and stop rule
 * in the track, and HandVolume passes the volume to the library. Fades move only while Update is
 * being called. The newerForm flag selects between two sets of arguments for the library.
 */
#include "framework/audio/BassMusicInterface.h"

#include "framework/audio/AudioFile.h"
#include "framework/audio/MusicLibraryTables.h"
#include "framework/core/TextUtils.h"
#include "platform/AudioMixer.h"
#include "platform/MessageBox.h"

#include <vector>

namespace Quor {

namespace {

// Module files are small; anything claiming more is not one.
constexpr uint64_t kMaxModuleBytes = 64ull * 1024 * 1024;

// Gives "ogg" for "Theme.OGG" and an empty string for a name without a dot, which LoadMusic then
// treats as a module.
std::string ExtensionOf(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : ToLower(fileName.substr(dot + 1));
}

}  // namespace

BassMusicInterface::BassMusicInterface(plat::VideoWindow* window) : mBass(GetBassInstance())
{
    // Starting the library must leave the machine's output level as it was.
    const uint32_t level = plat::GetMasterLevel();
    if (mBass->newerForm) {
        mBass->BASS_Init(1, 44100, 0, window, nullptr);
        mBass->BASS_SetConfig(0, 2000);
    } else {
        mBass->BASS_Init(-1, 44100, 0, window, nullptr);
    }
    plat::SetMasterLevel(level);
    mBass->BASS_Start();
    mMaxGlobalVolume = 40;
}

BassMusicInterface::~BassMusicInterface()
{
    // These calls go through mBass, so the instance may be released only after them.
    mBass->BASS_Stop();
    mBass->BASS_Free();
    ReleaseBassInstance();
}

MusicTrack* BassMusicInterface::Track(int songId) { return FindSongTrack(mTracks, songId); }

const MusicTrack* BassMusicInterface::FindTrack(int songId) const { return FindSongTrack(mTracks, songId); }

void BassMusicInterface::HandVolume(const MusicTrack& track)
{
    // Track volumes are fractions and the library takes whole hundredths, so 0.75 is handed over
    // as 75 and anything finer is cut off.
    mBass->BASS_ChannelSetAttributes(track.Channel(), -1, static_cast<int>(track.volume * 100), -101);
}

bool BassMusicInterface::LoadMusic(int songId, const std::string& fileName)
{
    const std::string extension = ExtensionOf(fileName);
    MusicTrack track;
    if (extension == "wav" || extension == "ogg" || extension == "mp3") {
        // The library opens stream files itself by name; they do not pass through AudioFile as
        // modules do.
        track.stream = mBass->BASS_StreamCreateFile(false, fileName.c_str(), 0, 0, 0);
        if (track.stream == 0)
            return false;
    } else {
        // Module music is read through our own file layer and handed over as bytes, so that
        // modules packed with the game's data play as well as loose ones.
        AudioFile file;
        if (!file.Open(fileName))
            return false;
        const uint64_t size = file.Remaining();
        // Remaining also gives 0 when the size cannot be measured, so that case ends here too,
        // before the buffer is allocated.
        if (size == 0 || size > kMaxModuleBytes)
            return false;
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        // With an element size of 1 the result counts bytes, so a short read shows up as a
        // mismatch.
        if (file.Read(bytes.data(), 1, bytes.size()) != bytes.size())
            return false;
        file.Close();
        const uint32_t flags = mBass->newerForm ? 0x204 : 4;
        track.module = mBass->BASS_MusicLoad(true, bytes.data(), 0, static_cast<uint32_t>(bytes.size()), flags, 0);
        if (track.module == 0) {
            plat::ShowMessageBox(Format("BASS ERROR CODE : %d ", mBass->BASS_ErrorGetCode()), "Error",
                                 plat::MB_OK | plat::MB_ICONERROR);
            return false;
        }
    }
    // A second load under a taken id keeps the first track.
    mTracks.emplace(songId, track);
    return true;
}

// The order matters: stop, set the position, set the flags, then play without a restart, which
// would discard the position just set.
void BassMusicInterface::PlayModuleFrom(const MusicTrack& track, int startOffset, uint32_t flags)
{
    mBass->BASS_ChannelStop(track.module);
    // The top bit is set and the low 16 bits carry the offset, so 5 becomes 0x80000005. The mask
    // keeps a negative offset out of the upper bits: -1 becomes 0x8000FFFF.
    const uint32_t order = 0x80000000u | (static_cast<uint32_t>(startOffset) & 0xFFFF);
    // Going through int32_t extends the sign into the 64-bit argument, so 0x80000005 arrives as
    // 0xFFFFFFFF80000005.
    mBass->BASS_ChannelSetPosition(track.module,
                                   static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(order))));
    mBass->BASS_ChannelSetFlags(track.module, flags);
    mBass->BASS_ChannelPlay(track.module, false);
}

// An offset of -1 carries on from the stream's present position, 0 restarts it, and a positive one
// restarts it and then seeks. The seek has to follow the play call, because the restart would
// rewind it.
void BassMusicInterface::PlayStreamFrom(const MusicTrack& track, int startOffset, bool noLoop)
{
    mBass->BASS_ChannelSetFlags(track.stream, noLoop ? 0 : 4);
    mBass->BASS_ChannelPlay(track.stream, startOffset != -1);
    if (startOffset > 0)
        mBass->BASS_ChannelSetPosition(track.stream, static_cast<uint64_t>(startOffset));
}

void BassMusicInterface::PlayMusic(int songId, int startOffset, bool noLoop)
{
    MusicTrack* const track = Track(songId);
    if (track == nullptr)
        return;
    // Starts at the track's cap, and the zero step cancels any fade still running.
    track->volume = track->maximum;
    track->step = 0.0;
    track->stopWhenSilent = noLoop;
    HandVolume(*track);
    mBass->BASS_ChannelStop(track->Channel());
    // A looping module gets 0x8204 in the newer form and 4 in the older; without looping these are
    // 0x8200 and 0.
    if (track->module != 0)
        PlayModuleFrom(*track, startOffset, (noLoop ? 0u : 4u) | (mBass->newerForm ? 0x8200u : 0u));
    else
        PlayStreamFrom(*track, startOffset, noLoop);
}

void BassMusicInterface::FadeIn(int songId, int startOffset, double step, bool noLoop)
{
    MusicTrack* const track = Track(songId);
    if (track == nullptr)
        return;
    // The volume is not reset, so a fade in after a half-finished fade out rises from the level
    // reached. After StopMusic it starts from zero.
    track->step = step;
    track->stopWhenSilent = noLoop;
    mBass->BASS_ChannelStop(track->Channel());
    HandVolume(*track);
    if (track->module != 0) {
        // Here -1 restarts the module and leaves the channel flags as they were last set; other
        // offsets go through PlayModuleFrom, which sets them.
        if (startOffset == -1)
            mBass->BASS_ChannelPlay(track->module, true);
        else
            PlayModuleFrom(*track, startOffset, (noLoop ? 0u : 4u) | (mBass->newerForm ? 0x200u : 0u));
    } else {
        PlayStreamFrom(*track, startOffset, noLoop);
    }
}

void BassMusicInterface::FadeOut(int songId, bool stopWhenSilent, double step)
{
    MusicTrack* const track = Track(songId);
    if (track == nullptr)
        return;
    // Callers pass a positive step, which is negated here. A track already at zero volume keeps
    // the step it has.
    if (track->volume != 0.0)
        track->step = -step;
    track->stopWhenSilent = stopWhenSilent;
}

void BassMusicInterface::FadeOutAll(bool stopWhenSilent, double step)
{
    // Unlike FadeOut, this gives the falling step to silent tracks as well.
    for (auto& entry : mTracks) {
        entry.second.step = -step;
        entry.second.stopWhenSilent = stopWhenSilent;
    }
}

void BassMusicInterface::StopMusic(int songId)
{
    MusicTrack* const track = Track(songId);
    if (track == nullptr)
        return;
    // PlayMusic sets the volume back to the cap, so the zero does not outlast the next start.
    track->volume = 0.0;
    mBass->BASS_ChannelStop(track->Channel());
}

void BassMusicInterface::StopAllMusic()
{
    // StopMusic looks the id up again but removes nothing, so the loop over the map stays valid.
    for (auto& entry : mTracks)
        StopMusic(entry.first);
}

void BassMusicInterface::UnloadMusic(int songId)
{
    MusicTrack* const track = Track(songId);
    if (track == nullptr)
        return;
    StopMusic(songId);
    if (track->module != 0)
        mBass->BASS_MusicFree(track->module);
    else
        mBass->BASS_StreamFree(track->stream);
    // The track pointer refers into the map and dangles after this, so the erase comes last.
    mTracks.erase(songId);
}

void BassMusicInterface::UnloadAllMusic()
{
    StopAllMusic();
    // Handles are freed in place and the map is cleared afterwards; calling UnloadMusic here would
    // erase the entry the loop stands on.
    for (const auto& entry : mTracks) {
        if (entry.second.module != 0)
            mBass->BASS_MusicFree(entry.second.module);
        else
            mBass->BASS_StreamFree(entry.second.stream);
    }
    mTracks.clear();
}

void BassMusicInterface::PauseMusic(int songId)
{
    if (const MusicTrack* const track = Track(songId))
        mBass->BASS_ChannelPause(track->Channel());
}

void BassMusicInterface::ResumeMusic(int songId)
{
    if (const MusicTrack* const track = Track(songId))
        mBass->BASS_ChannelPlay(track->Channel(), false);
}

void BassMusicInterface::PauseAllMusic()
{
    for (const auto& entry : mTracks) {
        // Pausing only channels that are playing keeps stopped songs out of the paused state, so
        // ResumeAllMusic does not start them.
        if (mBass->BASS_ChannelIsActive(entry.second.Channel()) == 1)
            mBass->BASS_ChannelPause(entry.second.Channel());
    }
}

void BassMusicInterface::ResumeAllMusic()
{
    for (const auto& entry : mTracks) {
        // State 3 is paused. A song paused singly through PauseMusic is resumed here too.
        if (mBass->BASS_ChannelIsActive(entry.second.Channel()) == 3)
            mBass->BASS_ChannelPlay(entry.second.Channel(), false);
    }
}

void BassMusicInterface::SetSongVolume(int songId, double volume)
{
    MusicTrack* const track = Track(songId);
    if (track == nullptr)
        return;
    // Neither the cap nor the step is touched, so a running fade goes on from this value.
    track->volume = volume;
    HandVolume(*track);
}

void BassMusicInterface::SetTrackVolumeCap(int songId, double maximum)
{
    MusicTrack* const track = Track(songId);
    if (track == nullptr)
        return;
    track->maximum = maximum;
    // Lowering the cap takes effect at once: a volume of 0.9 under a cap of 0.6 drops to 0.6.
    // Raising it leaves the volume alone.
    if (track->volume > maximum)
        track->volume = maximum;
    HandVolume(*track);
}

bool BassMusicInterface::IsPlaying(int songId)
{
    const MusicTrack* const track = Track(songId);
    return track != nullptr && mBass->BASS_ChannelIsActive(track->Channel()) == 1;
}

void BassMusicInterface::SetVolume(double volume)
{
    if (mBass->newerForm) {
        mBass->BASS_SetConfig(6, static_cast<uint32_t>(volume * 100));
        mBass->BASS_SetConfig(5, static_cast<uint32_t>(volume * 100));
    } else {
        // The older form scales to mMaxGlobalVolume, so 0.5 gives 20 with a ceiling of 40, while
        // the newer form would send 50.
        const int n = static_cast<int>(mMaxGlobalVolume * volume);
        mBass->BASS_SetGlobalVolumes(n, n, n);
    }
}

void BassMusicInterface::SetAmplification(int songId, double value)
{
    if (const MusicTrack* const track = Track(songId))
        mBass->BASS_MusicSetAttribute(track->Channel(), 0, static_cast<uint32_t>(value * 100));
}

void BassMusicInterface::Update()
{
    for (auto& entry : mTracks) {
        MusicTrack& track = entry.second;
        // Tracks without a fade are skipped, so their volume is not sent again on each call.
        if (track.step == 0.0)
            continue;
        if (track.Advance())
            mBass->BASS_ChannelStop(track.Channel());
        HandVolume(track);
    }
}

}  // namespace Quor
