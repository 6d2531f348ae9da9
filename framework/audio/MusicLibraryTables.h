// The function tables of the two music libraries, filled by name and shared per process with a
// reference count: the sound manager and the music back end each hold one reference on the
// sample-and-module table. A missing library or entry point ends the program after a message.
#pragma once

#include "platform/MusicLibrary.h"

namespace Quor {

// Slots take their types from the declarations in plat::bass, so a changed signature there carries
// over to the callers here. LoadBass fills them; in a table from GetBassInstance each slot is set
// except possibly BASS_SetGlobalVolumes, BASS_SetConfig and BASS_GetConfig, which need a null test
// before use.
struct BASS_INSTANCE {
    bool newerForm = false;  // "BASS_SetConfig" is present
    decltype(&plat::bass::Init) BASS_Init = nullptr;
    decltype(&plat::bass::Free) BASS_Free = nullptr;
    decltype(&plat::bass::Stop) BASS_Stop = nullptr;
    decltype(&plat::bass::Start) BASS_Start = nullptr;
    // Null when the library offers only BASS_SetVolume, which satisfies the loader but has no
    // slot.
    decltype(&plat::bass::SetGlobalVolumes) BASS_SetGlobalVolumes = nullptr;
    // Non-null exactly when newerForm is true, so either test will do before a call.
    decltype(&plat::bass::SetConfig) BASS_SetConfig = nullptr;
    // Looked up on its own: newerForm doesn't vouch for it, so test this pointer itself.
    decltype(&plat::bass::GetConfig) BASS_GetConfig = nullptr;
    decltype(&plat::bass::ChannelStop) BASS_ChannelStop = nullptr;
    decltype(&plat::bass::ChannelPlay) BASS_ChannelPlay = nullptr;
    decltype(&plat::bass::ChannelPause) BASS_ChannelPause = nullptr;
    decltype(&plat::bass::ChannelSetAttributes) BASS_ChannelSetAttributes = nullptr;
    decltype(&plat::bass::ChannelSetPosition) BASS_ChannelSetPosition = nullptr;
    decltype(&plat::bass::ChannelIsActive) BASS_ChannelIsActive = nullptr;
    decltype(&plat::bass::ChannelSetFlags) BASS_ChannelSetFlags = nullptr;
    decltype(&plat::bass::MusicLoad) BASS_MusicLoad = nullptr;
    decltype(&plat::bass::MusicFree) BASS_MusicFree = nullptr;
    decltype(&plat::bass::MusicSetAttribute) BASS_MusicSetAttribute = nullptr;
    decltype(&plat::bass::StreamCreateFile) BASS_StreamCreateFile = nullptr;
    decltype(&plat::bass::StreamFree) BASS_StreamFree = nullptr;
    decltype(&plat::bass::ErrorGetCode) BASS_ErrorGetCode = nullptr;
};

// Unlike the BASS table this one has no optional slots: LoadFmod either sets them all or doesn't
// return, so users can call without null tests. A field added here needs its own RequireFmod line
// there, or it stays null.
struct FMOD_INSTANCE {
    decltype(&plat::fmod::SetBufferSize) FSOUND_SetBufferSize = nullptr;
    decltype(&plat::fmod::SetHWND) FSOUND_SetHWND = nullptr;
    decltype(&plat::fmod::Init) FSOUND_Init = nullptr;
    decltype(&plat::fmod::Close) FSOUND_Close = nullptr;
    decltype(&plat::fmod::Sample_Load) FSOUND_Sample_Load = nullptr;
    decltype(&plat::fmod::Sample_Alloc) FSOUND_Sample_Alloc = nullptr;
    decltype(&plat::fmod::Sample_Free) FSOUND_Sample_Free = nullptr;
    decltype(&plat::fmod::Sample_Lock) FSOUND_Sample_Lock = nullptr;
    decltype(&plat::fmod::Sample_Unlock) FSOUND_Sample_Unlock = nullptr;
    decltype(&plat::fmod::Sample_SetLoopPoints) FSOUND_Sample_SetLoopPoints = nullptr;
    decltype(&plat::fmod::Sample_GetLength) FSOUND_Sample_GetLength = nullptr;
    decltype(&plat::fmod::Sample_GetDefaults) FSOUND_Sample_GetDefaults = nullptr;
    decltype(&plat::fmod::Sample_GetMode) FSOUND_Sample_GetMode = nullptr;
    decltype(&plat::fmod::PlaySound) FSOUND_PlaySound = nullptr;
    decltype(&plat::fmod::StopSound) FSOUND_StopSound = nullptr;
    decltype(&plat::fmod::SetVolume) FSOUND_SetVolume = nullptr;
    decltype(&plat::fmod::SetPaused) FSOUND_SetPaused = nullptr;
    decltype(&plat::fmod::SetLoopMode) FSOUND_SetLoopMode = nullptr;
    decltype(&plat::fmod::IsPlaying) FSOUND_IsPlaying = nullptr;
    // Module songs come from the same library as the samples above, so one reference covers both
    // groups.
    decltype(&plat::fmod::Music_LoadSong) FMUSIC_LoadSong = nullptr;
    decltype(&plat::fmod::Music_PlaySong) FMUSIC_PlaySong = nullptr;
    decltype(&plat::fmod::Music_StopSong) FMUSIC_StopSong = nullptr;
    decltype(&plat::fmod::Music_SetLooping) FMUSIC_SetLooping = nullptr;
    decltype(&plat::fmod::Music_SetOrder) FMUSIC_SetOrder = nullptr;
    decltype(&plat::fmod::Music_SetPaused) FMUSIC_SetPaused = nullptr;
    decltype(&plat::fmod::Music_SetMasterVolume) FMUSIC_SetMasterVolume = nullptr;
    decltype(&plat::fmod::Music_IsPlaying) FMUSIC_IsPlaying = nullptr;
};

// Take and drop a reference on the shared table, making it on first use.
BASS_INSTANCE* GetBassInstance();
// Call once per successful Get. After the last one the table is deleted, and function pointers
// must no longer be read through it.
void ReleaseBassInstance();
FMOD_INSTANCE* GetFmodInstance();
// The other holder's pointer stays valid until it releases too, so the two may let go in either
// order.
void ReleaseFmodInstance();

}  // namespace Quor
