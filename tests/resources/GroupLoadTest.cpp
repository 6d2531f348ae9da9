// Loading groups, unloading them and looking resources up by id.
#include "framework/resources/ResourceManager.h"

#include "FakeResourceHost.h"
#include "ResourceTestFiles.h"

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SysFont.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Quor::ResourceManager;
using Quor::ResourceManagerException;
using restest::FakeResourceHost;
using restest::TestFolder;

// Gives each test a folder for its files, a fake host and a manager wired to both the host's
// sounds and its image cache. A test writes its images, calls Read with the manifest sections,
// loads a group and then looks the resources up by id.
class GroupLoadTest : public ::testing::Test {
protected:
    // Puts a defaults section in front that sets the path to the test folder, so the sections can
    // use bare file names. A failed assertion in here ends just this helper; the test itself runs
    // on.
    void Read(const std::string& sections)
    {
        ASSERT_TRUE(manager.ReadManifest(folder.WriteManifest(R"(<Resources id="Defaults"><SetDefaults path=")" +
                                                              folder.Path("") + R"("/></Resources>)" + sections)))
            << manager.GetFailureText();
    }

    // Throws when the manager cannot find the image, and gives null when the image is of another
    // class than MemoryImage.
    Quor::MemoryImage* ImageOf(const std::string& id)
    {
        return dynamic_cast<Quor::MemoryImage*>(manager.GetImageOrThrow(id).GetImage());
    }

    // Loads one resource at a time as the loading thread does; returns how many loaded.
    int LoadStepByStep(const std::string& group)
    {
        // Has to come before the first LoadNextInGroup, as it picks the group to step through. It
        // also clears an earlier error.
        manager.BeginGroupLoad(group);
        int loaded = 0;
        while (manager.LoadNextInGroup())
            ++loaded;
        return loaded;
    }

    // The manager is declared last and so destroyed first, while the sound manager and image cache
    // it was given still exist.
    TestFolder folder;
    FakeResourceHost host;
    ResourceManager manager{&host.soundManager, &host.images};
};

TEST_F(GroupLoadTest, AGroupLoadsEveryKindAndTheLookupsReturnIt)
{
    folder.WritePng("a.png", 4, 2, 0xFF102030);
    Read(R"(<Resources id="Menu">
  <Image id="A" path="a.png" alphacolor="00FF00"/>
  <Image id="HELD" path="!program"/>
  <Sound id="CLICK" path="click" volume="0.5" pan="-2000"/>
  <Sound id="PLAIN" path="plain"/>
  <Font id="SYS" path="!sys:Arial" size="10" bold="" italic="" shadow=""/>
  <Font id="COPY" path="!ref:SYS"/>
</Resources>)");
    // The section has six entries but five count: HELD has the path "!program", which means the
    // program supplies the image, so there is nothing to load for it.
    EXPECT_EQ(manager.GetGroupResourceCount("Menu"), 5);
    EXPECT_EQ(LoadStepByStep("Menu"), 5);
    EXPECT_FALSE(manager.HasFailed()) << manager.GetFailureText();
    EXPECT_FALSE(manager.IsGroupLoaded("Menu"));  // only LoadGroup marks it

    Quor::MemoryImage* const image = ImageOf("A");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 4);
    // The entry's alpha colour goes with its load.
    EXPECT_EQ(host.alphaColorsSeen, (std::vector<int>{0x00FF00}));

    // Lowest free slots; a sound without volume or pan keeps the slot's defaults.
    EXPECT_EQ(manager.GetSoundOrThrow("CLICK"), 0);
    EXPECT_EQ(manager.GetSoundOrThrow("PLAIN"), 1);
    EXPECT_DOUBLE_EQ(host.sounds.at(0).volume, 0.5);
    EXPECT_EQ(host.sounds.at(0).pan, -2000);
    EXPECT_DOUBLE_EQ(host.sounds.at(1).volume, 1.0);
    EXPECT_EQ(host.sounds.at(1).pan, 0);

    auto* const sys = dynamic_cast<Quor::SysFont*>(manager.GetFontOrThrow("SYS"));
    ASSERT_NE(sys, nullptr);
    // An attribute counts by being present, even with an empty value: shadow="" turns the shadow
    // on.
    EXPECT_TRUE(sys->mDrawShadow);
    // The bold attribute of the entry does not show up as simulated bold.
    EXPECT_FALSE(sys->mSimulateBold);
    Quor::Font* const copy = manager.GetFontOrThrow("COPY");
    // A "!ref:" font is a new object of the same class and not a second pointer to the first, so
    // each entry has its own font.
    EXPECT_NE(copy, sys);
    EXPECT_NE(dynamic_cast<Quor::SysFont*>(copy), nullptr);

