// Runs the data-set generator into temporary folders and checks what the game will load:
// the manifest lists every id of the resource table once, in order and group; every file
// it names exists and decodes at the table's size and cel layout; the image fonts' descriptors
// are complete; the songs decode; and a second run gives the same bytes.
#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tremor/ivorbisfile.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/support/TempFolder.h"
#include "tools/datagen/ResourceTable.h"

namespace {

using datagen::ResourceRow;

// Exit status of the generator, or -1 when it died of a signal (a crash).
int RunGenerator(const std::string& out, const std::string& table = BRAMBLEWAY_RESOURCE_TABLE)
{
    // The generator runs in a child process, so a crash in it ends only the child and reaches the
    // test as a wait status instead of taking the test program down.
    const pid_t pid = fork();
    if (pid == 0) {
        // Points the child's standard output and error at /dev/null to keep its messages out of
        // the test log; if that cannot be opened, the output simply stays where it was.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        // The program path appears twice because the second one is argv[0]. The list is variadic,
        // so its end needs a null of real pointer type, hence the cast.
        execl(BRAMBLEWAY_DATAGEN, BRAMBLEWAY_DATAGEN, table.c_str(), out.c_str(), "--jobs", "2",
              static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process, which would otherwise run or be flushed twice. 127 matches neither the
        // 0 nor the 1 that the tests expect.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Walks the tree below root depth first and appends each file's path relative to root, with a
// leading slash, such as "/properties/strings.xml". Start with an empty rel. Entries come in
// readdir's order, which is unspecified, so sort before comparing two lists.
void ListFiles(const std::string& root, const std::string& rel, std::vector<std::string>& out)
{
    DIR* dir = opendir((root + rel).c_str());
    if (!dir)
        return;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        const std::string child = rel + "/" + name;
        // An entry that cannot be examined, such as a dangling link, is left out of the list.
        if (stat((root + child).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            ListFiles(root, child, out);
        else
            out.push_back(child);
    }
    closedir(dir);
}

// Returns the bytes unchanged, binary files included. A file that cannot be read gives an empty
// string, so callers check the size or the content before they index into it.
std::string ReadText(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(path, bytes))
        return "";
    return std::string(bytes.begin(), bytes.end());
}

// The size is filled in once the header has been read; ok also needs the pixel data to have
// decoded, so test ok before trusting the size.
struct Png {
    bool ok = false;
    unsigned width = 0, height = 0;
};

// Uses libpng's simplified interface in its two steps: the first reads the header, the second
// decodes every pixel. The pixels are thrown away; decoding them is what exposes a file with a
// good header and broken data.
Png DecodePng(const std::string& path)
{
    Png result;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return result;
    // The format must be set before the buffer is sized, since PNG_IMAGE_SIZE depends on it: at
    // four bytes a pixel, a 20 by 20 picture needs 1600 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    result.ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    result.width = image.width;
    result.height = image.height;
    png_image_free(&image);
    return result;
}

// One entry of the manifest with SetDefaults applied.
struct ManifestEntry {
    // id and path already carry the prefixes in force at the entry, while attrs keeps the
    // attributes as written, without them.
    std::string group, tag, id, path;
    std::map<std::string, std::string> attrs;
};

// Just enough of the manifest's XML to follow sections, SetDefaults and entries.
bool ReadManifest(const std::string& xml, std::vector<ManifestEntry>& entries, std::string& error)
{
    // State carried from tag to tag. Closing tags are skipped, so a group lasts until the next
    // Resources element and the prefixes until the next SetDefaults.
    std::string group, pathPrefix, idPrefix;
    for (size_t pos = 0; (pos = xml.find('<', pos)) != std::string::npos;) {
        if (xml.compare(pos, 4, "<!--") == 0) {
            // The game's reader only takes comments with white space after the opener.
            if (pos + 4 >= xml.size() || !isspace(static_cast<unsigned char>(xml[pos + 4]))) {
                error = "comment without a blank after <!--";
                return false;
            }
            // Jumps to the comment's end, so that tags inside a comment are not taken for entries.
            // The search for the next '<' then goes on from there.
            pos = xml.find("-->", pos);
            if (pos == std::string::npos)
                break;
            continue;
        }
        // A tag ends at the first '>', even inside quotes, so attribute values must not contain
        // that character.
        const size_t end = xml.find('>', pos);
        if (end == std::string::npos) {
            error = "unterminated tag";
            return false;
        }
        const std::string tag = xml.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        if (tag.empty() || tag[0] == '?' || tag[0] == '/')
            continue;
        const size_t nameEnd = tag.find_first_of(" /");
        const std::string name = tag.substr(0, nameEnd);
        std::map<std::string, std::string> attrs;
        // Finds each ="  pair, then looks back to the blank for the key and ahead to the quote for
        // the value. In Image id="X", eq is 8, the blank is at 5, so the key is at 6 and 7; the
        // value runs from 10 up to the quote at 11, and the search resumes at 12.
        for (size_t a = nameEnd; a != std::string::npos && a < tag.size();) {
            const size_t eq = tag.find("=\"", a);
            if (eq == std::string::npos)
                break;
            size_t keyStart = tag.find_last_of(' ', eq);
            keyStart = keyStart == std::string::npos ? 0 : keyStart + 1;
            const size_t close = tag.find('"', eq + 2);
            if (close == std::string::npos) {
                error = "unterminated attribute in <" + tag + ">";
                return false;
            }
            attrs[tag.substr(keyStart, eq - keyStart)] = tag.substr(eq + 2, close - eq - 2);
            a = close + 1;
        }
        if (name == "Resources") {
            group = attrs["id"];
        } else if (name == "SetDefaults") {
            // Each SetDefaults replaces both prefixes. An attribute it lacks reads as empty, so
            // the earlier value does not carry over. The slash is added here: path="images" makes
            // the prefix "images/".
            pathPrefix = attrs["path"] + "/";
            idPrefix = attrs["idprefix"];
        } else if (name == "Image" || name == "Sound" || name == "Font") {
            entries.push_back({group, name, idPrefix + attrs["id"], pathPrefix + attrs["path"], attrs});
        } else if (name != "ResourceManifest") {
            // Only the root element may pass without effect. Any other name is an error, so a new
            // kind of entry cannot slip by uncounted.
            error = "unexpected element " + name;
            return false;
        }
    }
    return true;
}

// Shares one loaded table and one data set among the tests of the suite, which is why the members
// are static: each test gets its own fixture object. Tests must only read them, since a change
// would be seen by whichever test runs next.
class DataSet : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        ASSERT_TRUE(datagen::LoadResourceTable(BRAMBLEWAY_RESOURCE_TABLE, rows_, error)) << error;
#if BRAMBLEWAY_DATASET_STAGED
        // A build has staged the data set already: check that one, and let the determinism
        // test compare a fresh run against it.
        first_ = BRAMBLEWAY_DATASET_STAGE;
#else
        ownedFirst_ = std::make_unique<testsupport::TempFolder>();
        first_ = ownedFirst_->path();
        ASSERT_FALSE(first_.empty());
        ASSERT_EQ(RunGenerator(first_), 0);
#endif
    }
    // With a staged set the pointer was never filled, and resetting it does nothing.
    static void TearDownTestSuite() { ownedFirst_.reset(); }
    static std::vector<ResourceRow> rows_;
    static std::string first_;
    static std::unique_ptr<testsupport::TempFolder> ownedFirst_;  // when the tests made the set
};

std::vector<ResourceRow> DataSet::rows_;
std::string DataSet::first_;
std::unique_ptr<testsupport::TempFolder> DataSet::ownedFirst_;

TEST_F(DataSet, ManifestListsEveryTableIdOnceInOrderAndGroup)
{
    std::vector<ManifestEntry> entries;
    std::string error;
    ASSERT_TRUE(ReadManifest(ReadText(first_ + "/properties/resources_full.xml"), entries, error)) << error;
    // Points into rows_, which stays unchanged after the suite's setup, so the pointers remain
    // valid.
    std::vector<const ResourceRow*> expected;
    for (const ResourceRow& r : rows_)
        if (r.InManifest())
            expected.push_back(&r);
    // Has to be fatal: the loop below uses the entries' index on expected as well.
    ASSERT_EQ(entries.size(), expected.size());
    std::set<std::string> seen;
    std::map<std::string, int> kinds;
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i]->id);
        EXPECT_EQ(entries[i].id, expected[i]->id) << "resource number " << i;
        EXPECT_EQ(entries[i].group, expected[i]->group);
        EXPECT_TRUE(seen.insert(entries[i].id).second) << "listed twice";
        ++kinds[entries[i].tag];
    }
    // The game binds 450 resources: 406 pictures, 39 sounds, 5 fonts.
    EXPECT_EQ(entries.size(), 450u);
    EXPECT_EQ(kinds["Image"], 406);
    EXPECT_EQ(kinds["Sound"], 39);
    EXPECT_EQ(kinds["Font"], 5);
    const std::vector<std::string> groups = {"Init",
                                             "TitleScreen",
                                             "Main_Menu",
                                             "Habitat_Amazon",
                                             "Habitat_GrandCanyon",
                                             "Habitat_Alaska",
                                             "Habitat_Arctic",
                                             "Habitat_Europe",
                                             "Habitat_Desert",
                                             "Habitat_Africa",
                                             "Habitat_Asia",
                                             "Habitat_Australia",
                                             "Habitat_Pacific",
                                             "Game"};
    // Collapses each run of equal groups to one name. A group split in two shows up twice, as
    // Init, Init, Game, Init gives Init, Game, Init, and so fails the comparison.
    std::vector<std::string> order;
    for (const ManifestEntry& e : entries)
        if (order.empty() || order.back() != e.group)
            order.push_back(e.group);
    EXPECT_EQ(order, groups);
}

