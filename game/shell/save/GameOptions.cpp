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

int32_t StoredVolume(const double volume) { return static_cast<int32_t>(ClampVolume(volume) * kVolumeScale); }

// The file keeps a volume in steps of 1/1024, cut toward zero, so 0.8 is stored as 819, which is
// 0.7998046875. A volume read back is the one in hundredths that the file would store the same
// way (0.8 for 819), so that it comes back as the player set it; where no such one exists it is
// the step itself. Either writes the same number again.
double VolumeFromStored(const int32_t stored)
{
    const double step = ClampVolume(stored / kVolumeScale);
    const double hundredths = std::round(step * 100.0) / 100.0;
    return StoredVolume(hundredths) == StoredVolume(step) ? hundredths : step;
}

}  // namespace

std::vector<uint8_t> GameOptions::ToBytes() const
{
    SaveWriter out;
    out.PutLong(reserved);
    out.PutLong(StoredVolume(musicVolume));
    out.PutLong(StoredVolume(soundVolume));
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
    read.musicVolume = VolumeFromStored(in.GetLong());
    read.soundVolume = VolumeFromStored(in.GetLong());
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
