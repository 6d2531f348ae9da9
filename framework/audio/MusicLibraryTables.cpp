/*
 * Looks up the entry points of bass.dll and fmod.dll by name and hands out one table of function
 * pointers per library. A Get call goes to that library's SharedTable, which runs the loader when
 * it holds no table and otherwise returns the existing one. The loader fills the slots in turn and
 * ends the program at the first required name it can't find. Each successful Get needs one
 * matching Release; the pointer dies with the last of them.
 */
#include "framework/audio/MusicLibraryTables.h"

#include "framework/core/TextUtils.h"
#include "platform/MessageBox.h"
#include "platform/ProcessExit.h"

#include <atomic>
#include <memory>

namespace Quor {

namespace {

// One table per process, made on the first reference and freed with the last.
template <typename Table>
class SharedTable {
public:
    // The loader is passed on each call but runs only while no table exists. With two users mUses
    // goes 0, 1, 2; the first Release leaves 1 and the table stays, the second reaches 0 and frees
    // it.
    Table* Get(std::unique_ptr<Table> (*load)())
    {
        ++mUses;
        if (!mTable) {
            try {
                // A throw from the loader skips the assignment, so mTable stays empty and the next
                // Get loads from the start.
                mTable = load();
            } catch (...) {
                --mUses;  // an intercepted exit leaves no reference behind
                throw;
            }
        }
        return mTable.get();
    }
    void Release()
    {
        // The table is tested first: with none loaded the count isn't touched, so a surplus
        // Release can't drive it below zero and upset the next Get.
        if (mTable && --mUses <= 0) {
            mTable.reset();
            mUses = 0;
        }
    }

private:
    std::unique_ptr<Table> mTable;
    std::atomic<int> mUses{0};
};

// Callers go on as if the entry exists, so this must not return. An intercepted exit has to leave
// as an exception, which SharedTable::Get catches to take back its count.
[[noreturn]] void FailLibrary(const std::string& text)
{
    plat::ShowMessageBox(text, "Error", plat::MB_OK | plat::MB_ICONERROR);
    plat::ExitProcess(0);
}

// Looks a name up in the library; a missing required entry ends the program.
template <typename F>
void Require(F& slot, const char* library, const char* name, const std::string& missingText)
{
    // The cast takes whatever type the slot has, so the compiler can't notice a name paired with
    // the wrong slot.
    slot = reinterpret_cast<F>(plat::FindMusicFunction(library, name));
    if (slot == nullptr)
        FailLibrary(missingText);
}

// Checks presence only and keeps no pointer, for entries that have no slot in BASS_INSTANCE.
void RequireBass(const char* name)
{
    if (plat::FindMusicFunction(plat::kBassLibrary, name) == nullptr)
        FailLibrary(Format("%s function not found in bass.dll", name));
}

template <typename F>
void RequireBass(F& slot, const char* name)
{
    // A missing name ends the program here, so the second lookup isn't tested again.
    RequireBass(name);
    slot = reinterpret_cast<F>(plat::FindMusicFunction(plat::kBassLibrary, name));
}

template <typename F>
void RequireFmod(F& slot, const char* name)
{
    Require(slot, plat::kFmodLibrary, name, Format("\"%s\" function not found in fmod.dll", name));
}

std::unique_ptr<BASS_INSTANCE> LoadBass()
{
    if (!plat::IsMusicLibraryPresent(plat::kBassLibrary))
        FailLibrary("Can't find bass.dll.");
    // A local unique_ptr owns the table until the return, so an exception on the way frees the
    // half-filled one.
    auto t = std::make_unique<BASS_INSTANCE>();
    RequireBass(t->BASS_Init, "BASS_Init");
    RequireBass(t->BASS_Free, "BASS_Free");
    RequireBass(t->BASS_Stop, "BASS_Stop");
    RequireBass(t->BASS_Start, "BASS_Start");
    // Optional, so it bypasses RequireBass and the slot may stay null. With only BASS_SetVolume
    // present loading still goes on, but that pointer isn't stored.
    t->BASS_SetGlobalVolumes = reinterpret_cast<decltype(t->BASS_SetGlobalVolumes)>(
        plat::FindMusicFunction(plat::kBassLibrary, "BASS_SetGlobalVolumes"));
    if (t->BASS_SetGlobalVolumes == nullptr && plat::FindMusicFunction(plat::kBassLibrary, "BASS_SetVolume") == nullptr)
        FailLibrary("Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll");
    t->BASS_SetConfig =
        reinterpret_cast<decltype(t->BASS_SetConfig)>(plat::FindMusicFunction(plat::kBassLibrary, "BASS_SetConfig"));
    t->BASS_GetConfig =
        reinterpret_cast<decltype(t->BASS_GetConfig)>(plat::FindMusicFunction(plat::kBassLibrary, "BASS_GetConfig"));
    // Decided by BASS_SetConfig alone; BASS_GetConfig may be null whatever this says.
    t->newerForm = t->BASS_SetConfig != nullptr;
    for (const char* name : {"BASS_GetVolume", "BASS_GetInfo", "BASS_GetVersion"})
        RequireBass(name);
    RequireBass(t->BASS_ChannelStop, "BASS_ChannelStop");
    RequireBass(t->BASS_ChannelPlay, "BASS_ChannelPlay");
    RequireBass(t->BASS_ChannelPause, "BASS_ChannelPause");
    RequireBass(t->BASS_ChannelSetAttributes, "BASS_ChannelSetAttributes");
    RequireBass("BASS_ChannelGetAttributes");
    RequireBass(t->BASS_ChannelSetPosition, "BASS_ChannelSetPosition");
    RequireBass("BASS_ChannelGetPosition");
    RequireBass(t->BASS_ChannelIsActive, "BASS_ChannelIsActive");
    RequireBass(t->BASS_ChannelSetFlags, "BASS_ChannelSetFlags");
    for (const char* name :
         {"BASS_ChannelSlideAttributes", "BASS_ChannelIsSliding", "BASS_ChannelGetLevel", "BASS_ChannelSetSync",
          "BASS_ChannelRemoveSync", "BASS_ChannelGetData", "BASS_FXSetParameters", "BASS_FXGetParameters",
          "BASS_ChannelSetFX", "BASS_ChannelRemoveFX"})
        RequireBass(name);
    RequireBass(t->BASS_MusicLoad, "BASS_MusicLoad");
    RequireBass(t->BASS_MusicFree, "BASS_MusicFree");
    RequireBass("BASS_MusicGetAttribute");
    RequireBass(t->BASS_MusicSetAttribute, "BASS_MusicSetAttribute");
    RequireBass(t->BASS_StreamCreateFile, "BASS_StreamCreateFile");
    RequireBass(t->BASS_StreamFree, "BASS_StreamFree");
    for (const char* name : {"BASS_MusicGetOrders", "BASS_MusicGetOrderPosition", "BASS_SampleLoad", "BASS_SampleFree",
                             "BASS_SampleSetInfo", "BASS_SampleGetInfo", "BASS_SampleGetChannel", "BASS_SampleStop"})
        RequireBass(name);
    RequireBass(t->BASS_ErrorGetCode, "BASS_ErrorGetCode");
    // The optional entries of the newer form are looked up only to be known; nothing calls them.
    return t;
}

std::unique_ptr<FMOD_INSTANCE> LoadFmod()
{
    if (!plat::IsMusicLibraryPresent(plat::kFmodLibrary))
        FailLibrary("Can't find fmod.dll.");
    auto t = std::make_unique<FMOD_INSTANCE>();
    // These are decorated 32-bit stdcall names: a leading underscore, and after the @ the size of
    // the arguments in bytes, so @12 on _FSOUND_Init means three of 4 bytes. The lookup needs the
    // whole decorated form.
    RequireFmod(t->FSOUND_SetBufferSize, "_FSOUND_SetBufferSize@4");
    RequireFmod(t->FSOUND_SetHWND, "_FSOUND_SetHWND@4");
    RequireFmod(t->FSOUND_Init, "_FSOUND_Init@12");
    RequireFmod(t->FSOUND_Close, "_FSOUND_Close@0");
    RequireFmod(t->FSOUND_Sample_Load, "_FSOUND_Sample_Load@16");
    RequireFmod(t->FSOUND_Sample_Alloc, "_FSOUND_Sample_Alloc@28");
    RequireFmod(t->FSOUND_Sample_Free, "_FSOUND_Sample_Free@4");
    RequireFmod(t->FSOUND_Sample_Lock, "_FSOUND_Sample_Lock@28");
    RequireFmod(t->FSOUND_Sample_Unlock, "_FSOUND_Sample_Unlock@20");
    RequireFmod(t->FSOUND_Sample_SetLoopPoints, "_FSOUND_Sample_SetLoopPoints@12");
    RequireFmod(t->FSOUND_Sample_GetLength, "_FSOUND_Sample_GetLength@4");
    RequireFmod(t->FSOUND_Sample_GetDefaults, "_FSOUND_Sample_GetDefaults@20");
    RequireFmod(t->FSOUND_Sample_GetMode, "_FSOUND_Sample_GetMode@4");
    RequireFmod(t->FSOUND_PlaySound, "_FSOUND_PlaySound@8");
    RequireFmod(t->FSOUND_StopSound, "_FSOUND_StopSound@4");
    RequireFmod(t->FSOUND_SetVolume, "_FSOUND_SetVolume@8");
    RequireFmod(t->FSOUND_SetPaused, "_FSOUND_SetPaused@8");
    RequireFmod(t->FSOUND_SetLoopMode, "_FSOUND_SetLoopMode@8");
    RequireFmod(t->FSOUND_IsPlaying, "_FSOUND_IsPlaying@4");
    // The stream entries must be present although FMOD_INSTANCE has no slots for them.
    for (const char* name : {"_FSOUND_Stream_OpenFile@12", "_FSOUND_Stream_Close@4", "_FSOUND_Stream_Play@8"}) {
        if (plat::FindMusicFunction(plat::kFmodLibrary, name) == nullptr)
            FailLibrary(Format("\"%s\" function not found in fmod.dll", name));
    }
    RequireFmod(t->FMUSIC_LoadSong, "_FMUSIC_LoadSong@4");
    RequireFmod(t->FMUSIC_PlaySong, "_FMUSIC_PlaySong@4");
    RequireFmod(t->FMUSIC_StopSong, "_FMUSIC_StopSong@4");
    RequireFmod(t->FMUSIC_SetLooping, "_FMUSIC_SetLooping@8");
    RequireFmod(t->FMUSIC_SetOrder, "_FMUSIC_SetOrder@8");
    RequireFmod(t->FMUSIC_SetPaused, "_FMUSIC_SetPaused@8");
    RequireFmod(t->FMUSIC_SetMasterVolume, "_FMUSIC_SetMasterVolume@8");
    RequireFmod(t->FMUSIC_IsPlaying, "_FMUSIC_IsPlaying@4");
    return t;
}

// Each library has its own count, so releasing one never frees the other's table.
SharedTable<BASS_INSTANCE> gBass;
SharedTable<FMOD_INSTANCE> gFmod;

}  // namespace

BASS_INSTANCE* GetBassInstance() { return gBass.Get(&LoadBass); }
void ReleaseBassInstance() { gBass.Release(); }
FMOD_INSTANCE* GetFmodInstance() { return gFmod.Get(&LoadFmod); }
void ReleaseFmodInstance() { gFmod.Release(); }

}  // namespace Quor
