/*
 * Writes player profiles to an in-memory file store, reads them back against a habitat registry,
 * and checks the exact bytes and what survives. Bytes that cannot be parsed make the whole file
 * Damaged and leave no profiles, while a well-formed record whose saved game no longer resolves is
 * still Loaded, without that game. The fixture builds the registry first, because reading looks up
 * habitats and creatures by name in it. Many tests start from one richly filled profile, change a
 * single thing, and compare the re-encoded bytes, which covers fields they do not check one by
 * one. The remaining tests cover deletion, resets and failed writes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/SelectGameMenu.h"
#include "game/shell/content/HabitatBuilder.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/save/ProfileList.h"
#include "game/shell/save/SaveStream.h"
#include "tests/game/ContentFakes.h"
#include "tests/game/SaveFakes.h"

namespace {

const std::string kProfilesFolder = "save/";
// A copy of a file that could not be fully used is looked for at this path with ".bad" added.
const std::string kProfilesPath = kProfilesFolder + ProfileList::kFileName;

class Profiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The texts are filled in before the database is built from them; the saved boards and the
        // creature lookups below use these display names.
        strings.texts = {{"NAME_JAGUAR", "Jaguar"}, {"NAME_MACAW", "Macaw"}, {"NAME_POLARBEAR", "Polar Bear"}};
        BuildHabitatDatabase(HabitatSources{strings, images, registry});
        // The pointer belongs to the registry, a member of the fixture, so it stays usable for the
        // length of a test. The fatal check stops a test before ProfileWithSavedGame would
        // dereference null.
        amazon = registry.GetHabitat("Amazon");
        ASSERT_NE(amazon, nullptr);
    }

    // A profile in the middle of a game: every part of the record holds something of its own.
    std::unique_ptr<PlayerProfile> ProfileWithSavedGame(const std::string& name) const
    {
        auto p = std::make_unique<PlayerProfile>(name);
        p->adventuresStarted = 2;
        p->score = 12345;
        p->level = amazon->levels[5];  // counted goals, a power item and a feature list
        // The snapshot is taken before goal 0 is set to 1, so the initial counts come from the
        // level itself and not from the changed goal.
        p->level.SnapshotInitialCounts();
        p->level.goals[0].count = 1;
        p->levelIndex = 5;
        p->habitatGoalProgress = 40;
        p->finishedHabitat = 0;
        p->torchStock = 1;
        p->waterStock = 2;
        p->shuffleStock = 3;
        p->stats.biggestCombo = 9;
        p->stats.miniGamesWon = 4;
        for (int i = 0; i < kBoardCells; ++i) {
            SavedTile& t = p->board[static_cast<size_t>(i)];
            // Cells 0, 5, 10 and so on are empty; of the others, odd cells hold a Jaguar and even
            // ones a Macaw. Cells 7, 8 and 9, which carry the three flags, all hold a creature, as
            // does cell 3, which later tests spoil.
            t.creatureName = i % 5 == 0 ? SavedTile::kNoTile : (i % 2 ? "Jaguar" : "Macaw");
            t.foodLevel = 3;
            t.mark = 0;
            t.variant = i % 2;
            // Locks run through -1, 0, 1, 2, so cell 3 gets 2. The cell statuses below run through
            // -2, -1, 0 in the same way.
            t.lock = i % 4 - 1;
            t.rescued = i == 7;
            t.infected = i == 8;
            t.searchTarget = i == 9;
            p->cellStatuses[static_cast<size_t>(i)] = i % 3 - 2;
        }
        // Kind 7 takes three scattered cells, so the list below must have at least three entries
        // or the pattern would be written as none.
        p->bonusPatternKind = 7;
        p->bonusPatternAnchor = -1;
        p->scatteredCells = {3, 14, 30};
        p->plateBonusGiven = {true, false, true};
        p->awards[4] = true;
        p->tutorialSeen[17] = true;
        return p;
    }

    // Encodes one record without the list's header, so tests can compare or measure a single
    // profile.
    static std::vector<uint8_t> ProfileBytes(const PlayerProfile& p)
    {
        SaveWriter out;
        p.Write(out);
        return out.GetBytes();
    }

    // A file of one profile as written, then read back through the list.
    SaveFileState WriteAndRead(const PlayerProfile& p, ProfileList& into)
    {
        // The header is put together by hand: one profile, current index 0, four bytes each. The
        // record follows directly, so the reader is tested without relying on WriteProfiles.
        std::vector<uint8_t> bytes = LongBytes({1, 0});
        const std::vector<uint8_t> record = ProfileBytes(p);
        bytes.insert(bytes.end(), record.begin(), record.end());
        store.files[kProfilesPath] = bytes;
        return into.ReadProfiles(store, kProfilesFolder, registry);
    }

    FakeStrings strings;
    RecordingImages images;
    HabitatRegistry registry;
    const Habitat* amazon = nullptr;
    MemorySaveFiles store;
};

}  // namespace

TEST_F(Profiles, AnEmptyListIsEightBytesAndReadsAsNoProfiles)
{
    ProfileList list;
    ASSERT_TRUE(list.WriteProfiles(store, kProfilesFolder));
    // The eight bytes are a count of 0 and a current index of -1.
    EXPECT_EQ(store.files[kProfilesPath], LongBytes({0, -1}));

    ProfileList read;
    // The file exists here, yet a list of none is reported as Missing and not as Damaged, so no
    // copy is set aside.
    EXPECT_EQ(read.ReadProfiles(store, kProfilesFolder, registry), SaveFileState::Missing);
    EXPECT_EQ(read.GetCount(), 0);
    EXPECT_EQ(read.GetCurrentIndex(), -1);
    EXPECT_EQ(store.files.count(kProfilesPath + ".bad"), 0u);
}

TEST_F(Profiles, ANewProfileHasTheFreshLayoutAndReadsBackUnchanged)
{
    ProfileList list;
    list.AddProfile(std::make_unique<PlayerProfile>("Ann"));
    ASSERT_TRUE(list.WriteProfiles(store, kProfilesFolder));

    SaveWriter expected;
    // The header: one profile, and index 0, which the list took by itself when the first profile
    // was added.
    for (const int32_t v : {1, 0})
        expected.PutLong(v);
    expected.PutString("Ann");
    expected.PutLong(0);  // adventures started
    expected.PutLong(0);  // score
    // A new profile already names the first habitat; level index -1 in the next group marks that
    // no level is saved.
    expected.PutString("Amazon");
    for (const int32_t v : {-1, 0, -1, 0, 0, 0})  // level index .. shuffle stock
        expected.PutLong(v);
    // With a goal count of 0 no goal entries follow, so the next value is already the index.
    for (const int32_t v : {0, -1, 0, -1})  // no goals, index, reserved B, reserved A
        expected.PutLong(v);
    expected.PutBool(false);
    for (const int32_t v : {0, -1, 0, 1, -1})  // mode, plate, survivor, pattern limit, tool
        expected.PutLong(v);
    for (int i = 0; i < 11; ++i)
        expected.PutLong(0);
    // Each cell is written as a name, four numbers and three flags, even when it is empty, so an
    // empty board takes the full number of entries.
    for (int i = 0; i < kBoardCells; ++i) {
        expected.PutString("none");
        for (int k = 0; k < 4; ++k)
            expected.PutLong(-1);
        for (int k = 0; k < 3; ++k)
            expected.PutBool(false);
    }
    expected.PutLong(-1);  // no bonus pattern, so no scattered cells
    for (int i = 0; i < kBoardCells; ++i)
        expected.PutLong(-1);
    for (int i = 0; i < 3; ++i)
        expected.PutBool(false);
    expected.PutLong(0);  // anchor
    // Tutorial and award flags are all false on a new profile, so this run fixes how many there
    // are but not which group comes first.
    for (int i = 0; i < kTutorialCount + kAwardCount; ++i)
        expected.PutBool(false);
    EXPECT_EQ(store.files[kProfilesPath], expected.GetBytes());

    ProfileList read;
    ASSERT_EQ(read.ReadProfiles(store, kProfilesFolder, registry), SaveFileState::Loaded);
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetCurrentProfile()->name, "Ann");
    // Encoding the list again catches a field that was read into the wrong place or lost, even
    // though only the name is checked directly.
    EXPECT_EQ(read.ToBytes(), store.files[kProfilesPath]);
}

TEST_F(Profiles, ASavedGameRoundTrips)
{
    ProfileList list;
    list.AddProfile(ProfileWithSavedGame("Ann"));
    list.AddProfile(ProfileWithSavedGame("Bob"));
    list.SetCurrentIndex(0);
    ASSERT_TRUE(list.WriteProfiles(store, kProfilesFolder));

    ProfileList read;
    ASSERT_EQ(read.ReadProfiles(store, kProfilesFolder, registry), SaveFileState::Loaded);
    // This compares every field of both profiles at once; the checks below spell out a few of
    // them.
    EXPECT_EQ(read.ToBytes(), store.files[kProfilesPath]);
    EXPECT_EQ(read.GetNames(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(read.GetCurrentIndex(), 0);
    // The second profile is examined because it only reads correctly if the first record was
    // consumed to its exact end.
    const PlayerProfile& p = *read.GetProfile(1);
    EXPECT_EQ(p.adventuresStarted, 2);
    // Goals hold a pointer to the creature, so this shows that the stored name was resolved to the
    // same registry object.
    EXPECT_EQ(p.level.goals[0].creature, amazon->levels[5].goals[0].creature);
    EXPECT_EQ(p.level.featureKinds, amazon->levels[5].featureKinds);
    EXPECT_EQ(p.scatteredCells, (std::vector<int32_t>{3, 14, 30}));
}

TEST_F(Profiles, ExactlyTheScatteredCellsOfThePatternKindAreWritten)
{
    const PlayerProfile none("Ann");
    // A profile without a pattern writes no scattered cells, which makes its size the base for the
    // sums below.
    const size_t baseSize = ProfileBytes(none).size();
    for (int kind = -1; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        PlayerProfile p("Ann");
        p.bonusPatternKind = kind;
        p.bonusPatternAnchor = kind >= 6 ? -1 : 0;
        p.scatteredCells = {1, 8, 15, 22, 29};  // more than any kind takes
        // Kind 6 takes 2 cells, 7 takes 3 and 8 takes 4; lower kinds take none. At four bytes a
        // cell, kind 7 adds 12 bytes to the base size.
        const int cells = kind >= 6 ? kind - 4 : 0;
        EXPECT_EQ(ProfileBytes(p).size(), baseSize + 4 * static_cast<size_t>(cells));

        ProfileList read;
        ASSERT_EQ(WriteAndRead(p, read), SaveFileState::Loaded);
        EXPECT_EQ(read.GetProfile(0)->bonusPatternKind, kind);
        // The five cells are cut to the first ones the kind needs: for kind 6 the list reads back
        // as 1, 8.
        EXPECT_EQ(read.GetProfile(0)->scatteredCells,
                  std::vector<int32_t>(p.scatteredCells.begin(), p.scatteredCells.begin() + cells));
    }
    // Too few cells for the kind cannot be restored: the pattern is stored as none.
    PlayerProfile shortList("Ann");
    // Kind 8 needs four cells and gets two, so the record must equal that of a profile that never
    // had a pattern.
    shortList.bonusPatternKind = 8;
    shortList.scatteredCells = {1, 8};
    EXPECT_EQ(ProfileBytes(shortList), ProfileBytes(none));
}

TEST_F(Profiles, AFileCutShortAnywhereGivesNoProfilesAndIsKeptAside)
{
    ProfileList list;
    list.AddProfile(ProfileWithSavedGame("Ann"));
    list.AddProfile(std::make_unique<PlayerProfile>("Bob"));
    const std::vector<uint8_t> whole = list.ToBytes();
    // The loop starts at 0, so an empty file counts as Damaged too, and it stops one byte short of
    // the whole.
    for (size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        // A new store for each length ensures that the copy found under ".bad" was made in this
        // round.
        MemorySaveFiles files;
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        files.files[kProfilesPath] = cut;
        ProfileList read;
        ASSERT_EQ(read.ReadProfiles(files, kProfilesFolder, registry), SaveFileState::Damaged);
        // Cuts inside Bob's record come after Ann's is complete, but Ann is not kept either: the
        // file is taken whole or not at all.
        ASSERT_EQ(read.GetCount(), 0);
        ASSERT_EQ(read.GetCurrentIndex(), -1);
        ASSERT_EQ(files.files[kProfilesPath + ".bad"], cut);
    }
}

TEST_F(Profiles, BadCountsAndLeftoverBytesAreRefused)
{
    ProfileList list;
    list.AddProfile(ProfileWithSavedGame("Ann"));
    const std::vector<uint8_t> good = list.ToBytes();
    // Offsets inside the record: the level's goal count follows the name (2 + 3), two values,
    // the habitat name (2 + 6) and six values.
    const size_t goalCountAt = 8 + 5 + 8 + 8 + 24;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"huge profile count",
         [](std::vector<uint8_t>& b) {
             // Bytes 1 and 2 stay 0, so the count becomes 0x7F0000FF, far more profiles than the
             // file could hold.
             b[3] = 0x7F;
             b[0] = 0xFF;
         }},
        {"negative profile count", [](std::vector<uint8_t>& b) { b[0] = b[1] = b[2] = b[3] = 0xFF; }},
        {"count above the profiles held", [](std::vector<uint8_t>& b) { b[0] = 2; }},
        {"huge goal count", [&](std::vector<uint8_t>& b) { b[goalCountAt + 3] = 0x40; }},
        {"negative goal count", [&](std::vector<uint8_t>& b) { b[goalCountAt + 3] = 0x80; }},
        {"name longer than the file",
         [](std::vector<uint8_t>& b) {
             // The name's two-byte length sits right after the header, so these two bytes claim a
             // name of 65535 characters.
             b[8] = 0xFF;
             b[9] = 0xFF;
         }},
        {"a byte left over", [](std::vector<uint8_t>& b) { b.push_back(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        // Each row works on its own copy of the good bytes, so damage does not add up from row to
        // row.
        c.damage(bytes);
        MemorySaveFiles files;
        files.files[kProfilesPath] = bytes;
        ProfileList read;
        EXPECT_EQ(read.ReadProfiles(files, kProfilesFolder, registry), SaveFileState::Damaged);
        EXPECT_EQ(read.GetCount(), 0);
    }
}

TEST_F(Profiles, TheStoredCurrentIndexIsClampedToTheList)
{
    struct Case {
        int count;
        int32_t stored;
        int current;
    };
    // An index outside the list becomes 0, not the nearest end: 2 with two profiles gives 0, not
    // 1. The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an
    // int literal.
    const Case cases[] = {{2, 1, 1}, {2, 2, 0}, {2, -1, 0}, {2, -2147483647 - 1, 0}, {1, 77, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ProfileList list;
        for (int i = 0; i < c.count; ++i)
            list.AddProfile(std::make_unique<PlayerProfile>("P" + std::to_string(i)));
        std::vector<uint8_t> bytes = list.ToBytes();
        const std::vector<uint8_t> index = LongBytes({c.stored});
        // Bytes 4 to 7 hold the current index, after the four bytes of the count.
        std::copy(index.begin(), index.end(), bytes.begin() + 4);
        ProfileList read;
        ASSERT_TRUE(read.AppendFromBytes(bytes, registry));
        EXPECT_EQ(read.GetCurrentIndex(), c.current);
    }
    ProfileList none;
    // Parsing an empty list succeeds, but whatever index was stored, here 5, there is no profile
    // to point at, so it becomes -1.
    EXPECT_TRUE(none.AppendFromBytes(LongBytes({0, 5}), registry));
    EXPECT_EQ(none.GetCurrentIndex(), -1);
    EXPECT_EQ(none.GetCurrentProfile(), nullptr);
}

TEST_F(Profiles, ASavedGameThatNoLongerFitsIsDroppedKeepingNameAwardsAndStatistics)
{
    // What stays of the adventure besides the name, awards and statistics.
    enum Kept { Everything, NotTheHabitat, NotTheLevelIndex };
    struct Case {
        const char* what;
        std::function<void(PlayerProfile&)> change;
        Kept kept;
    };
    // Each row spoils one thing that can still be encoded. The numbers lie outside what the model
    // uses or a list can index, such as lock 3 where the board has at most 2. One bad cell or goal
    // is enough to drop the saved level as a whole.
    const Case cases[] = {
        {"habitat gone", [](PlayerProfile& p) { p.habitatName = "Atlantis"; }, NotTheHabitat},
        {"goal creature gone", [](PlayerProfile& p) { p.level.goals[1].creature = nullptr; }, Everything},
        {"goal creature of another habitat",
         [this](PlayerProfile& p) { p.level.goals[1].creature = registry.FindCreature("Arctic", "Polar Bear"); },
         Everything},
        {"cell creature gone", [](PlayerProfile& p) { p.board[3].creatureName = "Dodo"; }, Everything},
        {"lock", [](PlayerProfile& p) { p.board[3].lock = 3; }, Everything},
        {"variant", [](PlayerProfile& p) { p.board[3].variant = -1; }, Everything},
        {"pattern kind", [](PlayerProfile& p) { p.bonusPatternKind = 9; }, Everything},
        {"scattered cell", [](PlayerProfile& p) { p.scatteredCells[2] = 36; }, Everything},
        {"anchor", [](PlayerProfile& p) { p.bonusPatternAnchor = 36; }, Everything},
        {"cell status", [](PlayerProfile& p) { p.cellStatuses[35] = 3; }, Everything},
        {"plate kind", [](PlayerProfile& p) { p.level.plateKind = 3; }, Everything},
        {"mode", [](PlayerProfile& p) { p.level.mode = 4; }, Everything},
        {"level index", [](PlayerProfile& p) { p.levelIndex = 7; }, NotTheLevelIndex},
    };
    // If this lookup gave null, the row with a creature of another habitat would silently repeat
    // the row whose creature is missing.
    ASSERT_NE(registry.FindCreature("Arctic", "Polar Bear"), nullptr);
    // An unchanged profile supplies the expected awards, seen tutorials and statistics.
    const std::unique_ptr<PlayerProfile> model = ProfileWithSavedGame("Ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<PlayerProfile> p = ProfileWithSavedGame("Ann");
        c.change(*p);
        ProfileList read;
        // The record is well formed, so the file counts as Loaded; only its meaning fails to
        // resolve.
        ASSERT_EQ(WriteAndRead(*p, read), SaveFileState::Loaded);
        const PlayerProfile& r = *read.GetProfile(0);
        EXPECT_EQ(r.name, "Ann");
        EXPECT_EQ(r.awards, model->awards);
        EXPECT_EQ(r.tutorialSeen, model->tutorialSeen);
        EXPECT_EQ(r.stats.biggestCombo, 9);
        EXPECT_EQ(r.stats.miniGamesWon, 4);
        // The adventure goes on: score, stocks, finished habitat and adventures started stay.
        EXPECT_EQ(r.adventuresStarted, 2);
        EXPECT_EQ(r.score, 12345);
        EXPECT_EQ(r.finishedHabitat, 0);
        EXPECT_EQ(r.torchStock, 1);
        EXPECT_EQ(r.waterStock, 2);
        EXPECT_EQ(r.shuffleStock, 3);
        // The saved level and its board are gone, and whatever else no longer resolves; the
        // rest of the record is as on a new profile.
        PlayerProfile expected("Ann");
        // The expectation grows from a new profile, so any piece of the old level, board, pattern
        // or cell statuses left behind shows up in the byte comparison.
        expected.awards = model->awards;
        expected.tutorialSeen = model->tutorialSeen;
        expected.StoreStats(model->stats);
        expected.adventuresStarted = 2;
        expected.score = 12345;
        expected.finishedHabitat = 0;
        expected.torchStock = 1;
        expected.waterStock = 2;
        expected.shuffleStock = 3;
        // Goal progress belongs to the habitat, so it goes when the habitat is unknown; the
        // habitat name then falls back to that of a new profile.
        if (c.kept != NotTheHabitat) {
            expected.habitatName = "Amazon";
            expected.habitatGoalProgress = 40;
        }
        // Level index 7 does not resolve, so that row keeps habitat and progress but returns to
        // the fresh index of -1.
        if (c.kept == Everything)
            expected.levelIndex = 5;
        EXPECT_EQ(r.habitatName, expected.habitatName);
        EXPECT_EQ(r.levelIndex, expected.levelIndex);
        EXPECT_EQ(r.habitatGoalProgress, expected.habitatGoalProgress);
        EXPECT_EQ(ProfileBytes(r), ProfileBytes(expected));
    }
}

// A saved game that cannot be continued is dropped on reading, so the next write would lose it:
// the file as read is kept first, and the list says so, only when a game the player could have
// continued was lost.
TEST_F(Profiles, ADroppedSavedGameKeepsTheFileAsReadAndIsReported)
{
    struct Case {
        const char* what;
        std::function<void(PlayerProfile&)> change;
        // True when the row takes away a game that could have been continued; the last two rows
        // lose nothing because there was none to continue.
        bool lost;
    };
    const Case cases[] = {
        {"a cell names an unknown creature", [](PlayerProfile& p) { p.board[3].creatureName = "Okapi"; }, true},
        {"the habitat is unknown", [](PlayerProfile& p) { p.habitatName = "Atlantis"; }, true},
        {"everything resolves", [](PlayerProfile&) {}, false},
        {"an adventure played to its end", [](PlayerProfile& p) { p.habitatName = PlayerProfile::kNoSavedHabitat; },
         false},
        {"no adventure started yet",
         [](PlayerProfile& p) {
             // With no adventure started there is no game to lose, so even the unknown creature in
             // cell 3 causes no report and no copy.
             p.adventuresStarted = 0;
             p.board[3].creatureName = "Okapi";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySaveFiles files;
        ProfileList written;
        // Ann's game is always intact, so the report must be triggered by a single bad profile
        // among good ones.
        written.AddProfile(ProfileWithSavedGame("Ann"));
        std::unique_ptr<PlayerProfile> changed = ProfileWithSavedGame("Bob");
        c.change(*changed);
        written.AddProfile(std::move(changed));
        ASSERT_TRUE(written.WriteProfiles(files, kProfilesFolder));
        // Taken before reading, because the later write replaces the file and the copy must equal
        // what was there before.
        const std::vector<uint8_t> original = files.files[kProfilesPath];

        ProfileList read;
        ASSERT_EQ(read.ReadProfiles(files, kProfilesFolder, registry), SaveFileState::Loaded);
        ASSERT_EQ(read.GetNames(), (std::vector<std::string>{"Ann", "Bob"}));
        EXPECT_EQ(read.DroppedSavedGames(), c.lost);
        EXPECT_EQ(read.DroppedGamesCopy(), c.lost ? kProfilesPath + ".bad" : "");
        ASSERT_TRUE(read.WriteProfiles(files, kProfilesFolder));
        if (c.lost) {
            // The rewritten file is shorter: Bob's goals, scattered cells and creature names are
            // no longer in it.
            EXPECT_LT(files.files[kProfilesPath].size(), original.size());
            EXPECT_EQ(files.files[kProfilesPath + ".bad"], original);
        }
        // With nothing lost, the profile file must be the only one in the store.
        EXPECT_EQ(files.files.size(), c.lost ? 2u : 1u);
    }
}

TEST_F(Profiles, TheSameDroppedGameIsKeptOnceAndAFailedCopyIsStillReported)
{
    ProfileList written;
    std::unique_ptr<PlayerProfile> p = ProfileWithSavedGame("Ann");
    p->board[3].creatureName = "Okapi";
    written.AddProfile(std::move(p));
    ASSERT_TRUE(written.WriteProfiles(store, kProfilesFolder));

    // Nothing rewrote the file, so the next run reads it again: still one copy, kept before.
    for (const bool keptBefore : {false, true}) {
        ProfileList read;
        ASSERT_EQ(read.ReadProfiles(store, kProfilesFolder, registry), SaveFileState::Loaded);
        EXPECT_EQ(read.DroppedGamesCopy(), kProfilesPath + ".bad");
        // The first pass makes the copy; the second finds the same content already there, still
        // names it, and reports that it was kept before.
        EXPECT_EQ(read.DroppedGamesKeptBefore(), keptBefore);
    }
    EXPECT_EQ(store.files.size(), 2u);

    MemorySaveFiles full;
    // Only the profile file is taken over, not the ".bad" one, so a new copy is needed and the
    // failing store refuses it.
    full.files[kProfilesPath] = store.files[kProfilesPath];
    full.failWrites = true;
    ProfileList read;
    ASSERT_EQ(read.ReadProfiles(full, kProfilesFolder, registry), SaveFileState::Loaded);
    // The loss is reported even though there is no copy; the empty path is how a caller tells the
    // two cases apart.
    EXPECT_TRUE(read.DroppedSavedGames());
    EXPECT_EQ(read.DroppedGamesCopy(), "");
}

// After the last habitat the profile holds no habitat: read back, it must not turn into a game
// of the first habitat that the next run offers to continue.
TEST_F(Profiles, AnAdventurePlayedToItsEndReadsBackWithNothingToContinue)
{
    std::unique_ptr<PlayerProfile> p = ProfileWithSavedGame("Ann");
    p->habitatName = PlayerProfile::kNoSavedHabitat;
    p->finishedHabitat = 9;
    ProfileList read;
    ASSERT_EQ(WriteAndRead(*p, read), SaveFileState::Loaded);
    const PlayerProfile& r = *read.GetProfile(0);
    // The marker must come back as it is. An unknown habitat name is replaced by the default
    // "Amazon", which would look like a game in the first habitat.
    EXPECT_EQ(r.habitatName, PlayerProfile::kNoSavedHabitat);
    EXPECT_EQ(r.finishedHabitat, 9);
    EXPECT_EQ(r.adventuresStarted, 2);
    // The profile went in with a filled board and two adventures started, so it is the missing
    // habitat that rules out continuing.
    EXPECT_FALSE(SelectGameMenu::HasSavedGame(&r, registry));
}

TEST_F(Profiles, DeletingKeepsTheOrderAndMovesTheCurrentIndex)
{
    struct Case {
        int current;
        int deleted;
        std::vector<std::string> left;
        int currentAfter;
    };
    // In the first row the current profile is itself deleted, and the index goes back to 0 instead
    // of staying at 2, past the end of the two left.
    const Case cases[] = {
        {2, 2, {"A", "B"}, 0},
        {1, 0, {"B", "C"}, 1},
        {0, 1, {"A", "C"}, 0},
    };
    for (const Case& c : cases) {
        ProfileList list;
        for (const char* name : {"A", "B", "C"})
            list.AddProfile(std::make_unique<PlayerProfile>(name));
        list.SetCurrentIndex(c.current);
        // The result tells whether the list has become empty: false while profiles remain, true
        // below when the only one is deleted.
        EXPECT_FALSE(list.DeleteProfile(c.deleted));
        EXPECT_EQ(list.GetNames(), c.left);
        EXPECT_EQ(list.GetCurrentIndex(), c.currentAfter);
    }
    ProfileList one;
    one.AddProfile(std::make_unique<PlayerProfile>("A"));
    EXPECT_TRUE(one.DeleteProfile(0));
    EXPECT_EQ(one.GetCurrentIndex(), -1);
    EXPECT_EQ(one.GetCurrentProfile(), nullptr);
}

TEST_F(Profiles, APartialResetKeepsAwardsAndTotals)
{
    std::unique_ptr<PlayerProfile> p = ProfileWithSavedGame("Ann");
    // Both statistics start above zero, so the checks can tell a kept value from a cleared one.
    p->stats.masterCombos = 5;
    p->stats.combosCreated = 6;
    p->Reset(false);
    EXPECT_TRUE(p->awards[4]);
    EXPECT_EQ(p->stats.masterCombos, 5);
    EXPECT_EQ(p->stats.miniGamesWon, 4);
    // A partial reset still clears combos created, biggest combo, seen tutorials and the
    // adventure.
    EXPECT_EQ(p->stats.combosCreated, 0);
    EXPECT_EQ(p->stats.biggestCombo, 0);
    EXPECT_FALSE(p->tutorialSeen[17]);
    EXPECT_EQ(p->adventuresStarted, 0);
    // The full reset runs on the same profile and clears what the partial one had left.
    p->Reset(true);
    EXPECT_FALSE(p->awards[4]);
    EXPECT_EQ(p->stats.masterCombos, 0);
}

TEST_F(Profiles, AFailedWriteIsReported)
{
    ProfileList list;
    list.AddProfile(std::make_unique<PlayerProfile>("Ann"));
    // The list itself is valid, so the false result can only come from the store.
    store.failWrites = true;
    EXPECT_FALSE(list.WriteProfiles(store, kProfilesFolder));
}
