// Checks of the game's string table, data/strings.xml: that the game's reader can take it,
// that every id the game shows is there once, and that each text fits the box it is drawn in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "StringTableCheck.h"

namespace {

namespace fs = std::filesystem;
using strings_check::Entry;
using strings_check::FontBudget;

// The three faces texts are drawn in, at the sizes the data set's fonts are made for:
// story text (wrapped bodies), in-game labels (buttons, titles, names) and the small legal face.
constexpr FontBudget kStory{13.0, 16};
constexpr FontBudget kLabel{18.0, 22};
constexpr FontBudget kLegal{10.0, 12};

// Where each text is drawn: the wrap width and the room below its top before the next thing
// on the screen. A one-line label gets the height of one line.
struct Box {
  const char* id;
  const FontBudget* font;
  int width;
  int height;
};

const FontBudget* const S = &kStory;
const FontBudget* const L = &kLabel;
const FontBudget* const G = &kLegal;
constexpr int kLine = 22;     // one line of L
constexpr int kButton = 176;  // the large button's width

const Box kBoxes[] = {
    // Buttons: one line inside the button picture.
    {"BTN_BACK", L, kButton, kLine}, {"BTN_CONTINUE", L, kButton, kLine}, {"BTN_CONTINUEADV", L, kButton, kLine},
    {"BTN_CREATENEWPROFILE", L, kButton, kLine}, {"BTN_CREDITS", L, kButton, kLine}, {"BTN_DELETE", L, kButton, kLine},
    {"BTN_DONE", L, kButton, kLine}, {"BTN_FOODWEB", L, kButton, kLine}, {"BTN_HOWTOPLAY", L, kButton, kLine},
    {"BTN_NEXT", L, kButton, kLine}, {"BTN_NO", L, kButton, kLine}, {"BTN_OPTIONS", L, kButton, kLine},
    {"BTN_PAUSE", L, kButton, kLine}, {"BTN_PREVIOUS", L, kButton, kLine}, {"BTN_QUITGAME", L, kButton, kLine},
    {"BTN_RESTARTLEVEL", L, kButton, kLine}, {"BTN_RESUMEGAME", L, kButton, kLine}, {"BTN_SAVEEXIT", L, kButton, kLine},
    {"BTN_SCORELIST", L, kButton, kLine}, {"BTN_START", L, kButton, kLine}, {"BTN_STARTNEWGAME", L, kButton, kLine},
    {"BTN_START_ADVENTURE", L, kButton, kLine}, {"BTN_VIEWMYAWARDS", L, kButton, kLine}, {"BTN_YES", L, kButton, kLine},
    {"BTN_CHANGE_PROFILE", G, 130, 24},  // the change-player item, lines 12 apart
    {"BTN_CLICK_HERE", L, 160, kLine},   // the title screen's click area
    // Panel titles and labels.
    {"LABEL_OPTIONS", L, 395, kLine}, {"LABEL_PAUSEMENU", L, 395, kLine}, {"LABEL_SCORES", L, 395, kLine},
    {"LABEL_SELECTPROFILE", L, 395, kLine}, {"LABEL_START_ADVENTURE", L, 395, kLine},
    {"LABEL_SURVIVORGAME", L, 395, kLine}, {"LABEL_TUTORIAL", L, 395, kLine}, {"LABEL_AREYOUSURE", L, 395, kLine},
    {"LABEL_SUREQUESTION", L, 375, 100}, {"LABEL_ENTERNAME", L, 395, kLine},
    {"LABEL_MAX_NAME_CHARACTERS", S, 395, 16}, {"LABEL_DEFAULTNAME", L, 280, kLine},
    {"LABEL_GAMEMAP", L, 400, kLine}, {"LABEL_NEWAWARD", L, 400, kLine}, {"LABEL_AWARDS", L, 400, kLine},
    {"LABEL_MINIGAME_MENU", L, 395, kLine}, {"LABEL_VALIDFOODCHAINS", L, 395, kLine},
    // The level's mode name stops where the mode picture starts.
    {"LABEL_FOODCHAIN", L, 120, kLine}, {"LABEL_MATCHSAME", L, 120, kLine}, {"LABEL_MATCHPAIRS", L, 120, kLine},
    {"LABEL_MATCHSEARCH", L, 120, kLine},
    // Options: two columns of check boxes.
    {"LABEL_MUSICVOL", L, 395, kLine}, {"LABEL_SOUNDVOL", L, 395, kLine}, {"LABEL_FULLSCREEN", L, 140, kLine},
    {"LABEL_HINTFEATURE", L, 140, kLine}, {"LABEL_TUTORIALTIPS", L, 140, kLine}, {"LABEL_ANIMALNAMES", L, 150, kLine},
    {"LABEL_SCANLINESFEATURE", L, 150, kLine}, {"LABEL_MUTEONPAUSE", L, 150, kLine},
    // Level complete: each line is followed by its rate ("%d x 5") and its points.
    {"LABEL_SCIREPORT", L, 395, kLine}, {"LABEL_SPECIESCOLLECTED", L, 150, kLine},
    {"LABEL_COMBOSCREATES", L, 150, kLine}, {"LABEL_BIGGESTCOMBO", L, 150, kLine},
    {"LABEL_MINIGAMESCORE", L, 150, kLine}, {"LABEL_TOTALBONUS", L, 150, kLine},
    {"LABEL_TUTORIALDISABLE", L, 210, 30}, {"LABEL_WELCOME", L, 140, kLine},
    // Award captions under the icons, and the hover panel.
    {"LBL_AWARD_AMAZON", L, 115, kLine}, {"LBL_AWARD_GRANDCANYON", L, 115, kLine}, {"LBL_AWARD_ALASKA", L, 115, kLine},
    {"LBL_AWARD_ARCTIC", L, 115, kLine}, {"LBL_AWARD_EUROPE", L, 115, kLine}, {"LBL_AWARD_DESERT", L, 115, kLine},
    {"LBL_AWARD_AFRICA", L, 115, kLine}, {"LBL_AWARD_ASIA", L, 115, kLine}, {"LBL_AWARD_AUSTRALIA", L, 115, kLine},
    {"LBL_AWARD_PACIFIC", L, 115, kLine}, {"LBL_AWARD_COMBOFREAK", L, 115, kLine},
    {"LBL_AWARD_COMBOKINGPIN", L, 115, kLine}, {"LBL_AWARD_COLLECTOR_ROOKIE", L, 115, kLine},
    {"LBL_AWARD_COLLECTOR_PRO", L, 115, kLine}, {"LBL_AWARD_COLLECTOR_EXPERT", L, 115, kLine},
    {"LBL_AWARD_GREATWALL", L, 115, kLine}, {"LBL_AWARD_SKYSCRAPER", L, 115, kLine},
    {"LBL_AWARD_BANANASPLITTER", L, 115, kLine}, {"LBL_AWARD_ARACHNOBUSTER", L, 115, kLine},
    {"LBL_AWARD_MINIGAMEMASTER", L, 115, kLine},
    {"LBL_AWARDS_STATUS", S, 50, 16},  // followed by " : %d / %d " on the same line
    {"LBL_AWARDS_STATUS_NOT_EARNED", S, 200, 16},
    {"DESC_AWARD_HABITAT", S, 200, 110}, {"DESC_AWARD_COMBOFREAK", S, 200, 110},
    {"DESC_AWARD_COMBOKINGPIN", S, 200, 110}, {"DESC_AWARD_COLLECTOR_ROOKIE", S, 200, 110},
    {"DESC_AWARD_COLLECTOR_PRO", S, 200, 110}, {"DESC_AWARD_COLLECTOR_EXPERT", S, 200, 110},
    {"DESC_AWARD_GREATWALL", S, 200, 110}, {"DESC_AWARD_SKYSCRAPER", S, 200, 110},
    {"DESC_AWARD_BANANASPLITTER", S, 200, 110}, {"DESC_AWARD_ARACHNOBUSTER", S, 200, 110},
    {"DESC_AWARD_MINIGAMEMASTER", S, 200, 110},
    // Help pages of the backpack and the mode picture; the same texts open how-to-play pages.
    {"LBL_CLICKFORFOODCHAINS", S, 500, 16}, {"LBL_HELP_INVENTORY_TITLE", L, 350, kLine},
    {"LBL_HELP_TORCH", S, 350, 70}, {"LBL_HELP_WATER", S, 350, 70}, {"LBL_HELP_SHUFFLE", S, 350, 70},
    {"LBL_HELP_SAMPLING_TITLE", L, 350, kLine}, {"LBL_HELP_SAMPLING_FOODCHAIN", S, 350, 95},
    {"LBL_HELP_SAMPLING_MATCHSAME", S, 350, 95}, {"LBL_HELP_SAMPLING_MATCHPAIRS", S, 350, 95},
    {"LBL_HELP_SAMPLING_FINDINFECTED", S, 350, 95}, {"LBL_SIGNATURE", L, 150, kLine},
    // Food web.
    {"HELP_FOODWEB", S, 250, 330}, {"HELP_FOODCHAINSEXAMPLE", S, 325, 110},
    {"HELP_FOODCHAINSEXAMPLE_NONE", S, 325, 110},
    // Creature names and descriptions on the food web.
    {"NAME_ANACONDA", L, 250, kLine}, {"NAME_ANT", L, 250, kLine}, {"NAME_ARCTICHARE", L, 250, kLine},
    {"NAME_BLACKBEAR", L, 250, kLine}, {"NAME_BROWNBEAR", L, 250, kLine}, {"NAME_BUFFALO", L, 250, kLine},
    {"NAME_BUTTERFLYFISH", L, 250, kLine}, {"NAME_CAMEL", L, 250, kLine}, {"NAME_CAPYBARA", L, 250, kLine},
    {"NAME_CHEETAH", L, 250, kLine}, {"NAME_CLOWNFISH", L, 250, kLine}, {"NAME_COUGAR", L, 250, kLine},
    {"NAME_COYOTE", L, 250, kLine}, {"NAME_DESERTFOX", L, 250, kLine}, {"NAME_DESERTSNAKE", L, 250, kLine},
    {"NAME_DINGO", L, 250, kLine}, {"NAME_EAGLE", L, 250, kLine}, {"NAME_ELEPHANT", L, 250, kLine},
    {"NAME_ELK", L, 250, kLine}, {"NAME_EMU", L, 250, kLine}, {"NAME_FISHGEN", L, 250, kLine},
    {"NAME_FRILLEDLIZARD", L, 250, kLine}, {"NAME_FRUITS", L, 250, kLine}, {"NAME_GIRAFFE", L, 250, kLine},
    {"NAME_GNU", L, 250, kLine}, {"NAME_GRASS", L, 250, kLine}, {"NAME_GREYWOLF", L, 250, kLine},
    {"NAME_GROUNDSQUIRREL", L, 250, kLine}, {"NAME_HARPSEAL", L, 250, kLine}, {"NAME_HAWK", L, 250, kLine},
    {"NAME_IMPALA", L, 250, kLine}, {"NAME_INSECTS", L, 250, kLine}, {"NAME_JAGUAR", L, 250, kLine},
    {"NAME_KANGROO", L, 250, kLine}, {"NAME_KINGCOBRA", L, 250, kLine}, {"NAME_KOALA", L, 250, kLine},
    {"NAME_LEAVES", L, 250, kLine}, {"NAME_LEMMING", L, 250, kLine}, {"NAME_LION", L, 250, kLine},
    {"NAME_LIZARD", L, 250, kLine}, {"NAME_MACAW", L, 250, kLine}, {"NAME_MONGOOSE", L, 250, kLine},
    {"NAME_MOOSE", L, 250, kLine}, {"NAME_ORCA", L, 250, kLine}, {"NAME_PANDA", L, 250, kLine},
    {"NAME_POLARBEAR", L, 250, kLine}, {"NAME_POLARCOD", L, 250, kLine}, {"NAME_RABBIT_EU", L, 250, kLine},
    {"NAME_RABBIT_GC", L, 250, kLine}, {"NAME_RACCOON", L, 250, kLine}, {"NAME_RATTLESNAKE", L, 250, kLine},
    {"NAME_REDDEER", L, 250, kLine}, {"NAME_REDFOX", L, 250, kLine}, {"NAME_SCORPIO", L, 250, kLine},
    {"NAME_SEAHORSE", L, 250, kLine}, {"NAME_SEALION", L, 250, kLine}, {"NAME_SNOWYOWL", L, 250, kLine},
    {"NAME_SPIDERMONKEY", L, 250, kLine}, {"NAME_SQUID", L, 250, kLine}, {"NAME_STINGRAY", L, 250, kLine},
    {"NAME_TAPIR", L, 250, kLine}, {"NAME_TIGER", L, 250, kLine}, {"NAME_WEDGEEAGLE", L, 250, kLine},
    {"NAME_WHALE", L, 250, kLine}, {"NAME_WHITEVRENN", L, 250, kLine}, {"NAME_WILDTURKEY", L, 250, kLine},
    {"NAME_ZEBRA", L, 250, kLine},
    {"DESC_ANACONDA", S, 250, 330}, {"DESC_ANT", S, 250, 330}, {"DESC_ARCTICHARE", S, 250, 330},
    {"DESC_BLACKBEAR", S, 250, 330}, {"DESC_BROWNBEAR", S, 250, 330}, {"DESC_BUFFALO", S, 250, 330},
    {"DESC_BUTTERFLYFISH", S, 250, 330}, {"DESC_CAMEL", S, 250, 330}, {"DESC_CAPYBARA", S, 250, 330},
    {"DESC_CHEETAH", S, 250, 330}, {"DESC_CLOWNFISH", S, 250, 330}, {"DESC_COUGAR", S, 250, 330},
    {"DESC_COYOTE", S, 250, 330}, {"DESC_DESERTFOX", S, 250, 330}, {"DESC_DESERTSNAKE", S, 250, 330},
    {"DESC_DINGO", S, 250, 330}, {"DESC_BALDEAGLE", S, 250, 330}, {"DESC_ASIANELEPHANT", S, 250, 330},
    {"DESC_ELEPHANT", S, 250, 330}, {"DESC_ELK", S, 250, 330}, {"DESC_EMU", S, 250, 330},
    {"DESC_FISHGEN", S, 250, 330}, {"DESC_FRILLEDLIZARD", S, 250, 330}, {"DESC_FRUITS", S, 250, 330},
    {"DESC_GIRAFFE", S, 250, 330}, {"DESC_GNU", S, 250, 330}, {"DESC_GRASS", S, 250, 330},
    {"DESC_GREYWOLF", S, 250, 330}, {"DESC_GROUNDSQUIRREL", S, 250, 330}, {"DESC_HARPSEAL", S, 250, 330},
    {"DESC_HAWK", S, 250, 330}, {"DESC_IMPALA", S, 250, 330}, {"DESC_INSECTS", S, 250, 330},
    {"DESC_JAGUAR", S, 250, 330}, {"DESC_KANGROO", S, 250, 330}, {"DESC_KINGCOBRA", S, 250, 330},
    {"DESC_KOALA", S, 250, 330}, {"DESC_LEAVES", S, 250, 330}, {"DESC_LEMMING", S, 250, 330},
    {"DESC_LION", S, 250, 330}, {"DESC_LIZARD", S, 250, 330}, {"DESC_MACAW", S, 250, 330},
    {"DESC_MONGOOSE", S, 250, 330}, {"DESC_MOOSE", S, 250, 330}, {"DESC_ORCA", S, 250, 330},
    {"DESC_PANDA", S, 250, 330}, {"DESC_POLARBEAR", S, 250, 330}, {"DESC_POLARCOD", S, 250, 330},
    {"DESC_RABBIT_EU", S, 250, 330}, {"DESC_RABBIT", S, 250, 330}, {"DESC_RACCOON", S, 250, 330},
    {"DESC_RATTLESNAKE", S, 250, 330}, {"DESC_ASIANDEER", S, 250, 330}, {"DESC_REDDEER", S, 250, 330},
    {"DESC_REDFOX", S, 250, 330}, {"DESC_SCORPIO", S, 250, 330}, {"DESC_SEAHORSE", S, 250, 330},
    {"DESC_SEALION", S, 250, 330}, {"DESC_SNOWYOWL", S, 250, 330}, {"DESC_SPIDERMONKEY", S, 250, 330},
    {"DESC_SQUID", S, 250, 330}, {"DESC_STINGRAY", S, 250, 330}, {"DESC_TAPIR", S, 250, 330},
    {"DESC_TIGER", S, 250, 330}, {"DESC_WEDGEEAGLE", S, 250, 330}, {"DESC_WHALE", S, 250, 330},
    {"DESC_GREATWHITE", S, 250, 330}, {"DESC_WILDTURKEY", S, 250, 330}, {"DESC_ZEBRA", S, 250, 330},
    // How to play: titles on one line, texts in their page's boxes; the picture on pages 0
    // and 2 starts sooner than the box's nominal height.
    {"HTP_LABEL_0", L, 360, kLine}, {"HTP_LABEL_0_1", L, 360, kLine}, {"HTP_LABEL_0_2", L, 360, kLine},
    {"HTP_LABEL_1", L, 360, kLine}, {"HTP_LABEL_2", L, 360, kLine}, {"HTP_LABEL_3", L, 360, kLine},
    {"HTP_LABEL_4", L, 360, kLine}, {"HTP_LABEL_4_1", L, 360, kLine}, {"HTP_LABEL_MONKEY", L, 360, kLine},
    {"HTP_LABEL_SPIDER", L, 360, kLine}, {"HTP_LABEL_HUNTER", L, 360, kLine}, {"HTP_LABEL_5", L, 360, kLine},
    {"HTP_LABEL_6", L, 360, kLine}, {"HTP_LABEL_7", L, 360, kLine}, {"HTP_LABEL_BONUSMOVES", L, 360, kLine},
    {"HTP_LABEL_8", L, 360, kLine}, {"HTP_LABEL_9", L, 360, kLine}, {"HTP_LABEL_10", L, 360, kLine},
    {"HTP_PAGE_BASIC", S, 360, 130}, {"HTP_PAGE_JANESFILES_0", S, 360, 50}, {"HTP_PAGE_JANESFILES_1", S, 165, 250},
    {"HTP_PAGE_GLOBALPROGRESS", S, 360, 70}, {"HTP_PAGE_MATCHSAME", S, 250, 100},
    {"HTP_PAGE_MATCHSAME_0", S, 360, 100}, {"HTP_PAGE_FOODCHAIN", S, 250, 100},
    {"HTP_PAGE_FOODCHAIN_0", S, 360, 90}, {"HTP_PAGE_FOODCHAIN_1", S, 360, 100},
    {"HTP_PAGE_MATCHPAIRS", S, 250, 100}, {"HTP_PAGE_FINDINFECTED", S, 250, 100},
    {"HTP_PAGE_INVENTORY", S, 360, 130}, {"HTP_PAGE_MONKEY", S, 360, 160}, {"HTP_PAGE_SPIDER", S, 360, 160},
    {"HTP_PAGE_HUNTER", S, 360, 160}, {"HTP_PAGE_TORCH", S, 360, 50}, {"HTP_USING_POWER_ITEM", S, 360, 160},
    {"HTP_PAGE_WATER", S, 360, 50}, {"HTP_PAGE_SHUFFLE", S, 360, 70}, {"HTP_USING_SHUFFLE", S, 360, 160},
    {"HTP_PAGE_BONUSMOVES", S, 360, 160}, {"HTP_COPPER_PLATES", S, 250, 60}, {"HTP_SILVER_PLATES", S, 250, 60},
    {"HTP_GOLDEN_PLATES", S, 250, 60}, {"HTP_HABITAT_AWARDS", S, 360, 80}, {"HTP_RESTART_LEVEL", S, 360, 80},
    // Bonus games: the intro shares its box with the pictures of the game's pieces below it.
    {"MINIGAME_SPIDER_INTRO", S, 230, 112}, {"MINIGAME_BBALL_INTRO", S, 230, 112},
    {"MINIGAME_FISH_ALASKA_INTRO", S, 230, 64}, {"MINIGAME_FISH_ARCTIC_INTRO", S, 230, 64},
    {"MINIGAME_FINISHED_SUCCESS_SPIDERS", S, 230, 300}, {"MINIGAME_FINISHED_SUCCESS_BEARS", S, 230, 300},
    {"MINIGAME_FINISHED_SUCCESS_BOUNCER", S, 230, 300}, {"MINIGAME_FINISHED_EARLY", S, 230, 300},
    {"MINIGAME_GL_LABEL", L, 400, kLine},
    // Story pages, the phone call and the letters.
    {"STORY_STRING_GREETINGS", S, 350, 420}, {"STORY_STRING_CONTAINERS", S, 350, 80},
    {"STORY_STRING_DIARY", S, 350, 80}, {"STORY_STRING_BACKPACK", S, 350, 80}, {"STORY_STRING_FINALNOTE", S, 350, 80},
    {"STORY_STRING_AMAZON_BEFORE_MINIGAME", S, 350, 420}, {"STORY_STRING_GRANDCANYON_BEFORE_MINIGAME", S, 350, 420},
    {"STORY_STRING_ALASKA_BEFORE_MINIGAME", S, 350, 420}, {"STORY_STRING_ARCTIC_BEFORE_MINIGAME", S, 350, 420},
    {"STORY_STRING_EUROPE_BEFORE_MINIGAME", S, 350, 420}, {"STORY_STRING_DESERT_BEFORE_MINIGAME", S, 350, 420},
    {"STORY_STRING_AFRICA_BEFORE_MINIGAME", S, 350, 420}, {"STORY_STRING_ASIA_BEFORE_MINIGAME", S, 350, 420},
    {"STORY_STRING_AUSTRALIA_BEFORE_MINIGAME", S, 350, 420}, {"STORY_STRING_PACIFIC_BEFORE_MINIGAME", S, 350, 420},
    {"STORY_AUGUST_HELLO", S, 310, 250}, {"STORY_JANE_ANSWERS", S, 310, 250},
    {"STORY_WAPO_LETTER_PART_ONE", S, 230, 180}, {"STORY_WAPO_LETTER_AMAZON_DONE", S, 330, 140},
    {"STORY_WAPO_LETTER_GRANDCANYON_DONE", S, 330, 140}, {"STORY_WAPO_LETTER_ALASKA_DONE", S, 330, 140},
    {"STORY_WAPO_LETTER_ARCTIC_DONE", S, 330, 140}, {"STORY_WAPO_LETTER_EUROPE_DONE", S, 330, 140},
    {"STORY_WAPO_LETTER_DESERT_DONE", S, 330, 140}, {"STORY_WAPO_LETTER_AFRICA_DONE", S, 330, 140},
    {"STORY_WAPO_LETTER_ASIA_DONE", S, 330, 140}, {"STORY_WAPO_LETTER_AUSTRALIA_DONE", S, 330, 140},
    {"STORY_WAPO_LETTER_PACIFIC_DONE", S, 330, 140},
    {"STORY_WAPO_LETTER_DESERT_DONE_1", S, 180, 180},  // the suspect's photo covers the box from x 410
    {"STORY_WAPO_LETTER_DESERT_DONE_2", S, 330, 140}, {"STORY_JASON_BUSTED_NEWS", S, 330, 140},
    // The rescue verdict beside the portrait.
    {"SURVIVOR_SUCCESS", S, 170, 300}, {"SURVIVOR_FAILED", S, 170, 300},
    // Field tips: the text column stops where the page's pictures begin.
    {"TUTORIAL_BASIC", S, 210, 260}, {"TUTORIAL_FOODCHAIN", S, 210, 260}, {"TUTORIAL_FOODCHAIN_FRAME", S, 210, 260},
    {"TUTORIAL_HINT", S, 210, 260}, {"TUTORIAL_STRATEGY", S, 210, 260}, {"TUTORIAL_MATCHINGANIMALS", S, 210, 260},
    {"TUTORIAL_STAGEPROGRESS", S, 210, 260}, {"TUTORIAL_PROGRESS", S, 210, 260}, {"TUTORIAL_COMBOS", S, 210, 260},
    {"TUTORIAL_SEPARATE_FRAMES", S, 210, 260}, {"TUTORIAL_MATCHPAIRS", S, 210, 260},
    {"TUTORIAL_FINDINFECTED", S, 210, 260}, {"TUTORIAL_POWERSHUFFLE", S, 210, 260},
    {"TUTORIAL_POWERWATER", S, 210, 260}, {"TUTORIAL_POWERTORCH", S, 210, 260}, {"TUTORIAL_HUNTER", S, 210, 260},
    {"TUTORIAL_SURVIVOR", S, 210, 260},
};

const char* const kIdPrefixes = "BTN|LABEL|LBL|NAME|DESC|HTP|HELP|MINIGAME|STORY|SURVIVOR|TUTORIAL";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

const fs::path& SourceDir() {
  static const fs::path dir = BRAMBLEWAY_SOURCE_DIR;
  return dir;
}

const std::string& StringsFileBytes() {
  static const std::string bytes = ReadFile(SourceDir() / "data" / "strings.xml");
  return bytes;
}

// The table as the game holds it: the last of a repeated id wins.
const std::map<std::string, std::string>& Table() {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> texts;
    for (const Entry& entry : strings_check::ParseStringTable(StringsFileBytes()).entries) texts[entry.id] = entry.text;
    return texts;
  }();
  return table;
}

