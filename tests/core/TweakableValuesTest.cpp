/*
 * Tests how tweakable values are found, read again from source files and reported. Each test
 * builds records by hand in the form a site would leave them, hands them to a registry and lets
 * Reparse read a source file written into a temporary folder. Values are then checked through the
 * holder reached from each record, and messages through the callback that stores the last title
 * and text. The scanning test instead searches a block of raw bytes for the records.
 */
#include "framework/core/TweakableValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using Quor::TweakHolder;
using Quor::TweakRecord;
using Quor::TweakRecordHead;
using Quor::TweakRegistry;

namespace {

// Records as a site leaves them, pointing at a source file of the test's own making.
struct SiteRecord {
    TweakRecord<512> record{};

    // Joins path, line and index without a separator before the line: "/src/a.cpp", 10 and 0
    // become "/src/a.cpp10,0".
    SiteRecord(const std::string& path, int line, int index)
    {
        record.head.notRegistered = 1;
        std::memcpy(record.head.marker, Quor::kTweakMarker, sizeof Quor::kTweakMarker);
        const std::string text = path + std::to_string(line) + "," + std::to_string(index);
        // The extra byte copies the terminating zero.
        std::memcpy(record.text, text.c_str(), text.size() + 1);
    }
    TweakRecordHead* head() { return &record.head; }
    const TweakHolder* holder() const { return Quor::GetTweakHolder(record.head); }
};

class TweakableValuesTest : public testing::Test {
protected:
    // Declared before source, whose initializer asks this folder for a path.
    const testsupport::TempFolder folder;
    const fs::path source = folder.Path("tweaks.cpp");
    std::string title, text;
    // Each message overwrites the one before, so a test sees the last one shown.
    TweakRegistry registry{[this](const std::string& t, const std::string& m) {
        title = t;
        text = m;
    }};

