// Reading the resource manifest: entries, prefixes, attributes and the errors of bad manifests.
#include "framework/resources/ResourceManager.h"

#include "FakeResourceHost.h"
#include "ResourceTestFiles.h"

#include <gtest/gtest.h>

namespace {

using Quor::ResourceManager;
using restest::FakeResourceHost;
using restest::TestFolder;

// Feeds small XML manifests to ReadManifest and compares the recorded entries, group counts and
// failure text with values worked out by hand. Read has TestFolder wrap section markup in a root
// element and write it to disk, then hands the path to the manager; tests that need a broken or
// unclosed root write the whole file themselves. Image, Sound and Font look an entry up by its
// full id, prefix included. GoogleTest builds a new fixture for each test, so two reads share
// defaults and entries only inside one test. The table of bad manifests runs on a fixture derived
// from this one.
class ManifestTest : public ::testing::Test {
protected:
    // The file name is fixed, so a second call in the same test overwrites the first file; a test
    // that needs two files names the other one itself.
    bool Read(const std::string& sections) { return manager.ReadManifest(folder.WriteManifest(sections)); }

    const ResourceManager::ImageRes& Image(const std::string& id) const
    {
        // The map holds base entries, and the unchecked cast relies on the image map holding
        // nothing but ImageRes. An unknown id makes at() throw std::out_of_range, which fails the
        // test.
        return static_cast<const ResourceManager::ImageRes&>(*manager.GetImages().at(id));
    }
    const ResourceManager::SoundRes& Sound(const std::string& id) const
    {
        return static_cast<const ResourceManager::SoundRes&>(*manager.GetSounds().at(id));
    }
    const ResourceManager::FontRes& Font(const std::string& id) const
    {
        return static_cast<const ResourceManager::FontRes&>(*manager.GetFonts().at(id));
    }