    // Loaded already: nothing more to do.
    EXPECT_EQ(LoadStepByStep("Menu"), 0);
    // LoadGroup succeeds with nothing left to load and sets the loaded mark that loading step by
    // step left unset. The mark is found under another spelling of the name too.
    EXPECT_TRUE(manager.LoadGroup("Menu"));
    EXPECT_TRUE(manager.IsGroupLoaded("MENU"));
}

TEST_F(GroupLoadTest, AGroupNoSectionNamedLoadsNothingAndSucceeds)
{
    // The manifest holds just the defaults section. A group name that matches nothing is no error,
    // so a misspelt name passes unnoticed and is even marked as loaded.
    Read("");
    manager.BeginGroupLoad("Nowhere");
    EXPECT_FALSE(manager.LoadNextInGroup());
    EXPECT_FALSE(manager.HasFailed());
    EXPECT_TRUE(manager.LoadGroup("Nowhere"));
    EXPECT_TRUE(manager.IsGroupLoaded("Nowhere"));
}

TEST_F(GroupLoadTest, ImageLoadFlagsAreAppliedToTheImage)
{
    // Each entry has a file of its own, because entries with the same path share one image, and
    // the flags of one would then show up on the other.
    folder.WritePng("pal.png", 4, 4, 0xFF336699);
    folder.WritePng("nopal.png", 4, 4, 0xFF336699);
    folder.WritePng("sheet.png", 8, 4, 0xFF000000);
    Read(R"(<Resources id="g">
  <Image id="PAL" path="pal.png"/>
  <Image id="NOPAL" path="nopal.png" nopal="" a4r4g4b4="" a8r8g8b8="" minsubdivide=""/>
  <Image id="SHEET" path="sheet.png" nopal="" nobits="" rows="2" cols="4" anim="loop" framedelay="3"/>
</Resources>)");
    ASSERT_TRUE(manager.LoadGroup("g")) << manager.GetFailureText();

    // An image gets a palette unless its entry has nopal.
    EXPECT_TRUE(ImageOf("PAL")->HasPalette());
    Quor::MemoryImage* const nopal = ImageOf("NOPAL");
    EXPECT_FALSE(nopal->HasPalette());
    // Compares the whole value, so a flag that was not asked for fails the test as well.
    EXPECT_EQ(nopal->mTextureFlags,
              Quor::TextureFlagA4R4G4B4 | Quor::TextureFlagA8R8G8B8 | Quor::TextureFlagMinSubdivide);

    Quor::MemoryImage* const sheet = ImageOf("SHEET");
    EXPECT_EQ(sheet->mNumRows, 2);
    EXPECT_EQ(sheet->mNumCols, 4);
    ASSERT_NE(sheet->mAnimInfo, nullptr);
    EXPECT_EQ(sheet->mAnimInfo->mAnimType, Quor::AnimType_Loop);
    // The sheet has 2 x 4 = 8 cels, but the animation gets 4 frames, the number of columns.
    EXPECT_EQ(sheet->mAnimInfo->mNumFrames, 4);
    EXPECT_EQ(sheet->mAnimInfo->mFrameDelay, 3);
    // Here it is nobits that makes the image give up its pixels.
    EXPECT_TRUE(sheet->WantsDropBits());
}

// A surface is wanted only for images without partial alpha; such an image gives up its bits.
TEST_F(GroupLoadTest, DisplaySurfaceImagesDropTheirBitsUnlessTheyHavePartialAlpha)
{
    folder.WritePng("opaque.png", 2, 2, 0xFF204060);
    // The top byte 0x80 is neither 0 nor 0xFF, which makes this the image with partial alpha.
    folder.WritePng("soft.png", 2, 2, 0x80204060);
    Read(R"(<Resources id="g"><Image id="OPAQUE" path="opaque.png" ddsurface="" nopal=""/>
<Image id="SOFT" path="soft.png" ddsurface="" nopal=""/></Resources>)");
    ASSERT_TRUE(manager.LoadGroup("g")) << manager.GetFailureText();
    EXPECT_TRUE(ImageOf("OPAQUE")->WantsDropBits());
    EXPECT_FALSE(ImageOf("SOFT")->WantsDropBits());
}

