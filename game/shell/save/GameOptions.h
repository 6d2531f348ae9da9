// The player's game options for the whole program (not per profile), kept in "options.dat":
// 18 bytes, a reserved int, the two volumes as ints scaled by 1024, then six flag bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/save/SaveFiles.h"

class GameOptions {
public:
    static constexpr const char* kFileName = "options.dat";
    static constexpr size_t kFileBytes = 18;

    // The file's bytes; volumes are clamped to 0..1 and truncated toward zero after x 1024.
    std::vector<uint8_t> ToBytes() const;
    // False, with the options untouched, unless the bytes are exactly one options record.
    // Volumes read back clamped to 0..1.
    bool FromBytes(const std::vector<uint8_t>& bytes);

    // Missing leaves the defaults; Damaged also keeps the defaults (and "options.dat.bad"; copy
    // tells where the file went).
    SaveFileState Read(SaveFileStore& store, const std::string& folder, DamagedFileCopy* copy = nullptr);
    // Writes nothing while saving is not allowed (and answers true). False when the file could
    // not be replaced; the previous one is then left as it was.
    bool Write(SaveFileStore& store, const std::string& folder) const;

    int32_t reserved = 0;       // kept only for the file
    double musicVolume = 0.5;   // 0..1
    double soundVolume = 0.8f;  // 0..1; the single-precision 0.8
    bool tutorialTips = true;
    bool reservedFlag = true;  // kept only for the file
    bool animalNames = true;
    bool hint = true;
    bool scanLines = false;
    bool muteOnPause = true;
    bool savingAllowed = true;  // not stored
};
