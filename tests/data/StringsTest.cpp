// Checks of the game's string table, data/strings.xml: that the game's reader can take it,
// that every id the game shows is there once, and that each text fits the box it is drawn in.
#include <gtest/gtest.h>

#include "tests/support/FileText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ArchiveFontHost.h"
#include "StringTableCheck.h"
#include "framework/core/PakInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "game/screens/LegalLine.h"
#include "game/screens/LevelCompleteMenu.h"
#include "game/screens/StoryScreens.h"
#include "game/shell/content/StringTable.h"

namespace {

using testsupport::ReadFileText;

namespace fs = std::filesystem;
using strings_check::Entry;
using strings_check::FontBudget;

// The three faces texts are drawn in, at the sizes the data set's fonts are made for:
// story text (wrapped bodies), in-game labels (buttons, titles, names) and the small legal face.
constexpr FontBudget kStory{13.0, 16};
constexpr FontBudget kLabel{18.0, 22};
constexpr FontBudget kLegal{10.0, 12};

// Where texts are drawn: the wrap width and the room below a text's top before the next thing
// on the screen, for a group of ids drawn alike. A one-line label gets the height of one line.
struct Box {
    const FontBudget* font;
    int width;
    int height;
    std::vector<const char*> ids;
};

const FontBudget* const S = &kStory;
const FontBudget* const L = &kLabel;
const FontBudget* const G = &kLegal;
constexpr int kLine = 22;  // one line of L

const std::vector<Box>& Boxes()
{
    static const std::vector<Box> boxes = {
        // Buttons: one line inside the large button picture.
        {L, 176, kLine, {"BTN_BACK",         "BTN_CONTINUE",
                         "BTN_CONTINUEADV",  "BTN_CREATENEWPROFILE",
                         "BTN_CREDITS",      "BTN_DELETE",
                         "BTN_DONE",         "BTN_FOODWEB",
                         "BTN_HOWTOPLAY",    "BTN_NEXT",
                         "BTN_NO",           "BTN_OPTIONS",
                         "BTN_PAUSE",        "BTN_PREVIOUS",
                         "BTN_QUITGAME",     "BTN_RESTARTLEVEL",
                         "BTN_RESUMEGAME",   "BTN_SAVEEXIT",
                         "BTN_SCORELIST",    "BTN_START",
                         "BTN_STARTNEWGAME", "BTN_START_ADVENTURE",
                         "BTN_VIEWMYAWARDS", "BTN_YES"}},
        {G, 130, 24, {"BTN_CHANGE_PROFILE"}},  // the change-player item, lines 12 apart
        {L, 160, kLine, {"BTN_CLICK_HERE"}},   // the title screen's click area
        // Panel and screen titles, centred on one line.
        {L,
         395,
         kLine,
         {"LABEL_OPTIONS", "LABEL_PAUSEMENU", "LABEL_SCORES", "LABEL_SELECTPROFILE", "LABEL_START_ADVENTURE",
          "LABEL_SURVIVORGAME", "LABEL_TUTORIAL", "LABEL_AREYOUSURE", "LABEL_ENTERNAME", "LABEL_MINIGAME_MENU",
          "LABEL_VALIDFOODCHAINS", "LABEL_MUSICVOL", "LABEL_SOUNDVOL", "LABEL_SCIREPORT"}},
        {L, 400, kLine, {"LABEL_GAMEMAP", "LABEL_NEWAWARD", "LABEL_AWARDS", "MINIGAME_GL_LABEL"}},
        {L, 375, 100, {"LABEL_SUREQUESTION"}},
        // The notice about a saved game that could not be continued, in a message box.
        {S, 400, 64, {"LABEL_SAVEDGAMEDROPPED", "LABEL_SAVEDGAMEKEPT"}},
        {S, 395, 16, {"LABEL_MAX_NAME_CHARACTERS"}},
        {L, 280, kLine, {"LABEL_DEFAULTNAME"}},
        // The level's mode name stops where the mode picture starts.
        {L, 120, kLine, {"LABEL_FOODCHAIN", "LABEL_MATCHSAME", "LABEL_MATCHPAIRS", "LABEL_MATCHSEARCH"}},
        // Options: the two columns of check boxes.
        {L, 140, kLine, {"LABEL_FULLSCREEN", "LABEL_HINTFEATURE", "LABEL_TUTORIALTIPS", "LABEL_WELCOME"}},
        {L, 150, kLine, {"LABEL_ANIMALNAMES", "LABEL_SCANLINESFEATURE", "LABEL_MUTEONPAUSE", "LBL_SIGNATURE"}},
        // Level complete: each line is followed by its rate ("%d x 5") and its points.
        {L,
         150,
         kLine,
         {"LABEL_SPECIESCOLLECTED", "LABEL_COMBOSCREATES", "LABEL_BIGGESTCOMBO", "LABEL_MINIGAMESCORE",
          "LABEL_TOTALBONUS"}},
        {L, 210, 30, {"LABEL_TUTORIALDISABLE"}},
        // Award captions under the icons, and the hover panel.
        // The second column stands 135 and 140 px from its neighbours, whose first-row names are
        // short, so the habitat's full name fits under the first icon there.
        {L, 130, kLine, {"LBL_AWARD_GRANDCANYON"}},
        {L,
         115,
         kLine,
         {"LBL_AWARD_AMAZON", "LBL_AWARD_ALASKA", "LBL_AWARD_ARCTIC", "LBL_AWARD_EUROPE", "LBL_AWARD_DESERT",
          "LBL_AWARD_AFRICA", "LBL_AWARD_ASIA", "LBL_AWARD_AUSTRALIA", "LBL_AWARD_PACIFIC", "LBL_AWARD_COMBOFREAK",
          "LBL_AWARD_COMBOKINGPIN", "LBL_AWARD_COLLECTOR_ROOKIE", "LBL_AWARD_COLLECTOR_PRO",
          "LBL_AWARD_COLLECTOR_EXPERT", "LBL_AWARD_GREATWALL", "LBL_AWARD_SKYSCRAPER", "LBL_AWARD_BANANASPLITTER",
          "LBL_AWARD_ARACHNOBUSTER", "LBL_AWARD_MINIGAMEMASTER"}},
        {S, 50, 16, {"LBL_AWARDS_STATUS"}},  // followed by " : %d / %d " on the same line
        {S, 200, 16, {"LBL_AWARDS_STATUS_NOT_EARNED"}},
        {S,
         200,
         110,
         {"DESC_AWARD_HABITAT", "DESC_AWARD_COMBOFREAK", "DESC_AWARD_COMBOKINGPIN", "DESC_AWARD_COLLECTOR_ROOKIE",
          "DESC_AWARD_COLLECTOR_PRO", "DESC_AWARD_COLLECTOR_EXPERT", "DESC_AWARD_GREATWALL", "DESC_AWARD_SKYSCRAPER",
          "DESC_AWARD_BANANASPLITTER", "DESC_AWARD_ARACHNOBUSTER", "DESC_AWARD_MINIGAMEMASTER"}},
        // Help pages of the backpack and the mode picture; the same texts open how-to-play pages.
        {L, 350, kLine, {"LBL_HELP_INVENTORY_TITLE", "LBL_HELP_SAMPLING_TITLE"}},
        {S, 350, 70, {"LBL_HELP_TORCH", "LBL_HELP_WATER", "LBL_HELP_SHUFFLE"}},
        {S,
         350,
         95,
         {"LBL_HELP_SAMPLING_FOODCHAIN", "LBL_HELP_SAMPLING_MATCHSAME", "LBL_HELP_SAMPLING_MATCHPAIRS",
          "LBL_HELP_SAMPLING_FINDINFECTED"}},
        // Food web: hint line, help, chain panel, creature names and descriptions.
        {S, 500, 16, {"LBL_CLICKFORFOODCHAINS"}},
        {S, 325, 110, {"HELP_FOODCHAINSEXAMPLE", "HELP_FOODCHAINSEXAMPLE_NONE"}},
        {L,
         250,
         kLine,
         {"NAME_ANACONDA",    "NAME_ANT",           "NAME_ARCTICHARE",     "NAME_BLACKBEAR", "NAME_BROWNBEAR",
          "NAME_BUFFALO",     "NAME_BUTTERFLYFISH", "NAME_CAMEL",          "NAME_CAPYBARA",  "NAME_CHEETAH",
          "NAME_CLOWNFISH",   "NAME_COUGAR",        "NAME_COYOTE",         "NAME_DESERTFOX", "NAME_DESERTSNAKE",
          "NAME_DINGO",       "NAME_EAGLE",         "NAME_ELEPHANT",       "NAME_ELK",       "NAME_EMU",
          "NAME_FISHGEN",     "NAME_FRILLEDLIZARD", "NAME_FRUITS",         "NAME_GIRAFFE",   "NAME_GNU",
          "NAME_GRASS",       "NAME_GREYWOLF",      "NAME_GROUNDSQUIRREL", "NAME_HARPSEAL",  "NAME_HAWK",
          "NAME_IMPALA",      "NAME_INSECTS",       "NAME_JAGUAR",         "NAME_KANGROO",   "NAME_KINGCOBRA",
          "NAME_KOALA",       "NAME_LEAVES",        "NAME_LEMMING",        "NAME_LION",      "NAME_LIZARD",
          "NAME_MACAW",       "NAME_MONGOOSE",      "NAME_MOOSE",          "NAME_ORCA",      "NAME_PANDA",
          "NAME_POLARBEAR",   "NAME_POLARCOD",      "NAME_RABBIT_EU",      "NAME_RABBIT_GC", "NAME_RACCOON",
          "NAME_RATTLESNAKE", "NAME_REDDEER",       "NAME_REDFOX",         "NAME_SCORPIO",   "NAME_SEAHORSE",
          "NAME_SEALION",     "NAME_SNOWYOWL",      "NAME_SPIDERMONKEY",   "NAME_SQUID",     "NAME_STINGRAY",
          "NAME_TAPIR",       "NAME_TIGER",         "NAME_WEDGEEAGLE",     "NAME_WHALE",     "NAME_WHITEVRENN",
          "NAME_WILDTURKEY",  "NAME_ZEBRA"}},
        {S,
         250,
         330,
         {"HELP_FOODWEB",      "DESC_ANACONDA",  "DESC_ANT",           "DESC_ARCTICHARE",    "DESC_BLACKBEAR",
          "DESC_BROWNBEAR",    "DESC_BUFFALO",   "DESC_BUTTERFLYFISH", "DESC_CAMEL",         "DESC_CAPYBARA",
          "DESC_CHEETAH",      "DESC_CLOWNFISH", "DESC_COUGAR",        "DESC_COYOTE",        "DESC_DESERTFOX",
          "DESC_DESERTSNAKE",  "DESC_DINGO",     "DESC_BALDEAGLE",     "DESC_ASIANELEPHANT", "DESC_ELEPHANT",
          "DESC_ELK",          "DESC_EMU",       "DESC_FISHGEN",       "DESC_FRILLEDLIZARD", "DESC_FRUITS",
          "DESC_GIRAFFE",      "DESC_GNU",       "DESC_GRASS",         "DESC_GREYWOLF",      "DESC_GROUNDSQUIRREL",
          "DESC_HARPSEAL",     "DESC_HAWK",      "DESC_IMPALA",        "DESC_INSECTS",       "DESC_JAGUAR",
          "DESC_KANGROO",      "DESC_KINGCOBRA", "DESC_KOALA",         "DESC_LEAVES",        "DESC_LEMMING",
          "DESC_LION",         "DESC_LIZARD",    "DESC_MACAW",         "DESC_MONGOOSE",      "DESC_MOOSE",
          "DESC_ORCA",         "DESC_PANDA",     "DESC_POLARBEAR",     "DESC_POLARCOD",      "DESC_RABBIT_EU",
          "DESC_RABBIT",       "DESC_RACCOON",   "DESC_RATTLESNAKE",   "DESC_ASIANDEER",     "DESC_REDDEER",
          "DESC_REDFOX",       "DESC_SCORPIO",   "DESC_SEAHORSE",      "DESC_SEALION",       "DESC_SNOWYOWL",
          "DESC_SPIDERMONKEY", "DESC_SQUID",     "DESC_STINGRAY",      "DESC_TAPIR",         "DESC_TIGER",
          "DESC_WEDGEEAGLE",   "DESC_WHALE",     "DESC_GREATWHITE",    "DESC_WILDTURKEY",    "DESC_ZEBRA"}},
        // How to play: titles on one line, texts in their page's boxes. The pictures of pages 0
        // and 2 start sooner than their boxes' nominal heights.
        {L,
         360,
         kLine,
         {"HTP_LABEL_0", "HTP_LABEL_0_1", "HTP_LABEL_0_2", "HTP_LABEL_1", "HTP_LABEL_2", "HTP_LABEL_3", "HTP_LABEL_4",
          "HTP_LABEL_4_1", "HTP_LABEL_MONKEY", "HTP_LABEL_SPIDER", "HTP_LABEL_HUNTER", "HTP_LABEL_5", "HTP_LABEL_6",
          "HTP_LABEL_7", "HTP_LABEL_BONUSMOVES", "HTP_LABEL_8", "HTP_LABEL_9", "HTP_LABEL_10"}},
        {S, 360, 130, {"HTP_PAGE_BASIC", "HTP_PAGE_INVENTORY"}},
        {S, 360, 50, {"HTP_PAGE_JANESFILES_0", "HTP_PAGE_TORCH", "HTP_PAGE_WATER"}},
        {S, 165, 250, {"HTP_PAGE_JANESFILES_1"}},
        {S, 360, 70, {"HTP_PAGE_GLOBALPROGRESS", "HTP_PAGE_SHUFFLE"}},
        {S, 250, 100, {"HTP_PAGE_MATCHSAME", "HTP_PAGE_FOODCHAIN", "HTP_PAGE_MATCHPAIRS", "HTP_PAGE_FINDINFECTED"}},
        {S, 360, 100, {"HTP_PAGE_MATCHSAME_0", "HTP_PAGE_FOODCHAIN_1"}},
        {S, 360, 90, {"HTP_PAGE_FOODCHAIN_0"}},
        {S,
         360,
         160,
         {"HTP_PAGE_MONKEY", "HTP_PAGE_SPIDER", "HTP_PAGE_HUNTER", "HTP_USING_POWER_ITEM", "HTP_USING_SHUFFLE",
          "HTP_PAGE_BONUSMOVES"}},
        {S, 250, 60, {"HTP_COPPER_PLATES", "HTP_SILVER_PLATES", "HTP_GOLDEN_PLATES"}},
        {S, 360, 80, {"HTP_HABITAT_AWARDS", "HTP_RESTART_LEVEL"}},
        // Bonus games: the intro shares its box with the pictures of the game's pieces below it.
        {S, 230, 112, {"MINIGAME_SPIDER_INTRO", "MINIGAME_BBALL_INTRO"}},
        // The bears' cannon stands 65 px under the box's top: three lines end above it.
        {S, 230, 48, {"MINIGAME_FISH_ALASKA_INTRO", "MINIGAME_FISH_ARCTIC_INTRO"}},
        {S,
         230,
         300,
         {"MINIGAME_FINISHED_SUCCESS_SPIDERS", "MINIGAME_FINISHED_SUCCESS_BEARS", "MINIGAME_FINISHED_SUCCESS_BOUNCER",
          "MINIGAME_FINISHED_EARLY"}},
        // Story pages, the phone call and the letters.
        {S,
         350,
         420,
         {"STORY_STRING_GREETINGS", "STORY_STRING_AMAZON_BEFORE_MINIGAME", "STORY_STRING_GRANDCANYON_BEFORE_MINIGAME",
          "STORY_STRING_ALASKA_BEFORE_MINIGAME", "STORY_STRING_ARCTIC_BEFORE_MINIGAME",
          "STORY_STRING_EUROPE_BEFORE_MINIGAME", "STORY_STRING_DESERT_BEFORE_MINIGAME",
          "STORY_STRING_AFRICA_BEFORE_MINIGAME", "STORY_STRING_ASIA_BEFORE_MINIGAME",
          "STORY_STRING_AUSTRALIA_BEFORE_MINIGAME", "STORY_STRING_PACIFIC_BEFORE_MINIGAME"}},
        {S,
         350,
         80,
         {"STORY_STRING_CONTAINERS", "STORY_STRING_DIARY", "STORY_STRING_BACKPACK", "STORY_STRING_FINALNOTE"}},
        {S, 310, 250, {"STORY_AUGUST_HELLO", "STORY_JANE_ANSWERS"}},
        {S, 230, 180, {"STORY_WAPO_LETTER_PART_ONE"}},
        {S, 180, 180, {"STORY_WAPO_LETTER_DESERT_DONE_1"}},  // the suspect's photo covers the box from x 410
        {S,
         330,
         140,
         {"STORY_WAPO_LETTER_AMAZON_DONE", "STORY_WAPO_LETTER_GRANDCANYON_DONE", "STORY_WAPO_LETTER_ALASKA_DONE",
          "STORY_WAPO_LETTER_ARCTIC_DONE", "STORY_WAPO_LETTER_EUROPE_DONE", "STORY_WAPO_LETTER_DESERT_DONE",
          "STORY_WAPO_LETTER_DESERT_DONE_2", "STORY_WAPO_LETTER_AFRICA_DONE", "STORY_WAPO_LETTER_ASIA_DONE",
          "STORY_WAPO_LETTER_AUSTRALIA_DONE", "STORY_WAPO_LETTER_PACIFIC_DONE", "STORY_JASON_BUSTED_NEWS"}},
        // The rescue verdict beside the portrait.
        {S, 170, 300, {"SURVIVOR_SUCCESS", "SURVIVOR_FAILED"}},
        // Field tips: the text column stops where the page's pictures begin.
        {S,
         210,
         260,
         {"TUTORIAL_BASIC", "TUTORIAL_FOODCHAIN", "TUTORIAL_FOODCHAIN_FRAME", "TUTORIAL_HINT", "TUTORIAL_STRATEGY",
          "TUTORIAL_MATCHINGANIMALS", "TUTORIAL_STAGEPROGRESS", "TUTORIAL_PROGRESS", "TUTORIAL_COMBOS",
          "TUTORIAL_SEPARATE_FRAMES", "TUTORIAL_MATCHPAIRS", "TUTORIAL_FINDINFECTED", "TUTORIAL_POWERSHUFFLE",
          "TUTORIAL_POWERWATER", "TUTORIAL_POWERTORCH", "TUTORIAL_HUNTER", "TUTORIAL_SURVIVOR"}},
    };
    return boxes;
}

const char* const kIdPrefixes = "BTN|LABEL|LBL|NAME|DESC|HTP|HELP|MINIGAME|STORY|SURVIVOR|TUTORIAL";

const fs::path& SourceDir()
{
    static const fs::path dir = BRAMBLEWAY_SOURCE_DIR;
    return dir;
}

const std::string& StringsFileBytes()
{
    static const std::string bytes = ReadFileText(SourceDir() / "data" / "strings.xml");
    return bytes;
}

// The table as the game holds it: the last of a repeated id wins.
const std::map<std::string, std::string>& Table()
{
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> texts;
        for (const Entry& entry : strings_check::ParseStringTable(StringsFileBytes()).entries)
            texts[entry.id] = entry.text;
        return texts;
    }();
    return table;
}