TEST(StringsFile, ParsesAsAStringTable) {
  ASSERT_FALSE(StringsFileBytes().empty()) << "data/strings.xml is missing or empty";
  const auto result = strings_check::ParseStringTable(StringsFileBytes());
  EXPECT_EQ(result.error, "") << "line " << result.errorLine;
  EXPECT_FALSE(result.entries.empty());
}

TEST(StringsFile, EveryByteIsPlainText) {
  // Printable ASCII reads the same through every code page the reader may convert with, and
  // the story font holds only those glyphs.
  int line = 1;
  for (const char c : StringsFileBytes()) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == '\n') ++line;
    EXPECT_TRUE((byte >= 0x20 && byte <= 0x7E) || byte == '\n' || byte == '\r' || byte == '\t')
        << "byte " << int(byte) << " on line " << line;
  }
}

TEST(StringsFile, NoIdIsDefinedTwice) {
  std::map<std::string, int> firstLine;
  for (const Entry& entry : strings_check::ParseStringTable(StringsFileBytes()).entries) {
    const auto [it, added] = firstLine.emplace(entry.id, entry.line);
    EXPECT_TRUE(added) << entry.id << " on line " << entry.line << " repeats line " << it->second;
  }
}

TEST(StringsFile, HoldsExactlyTheIdsTheGameShows) {
  std::set<std::string> expected;
  for (const Box& box : kBoxes) {
    EXPECT_TRUE(expected.insert(box.id).second) << box.id << " is listed twice in this test";
    EXPECT_EQ(Table().count(box.id), 1u) << box.id << " is missing";
  }
  for (const auto& [id, text] : Table()) EXPECT_EQ(expected.count(id), 1u) << id << " is not an id the game shows";
}