TEST_F(GroupLoadTest, AnAlphaImageGivesEveryPixelItsAlpha)
{
    folder.WritePng("pic.png", 2, 1, 0xFF112233);
    // The mask's lowest byte becomes the alpha and the colour stays: 0xFF000080 on 0xFF112233
    // gives 0x80112233. The mask's own top byte of FF plays no part.
    folder.WritePng("mask.png", 2, 1, 0, {0xFF000080, 0xFF0000FF});
    Read(R"(<Resources id="g"><Image id="PIC" path="pic.png" alphaimage="mask.png" nopal=""/></Resources>)");
    ASSERT_TRUE(manager.LoadGroup("g")) << manager.GetFailureText();
    const uint32_t* const bits = ImageOf("PIC")->GetBits();
    EXPECT_EQ(bits[0], 0x80112233u);
    EXPECT_EQ(bits[1], 0xFF112233u);
}

TEST_F(GroupLoadTest, AnAlphaGridIsAppliedToEveryCel)
{
    folder.WritePng("cels.png", 4, 2, 0xFF445566);
    // An image of 4 x 2 with two rows and two columns has cels of 2 x 1, and the grid has to be of
    // that size.
    folder.WritePng("grid.png", 2, 1, 0, {0xFF000010, 0xFF000020});
    Read(R"(<Resources id="g"><Image id="CELS" path="cels.png" alphagrid="grid.png" rows="2" cols="2" nopal=""/>
</Resources>)");
    ASSERT_TRUE(manager.LoadGroup("g")) << manager.GetFailureText();
    const uint32_t* const bits = ImageOf("CELS")->GetBits();
    // The grid repeats in each cel, so the alpha depends on x % 2 alone: even columns get 0x10,
    // odd ones 0x20. The top byte of each pixel is its alpha.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bits[y * 4 + x] >> 24, x % 2 ? 0x20u : 0x10u) << x << "," << y;
}

TEST_F(GroupLoadTest, ASharedImageGetsTheFlagsOfEveryEntryButItsAlphaOnlyOnce)
{
    folder.WritePng("shared.png", 2, 1, 0xFF808080);
    folder.WritePng("mask.png", 2, 1, 0xFF000040);
    // The two masks differ, so the resulting alpha tells which of them was applied.
    folder.WritePng("mask2.png", 2, 1, 0xFF000010);
    Read(R"(<Resources id="g">
  <Image id="FIRST" path="shared.png" alphaimage="mask.png" nopal=""/>
  <Image id="SECOND" path="shared.png" alphaimage="mask2.png" nopal="" cols="2" a4r4g4b4=""/>
</Resources>)");
    ASSERT_TRUE(manager.LoadGroup("g")) << manager.GetFailureText();
    Quor::MemoryImage* const image = ImageOf("FIRST");
    // Both entries name the same file, so the cache gives them one image.
    EXPECT_EQ(image, ImageOf("SECOND"));
    // 0x40 comes from the first entry's mask. The second entry's 0x10 is not applied on top, while
    // its column count and texture flag, checked next, do reach the image.
    EXPECT_EQ(image->GetBits()[0] >> 24, 0x40u);
    EXPECT_EQ(image->mNumCols, 2);
    EXPECT_EQ(image->mTextureFlags, Quor::TextureFlagA4R4G4B4);
}

TEST_F(GroupLoadTest, GroupsDifferingInCaseCountAndUnloadBySpelling)
{
    folder.WritePng("a.png", 1, 1, 0xFF000000);
    folder.WritePng("b.png", 1, 1, 0xFF000000);
    Read(R"(<Resources id="Menu"><Image path="a.png"/><Sound id="S" path="s"/></Resources>
<Resources id="MENU"><Image path="b.png"/></Resources>)");
    // Counting goes by exact spelling: "Menu" has an image and a sound, "MENU" one image.
    EXPECT_EQ(manager.GetGroupResourceCount("Menu"), 2);
    EXPECT_EQ(manager.GetGroupResourceCount("MENU"), 1);
    ASSERT_TRUE(manager.LoadGroup("menu"));  // one list for every spelling
    // An entry without an id is known by its file name without the extension, so b.png is found as
    // "b".
    EXPECT_NE(ImageOf("b"), nullptr);

    // Deleting goes by exact spelling as well. The image a and the sound are unloaded while b from
    // "MENU" stays, but the loaded mark is shared by all spellings and is gone for each of them.
    manager.DeleteGroup("Menu");
    EXPECT_THROW(manager.GetImageOrThrow("a"), ResourceManagerException);
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_FALSE(manager.IsGroupLoaded("menu"));
    manager.BeginGroupLoad("menu");  // clears the lookup's error
    EXPECT_NE(ImageOf("b"), nullptr);

    // Unloaded entries load again with their group.
    EXPECT_EQ(LoadStepByStep("Menu"), 2);
}