    // Opening truncates the file, so a loop can write new contents for each case. Binary mode
    // keeps line ends as given, and the temporary stream is closed before the function returns.
    void Write(const std::string& contents) { std::ofstream(source, std::ios::binary) << contents; }
};

TEST_F(TweakableValuesTest, SplitsSiteTexts)
{
    struct Case {
        const char* text;
        bool ok;
        const char* path;
        int line, index;
    };
    // The digits just before the comma are the line number and what precedes them is the path.
    // Both must be present, so "120,7" fails because nothing is left for the path.
    const Case cases[] = {
        {"/src/board.cpp120,7", true, "/src/board.cpp", 120, 7},
        {"a1,0", true, "a", 1, 0},
        {"board.cpp120", false, "", 0, 0},
        {"120,7", false, "", 0, 0},  // no path at all
        {"board.cpp,7", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        std::string path;
        int line = 0, index = 0;
        EXPECT_EQ(Quor::SplitTweakText(c.text, path, line, index), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(path, c.path);
            EXPECT_EQ(line, c.line);
            EXPECT_EQ(index, c.index);
        }
    }
}

TEST_F(TweakableValuesTest, ReadsEachKindOfValueFromTheSource)
{
    Write(
        "int a = M(12);\n"
        "float b = M(0.5f);\n"
        "const char* c = M(\"tab\\there \\\"q\\\" \\\\\");\n"
        "// M(99) in a comment is not a site\n"
        "const char* d = \"M(98)\"; int e = M(0x1F);\n"
        "/* M(97)\n"
        "   still a comment */ int f = M(-4), g = M2(2.25);\n"
        "int h = M(LIMIT);\n");
    // M(LIMIT) is not a literal, so its value has to come from this table.
    registry.NamedConstants()["LIMIT"] = 640;
    struct Expect {
        int line;
        int intValue;
        double doubleValue;
        const char* text;
    };
    const Expect expected[] = {
        {1, 12, 0.0, ""}, {2, 0, 0.5, ""},   {3, 0, 0.0, "tab\there \"q\" \\"}, {5, 31, 0.0, ""}, {7, -4, 0.0, ""},
        {7, 0, 2.25, ""}, {8, 640, 0.0, ""},
    };
    // Held by pointer so that a head given to the registry keeps its address while the vector
    // grows.
    std::vector<std::unique_ptr<SiteRecord>> sites;
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
        sites.push_back(std::make_unique<SiteRecord>(source.string(), expected[i].line, static_cast<int>(i)));
        registry.AddRecord(sites.back()->head());
    }
    registry.Register(sites[0]->head());  // the file is re-read once one of its sites ran

    // A baseline this old makes the file just written count as changed, so the first Reparse
    // returns true.
    registry.SetBaseline(1);
    EXPECT_TRUE(registry.Reparse()) << text;
    for (size_t i = 0; i < sites.size(); ++i) {
        const TweakHolder* const holder = sites[i]->holder();
        ASSERT_NE(holder, nullptr) << "line " << expected[i].line;
        EXPECT_TRUE(holder->hasValue);
        EXPECT_EQ(holder->intValue, expected[i].intValue) << "line " << expected[i].line;
        EXPECT_EQ(holder->doubleValue, expected[i].doubleValue) << "line " << expected[i].line;
        EXPECT_EQ(holder->textValue, expected[i].text) << "line " << expected[i].line;
    }
    // Nothing newer since: the values are read again, but the answer is "no changes".
    EXPECT_FALSE(registry.Reparse());
    EXPECT_EQ(title, "MODVAL WARNING!");
    EXPECT_EQ(text, "WARNING: No file changes detected.  Files parsed: \r\n  " + source.string());
}

TEST_F(TweakableValuesTest, SourceErrorsAreReported)
{
    struct Case {
        const char* contents;
        const char* title;
        const char* message;  // after "ERROR in <path> on line "
    };
    const Case cases[] = {
        {"int a = M(twelve);\n", "MODVAL ERROR", "1.  Parsing Error."},
        {"int a = M(1.5x);\n", "MODVAL ERROR", "1.  Parsing Error."},
        {"int a = M(\"bad \\q escape\");\n", "MODVAL ERROR", "1.  Parsing Error."},
        {"int a = M(1);\nconst char* s = \"open \\\n", "MODVAL ERROR", "2: Error parsing quotes"},
        {"int a = M(1);\n// open \\\n", "MODVAL ERROR", "2: Error parsing c++ comment"},
        {"int a = M(1);\n/* open\n\n", "MODVAL ERROR", "3: Error parsing c comment"},
    };
    for (const Case& c : cases) {
        Write(c.contents);
        // A new registry for each case keeps sites and file times of earlier cases out of the
        // result.
        TweakRegistry fresh([this](const std::string& t, const std::string& m) {
            title = t;
            text = m;
        });
        SiteRecord site(source.string(), 1, 0);
        fresh.Register(site.head());
        EXPECT_FALSE(fresh.Reparse()) << c.contents;
        EXPECT_EQ(title, c.title) << c.contents;
        EXPECT_EQ(text, "ERROR in " + source.string() + " on line " + c.message) << c.contents;
    }
}

TEST_F(TweakableValuesTest, MissingSourceStopsTheRun)
{
    SiteRecord site(folder.Path("no_such_source.cpp"), 3, 0);
    registry.Register(site.head());
    EXPECT_FALSE(registry.Reparse());
    EXPECT_EQ(title, "MODVAL ERROR!");
    EXPECT_NE(text.find("ERROR: Unable to open "), std::string::npos);
    EXPECT_NE(text.find(" for reparsing."), std::string::npos);
}

TEST_F(TweakableValuesTest, NoSitesGivesTheWarningWithNone)
{
    EXPECT_FALSE(registry.Reparse());
    EXPECT_EQ(title, "MODVAL WARNING!");
    EXPECT_EQ(text, "WARNING: No file changes detected.  Files parsed: \r\n  none");
}

TEST_F(TweakableValuesTest, ScanFindsRecordsAmongOtherBytes)
{
    SiteRecord a("/src/a.cpp", 10, 0), b("/src/b.cpp", 20, 1), bad("/src/c.cpp", 0, 0);
    // The marker stays intact, but the text can no longer be split into path, line and index, so
    // this record must not be counted.
    std::strcpy(bad.record.text, "no line number");
    std::vector<char> image(64, 'x');
    for (SiteRecord* r : {&a, &bad, &b}) {
        const char* bytes = reinterpret_cast<const char*>(&r->record);
        image.insert(image.end(), bytes, bytes + sizeof r->record);
        // The padding keeps the records from lying back to back, so the scan has to search for
        // each one.
        image.insert(image.end(), 7, '\0');
    }
    EXPECT_EQ(registry.ScanRecords(image.data(), image.data() + image.size()), 2);
}

}  // namespace