TEST(StringsFile, TextsAreNonEmptyAndFreeOfCarets) {
  for (const auto& [id, text] : Table()) {
    EXPECT_FALSE(text.empty()) << id;  // an empty main-menu label would even remove its button
    EXPECT_EQ(text.find('^'), std::string::npos) << id << ": a caret starts a colour escape";
    EXPECT_EQ(text.find('%'), std::string::npos) << id << ": no text is used as a format";
    EXPECT_EQ(text.find('\r'), std::string::npos) << id;
  }
}

TEST(StringsFile, EveryTextFitsItsBox) {
  for (const Box& box : kBoxes) {
    const auto it = Table().find(box.id);
    if (it == Table().end()) continue;  // reported by HoldsExactlyTheIdsTheGameShows
    const std::vector<std::string> lines = strings_check::WrapText(it->second, *box.font, box.width);
    const int room = std::max(1, box.height / box.font->lineHeight);
    EXPECT_LE(static_cast<int>(lines.size()), room) << box.id << " needs " << lines.size() << " lines";
    for (const std::string& line : lines)
      EXPECT_LE(strings_check::EstimateWidth(line, *box.font), box.width) << box.id << ": \"" << line << "\"";
  }
}

TEST(StringsFile, CreatureNamesAreUsableInSavedGames) {
  // Saved boards find creatures by name and mark items and empty cells with these words.
  const std::set<std::string> reserved = {"torch", "water", "shuffle", "hunter", "null", "none", "unknown"};
  std::map<std::string, std::string> idOfName;
  for (const auto& [id, text] : Table()) {
    if (id.rfind("NAME_", 0) != 0) continue;
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(reserved.count(lower), 0u) << id << " uses the reserved word " << text;
    const auto [it, added] = idOfName.emplace(text, id);
    EXPECT_TRUE(added) << id << " and " << it->second << " share the name " << text;
  }
}

