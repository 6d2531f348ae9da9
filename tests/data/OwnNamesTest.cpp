// The story's people and office have names of our own. The game's ids still carry other
// first names and an office's initials; those must never reach the player, neither in a text,
// nor in a word drawn into a picture, nor in a data file's name.
#include <gtest/gtest.h>

#include "tests/support/FileText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "StringTableCheck.h"
#include "tools/datagen/ResourceTable.h"

namespace {

using testsupport::ReadFileText;

namespace fs = std::filesystem;

// Names carried by ids such as IMAGE_GAME_JANE_PHONE, STORY_AUGUST_HELLO, STORY_JASON_BUSTED_NEWS
// and STORY_WAPO_LETTER_PART_ONE, and the office name those initials stand for.
const std::vector<std::string> kIdNames = {"Jane", "August", "Jason", "WAPO", "WAPPO", "Wild Animal Protection"};

std::vector<std::string> LowerWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += char(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// The id name found in a text as whole words, in any letter case ("jane_phone.png",
// "Jane's", "WILD ANIMAL&cr;PROTECTION"), or "" when there is none.
std::string IdNameIn(const std::string& text)
{
    const std::vector<std::string> words = LowerWords(text);
    for (const std::string& name : kIdNames) {
        const std::vector<std::string> nameWords = LowerWords(name);
        if (std::search(words.begin(), words.end(), nameWords.begin(), nameWords.end()) != words.end())
            return name;
    }
    return "";
}

const fs::path kSource = BRAMBLEWAY_SOURCE_DIR;

TEST(OwnNames, MatchWholeWordsInAnyCase)
{
    const struct {
        const char* text;
        const char* found;
    } cases[] = {
        {"Dear Jane,", "Jane"},
        {"images/game/jane_phone.png", "Jane"},
        {"It's AUGUST's cannon", "August"},
        {"the Wild  Animal\nProtection Office", "Wild Animal Protection"},
        {"letterhead WAPO:Office", "WAPO"},
        {"Janet and Augusta met Jasonia", ""},
        {"IMAGE_GAME_STORY_JANEPORTRET", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IdNameIn(c.text), c.found) << c.text;
}

TEST(OwnNames, NoTextShowsANameAnIdCarries)
{
    const auto table = strings_check::ParseStringTable(ReadFileText(kSource / "data" / "strings.xml"));
    ASSERT_EQ(table.error, "");
    ASSERT_FALSE(table.entries.empty());
    for (const auto& entry : table.entries)
        EXPECT_EQ(IdNameIn(entry.text), "") << entry.id << " on line " << entry.line << ": " << entry.text;
}

TEST(OwnNames, NoDrawnWordOrFileNameShowsANameAnIdCarries)
{
    std::vector<datagen::ResourceRow> rows;
    std::string error;
    ASSERT_TRUE(datagen::LoadResourceTable(BRAMBLEWAY_RESOURCE_TABLE, rows, error)) << error;
    for (const datagen::ResourceRow& row : rows) {
        EXPECT_EQ(IdNameIn(row.arg), "") << row.id << " draws \"" << row.arg << "\"";
        EXPECT_EQ(IdNameIn(row.file), "") << row.id << " is written to " << row.file;
    }
    // Words the generator draws from its own code (credits, titles); ids it looks up are not shown.
    const std::regex literal("\"((?:[^\"\\\\\\n]|\\\\.)*)\"");
    const std::regex resourceId("(IMAGE|SOUND|FONT|MUSIC)_[A-Z0-9_]*");
    int scanned = 0;
    for (const auto& file : fs::directory_iterator(kSource / "tools" / "datagen")) {
        if (file.path().extension() != ".cpp")
            continue;
        ++scanned;
        const std::string code = ReadFileText(file.path());
        for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator(); ++it) {
            const std::string words = (*it)[1];
            if (std::regex_match(words, resourceId))
                continue;
            EXPECT_EQ(IdNameIn(words), "") << file.path().filename().string() << " draws \"" << words << "\"";
        }
    }
    EXPECT_GT(scanned, 0) << "the generator's sources were not found";
}

}  // namespace