TEST_F(DataSet, EveryManifestFileDecodesAtTheTableSize)
{
    std::vector<ManifestEntry> entries;
    std::string error;
    ASSERT_TRUE(ReadManifest(ReadText(first_ + "/properties/resources_full.xml"), entries, error)) << error;
    std::map<std::string, const ResourceRow*> byId;
    for (const ResourceRow& r : rows_)
        byId[r.id] = &r;
    for (const ManifestEntry& e : entries) {
        SCOPED_TRACE(e.id);
        // Looking up an unknown id inserts a null pointer, which the next assertion catches before
        // row is used.
        const ResourceRow* row = byId[e.id];
        ASSERT_NE(row, nullptr);
        const std::string path = first_ + "/" + e.path;
        if (e.tag == "Image") {
            const Png png = DecodePng(path);
            ASSERT_TRUE(png.ok) << path;
            EXPECT_EQ(png.width, unsigned(row->width));
            // The cels are stacked from top to bottom, so only the height grows: a row of height
            // 86 with 3 cels needs a picture 258 high.
            EXPECT_EQ(png.height, unsigned(row->height * row->cels));
            // The manifest may leave out rows and anim; a missing one counts as 1 and "none".
            EXPECT_EQ(e.attrs.count("rows") ? std::stoi(e.attrs.at("rows")) : 1, row->cels);
            EXPECT_EQ(e.attrs.count("anim") ? e.attrs.at("anim") : "none", row->anim);
        } else if (e.tag == "Sound") {
            // The loader tries the path with .wav first: 16-bit PCM with some data.
            const std::string wav = ReadText(path + ".wav");
            // Stops here on a missing or short file, because the checks below index up to byte 34.
            // 44 bytes is the size of a plain PCM header with no samples.
            ASSERT_GE(wav.size(), 44u) << path;
            EXPECT_EQ(wav.substr(0, 4), "RIFF");
            EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
            EXPECT_EQ(static_cast<uint8_t>(wav[20]), 1);   // PCM
            EXPECT_EQ(static_cast<uint8_t>(wav[34]), 16);  // bits per sample
            EXPECT_GT(wav.size(), 44u + 200);
        } else {
            // Descriptor: as many characters as rectangles, widths and offsets, and a glyph
            // sheet that holds every rectangle.
            const std::string text = ReadText(path);
            ASSERT_FALSE(text.empty()) << path;
            // Returns the text from the command's name up to its ";\n". A lone semicolon does not
            // end it, since ';' can itself be a quoted character in the list. A missing command
            // gives an empty string, which then counts as 0 characters or -1 groups and fails the
            // checks.
            auto listOf = [&](const std::string& command) {
                const size_t at = text.find(command);
                if (at == std::string::npos)
                    return std::string();
                return text.substr(at, text.find(";\n", at) - at);
            };
            auto countChars = [](const std::string& list) {
                int n = 0;
                for (size_t i = 0; i < list.size(); ++i)
                    if (list[i] == '\'' || list[i] == '"') {
                        const char q = list[i];
                        // Steps over the opening quote and the first byte of the character, so a
                        // quote that is itself the character is not taken for the closing one. The
                        // loop below passes the remaining bytes of a multi-byte character.
                        i += 2;
                        if (i < list.size() && list[i] == '\\')
                            ++i;  // escaped backslash
                        while (i < list.size() && list[i] != q)
                            ++i;
                        ++n;
                    }
                return n;
            };
            // Counts opening brackets: "((1 2 3 4), (5 6 7 8))" has three, less the outer one
            // leaves two groups.
            auto countGroups = [](const std::string& list) {
                int n = 0;
                for (const char c : list)
                    n += c == '(';
                return n - 1;  // the outer list
            };
            const int chars = countChars(listOf("Define Chars"));
            // Printable ASCII, codes 32 to 126, makes 95 characters.
            EXPECT_GE(chars, 95);
            EXPECT_EQ(countGroups(listOf("Define Rects")), chars);
            EXPECT_EQ(countGroups(listOf("LayerSetCharOffsets")), chars);
            const size_t q = text.find("LayerSetImage Main '");
            ASSERT_NE(q, std::string::npos);
            // The search text is 20 characters long, so q + 20 is the first letter of the sheet's
            // name, which runs to the next quote. The name is relative to the descriptor's own
            // folder.
            const std::string sheet = text.substr(q + 20, text.find('\'', q + 20) - q - 20);
            const Png png = DecodePng(path.substr(0, path.find_last_of('/') + 1) + sheet);
            ASSERT_TRUE(png.ok) << sheet;
            const std::string rects = listOf("Define Rects");
            // Starts at the outer bracket, the one followed by a blank, and moves from there to
            // each inner one.
            for (size_t at = rects.find("( "); (at = rects.find('(', at + 1)) != std::string::npos;) {
                unsigned x = 0, y = 0, w = 0, h = 0;
                ASSERT_EQ(std::sscanf(rects.c_str() + at, "(%u %u %u %u)", &x, &y, &w, &h), 4);
                // A rectangle may touch the edge: x 60 with w 4 fits a sheet 64 wide.
                EXPECT_LE(x + w, png.width);
                EXPECT_LE(y + h, png.height);
            }
        }
    }
}

