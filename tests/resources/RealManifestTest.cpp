// The game's own manifest, read from the run folder's archive as the game reads it.
#include "framework/resources/ResourceManager.h"

#include "FakeResourceHost.h"
#include "ResourceTestFiles.h"

#include "framework/core/PakInterface.h"
#include "framework/graphics/ImageFont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#if BRAMBLEWAY_DATA_BUILT

namespace {

using Quor::ResourceManager;

// Checks the manager against the packed data in two ways: it compares every recorded entry with an
// independent regex scan of the same XML, and it loads the start-up groups to the end.
// SetUpTestSuite adds main.pak once before the first test, and ReadPacked depends on that to find
// the manifest through gPakInterface. Each test then builds its own host and manager, so nothing
// loaded in one is seen by the next. The tests are compiled only when the data macro is set.
const char kManifest[] = "properties/resources_full.xml";

// Returns an empty string when the file cannot be opened; the scan then finds no entries and the
// size check in the caller fails.
std::string ReadPacked(const char* path)
{
    std::string text;
    PakStream* const stream = gPakInterface->FOpen(path, "rb");
    if (!stream)
        return text;
    char chunk[4096];
    // With an item size of 1, FRead's result is a byte count, so a short last chunk adds only what
    // was read and 0 ends the loop.
    for (size_t got; (got = gPakInterface->FRead(chunk, 1, sizeof chunk, stream)) > 0;)
        text.append(chunk, got);
    gPakInterface->FClose(stream);
    return text;
}

struct Expected {
    int type;
    std::string group;
};

// Every entry of the manifest by kind and id, found by a plain scan of its tags. The game's
// manifest gives every entry an id, so the scan needs no file-name rule.
std::map<std::string, Expected> ScanEntries(const std::string& text)
{
    static const std::map<std::string, int> kTypes = {{"Image", ResourceManager::ResType_Image},
                                                      {"Sound", ResourceManager::ResType_Sound},
                                                      {"Font", ResourceManager::ResType_Font}};
    // The white space required after the name keeps closing tags and the ResourceManifest root
    // from matching.
    const std::regex tag(R"(<(Resources|SetDefaults|Image|Sound|Font)\s([^>]*)>)");
    // The pattern contains a bracket followed by a quote, which would end a plain raw string,
    // hence the re delimiter.
    const std::regex attribute(R"re((\w+)="([^"]*)")re");
    std::map<std::string, Expected> entries;
    // Both carry over from tag to tag in file order, so a prefix stays in force across sections
    // until another SetDefaults replaces it.
    std::string group, prefix;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
        std::map<std::string, std::string> attributes;
        // A named copy, because the inner iterator points into this string and must not outlive
        // it.
        const std::string body = (*it)[2];
        for (auto at = std::sregex_iterator(body.begin(), body.end(), attribute); at != std::sregex_iterator(); ++at)
            attributes[(*at)[1]] = (*at)[2];
        // The kind goes in front of the id in the key, so an image and a sound with equal ids stay
        // two entries.
        const std::string name = (*it)[1];
        if (name == "Resources")
            group = attributes["id"];
        else if (name == "SetDefaults" && attributes.count("idprefix"))
            prefix = attributes["idprefix"];
        else if (kTypes.count(name))
            entries[name + " " + prefix + attributes["id"]] = Expected{kTypes.at(name), group};
    }
    return entries;
}

class RealManifestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(gPakInterface->AddArchive((std::filesystem::path(BRAMBLEWAY_RUN_DIR) / "main.pak").string()));
    }
};

TEST_F(RealManifestTest, EveryEntryIsRecordedWithItsKindAndGroup)
{
    restest::FakeResourceHost host;
    ResourceManager manager(&host.soundManager, &host.images);
    ASSERT_TRUE(manager.ReadManifest(kManifest)) << manager.GetFailureText();

    const std::map<std::string, Expected> expected = ScanEntries(ReadPacked(kManifest));
    // Guards against a scan that quietly matches too little. The number has to change whenever
    // entries are added to or removed from the manifest.
    ASSERT_EQ(expected.size(), 450u);
    // Equal totals, together with the lookups below, prove that the manager holds no entry the
    // scan did not see.
    EXPECT_EQ(manager.GetImages().size() + manager.GetSounds().size() + manager.GetFonts().size(), expected.size());

    const char* const kinds[] = {"Image", "Sound", "Font"};
    // Indexed by resource type, so both arrays must keep the order of the ResType values.
    const ResourceManager::ResMap* const maps[] = {&manager.GetImages(), &manager.GetSounds(), &manager.GetFonts()};
    for (const auto& [key, entry] : expected) {
        SCOPED_TRACE(key);
        const std::string id = key.substr(key.find(' ') + 1);
        const auto found = maps[entry.type]->find(id);
        ASSERT_NE(found, maps[entry.type]->end());
        EXPECT_EQ(key.substr(0, key.find(' ')), kinds[entry.type]);
        EXPECT_EQ(found->second->mType, entry.type);
        EXPECT_EQ(found->second->mGroup, entry.group);
    }
}

// The groups loaded before the title screen shows: image fonts, pictures and a sound.
TEST_F(RealManifestTest, TheStartUpGroupsLoadFromTheArchive)
{
    restest::FakeResourceHost host;
    ResourceManager manager(&host.soundManager, &host.images);
    ASSERT_TRUE(manager.ReadManifest(kManifest)) << manager.GetFailureText();
    for (const char* group : {"Init", "TitleScreen"}) {
        SCOPED_TRACE(group);
        const int total = manager.GetGroupResourceCount(group);
        EXPECT_GT(total, 0);
        manager.BeginGroupLoad(group);
        int loaded = 0;
        // The loop stops at the first false, so the failure flag and the count below tell a
        // finished group from one cut short.
        while (manager.LoadNextInGroup())
            ++loaded;
        EXPECT_FALSE(manager.HasFailed()) << manager.GetFailureText();
        EXPECT_EQ(loaded, total);
    }
    // The cast gives null for any other kind of font, so it is checked before use.
    auto* const font = dynamic_cast<Quor::ImageFont*>(manager.GetFontOrThrow("FONT_LEGALS"));
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->GetHeight(), 0);
    EXPECT_NE(manager.GetImageOrThrow("IMAGE_TITLE_BACKGROUND").GetImage(), nullptr);
    // Zero is a valid sound number.
    EXPECT_GE(manager.GetSoundOrThrow("SOUND_LOGO"), 0);
}

TEST_F(RealManifestTest, FontTagsAreSplitAtCommasAndWhiteSpace)
{
    restest::TestFolder folder;
    restest::FakeResourceHost host;
    ResourceManager manager(&host.soundManager, &host.images);
    // The tag text holds a comma with a space, a real line break with a tab, and a trailing comma.
    // None of these may leave an empty tag behind, which the last check confirms.
    ASSERT_TRUE(manager.ReadManifest(folder.WriteManifest(
        "<Resources id=\"g\"><Font id=\"F\" path=\"fonts/legals.txt\" tags=\"red, big\n\tsmall,\"/></Resources>")));
    ASSERT_TRUE(manager.LoadGroup("g")) << manager.GetFailureText();
    auto* const font = dynamic_cast<Quor::ImageFont*>(manager.GetFontOrThrow("F"));
    ASSERT_NE(font, nullptr);
    for (const char* tag : {"red", "big", "small"})
        EXPECT_TRUE(font->HasTag(tag)) << tag;
    EXPECT_FALSE(font->HasTag(""));
}

}  // namespace

#endif
