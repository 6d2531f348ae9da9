// What a player's run folder holds after the build: "main.pak" serves every file the resource
// manifest names, read through the framework's own archive layer and XML reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/PakInterface.h"
#include "framework/core/XMLParser.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/ImageRef.h"
#include "framework/graphics/MemoryImage.h"

#if BRAMBLEWAY_DATA_BUILT
namespace {

// Serves the glyph sheets an image font asks for from the published archive, as the
// application's shared-image cache will.
class ArchiveFontHost : public Quor::FontHost {
public:
    ~ArchiveFontHost() override
    {
        for (auto& entry : mEntries)
            delete entry->mImage;
    }
    void ShowErrorPopup(const std::string& text) override { mPopups.push_back(text); }
    Quor::SharedImageEntry* AcquireSharedImage(const std::string& path, bool* loadedNow) override
    {
        const std::unique_ptr<ImageLib::Image> file(ImageLib::LoadImageFile(path, true));
        if (file == nullptr)
            return nullptr;
        auto* image = new Quor::MemoryImage(nullptr);
        image->SetBits(file->GetBits(), file->GetWidth(), file->GetHeight(), true);
        mEntries.push_back(std::make_unique<Quor::SharedImageEntry>());
        mEntries.back()->mImage = image;
        *loadedNow = true;
        return mEntries.back().get();
    }

    std::vector<std::string> mPopups;
    std::vector<std::unique_ptr<Quor::SharedImageEntry>> mEntries;
};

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

TEST(RunFolder, ImageFontsLoadThroughTheFontReaderAndDrawText)
{
    ASSERT_TRUE(gPakInterface->AddArchive(std::string(BRAMBLEWAY_RUN_DIR) + "/main.pak"));
    for (const char* descriptor : {"fonts\\legals.txt", "fonts\\story.txt", "fonts\\labels.txt",
                                   "fonts\\bignumbers.txt", "fonts\\scorenumbers.txt"}) {
        SCOPED_TRACE(descriptor);
        ArchiveFontHost host;
        Quor::ImageFont font(&host, descriptor);
        EXPECT_TRUE(font.GetFontData()->IsInitialized());
        EXPECT_TRUE(host.mPopups.empty()) << host.mPopups.front();
        EXPECT_GT(font.StringWidth("2048"), 0);

        // Drawn onto a clear image, the text leaves visible pixels.
        Quor::MemoryImage canvas(nullptr);
        const std::vector<uint32_t> clear(200 * 60, 0);
        canvas.SetBits(clear.data(), 200, 60, true);
        Quor::Graphics g(&canvas);
        g.SetFont(&font);
        g.SetColor(Quor::Color(255, 255, 255));
        g.DrawString("2048", 10, 40);
        const uint32_t* bits = canvas.GetBits();
        int lit = 0;
        for (int i = 0; i < 200 * 60; ++i)
            lit += (bits[i] >> 24) != 0;
        EXPECT_GT(lit, 20);
    }
}
#endif