TEST_F(DataSet, SongsDecodeAsLoopsOfThirtyToNinetySeconds)
{
    int songs = 0;
    for (const ResourceRow& r : rows_) {
        // Songs are found through the table, since the manifest reader above accepts no element
        // for them.
        if (r.kind != "music")
            continue;
        SCOPED_TRACE(r.file);
        ++songs;
        FILE* file = std::fopen((first_ + "/" + r.file).c_str(), "rb");
        ASSERT_NE(file, nullptr);
        OggVorbis_File vf;
        ASSERT_EQ(ov_open(file, &vf, nullptr, 0), 0);  // takes over the FILE
        EXPECT_EQ(ov_info(&vf, -1)->channels, 2);
        // Tremor gives the length as whole milliseconds, not as seconds in floating point; -1 asks
        // for the entire file.
        const long long ms = ov_time_total(&vf, -1);
        EXPECT_GE(ms, 30000);
        EXPECT_LE(ms, 90000);
        char buffer[8192];
        int section = 0;
        long got = 0;
        long long bytes = 0;
        // A read may return less than the buffer holds, so only 0 marks the end; a negative result
        // is an error and also leaves the loop, to be caught below.
        while ((got = ov_read(&vf, buffer, sizeof buffer, &section)) > 0)
            bytes += got;
        EXPECT_EQ(got, 0) << "decode error";
        EXPECT_GT(bytes, 0);
        ov_clear(&vf);
    }
    // Without this count the test would pass on a table that has no music rows at all.
    EXPECT_EQ(songs, 16);
}