    TestFolder folder;
    FakeResourceHost host;
    // Stays below host: members are built in order and destroyed in reverse, so the two pointers
    // are valid for the manager's whole life.
    ResourceManager manager{&host.soundManager, &host.images};
};

TEST_F(ManifestTest, AnEmptyManifestReadsAndDefinesNothing)
{
    EXPECT_TRUE(Read(""));
    EXPECT_FALSE(manager.HasFailed());
    EXPECT_TRUE(manager.GetImages().empty());
    EXPECT_EQ(manager.GetGroupResourceCount(""), 0);
}

TEST_F(ManifestTest, IdsAndPathsTakeTheDefaultsOfTheirSection)
{
    ASSERT_TRUE(Read(R"(<Resources id="Menu">
  <SetDefaults path="images/" idprefix="IMAGE_"/>
  <Image path="logo.png"/>
  <Image id="BACK" path="a/b.c/d.e.png"/>
  <Image path="a/b.c/d.e.png"/>
  <Image id="HELD" path="!program"/>
  <Image id="BLANK" path="!blank"/>
  <SetDefaults path="sounds\" idprefix="SOUND_\"/>
  <Sound path="click"/>
  <Sound id="LOGO" path="click"/>
</Resources>
<Resources id="Later"><Image path="more.png"/></Resources>
)")) << manager.GetFailureText();

    struct Case {
        const char* id;
        const char* path;
        const char* group;
        bool fromProgram;
    };
    const Case cases[] = {
        {"IMAGE_logo", "images/logo.png", "Menu", false},
        {"IMAGE_BACK", "images/a/b.c/d.e.png", "Menu", false},
        {"IMAGE_d.e", "images/a/b.c/d.e.png", "Menu", false},
        {"IMAGE_HELD", "!program", "Menu", true},
        {"IMAGE_BLANK", "!blank", "Menu", false},
        // Defaults stay in force across sections.
        {"SOUND_more", "sounds/more.png", "Later", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Checked before the lookups below, so that a missing id is reported with its trace
        // instead of as an exception from at().
        ASSERT_EQ(manager.GetImages().count(c.id), 1u);
        EXPECT_EQ(Image(c.id).mPath, c.path);
        EXPECT_EQ(Image(c.id).mGroup, c.group);
        EXPECT_EQ(Image(c.id).mFromProgram, c.fromProgram);
    }
    // Two entries may share one path, since only the id has to be unique.
    EXPECT_EQ(Sound("SOUND_click").mPath, "sounds/click");
    EXPECT_EQ(Sound("SOUND_LOGO").mPath, "sounds/click");
}

TEST_F(ManifestTest, AnEmptyDefaultPathGivesTheRootPrefix)
{
    // An empty path still counts as a default and is joined with a slash, giving /x.png. With no
    // SetDefaults at all the path stays as written.
    ASSERT_TRUE(Read(R"(<Resources id="g"><SetDefaults path=""/><Image path="x.png"/></Resources>)"));
    EXPECT_EQ(Image("x").mPath, "/x.png");
}

TEST_F(ManifestTest, ImageAttributesFillTheEntry)
{
    // Has to come before Read, or drop3d would be parsed in 2D mode and come out without
    // mDropBits.
    host.display.Set3D(true);
    // Flag attributes work by presence, not value: a4r4g4b4="0" still turns the flag on.
    ASSERT_TRUE(Read(R"(<Resources id="g">
  <SetDefaults path="img"/>
  <Image id="plain" path="p.png"/>
  <Image id="flags" path="f.png" nopal="" a4r4g4b4="0" a8r8g8b8="" ddsurface="" minsubdivide="" noalpha=""
         alphaimage="f_a.png" alphagrid="grid.png" alphacolor="ff8000" variant="Dark" rows="2" cols="3"
         extra="kept"/>
  <Image id="drop3d" path="d.png" nobits3d=""/>
  <Image id="drop2d" path="e.png" nobits2d=""/>
  <Image id="pingpong" path="pp.png" anim="PingPong" rows="3" framedelay="5"/>
  <Image id="loop" path="l.png" anim="loop" cols="8" perframedelay="4,,3" begindelay="7"/>
  <Image id="mapped" path="m.png" anim="once" rows="3" framemap="4,2,3"/>
  <Image id="still" path="s.png" anim="none" framemap="1,2"/>
</Resources>)"))
        << manager.GetFailureText();

    // An entry with only an id and a path shows the starting values; nopal and noalpha exist to
    // clear the two that start out true.
    const auto& plain = Image("plain");
    EXPECT_TRUE(plain.mPalletize);
    EXPECT_TRUE(plain.mAutoAlpha);
    EXPECT_FALSE(plain.mDropBits);
    EXPECT_EQ(plain.mAlphaColor, 0xFFFFFFu);
    EXPECT_EQ(plain.mRows, 1);
    EXPECT_EQ(plain.mCols, 1);
    EXPECT_EQ(plain.mAnimInfo.mAnimType, Quor::AnimType_None);

    const auto& flags = Image("flags");
    EXPECT_FALSE(flags.mPalletize);
    EXPECT_FALSE(flags.mAutoAlpha);
    EXPECT_TRUE(flags.mA4R4G4B4);
    EXPECT_TRUE(flags.mA8R8G8B8);
    EXPECT_TRUE(flags.mDDSurface);
    EXPECT_TRUE(flags.mMinimizeSubdivisions);
    // The alpha pictures take the section's default path just as the main path does: img and
    // f_a.png give img/f_a.png.
    EXPECT_EQ(flags.mAlphaImage, "img/f_a.png");
    EXPECT_EQ(flags.mAlphaGridImage, "img/grid.png");
    // The colour is read as hexadecimal without any prefix.
    EXPECT_EQ(flags.mAlphaColor, 0xFF8000u);
    EXPECT_EQ(flags.mVariant, "Dark");
    EXPECT_EQ(flags.mRows, 2);
    EXPECT_EQ(flags.mCols, 3);
    // An attribute the parser has no field for is still kept as text under its own name.
    EXPECT_EQ(flags.mAttributes.at("extra"), "kept");

    // The 3D question is asked while parsing.
    EXPECT_TRUE(Image("drop3d").mDropBits);
    EXPECT_FALSE(Image("drop2d").mDropBits);

    const auto& pingpong = Image("pingpong").mAnimInfo;
    EXPECT_EQ(pingpong.mAnimType, Quor::AnimType_PingPong);
    EXPECT_EQ(pingpong.mFrameDelay, 5);
    // Three cels run up and back without repeating either end, so n cels give 2n - 2 steps, here
    // 4.
    EXPECT_EQ(pingpong.mFrameMap, (std::vector<int>{0, 1, 2, 1}));

    const auto& loop = Image("loop").mAnimInfo;
    EXPECT_EQ(loop.mAnimType, Quor::AnimType_Loop);
    // One default row times 8 columns. The delay list names only three frames, so the other five
    // are filled with the default delay of 1.
    EXPECT_EQ(loop.mNumFrames, 8);
    // The empty piece reads as 0 and then takes the default delay; the begin delay wins frame 0.
    EXPECT_EQ(loop.mPerFrameDelay, (std::vector<int>{7, 1, 3, 1, 1, 1, 1, 1}));

    // A frame map given in the manifest is used in its written order; with anim="none" it is left
    // out of the entry.
    EXPECT_EQ(Image("mapped").mAnimInfo.mFrameMap, (std::vector<int>{4, 2, 3}));
    EXPECT_TRUE(Image("still").mAnimInfo.mFrameMap.empty());
}

TEST_F(ManifestTest, NoBitsFlagsFollowThe3DModeWithout3D)
{
    // The display is left in its 2D state here, so nobits3d has no effect while nobits2d and plain
    // nobits both drop bits.
    ASSERT_TRUE(Read(R"(<Resources id="g"><Image id="a" path="a" nobits3d=""/><Image id="b" path="b" nobits2d=""/>
<Image id="c" path="c" nobits=""/></Resources>)"));
    EXPECT_FALSE(Image("a").mDropBits);
    EXPECT_TRUE(Image("b").mDropBits);
    EXPECT_TRUE(Image("c").mDropBits);
}

// A bad manifest's cel counts must not divide by zero or build huge animation tables later.
TEST_F(ManifestTest, CelCountsOutsideTheSaneRangeAreClamped)
{
    ASSERT_TRUE(Read(R"(<Resources id="g">
  <Image id="zero" path="a" rows="0" cols="-4"/>
  <Image id="junk" path="b" rows="many"/>
  <Image id="huge" path="c" rows="2000000000" anim="pingpong"/>
</Resources>)"));
    // Zero, negative and non-numeric counts all end up as 1, the lowest count allowed.
    EXPECT_EQ(Image("zero").mRows, 1);
    EXPECT_EQ(Image("zero").mCols, 1);
    EXPECT_EQ(Image("junk").mRows, 1);
    EXPECT_EQ(Image("huge").mRows, ResourceManager::kMaxCels);
    // A ping-pong map over n cels has 2n - 2 steps, so clamping the rows first keeps it under
    // twice the limit.
    EXPECT_LE(Image("huge").mAnimInfo.mFrameMap.size(), size_t(2 * ResourceManager::kMaxCels));
}

TEST_F(ManifestTest, SoundAndFontAttributes)
{
    // Each kind has its own map, so an image and a sound may both be called "same" without being a
    // duplicate.
    ASSERT_TRUE(Read(R"(<Resources id="g">
  <Image id="same" path="x.png"/>
  <Sound id="same" path="x" volume="0.5" pan="-2000"/>
  <Sound id="bare" path="y"/>
  <Font id="sys" path="!sys:Arial Unicode MS" size="12" bold="" shadow="0"/>
  <Font id="legacy" path="metrics.txt" image="glyphs.png" tags="a, b"/>
  <Font id="ref" path="!ref:sys"/>
</Resources>)"))
        << manager.GetFailureText();
    EXPECT_DOUBLE_EQ(Sound("same").mVolume, 0.5);
    EXPECT_EQ(Sound("same").mPan, -2000);
    // A negative volume marks "not given", which keeps it apart from a real volume of 0.
    EXPECT_LT(Sound("bare").mVolume, 0.0);
    EXPECT_EQ(Sound("bare").mPan, 0);

    const auto& sys = Font("sys");
    EXPECT_TRUE(sys.mSysFont);
    // The !sys: marker is cut off and sets mSysFont, and spaces in the font name survive. The
    // !ref: path below keeps its marker.
    EXPECT_EQ(sys.mPath, "Arial Unicode MS");
    EXPECT_EQ(sys.mSize, 12);
    EXPECT_TRUE(sys.mBold);
    // Presence decides here as well: shadow="0" turns the shadow on.
    EXPECT_TRUE(sys.mShadow);
    EXPECT_FALSE(sys.mItalic);
    EXPECT_FALSE(sys.mUnderline);

    EXPECT_FALSE(Font("legacy").mSysFont);
    EXPECT_EQ(Font("legacy").mImagePath, "glyphs.png");
    EXPECT_EQ(Font("legacy").mTags, "a, b");
    EXPECT_EQ(Font("ref").mPath, "!ref:sys");
}

TEST_F(ManifestTest, AnOpenSectionAtTheEndKeepsItsEntries)
{
    // Neither the section nor the root is closed. Running out of input is accepted, while a wrong
    // closing tag is a syntax error.
    const std::string path = folder.Write("open.xml", R"(<ResourceManifest><Resources id="g"><Image path="a.png"/>)");
    EXPECT_TRUE(manager.ReadManifest(path)) << manager.GetFailureText();
    EXPECT_EQ(manager.GetImages().count("a"), 1u);
}

TEST_F(ManifestTest, SectionsWithTheSameIdInAnyCaseShareOneGroup)
{
    ASSERT_TRUE(Read(R"(<Resources id="Menu"><Image path="a.png"/></Resources>
<Resources id="MENU"><Image path="b.png"/></Resources>)"));
    // An entry keeps the group id as its own section spelled it.
    EXPECT_EQ(Image("b").mGroup, "MENU");
    EXPECT_EQ(manager.GetGroupResourceCount("Menu"), 1);
    EXPECT_EQ(manager.GetGroupResourceCount("MENU"), 1);
}

TEST_F(ManifestTest, ASecondManifestStartsWithTheDefaultsTheFirstLeft)
{
    // This section has no entries; it only leaves the path and prefix that x.png picks up in the
    // second file, becoming I_x at img/x.png.
    ASSERT_TRUE(Read(R"(<Resources id="g"><SetDefaults path="img" idprefix="I_"/></Resources>)"));
    ASSERT_TRUE(manager.ReadManifest(folder.Write("second.xml",
                                                  R"(<ResourceManifest><Resources id="h"><Image path="x.png"/>
</Resources></ResourceManifest>)")));
    EXPECT_EQ(Image("I_x").mPath, "img/x.png");
}

TEST_F(ManifestTest, RedefinitionWhenAllowedUpdatesTheEntry)
{
    // Without this switch the second "a" would stop the read with "Resource already defined."
    manager.SetAllowAlreadyDefinedResources(true);
    ASSERT_TRUE(Read(R"(<Resources id="g"><Image id="a" path="one.png"/><Image id="a" path="two.png" rows="4"/>
</Resources>)"))
        << manager.GetFailureText();
    EXPECT_EQ(Image("a").mPath, "two.png");
    EXPECT_EQ(Image("a").mRows, 4);
    // The entry is changed in place and not listed in its group a second time.
    EXPECT_EQ(manager.GetGroupResourceCount("g"), 1);
}

struct BadManifest {
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* text;      // the whole file
    const char* expected;  // the error before its line and file suffix
    int line;              // 0: no suffix at all
};

class BadManifestTest : public ManifestTest, public ::testing::WithParamInterface<BadManifest> {};

TEST_P(BadManifestTest, FailsWithTheFirstErrorAndItsPlace)
{
    const BadManifest& c = GetParam();
    const std::string path = folder.Write("bad.xml", c.text);
    EXPECT_FALSE(manager.ReadManifest(path));
    EXPECT_TRUE(manager.HasFailed());
    // The path is known only at run time, so the table holds just the message and the line, and
    // the full text is put together here.
    const std::string suffix = c.line ? " on Line " + std::to_string(c.line) + " in File '" + path + "'" : "";
    EXPECT_EQ(manager.GetFailureText(), c.expected + suffix);
}

const BadManifest kBadManifests[] = {
    {"WrongRoot", "<?xml version=\"1.0\"?>\n<Resources id=\"g\"/>\n", "Expecting ResourceManifest tag", 2},
    {"NoStartTag", "<?xml version=\"1.0\"?>\n", "Expecting ResourceManifest tag", 2},
    {"NoGroupId", "<ResourceManifest>\n<Resources>\n<Image/>\n</Resources></ResourceManifest>", "No id specified.", 2},
    {"TopLevelElement", "<ResourceManifest>\n<Image path=\"a\"/></ResourceManifest>", "Invalid Section 'Image'", 2},
    {"TopLevelText", "<ResourceManifest>\nhello</ResourceManifest>", "Element Not Expected 'hello'", 2},
    {"UnknownElement", "<ResourceManifest><Resources id=\"g\">\n<Music path=\"a\"/>", "Invalid Section 'Music'", 2},
    {"TextInSection", "<ResourceManifest><Resources id=\"g\">\nword</Resources></ResourceManifest>",
     "Element Not Expected 'word'", 2},
    {"NotEmpty", "<ResourceManifest><Resources id=\"g\">\n<Image path=\"a\"><Image path=\"b\"/></Image>",
     "Unexpected element found.", 2},
    {"NoPath", "<ResourceManifest><Resources id=\"g\">\n<Sound id=\"s\"/>", "No path specified.", 2},
    {"EmptyPath", "<ResourceManifest><Resources id=\"g\">\n<Font path=\"\"/>", "No path specified.", 2},
    {"Duplicate", "<ResourceManifest><Resources id=\"g\">\n<Image id=\"a\" path=\"x\"/>\n<Image id=\"a\" path=\"y\"/>",
     "Resource already defined.", 3},
    {"BadAnim", "<ResourceManifest><Resources id=\"g\">\n<Image path=\"x\" anim=\"bounce\"/>",
     "Invalid animation type.", 2},
    {"SysFontNoSize", "<ResourceManifest><Resources id=\"g\">\n<Font path=\"!sys:Arial\"/>", "SysFont needs point size",
     2},
    {"SysFontZeroSize", "<ResourceManifest><Resources id=\"g\">\n<Font path=\"!sys:Arial\" size=\"0\"/>",
     "SysFont needs point size", 2},
};

INSTANTIATE_TEST_SUITE_P(Errors, BadManifestTest, ::testing::ValuesIn(kBadManifests),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManifestTest, AMissingFileFailsWithoutAPlace)
{
    // The file never opens, so there is no line to report and the message carries the path itself.
    EXPECT_FALSE(manager.ReadManifest(folder.Path("absent.xml")));
    EXPECT_EQ(manager.GetFailureText(), "Resource file not found: " + folder.Path("absent.xml"));
}

TEST_F(ManifestTest, ASyntaxErrorReportsTheReadersMessageAndKeepsEarlierEntries)
{
    const std::string path =
        folder.Write("syntax.xml", "<ResourceManifest><Resources id=\"g\">\n<Image path=\"a.png\"/>\n</Wrong>");
    EXPECT_FALSE(manager.ReadManifest(path));
    // Only the place is checked, leaving the XML reader free to word its own message.
    EXPECT_NE(manager.GetFailureText().find(" in File '" + path + "'"), std::string::npos) << manager.GetFailureText();
    // A failed read is not rolled back: the image recorded before the wrong closing tag stays.
    EXPECT_EQ(manager.GetImages().count("a"), 1u);
}

}  // namespace