TEST_F(GroupLoadTest, DeletingTheEmptyGroupUnloadsEverything)
{
    folder.WritePng("a.png", 1, 1, 0xFF000000);
    Read(R"(<Resources id="One"><Image path="a.png"/><Font id="F" path="!sys:Arial" size="9"/></Resources>
<Resources id="Two"><Sound id="S" path="s"/></Resources>)");
    ASSERT_TRUE(manager.LoadGroup("One"));
    ASSERT_TRUE(manager.LoadGroup("Two"));
    // An empty name stands for all groups, both here and in the count below.
    manager.DeleteGroup("");
    EXPECT_TRUE(host.sounds.empty());
    // GetFont returns null for a font that is not loaded, where GetFontOrThrow would throw.
    EXPECT_EQ(manager.GetFont("F"), nullptr);
    // Counts the image and the font of "One" and the sound of "Two".
    EXPECT_EQ(manager.GetGroupResourceCount(""), 3);  // entries stay defined
}

TEST_F(GroupLoadTest, DestroyingTheManagerReleasesItsSounds)
{
    // Uses a manager of its own instead of the fixture's, so that it can be destroyed before the
    // test ends and the slots looked at afterwards.
    auto owned = std::make_unique<ResourceManager>(&host.soundManager, &host.images);
    ASSERT_TRUE(owned->ReadManifest(folder.WriteManifest(
        R"(<Resources id="g"><Sound id="S" path="s"/><Font id="F" path="!sys:Arial" size="9"/></Resources>)")));
    ASSERT_TRUE(owned->LoadGroup("g"));
    // Makes sure that a sound was loaded, or the check after the reset would prove nothing.
    EXPECT_FALSE(host.sounds.empty());
    owned.reset();
    EXPECT_TRUE(host.sounds.empty());
}

struct BadLoad {
    // Also becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* section;   // the body of group "g"; "OK" names a resource that loads
    const char* expected;  // the error, with "@" standing for the test folder
};

class BadLoadTest : public GroupLoadTest, public ::testing::WithParamInterface<BadLoad> {};

TEST_P(BadLoadTest, StopsTheGroupAndKeepsWhatLoadedBefore)
{
    folder.WritePng("ok.png", 2, 2, 0xFF000000);
    // One pixel against the 2 x 2 of ok.png gives the size mismatches in the table.
    folder.WritePng("small.png", 1, 1, 0xFF000000);
    // The fake compares full paths, and the manager passes the path with the folder already in
    // front.
    host.missingSounds.insert(folder.Path("missing.ogg"));
    Read(std::string(R"(<Resources id="g"><Image id="OK" path="ok.png"/>)") + GetParam().section + "</Resources>");

    EXPECT_FALSE(manager.LoadGroup("g"));
    std::string expected = GetParam().expected;
    // Replaces one "@" at a time and searches again from the start, so the test folder's path must
    // not contain an "@" or the loop would not end.
    for (size_t at; (at = expected.find('@')) != std::string::npos;)
        expected.replace(at, 1, folder.Path(""));
    EXPECT_EQ(manager.GetFailureText(), expected);
    EXPECT_FALSE(manager.IsGroupLoaded("g"));
    // Clears the failure first; otherwise the lookup would throw that error even for an image that
    // is loaded.
    manager.BeginGroupLoad("g");
    EXPECT_NE(ImageOf("OK"), nullptr);
}

// Entries load in the order of the manifest, so a "!ref:" to a font further down finds nothing.
// The last row's message has no "@": the image attribute of a font is used as written, without the
// default path in front.
const BadLoad kBadLoads[] = {
    {"MissingImage", R"(<Image id="X" path="nothing.png"/>)", "Failed to load image: @nothing.png"},
    {"MissingAlphaImage", R"(<Image id="X" path="small.png" alphaimage="none.png"/>)",
     "Failed to load image: @none.png"},
    {"AlphaImageSize", R"(<Image id="X" path="small.png" alphaimage="ok.png"/>)",
     "AlphaImage size mismatch between @small.png and @ok.png"},
    {"AlphaGridSize", R"(<Image id="X" path="small.png" alphagrid="ok.png"/>)",
     "GridAlphaImage size mismatch between @small.png and @ok.png"},
    {"MissingSound", R"(<Sound id="X" path="missing.ogg"/>)", "Failed to load sound: @missing.ogg"},
    {"RefToALaterFont", R"(<Font id="X" path="!ref:Y"/><Font id="Y" path="!sys:Arial" size="9"/>)",
     "Ref font not found: Y"},
    {"BrokenDescriptor", R"(<Font id="X" path="broken.txt"/>)", "Failed to load font: @broken.txt"},
    {"MissingGlyphImage", R"(<Font id="X" path="metrics.txt" image="glyphs.png"/>)",
     "Failed to load image: glyphs.png"},
};