TEST(StringsFile, ParsesAsAStringTable)
{
    ASSERT_FALSE(StringsFileBytes().empty()) << "data/strings.xml is missing or empty";
    const auto result = strings_check::ParseStringTable(StringsFileBytes());
    EXPECT_EQ(result.error, "") << "line " << result.errorLine;
    EXPECT_FALSE(result.entries.empty());
}

TEST(StringsFile, EveryByteIsPlainText)
{
    // Printable ASCII reads the same through every code page the reader may convert with, and
    // the story font holds only those glyphs.
    int line = 1;
    for (const char c : StringsFileBytes()) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '\n')
            ++line;
        EXPECT_TRUE((byte >= 0x20 && byte <= 0x7E) || byte == '\n' || byte == '\r' || byte == '\t')
            << "byte " << int(byte) << " on line " << line;
    }
}

TEST(StringsFile, NoIdIsDefinedTwice)
{
    std::map<std::string, int> firstLine;
    for (const Entry& entry : strings_check::ParseStringTable(StringsFileBytes()).entries) {
        const auto [it, added] = firstLine.emplace(entry.id, entry.line);
        EXPECT_TRUE(added) << entry.id << " on line " << entry.line << " repeats line " << it->second;
    }
}

TEST(StringsFile, HoldsExactlyTheIdsTheGameShows)
{
    std::set<std::string> expected;
    for (const Box& box : Boxes()) {
        for (const char* id : box.ids) {
            EXPECT_TRUE(expected.insert(id).second) << id << " is listed twice in this test";
            EXPECT_EQ(Table().count(id), 1u) << id << " is missing";
        }
    }
    for (const auto& [id, text] : Table())
        EXPECT_EQ(expected.count(id), 1u) << id << " is not an id the game shows";
}

