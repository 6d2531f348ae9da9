// What a player's run folder holds after the build: "main.pak" serves every file the resource
// manifest names, read through the framework's own archive layer and XML reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/PakInterface.h"
#include "framework/core/XMLParser.h"

#if BRAMBLEWAY_DATA_BUILT
namespace {

bool ArchiveHas(PakInterface& pak, const std::string& name)
{
    PakStream* const stream = pak.FOpen(name.c_str(), "rb");
    if (stream == nullptr)
        return false;
    pak.FClose(stream);
    return true;
}

}  // namespace

TEST(RunFolder, ArchiveServesEveryFileTheManifestNames)
{
    PakInterface pak;
    ASSERT_TRUE(pak.AddArchive(std::string(BRAMBLEWAY_RUN_DIR) + "/main.pak"));
    // The reader opens files through the process-wide layer: publish the run folder's archive.
    ASSERT_TRUE(gPakInterface->AddArchive(std::string(BRAMBLEWAY_RUN_DIR) + "/main.pak"));

    Quor::XMLParser reader;
    ASSERT_TRUE(reader.Open("properties\\resources_full.xml"));
    std::string folder;
    int resources = 0;
    Quor::XMLItem item;
    while (reader.ReadNext(item)) {
        if (item.kind != Quor::XMLItemKind::Start)
            continue;
        if (item.value == "SetDefaults") {
            folder = item.attributes["path"];
            continue;
        }
        if (item.value != "Image" && item.value != "Sound" && item.value != "Font")
            continue;
        ++resources;
        std::string name = folder + "\\" + item.attributes["path"];
        for (char& c : name)
            c = c == '/' ? '\\' : c;
        if (item.value == "Sound") {
            // Sounds are named without their extension; the sound manager tries each kind.
            EXPECT_TRUE(ArchiveHas(pak, name + ".wav") || ArchiveHas(pak, name + ".ogg")) << name;
        } else {
            EXPECT_TRUE(ArchiveHas(pak, name)) << name;
        }
    }
    EXPECT_FALSE(reader.Failed()) << reader.GetErrorMessage();
    EXPECT_EQ(resources, 450);
}
#endif