INSTANTIATE_TEST_SUITE_P(Errors, BadLoadTest, ::testing::ValuesIn(kBadLoads),
                         [](const auto& info) { return std::string(info.param.name); });

// The entry keeps the glyph image of a failed legacy font; a retry replaces it (the leak check
// of the sanitizer build sees the old one go).
TEST_F(GroupLoadTest, RetryingAFailedLegacyFontReplacesItsGlyphImage)
{
    folder.WritePng("glyphs.png", 8, 8, 0xFFFFFFFF);
    // The image attribute gets the full path because the default path is not added to it. The
    // glyph image then loads, and the missing metrics file is what makes the font fail.
    Read(R"(<Resources id="g"><Font id="X" path="no-metrics.txt" image=")" + folder.Path("glyphs.png") +
         R"("/></Resources>)");
    const std::string expected = "Failed to load font: " + folder.Path("no-metrics.txt");
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(manager.LoadGroup("g"));
        EXPECT_EQ(manager.GetFailureText(), expected);
    }
}

TEST_F(GroupLoadTest, RunningOutOfSoundSlotsFails)
{
    // Naming an id in the map creates its entry, and the fake takes a slot as used when it has
    // one. All 256 are then taken and the search for a free slot returns -1.
    for (int id = 0; id < 256; ++id)
        host.sounds[id].path = "taken";
    Read(R"(<Resources id="g"><Sound id="X" path="x"/></Resources>)");
    EXPECT_FALSE(manager.LoadGroup("g"));
    // This text differs from the "Failed to load sound" of a missing file, so the test shows that
    // the slots were the cause.
    EXPECT_EQ(manager.GetFailureText(), "Out of free sound ids");
}

TEST_F(GroupLoadTest, LookupsOfUnknownOrUnloadedIdsThrowTheFirstError)
{
    // The group is defined but never loaded, so LATER is known to the manager and still has no
    // image. Its file need not exist.
    Read(R"(<Resources id="g"><Image id="LATER" path="later.png"/><Image id="HELD" path="!program"/></Resources>)");
    struct Case {
        const char* name;
        // Held as a function so that the lookup runs inside the try block of the loop and not
        // while the table is built.
        std::function<void()> lookup;
        const char* expected;
    };
    const Case cases[] = {
        {"image", [&] { manager.GetImageOrThrow("LATER"); }, "Image resource not found: LATER"},
        {"sound", [&] { manager.GetSoundOrThrow("NONE"); }, "Sound resource not found: NONE"},
        {"font", [&] { manager.GetFontOrThrow("NONE"); }, "Font resource not found: NONE"},
        {"program", [&] { manager.GetImageOrThrow("HELD"); }, "Image resource not found: HELD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager.BeginGroupLoad("g");  // clears the error
        try {
            c.lookup();
            // Reached when the lookup returns normally, which would otherwise let the case pass
            // unseen.
            ADD_FAILURE() << "no exception";
        } catch (const ResourceManagerException& e) {
            EXPECT_STREQ(e.what(), c.expected);
        }
    }
    // The error stays until cleared: a later lookup reports the earlier one.
    EXPECT_THROW(manager.GetSoundOrThrow("OTHER"), ResourceManagerException);
    try {
        manager.GetSoundOrThrow("OTHER");
    } catch (const ResourceManagerException& e) {
        // HELD was the last case of the loop and nothing has cleared its error since, so two later
        // lookups of OTHER still report it.
        EXPECT_STREQ(e.what(), "Image resource not found: HELD");
    }

    // With this set, a "!program" image that was never supplied comes back as an empty reference
    // instead of an exception, even though the earlier error has not been cleared.
    manager.SetAllowMissingProgramImages(true);
    EXPECT_EQ(manager.GetImageOrThrow("HELD").GetImage(), nullptr);
}

}  // namespace