TEST_F(DataSet, SecondRunGivesIdenticalBytes)
{
    const testsupport::TempFolder secondFolder;
    const std::string second = secondFolder.path();
    ASSERT_FALSE(second.empty());
    ASSERT_EQ(RunGenerator(second), 0);
    std::vector<std::string> a, b;
    ListFiles(first_, "", a);
    ListFiles(second, "", b);
    // The build adds the hand-written string table to its staged set; the generator does not.
    a.erase(std::remove(a.begin(), a.end(), "/properties/strings.xml"), a.end());
    // Both lists hold paths relative to their own root, so once sorted they can be compared
    // directly.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    // Compares inside EXPECT_TRUE so that a failure prints just the file's name; EXPECT_EQ would
    // print the contents of both files.
    for (const std::string& f : a)
        EXPECT_TRUE(ReadText(first_ + f) == ReadText(second + f)) << f << " differs";
}

// Needs no data set, so it stays outside the fixture and does not depend on its setup.
TEST(DataSetGenerator, BadRowsFailWithAnErrorNotACrash)
{
    const std::string header = "id\tgroup\tkind\tfile\twidth\theight\tcels\tanim\tdelay\trecipe\targ\n";
    // Every row has all eleven columns of the header, so what is tested is the handling of bad
    // values, not of a wrong column count.
    const std::vector<std::string> rows = {
        "IMAGE_X\tGame\timage\timages/x.png\t20\t20\t1\tnone\t0\temoji\tnot-hex\n",
        // A code point with trailing letters, and a misspelt drawn creature whose first letter is
        // a hex digit: neither may pass as a short code point.
        "IMAGE_X\tGame\timage\timages/x.png\t20\t20\t1\tnone\t0\temoji\t1F41Fz\n",
        "IMAGE_X\tGame\timage\timages/x.png\t86\t86\t1\tnone\t0\ttile\tPA clownfsh\n",
        "IMAGE_X\tGame\timage\timages/x.png\t20\t20\t1\tnone\t0\tno_such_recipe\t-\n",
        "FONT_X\tInit\tfont\tfonts/x.txt\t0\t0\t1\tnone\t0\tfont\tDejaVuSans.ttf 0 32 126\n",
        "MUSIC_X\t-\tmusic\tmusic/x.ogg\t0\t0\t1\tnone\t0\tsong\tno_such_song\n",
        "IMAGE_X\tGame\timage\timages/x.png\t20\t20\t1\tsideways\t0\tword\tx\n",
    };
    for (const std::string& row : rows) {
        const testsupport::TempFolder temp;
        const std::string folder = temp.path();
        ASSERT_FALSE(folder.empty());
        const std::string table = folder + "/table.tsv";
        FILE* f = std::fopen(table.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs((header + row).c_str(), f);
        // Closing flushes the table to disk before the generator, a separate process, opens it.
        std::fclose(f);
        // Exactly 1 is wanted: success gives 0, a crash -1 and a generator that could not be
        // started 127, and each of these must fail the test.
        EXPECT_EQ(RunGenerator(folder + "/out", table), 1) << row;
    }
}

}  // namespace