TEST(StringsFile, TextsAreNonEmptyAndFreeOfCarets)
{
    for (const auto& [id, text] : Table()) {
        EXPECT_FALSE(text.empty()) << id;  // an empty main-menu label would even remove its button
        EXPECT_EQ(text.find('^'), std::string::npos) << id << ": a caret starts a colour escape";
        EXPECT_EQ(text.find('%'), std::string::npos) << id << ": no text is used as a format";
        EXPECT_EQ(text.find('\r'), std::string::npos) << id;
    }
}

TEST(StringsFile, EveryTextFitsItsBox)
{
    for (const Box& box : Boxes()) {
        const int room = std::max(1, box.height / box.font->lineHeight);
        for (const char* id : box.ids) {
            const auto it = Table().find(id);
            if (it == Table().end())
                continue;  // reported by HoldsExactlyTheIdsTheGameShows
            const std::vector<std::string> lines = strings_check::WrapText(it->second, *box.font, box.width);
            EXPECT_LE(static_cast<int>(lines.size()), room) << id << " needs " << lines.size() << " lines";
            for (const std::string& line : lines)
                EXPECT_LE(strings_check::EstimateWidth(line, *box.font), box.width) << id << ": \"" << line << "\"";
        }
    }
}

// A letter's signature ("- Tamsin") starts a line of its own: after a blank the word wrap may
// leave the dash at the end of one line and the name on the next.
TEST(StringsFile, SignaturesStartALineOfTheirOwn)
{
    const std::regex signature("- [A-Z][a-z]+$");
    for (const auto& [id, text] : Table()) {
        std::smatch found;
        if (!std::regex_search(text, found, signature))
            continue;
        const auto at = static_cast<size_t>(found.position(0));
        EXPECT_TRUE(at == 0 || text[at - 1] == '\n') << id << ": \"" << text.substr(at > 20 ? at - 20 : 0) << "\"";
    }
}

