/*
 * Plays music through FMOD from a table that maps a song id to a track, which holds either a
 * module song or a decoded sample. The load methods add tracks, and the others look them up by id
 * and do nothing for an unknown one. A module is driven through its song handle, whereas a sample
 * uses the song id as its FMOD channel number, so most methods branch on whether the track has a
 * song. Fades are kept as a signed step on the track, and Update has to be called regularly to
 * carry them out. HandVolume is the one place that combines track volume, global volume and the
 * scale for the kind of track.
 */
#include "framework/audio/FModMusicInterface.h"

#include "framework/audio/MusicLibraryTables.h"
#include "framework/audio/WavBytes.h"
#include "framework/core/PathUtils.h"
#include "platform/FileSystem.h"

#include <cstring>
#include <vector>

namespace Quor {

namespace {

unsigned FrameBytes(unsigned mode)
{
    // Mono 8-bit gives 1 byte for a frame, stereo 16-bit gives 2 * 2 = 4.
    return ((mode & plat::fmod::kMono) != 0 ? 1u : 2u) * ((mode & plat::fmod::k8Bits) != 0 ? 1u : 2u);
}

}  // namespace

// Taken here and given back in the destructor; DSoundManager makes its own pair of these calls, so
// neither class releases on behalf of the other.
FModMusicInterface::FModMusicInterface() : mFmod(GetFmodInstance()) {}

FModMusicInterface::~FModMusicInterface() { ReleaseFmodInstance(); }

FModMusicTrack* FModMusicInterface::Track(int songId) { return FindSongTrack(mTracks, songId); }

const FModMusicTrack* FModMusicInterface::FindTrack(int songId) const { return FindSongTrack(mTracks, songId); }

void FModMusicInterface::HandVolume(int songId, const FModMusicTrack& track)
{
    // The factors are multiplied as doubles and cut to an int only at the end: with 0.5 for both
    // the track and the global volume, FMOD gets a quarter of the scale.
    if (track.song != nullptr)
        mFmod->FMUSIC_SetMasterVolume(track.song, static_cast<int>(track.volume * mGlobalVolume * mModuleVolumeScale));
    else
        mFmod->FSOUND_SetVolume(songId, static_cast<int>(mGlobalVolume * track.volume * mSampleVolumeScale));
}

bool FModMusicInterface::LoadMusic(int songId, const std::string& fileName)
{
    plat::FmodSong* const song = mFmod->FMUSIC_LoadSong(fileName.c_str());
    if (song == nullptr)
        return false;
    FModMusicTrack track;
    // A non-null song is what marks the track as a module for all the other methods.
    track.song = song;
    mTracks.emplace(songId, track);
    return true;
}

plat::FmodSample* FModMusicInterface::LoadSampleFile(const std::string& fileName)
{
    // Without a home there is no cache: the sample is decoded every time.
    const std::string cache = plat::CacheHome();
    const std::string cachePath =
        cache.empty() ? std::string() : cache + "brambleway/cached/" + GetFileBaseName(fileName) + ".wav";
    plat::FmodSample* sample = nullptr;
    if (!cachePath.empty()) {
        plat::MakeDirectories(GetFolderPart(cachePath), 0700);
        // A cached copy that loads is returned at once; the .ogg is opened only when this gives
        // null.
        sample = mFmod->FSOUND_Sample_Load(-1, cachePath.c_str(), 0, 0);
        if (sample != nullptr)
            return sample;
    }
    // The extension is added here, so callers pass the name without one.
    sample = mFmod->FSOUND_Sample_Load(-1, (fileName + ".ogg").c_str(), 0, 0);
    if (sample == nullptr || cachePath.empty())
        return sample;
    const unsigned mode = mFmod->FSOUND_Sample_GetMode(sample);
    const uint32_t channels = (mode & plat::fmod::kMono) != 0 ? 1 : 2;
    const uint32_t bits = (mode & plat::fmod::k8Bits) != 0 ? 8 : 16;
    const uint32_t blockAlign = channels * bits / 8;
    int rate = 0;
    mFmod->FSOUND_Sample_GetDefaults(sample, &rate, nullptr, nullptr, nullptr);
    // FMOD reports frames, but the lock and the WAV header need bytes: 1000 stereo frames of 16
    // bits are 4000.
    const uint32_t length = mFmod->FSOUND_Sample_GetLength(sample) * blockAlign;
    void* part1 = nullptr;
    void* part2 = nullptr;
    unsigned length1 = 0, length2 = 0;
    // If the lock fails, no cache file is written and the sample is still returned for playing.
    if (mFmod->FSOUND_Sample_Lock(sample, 0, static_cast<int>(length), &part1, &part2, &length1, &length2)) {
        std::vector<uint8_t> out;
        // The samples are written as they are, without the XOR that DSoundManager uses, because
        // FMOD itself reads this file back.
        PutWavHeader(out, length, channels, static_cast<uint32_t>(rate), bits);
        PutTag(out, "data");
        PutLe32(out, length);
        const uint8_t* const bytes = static_cast<const uint8_t*>(part1);
        out.insert(out.end(), bytes, bytes + length1);
        // Must happen before the unlock only as far as the copy goes: the pointer from the lock
        // may be read just until then. A failed write is ignored, and the .ogg is decoded again
        // next time.
        plat::ReplaceFileAtomically(cachePath, out.data(), out.size(), 0600);
        mFmod->FSOUND_Sample_Unlock(sample, part1, part2, length1, length2);
    }
    return sample;
}

bool FModMusicInterface::LoadSampleMusic(int songId, const std::string& fileName, bool sampleLoops)
{
    plat::FmodSample* const sample = LoadSampleFile(fileName);
    if (sample == nullptr)
        return false;
    FModMusicTrack track;
    // The song stays null, which makes every other method treat this track as a sample.
    track.sample = sample;
    track.sampleLoops = sampleLoops;
    mTracks.emplace(songId, track);
    return true;
}

// Joins intro and loop into one sample and puts the loop points around the second part, so the
// music runs from one into the other without a second start.
bool FModMusicInterface::LoadIntroLoopSample(int songId, const std::string& introFile, const std::string& loopFile,
                                             bool sampleLoops)
{
    plat::FmodSample* const intro = LoadSampleFile(introFile);
    plat::FmodSample* const loop = LoadSampleFile(loopFile);
    // Whatever was loaded is freed on every way out.
    const auto freeBoth = [&] {
        if (intro != nullptr)
            mFmod->FSOUND_Sample_Free(intro);
        if (loop != nullptr)
            mFmod->FSOUND_Sample_Free(loop);
    };
    // Both files are tried before this check, so one of the two may be loaded; freeBoth skips the
    // null one.
    if (intro == nullptr || loop == nullptr) {
        freeBoth();
        return false;
    }
    int introRate = 0, loopRate = 0;
    mFmod->FSOUND_Sample_GetDefaults(intro, &introRate, nullptr, nullptr, nullptr);
    mFmod->FSOUND_Sample_GetDefaults(loop, &loopRate, nullptr, nullptr, nullptr);
    const unsigned mode = mFmod->FSOUND_Sample_GetMode(intro);
    // The raw bytes are put end to end without conversion, so rate, channel count and sample width
    // have to agree, or the second part would play wrongly.
    if (introRate != loopRate || mode != mFmod->FSOUND_Sample_GetMode(loop)) {
        freeBoth();
        return false;
    }
    const unsigned introFrames = mFmod->FSOUND_Sample_GetLength(intro);
    const unsigned loopFrames = mFmod->FSOUND_Sample_GetLength(loop);
    const unsigned frameBytes = FrameBytes(mode);
    // The length is given in frames here, while the locks below take bytes.
    plat::FmodSample* const joined = mFmod->FSOUND_Sample_Alloc(-1, static_cast<int>(introFrames + loopFrames),
                                                                mode | plat::fmod::kLoopNormal, introRate, 255, 128, 0);
    if (joined == nullptr) {
        freeBoth();
        return false;
    }
    void* out1 = nullptr;
    void* out2 = nullptr;
    unsigned outLength1 = 0, outLength2 = 0;
    const int total = static_cast<int>((introFrames + loopFrames) * frameBytes);
    if (mFmod->FSOUND_Sample_Lock(joined, 0, total, &out1, &out2, &outLength1, &outLength2)) {
        uint8_t* const target = static_cast<uint8_t*>(out1);
        unsigned at = 0;
        for (plat::FmodSample* const part : {intro, loop}) {
            const unsigned bytes = mFmod->FSOUND_Sample_GetLength(part) * frameBytes;
            void* in1 = nullptr;
            void* in2 = nullptr;
            unsigned inLength1 = 0, inLength2 = 0;
            if (mFmod->FSOUND_Sample_Lock(part, 0, static_cast<int>(bytes), &in1, &in2, &inLength1, &inLength2)) {
                // Limited to the room left in the joined sample as well as to what the lock
                // returned.
                std::memcpy(target + at, in1, std::min(inLength1, outLength1 - at));
                mFmod->FSOUND_Sample_Unlock(part, in1, in2, inLength1, inLength2);
            }
            // Advances by the part's whole size even if its lock failed, so the loop part still
            // starts where the loop points expect it. The cap keeps "at" within outLength1; the
            // unsigned subtraction would wrap otherwise.
            at += std::min(bytes, outLength1 - at);
        }
        mFmod->FSOUND_Sample_Unlock(joined, out1, out2, outLength1, outLength2);
    }
    // The joined sample has its own copy of the data by now, so both parts can go.
    freeBoth();
    // Both points are frame numbers and the end is included: an intro of 1000 frames and a loop of
    // 3000 repeat from 1000 to 3999.
    mFmod->FSOUND_Sample_SetLoopPoints(joined, static_cast<int>(introFrames),
                                       static_cast<int>(introFrames + loopFrames - 1));
    FModMusicTrack track;
    track.sample = joined;
    track.sampleLoops = sampleLoops;
    mTracks.emplace(songId, track);
    return true;
}

void FModMusicInterface::StartSample(int songId, const FModMusicTrack& track)
{
    mFmod->FSOUND_PlaySound(songId, track.sample);
    // Set after the start because it acts on the playing channel. It overrides the sample's own
    // mode, which is always looping for a joined intro and loop.
    mFmod->FSOUND_SetLoopMode(songId, track.sampleLoops ? plat::fmod::kLoopNormal : plat::fmod::kLoopOff);
}

void FModMusicInterface::PlayMusic(int songId, int startOffset, bool noLoop)
{
    FModMusicTrack* const track = Track(songId);
    if (track == nullptr)
        return;
    // Starts at the track's full volume, and the zero step cancels a fade still under way.
    track->volume = track->maximum;
    track->step = 0.0;
    if (track->song != nullptr) {
        // A module has its handle before it plays, so the volume is set first and the song does
        // not begin at an old level.
        HandVolume(songId, *track);
        // Looping follows the argument (a no-loop song plays once).
        mFmod->FMUSIC_SetLooping(track->song, !noLoop);
        mFmod->FMUSIC_PlaySong(track->song);
        // Moves the song that has just been started to the wanted order.
        mFmod->FMUSIC_SetOrder(track->song, startOffset);
    } else {
        // Here the volume comes after the start, since it belongs to the channel. Start offset and
        // noLoop do not apply to samples: their looping was fixed at load time.
        StartSample(songId, *track);
        HandVolume(songId, *track);
    }
}

void FModMusicInterface::FadeIn(int songId, int startOffset, double step, bool noLoop)
{
    FModMusicTrack* const track = Track(songId);
    if (track == nullptr)
        return;
    // The volume is left alone, so a fade-in that interrupts a fade-out rises from the level
    // reached so far.
    track->step = step;
    if (track->song != nullptr) {
        HandVolume(songId, *track);
        mFmod->FMUSIC_SetLooping(track->song, !noLoop);
        // A song already playing is not restarted; only its fade changes.
        if (!mFmod->FMUSIC_IsPlaying(track->song))
            mFmod->FMUSIC_PlaySong(track->song);
        // An offset of -1 means keep the current position.
        if (startOffset != -1)
            mFmod->FMUSIC_SetOrder(track->song, startOffset);
    } else {
        if (!mFmod->FSOUND_IsPlaying(songId))
            StartSample(songId, *track);
        HandVolume(songId, *track);
    }
}

void FModMusicInterface::FadeOut(int songId, bool stopWhenSilent, double step)
{
    FModMusicTrack* const track = Track(songId);
    if (track == nullptr)
        return;
    // Callers pass a positive step; the sign is turned here, so 0.01 lowers the volume by that
    // amount in each Update. Nothing is stopped yet: Update does that once Advance reports the
    // end.
    track->step = -step;
    track->stopWhenSilent = stopWhenSilent;
}

void FModMusicInterface::FadeOutAll(bool stopWhenSilent, double step)
{
    for (auto& entry : mTracks)
        FadeOut(entry.first, stopWhenSilent, step);
}

void FModMusicInterface::StopMusic(int songId)
{
    FModMusicTrack* const track = Track(songId);
    if (track == nullptr)
        return;
    // With the level at zero, a later FadeIn begins from silence; PlayMusic sets the maximum
    // itself.
    track->volume = 0.0;
    if (track->song != nullptr)
        mFmod->FMUSIC_StopSong(track->song);
    else
        mFmod->FSOUND_StopSound(songId);
}

void FModMusicInterface::StopAllMusic()
{
    for (auto& entry : mTracks)
        StopMusic(entry.first);
}

void FModMusicInterface::PauseMusic(int songId)
{
    // Only the playback is paused: the fade step stays as it is, and Update does not look at the
    // pause state.
    if (const FModMusicTrack* const track = Track(songId)) {
        if (track->song != nullptr)
            mFmod->FMUSIC_SetPaused(track->song, true);
        else
            mFmod->FSOUND_SetPaused(songId, true);
    }
}

void FModMusicInterface::ResumeMusic(int songId)
{
    if (const FModMusicTrack* const track = Track(songId)) {
        if (track->song != nullptr)
            mFmod->FMUSIC_SetPaused(track->song, false);
        else
            mFmod->FSOUND_SetPaused(songId, false);
    }
}

void FModMusicInterface::SetVolume(double volume)
{
    // Stored first because HandVolume reads it. The tracks keep their own volumes, so their
    // balance with each other is unchanged.
    mGlobalVolume = volume;
    for (const auto& entry : mTracks)
        HandVolume(entry.first, entry.second);
}

void FModMusicInterface::SetSongVolume(int songId, double volume)
{
    FModMusicTrack* const track = Track(songId);
    if (track == nullptr)
        return;
    // The step is not touched, so a running fade goes on from the new volume.
    track->volume = volume;
    HandVolume(songId, *track);
}

bool FModMusicInterface::IsPlaying(int songId)
{
    const FModMusicTrack* const track = Track(songId);
    return track != nullptr && track->song != nullptr && mFmod->FMUSIC_IsPlaying(track->song);
}

void FModMusicInterface::Update()
{
    for (auto& entry : mTracks) {
        FModMusicTrack& track = entry.second;
        // Zero means no fade, so steady tracks cost no FMOD calls.
        if (track.step == 0.0)
            continue;
        // Moves the volume on by one step and answers true when the track is to be stopped.
        if (track.Advance()) {
            if (track.song != nullptr)
                mFmod->FMUSIC_StopSong(track.song);
            else
                mFmod->FSOUND_StopSound(entry.first);
        }
        // Sent after every step, since Advance changes only the number in the track and FMOD does
        // not know of it.
        HandVolume(entry.first, track);
    }
}

}  // namespace Quor
