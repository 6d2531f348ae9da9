#include "game/shell/save/GameOptions.h"

#include <algorithm>
#include <cmath>

#include "game/shell/save/SaveStream.h"

namespace {

constexpr double kVolumeScale = 1024.0;

// NaN and anything outside 0..1 would make the scaled int meaningless (or its conversion
// undefined), so volumes are always brought into range first.
double ClampVolume(const double volume)
{
    if (std::isnan(volume))
        return 0.0;
    return std::clamp(volume, 0.0, 1.0);
}

}  // namespace

std::vector<uint8_t> GameOptions::ToBytes() const
{
    SaveWriter out;
    out.PutLong(reserved);
    out.PutLong(static_cast<int32_t>(ClampVolume(musicVolume) * kVolumeScale));
    out.PutLong(static_cast<int32_t>(ClampVolume(soundVolume) * kVolumeScale));
    for (const bool flag : {tutorialTips, reservedFlag, animalNames, hint, scanLines, muteOnPause})
        out.PutBool(flag);
    return out.GetBytes();
}

bool GameOptions::FromBytes(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() != kFileBytes)
        return false;
    SaveReader in(bytes);
    GameOptions read = *this;
    read.reserved = in.GetLong();
    read.musicVolume = ClampVolume(in.GetLong() / kVolumeScale);
    read.soundVolume = ClampVolume(in.GetLong() / kVolumeScale);
    for (bool* const flag :
         {&read.tutorialTips, &read.reservedFlag, &read.animalNames, &read.hint, &read.scanLines, &read.muteOnPause})
        *flag = in.GetBool();
    if (in.Failed())
        return false;
    *this = read;
    return true;
}

SaveFileState GameOptions::Read(SaveFileStore& store, const std::string& folder, DamagedFileCopy* const copy)
{
    return LoadSaveFile(
        store, folder, kFileName, [this](const std::vector<uint8_t>& bytes) { return FromBytes(bytes); }, copy);
}

bool GameOptions::Write(SaveFileStore& store, const std::string& folder) const
{
    if (!savingAllowed)
        return true;
    return store.ReplaceFile(folder + kFileName, ToBytes());
}