// The opening story's hint is the game's own text, drawn on one line under the item in the
// story panel's width (540) less 100.
TEST(StringsFile, TheStoryHintFitsItsLine)
{
    const std::vector<std::string> lines = strings_check::WrapText(StoryScreens::kCollectHint, kStory, 540 - 100);
    EXPECT_EQ(lines.size(), 1u);
}

// The field report's rate and points are the game's own formats, drawn on a line after its
// label (which ends by x 230): the rate ends at half the card (560) + 50, the points at the card
// less 80. Counts of four digits (lifetime species and combos run into thousands) keep apart.
TEST(StringsFile, TheReportsRatesAndPointsKeepTheirColumns)
{
    constexpr int kLabelEnd = 80 + 150;
    constexpr int kRateEnd = 560 / 2 + 50;
    constexpr int kPointsEnd = 560 - 60 - 20;
    for (const LevelCompleteMenu::Line& line : LevelCompleteMenu::kLines) {
        char rate[32];
        char points[32];
        std::snprintf(rate, sizeof rate, line.rateFormat, 9999);
        std::snprintf(points, sizeof points, "%d pts", 9999 * line.rate);
        EXPECT_LE(strings_check::EstimateWidth(rate, kLabel), kRateEnd - kLabelEnd) << rate;
        EXPECT_LE(strings_check::EstimateWidth(points, kLabel), kPointsEnd - kRateEnd) << points;
    }
}