TEST(StringsFile, DefaultPlayerNameObeysTheNameField) {
  const auto it = Table().find("LABEL_DEFAULTNAME");
  ASSERT_NE(it, Table().end());
  EXPECT_LE(it->second.size(), 15u);
  EXPECT_EQ(it->second.find_first_of("#$%&()*+-.:@^"), std::string::npos) << it->second;
}

TEST(StringsFile, EveryIdTheGameLooksUpExists) {
  // String ids appear in the game's sources as whole literals ("BTN_DONE"); a literal that
  // ends in "_" is a prefix the code completes and is not an id of its own.
  const std::regex literal(std::string("\"((?:") + kIdPrefixes + ")_[A-Z0-9_]*[A-Z0-9])\"");
  std::vector<std::string> missing;
  for (const auto& file : fs::recursive_directory_iterator(SourceDir() / "game")) {
    const std::string extension = file.path().extension().string();
    if (!file.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    const std::string text = ReadFile(file.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
      if (Table().count((*it)[1]) == 0) missing.push_back((*it)[1].str() + " in " + file.path().filename().string());
    }
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

#if BRAMBLEWAY_DATA_BUILT
TEST(StringsFile, BuildCopiesTheTableIntoTheRunFolder) {
  const fs::path copy = fs::path(BRAMBLEWAY_RUN_DIR) / "properties" / "strings.xml";
  ASSERT_TRUE(fs::exists(copy)) << copy;
  EXPECT_EQ(ReadFile(copy), StringsFileBytes()) << "the run folder holds a stale copy";
}
#endif

// The checker above must itself refuse what the game's reader would misread or drop.
TEST(StringTableCheck, RefusesWhatTheGameWouldMisread) {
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
      {"byte above 127", "<Strings><A value=\"caf\xE9\"/></Strings>", "a value holds a byte that is not printable ASCII"},
      {"never closed", "<Strings><A value=\"x\"/>", "Strings is never closed"},
      {"wrong top element", "<Texts><A value=\"x\"/></Texts>", "the top element must be one Strings element"},
      {"doctype", "<!DOCTYPE x><Strings/>", "element without a name"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(strings_check::ParseStringTable(c.xml).error, c.error) << c.name;
  }
}

TEST(StringTableCheck, ReadsEntitiesLinesAndRepeatsAsTheGameDoes) {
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

TEST(StringTableCheck, WrapsAtBlanksAndLineFeeds) {
  const FontBudget font{13.0, 16};
  EXPECT_EQ(strings_check::WrapText("a b", font, 1000), (std::vector<std::string>{"a b"}));
  EXPECT_EQ(strings_check::WrapText("a\n\nb", font, 1000), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(strings_check::WrapText("alpha beta", font, 40), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_EQ(strings_check::WrapText("", font, 40), (std::vector<std::string>{""}));
}

}  // namespace
