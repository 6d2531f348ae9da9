// Any "profiles.dat" must read without harm; whatever reads is written so that it reads back
// to the same bytes. Random bytes rarely get past the first record's checks, so an input whose
// first byte is odd is applied instead as byte edits (offset high, offset low, value) to a real
// file holding a saved game.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/shell/content/HabitatBuilder.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/save/ProfileList.h"
#include "tests/game/ContentFakes.h"

namespace {

const HabitatRegistry& Registry()
{
    static FakeStrings strings;
    static RecordingImages images;
    static HabitatRegistry registry;
    static const bool built = [] {
        strings.texts = {{"NAME_JAGUAR", "Jaguar"}, {"NAME_MACAW", "Macaw"}};
        BuildHabitatDatabase(HabitatSources{strings, images, registry});
        return true;
    }();
    (void)built;
    return registry;
}

std::vector<uint8_t> SavedGameFile()
{
    auto profile = std::make_unique<PlayerProfile>("Ann");
    const Habitat* const amazon = Registry().GetHabitat("Amazon");
    profile->adventuresStarted = 1;
    profile->level = amazon->levels[5];
    profile->level.SnapshotInitialCounts();
    profile->levelIndex = 5;
    for (int i = 0; i < kBoardCells; ++i) {
        SavedTile& tile = profile->board[static_cast<size_t>(i)];
        tile.creatureName = i % 3 ? "Jaguar" : SavedTile::kNoTile;
        tile.variant = i % 2;
        tile.lock = i % 4 - 1;
    }
    profile->bonusPatternKind = 8;
    profile->bonusPatternAnchor = -1;
    profile->scatteredCells = {0, 2, 4, 20};
    ProfileList list;
    list.AddProfile(std::move(profile));
    list.AddProfile(std::make_unique<PlayerProfile>("Bob"));
    return list.ToBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file(data, data + size);
    if (size > 0 && (data[0] & 1)) {
        static const std::vector<uint8_t> base = SavedGameFile();
        file = base;
        for (size_t i = 1; i + 2 < size; i += 3)
            file[(static_cast<size_t>(data[i]) << 8 | data[i + 1]) % file.size()] = data[i + 2];
    }
    ProfileList list;
    if (!list.AppendFromBytes(file, Registry()))
        return 0;
    const std::vector<uint8_t> written = list.ToBytes();
    ProfileList again;
    if (!again.AppendFromBytes(written, Registry()) || again.ToBytes() != written)
        std::abort();
    return 0;
}