TEST(StringsFile, CreatureNamesAreUsableInSavedGames)
{
    // Saved boards find creatures by name and mark items and empty cells with these words.
    const std::set<std::string> reserved = {"torch", "water", "shuffle", "hunter", "null", "none", "unknown"};
    std::map<std::string, std::string> idOfName;
    for (const auto& [id, text] : Table()) {
        if (id.rfind("NAME_", 0) != 0)
            continue;
        std::string lower = text;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(reserved.count(lower), 0u) << id << " uses the reserved word " << text;
        const auto [it, added] = idOfName.emplace(text, id);
        EXPECT_TRUE(added) << id << " and " << it->second << " share the name " << text;
    }
}

TEST(StringsFile, DefaultPlayerNameObeysTheNameField)
{
    const auto it = Table().find("LABEL_DEFAULTNAME");
    ASSERT_NE(it, Table().end());
    EXPECT_LE(it->second.size(), 15u);
    EXPECT_EQ(it->second.find_first_of("#$%&()*+-.:@^"), std::string::npos) << it->second;
}

TEST(StringsFile, EveryIdTheGameLooksUpExists)
{
    // String ids appear in the game's sources as whole literals ("BTN_DONE"); a literal that
    // ends in "_" is a prefix the code completes and is not an id of its own.
    const std::regex literal(std::string("\"((?:") + kIdPrefixes + ")_[A-Z0-9_]*[A-Z0-9])\"");
    std::vector<std::string> missing;
    for (const auto& file : fs::recursive_directory_iterator(SourceDir() / "game")) {
        const std::string extension = file.path().extension().string();
        if (!file.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        const std::string text = ReadFileText(file.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
            if (Table().count((*it)[1]) == 0)
                missing.push_back((*it)[1].str() + " in " + file.path().filename().string());
        }
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

#if BRAMBLEWAY_DATA_BUILT
TEST(StringsFile, EveryTextFitsItsBoxInTheGamesFonts)
{
    // The same boxes, measured and wrapped by the drawing context with the generated image fonts.
    ASSERT_TRUE(gPakInterface->AddArchive((fs::path(BRAMBLEWAY_RUN_DIR) / "main.pak").string()));
    ArchiveFontHost host;
    Quor::ImageFont story(&host, "fonts\\story.txt");
    Quor::ImageFont label(&host, "fonts\\labels.txt");
    Quor::ImageFont legal(&host, "fonts\\legals.txt");
    ASSERT_TRUE(host.mPopups.empty()) << host.mPopups.front();
    for (const Box& box : Boxes()) {
        Quor::ImageFont& font = box.font == S ? story : box.font == L ? label : legal;
        Quor::Graphics g;
        g.SetFont(&font);
        const int room = std::max(1, box.height / box.font->lineHeight);
        for (const char* id : box.ids) {
            const auto it = Table().find(id);
            if (it == Table().end())
                continue;
            const int lines = g.MeasureWrappedHeight(it->second, box.width) / std::max(1, font.GetLineSpacing());
            EXPECT_LE(lines, room) << id << " needs " << lines << " lines in a box of " << box.width << " px";
        }
    }
}

TEST(StringsFile, TheScreensOwnLiteralTextsFitTheirBoxes)
{
    // Texts written in the screens' code rather than the table: plain ASCII, one line each.
    ASSERT_TRUE(gPakInterface->AddArchive((fs::path(BRAMBLEWAY_RUN_DIR) / "main.pak").string()));
    ArchiveFontHost host;
    Quor::ImageFont legal(&host, "fonts\\legals.txt");
    ASSERT_TRUE(host.mPopups.empty()) << host.mPopups.front();
    for (const char c : std::string(kLegalLine))
        EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << kLegalLine;
    EXPECT_LE(legal.StringWidth(kLegalLine), 799) << "the legal line is centred in 800 px from x 1";
}

TEST(StringsFile, TheRunFoldersArchiveServesTheTable)
{
    PakInterface pak;
    ASSERT_TRUE(pak.AddArchive((fs::path(BRAMBLEWAY_RUN_DIR) / "main.pak").string()));
    PakStream* stream = pak.FOpen("properties\\strings.xml", "rb");
    ASSERT_NE(stream, nullptr) << "main.pak has no string table";
    std::string packed;
    char chunk[4096];
    for (size_t got; (got = pak.FRead(chunk, 1, sizeof chunk, stream)) > 0;)
        packed.append(chunk, got);
    pak.FClose(stream);
    EXPECT_EQ(packed, StringsFileBytes()) << "the archive holds a stale copy";
}
#endif

// The checker above must itself refuse what the game's reader would misread or drop.
TEST(StringTableCheck, RefusesWhatTheGameWouldMisread)
{
    const struct {
        const char* name;
        const char* xml;
        const char* error;
    } cases[] = {
        {"comment without a blank", "<Strings>\n<!--x -->\n</Strings>", "a comment needs a blank after its opening"},
        {"unknown entity", "<Strings><A value=\"a &foo; b\"/></Strings>", "unknown entity &foo;"},
        {"numeric reference", "<Strings><A value=\"&#65;\"/></Strings>", "unknown entity &#65;"},
        {"single quotes", "<Strings><A value='x'/></Strings>", "value must be written value=\"...\""},
        {"text between entries", "<Strings>hello<A value=\"x\"/></Strings>", "text outside an element"},
        {"nested entry", "<Strings><A value=\"x\"><B value=\"y\"/></A></Strings>", "entries must be self-closing"},
        {"entry without value", "<Strings><A/></Strings>", "entry without a value attribute"},
        {"second attribute", "<Strings><A value=\"x\" note=\"y\"/></Strings>", "an entry has one attribute, value"},
        {"raw line break in a value", "<Strings><A value=\"x\ny\"/></Strings>",
         "a value holds a byte that is not printable ASCII"},
        {"byte above 127", "<Strings><A value=\"caf\xE9\"/></Strings>",
         "a value holds a byte that is not printable ASCII"},
        {"never closed", "<Strings><A value=\"x\"/>", "Strings is never closed"},
        {"wrong top element", "<Texts><A value=\"x\"/></Texts>", "the top element must be one Strings element"},
        {"doctype", "<!DOCTYPE x><Strings/>", "element without a name"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strings_check::ParseStringTable(c.xml).error, c.error) << c.name;
    }
}

TEST(StringTableCheck, ReadsEntitiesLinesAndRepeatsAsTheGameDoes)
{
    const auto result = strings_check::ParseStringTable(
        "<?xml version=\"1.0\"?>\n<!-- texts -->\n<Strings>\n"
        "  <A value=\"one &amp; two&cr;&lt;three&gt; &quot;4&quot; it&apos;s&nbsp;x\"/>\n"
        "  <B value=\"\" />\n  <A value=\"again\"/>\n</Strings>\n");
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.entries.size(), 3u);
    EXPECT_EQ(result.entries[0].text, "one & two\n<three> \"4\" it's x");
    EXPECT_EQ(result.entries[0].line, 4);
    EXPECT_EQ(result.entries[1].text, "");
    EXPECT_EQ(result.entries[2].id, "A");
}

TEST(StringTableCheck, WrapsAtBlanksAndLineFeeds)
{
    const FontBudget font{13.0, 16};
    EXPECT_EQ(strings_check::WrapText("a b", font, 1000), (std::vector<std::string>{"a b"}));
    EXPECT_EQ(strings_check::WrapText("a\n\nb", font, 1000), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(strings_check::WrapText("alpha beta", font, 40), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(strings_check::WrapText("", font, 40), (std::vector<std::string>{""}));
}

}  // namespace

TEST(StringsFile, TheGamesReaderGivesTheSameTexts)
{
    // The checker above is strict; this holds it against what the game itself reads.
    StringTable table;
    ASSERT_TRUE(table.Load(std::string(BRAMBLEWAY_SOURCE_DIR) + "/data/strings.xml")) << table.GetLoadError();
    for (const auto& [id, text] : Table())
        EXPECT_EQ(table.GetString(id), text) << id;
    EXPECT_EQ(table.GetString("NO_SUCH_ID"), "error::not found NO_SUCH_ID");
}
