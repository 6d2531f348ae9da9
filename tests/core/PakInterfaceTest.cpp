/*
 * Builds small archives, mounts them in a PakInterface and checks lookup, reading, seeking,
 * searching and the refusal of damaged input. The usual path runs from Bytes through
 * PakWriter::AddFile to WriteArchive, whose returned path goes to AddArchive; ReadFile then opens
 * a name, drains it and closes it. Tests that rely on names relative to the current folder use the
 * PakInCurrentFolder fixture, which changes that process-wide setting and puts it back. Most tests
 * mount into an interface of their own, while the wrapper test works on the shared gPakInterface.
 */
#include "framework/core/PakFormat.h"
#include "framework/core/PakInterface.h"
#include "framework/core/PakWriter.h"
#include "platform/FileSystem.h"

#include "tests/support/ChildWithin.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Stops at the first NUL when given a plain literal, because the literal becomes a std::string
// first. Text with a zero byte inside must be passed as a std::string with an explicit length.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::string WriteArchive(const testsupport::TempFolder& folder, const std::string& name,
                         const std::vector<uint8_t>& bytes)
{
    // The iterator pair keeps zero bytes, which archive headers and sizes are full of; building
    // the string from a char pointer would cut the file at the first one.
    return folder.Write(name, std::string(bytes.begin(), bytes.end()));
}

std::string WriteArchive(const testsupport::TempFolder& folder, const std::string& name, const PakWriter& writer)
{
    return WriteArchive(folder, name, writer.Build());
}

std::string ReadAll(PakInterface& pak, PakStream* stream)
{
    std::string out;
    // Seven bytes is deliberately small against the test data: a 10-byte entry needs two filled
    // reads, so the position kept between FRead calls is exercised too.
    char chunk[7];
    size_t got = 0;
    // With an element size of 1 the result is a byte count, so a short last chunk is appended
    // exactly and 0 ends the loop.
    while ((got = pak.FRead(chunk, 1, sizeof chunk, stream)) > 0)
        out.append(chunk, got);
    return out;
}

// A failed open gives a marker text instead of an empty string, so a comparison can tell an absent
// file from an entry of length zero.
std::string ReadFile(PakInterface& pak, const std::string& path)
{
    PakStream* const stream = pak.FOpen(path.c_str(), "rb");
    if (stream == nullptr)
        return "<missing>";
    const std::string out = ReadAll(pak, stream);
    pak.FClose(stream);
    return out;
}

// Runs a test inside a scratch folder, since archive names are relative to the current folder.
class PakInCurrentFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a null buffer, getcwd allocates the result itself, so it has to be released with
        // free once copied. The old folder is stored before chdir because TearDown runs even when
        // the assertion below fails.
        char* const previous = ::getcwd(nullptr, 0);
        previous_ = previous != nullptr ? previous : "/";
        std::free(previous);
        ASSERT_EQ(::chdir(folder_.path().c_str()), 0);
    }
    // Runs before folder_ is destroyed, so the process has already left the scratch folder by
    // then.
    void TearDown() override { EXPECT_EQ(::chdir(previous_.c_str()), 0); }

    testsupport::TempFolder folder_;
    std::string previous_;
};

}  // namespace

TEST(PakInterface, ArchiveBytesAreScrambledInTheArchiveLayout)
{
    PakWriter writer;
    ASSERT_TRUE(writer.AddFile("a\\b", Bytes("hi"), 0x0102030405060708ull));
    // The layout before scrambling: an 8-byte header, then one record per file, an end flag, and
    // the file data after the whole table. Numbers are stored lowest byte first, so the time
    // 0x0102030405060708 appears as 08 07 and so on down to 01. The 3 before the name is its
    // length.
    const std::vector<uint8_t> plain = {0xC0, 0x4A, 0xC0, 0xBA, 0,    0,    0,    0,           // magic, version
                                        0x00, 3,    'a',  '\\', 'b',  2,    0,    0,    0,     // flags, name, size
                                        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x80,  // time, end of table
                                        'h',  'i'};
    std::vector<uint8_t> expected;
    // Scrambling is a XOR of each byte with 0xF7, header included: the first byte 0xC0 is written
    // as 0x37. The constant is spelled out here instead of calling Scramble, so a change to
    // Scramble shows up as a mismatch.
    for (const uint8_t byte : plain)
        expected.push_back(static_cast<uint8_t>(byte ^ 0xF7));
    EXPECT_EQ(writer.Build(), expected);
    // XOR undoes itself: 0x5A becomes 0xAD, and 0xAD becomes 0x5A again.
    EXPECT_EQ(PakFormat::Unscramble(PakFormat::Scramble(0x5A)), 0x5A);
}

TEST(PakInterface, PackedFolderRoundTripsWhateverTheSpelling)
{
    testsupport::TempFolder source;
    ASSERT_EQ(std::system(("mkdir -p '" + source.path() + "Images/Sub'").c_str()), 0);
    source.Write("Images/Foo.PNG", "foo");
    // The explicit length 3 keeps the zero byte and the b after it, which proves that contents are
    // not handled as C strings.
    source.Write("Images/Sub/deep.txt", std::string("a\0b", 3));
    source.Write("top.xml", "<a/>");
    source.Write("empty", "");
    // The output may lie inside the packed folder; it is never packed into itself.
    source.Write("main.pak", "stale archive");

    std::string error;
    size_t count = 0;
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    ASSERT_TRUE(PakWriter::PackFolder(source.path(), source.path() + "main.pak", error, count)) << error;
    // Foo.PNG, deep.txt, top.xml and empty make four; the stale main.pak in the same folder is not
    // counted.
    EXPECT_EQ(count, 4u);
    ASSERT_TRUE(plat::ReadWholeFile(source.path() + "main.pak", first));
    // The second run finds the first run's archive in the folder. If the output were packed into
    // itself, the two results would differ.
    ASSERT_TRUE(PakWriter::PackFolder(source.path(), source.path() + "main.pak", error, count)) << error;
    ASSERT_TRUE(plat::ReadWholeFile(source.path() + "main.pak", second));
    EXPECT_EQ(first, second) << "packing is deterministic";

    PakInterface pak;
    ASSERT_TRUE(pak.AddArchive(source.path() + "main.pak"));
    // Letter case, slash direction, doubled slashes and a folder followed by .. are all levelled
    // before the lookup. The folder x is in no packed path, so the .. step is resolved on the text
    // alone.
    for (const char* spelling : {"Images/Foo.PNG", "images\\foo.png", "IMAGES//FOO.PNG", "x/../images/foo.png"})
        EXPECT_EQ(ReadFile(pak, spelling), "foo") << spelling;
    EXPECT_EQ(ReadFile(pak, "images/sub/DEEP.TXT"), std::string("a\0b", 3));
    EXPECT_EQ(ReadFile(pak, "top.xml"), "<a/>");
    EXPECT_EQ(ReadFile(pak, "EMPTY"), "");
    EXPECT_EQ(ReadFile(pak, "MAIN.PAK"), "<missing>");

    PakFindData data;
    // The star also matches across folder separators, so deep.txt in Images/Sub is found as well.
    // Results carry only the last part of the name, in the spelling it was packed with.
    PakFindHandle* const search = pak.FindFirst("images\\*.*", &data);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(data.fileName, "Foo.PNG");
    EXPECT_EQ(data.fileSizeLow, 3u);
    // A packed file gets the writer's constant time, not its own modification time.
    EXPECT_EQ(data.lastWriteTime, PakWriter::kFixedFileTime);
    ASSERT_TRUE(pak.FindNext(search, &data));
    EXPECT_EQ(data.fileName, "deep.txt");
    EXPECT_FALSE(pak.FindNext(search, &data));
    EXPECT_EQ(pak.FindEnd(search), 1);
}

TEST(PakInterface, PackingSkipsTheNamedTopFoldersAndEntersNoLinkedFolder)
{
    const testsupport::TempFolder source;
    const testsupport::TempFolder outside;
    ASSERT_TRUE(plat::MakeDirectories(source.path() + "Build/Sub"));
    ASSERT_TRUE(plat::MakeDirectories(source.path() + "art/build"));
    ASSERT_TRUE(plat::MakeDirectories(outside.path() + "folder"));
    source.Write("Build/Sub/skipped.txt", "x");
    source.Write("art/build/kept.txt", "kept");  // only a top-level folder is skipped
    outside.Write("real.txt", "real");
    outside.Write("folder/inside.txt", "inside");
    // The two links differ on purpose: one to a file, whose target's contents are packed under the
    // link's name, and one to a folder, which is not entered.
    ASSERT_EQ(::symlink((outside.path() + "real.txt").c_str(), (source.path() + "linked.txt").c_str()), 0);
    ASSERT_EQ(::symlink((outside.path() + "folder").c_str(), (source.path() + "linkedFolder").c_str()), 0);

    std::string error;
    size_t count = 0;
    // The name to skip is given as build while the folder is called Build, so the comparison
    // ignores case. The archive is written to the other scratch folder, away from the source.
    ASSERT_TRUE(PakWriter::PackFolder(source.path(), outside.path() + "main.pak", error, count, {"build"})) << error;
    // The two are art/build/kept.txt and linked.txt; skipped.txt and inside.txt stay out.
    EXPECT_EQ(count, 2u);
    PakInterface pak;
    ASSERT_TRUE(pak.AddArchive(outside.path() + "main.pak"));
    EXPECT_EQ(ReadFile(pak, "art\\build\\kept.txt"), "kept");
    EXPECT_EQ(ReadFile(pak, "linked.txt"), "real");  // a link to a file packs the file

    EXPECT_FALSE(PakWriter::PackFolder(source.path() + "missing", outside.path() + "other.pak", error, count));
    EXPECT_EQ(error, "not a folder: " + source.path() + "missing");
}

TEST_F(PakInCurrentFolder, ArchiveServesBeforeTheDiskForReadingOnly)
{
    ASSERT_EQ(::mkdir("Data", 0700), 0);
    folder_.Write("Data/Level.txt", "disk");
    folder_.Write("Data/only_disk.txt", "loose");
    PakWriter writer;
    // Differs from the disk file Data/Level.txt in contents as well as case, so the text that
    // comes back tells which source served the read.
    writer.AddFile("data\\level.txt", Bytes("archive"), 0);
    writer.AddFile("data/slashed.txt", Bytes("never"), 0);

    PakInterface pak;
    ASSERT_TRUE(pak.AddArchive(WriteArchive(folder_, "main.pak", writer)));
    EXPECT_EQ(ReadFile(pak, "data\\LEVEL.txt"), "archive");
    // A path below the current folder names the same entry.
    EXPECT_EQ(ReadFile(pak, folder_.path() + "data/level.txt"), "archive");
    // Not in the archive: the disk, found whatever its letter case.
    EXPECT_EQ(ReadFile(pak, "DATA\\ONLY_DISK.TXT"), "loose");
    // Lookups use '\', so a name stored with '/' is never served from the archive.
    EXPECT_EQ(ReadFile(pak, "data/slashed.txt"), "<missing>");

    // A writing mode never looks in the archive.
    PakStream* const update = pak.FOpen("data/level.txt", "r+b");
    ASSERT_NE(update, nullptr);
    // A null entry marks a stream backed by a file on disk rather than by an archive.
    EXPECT_EQ(update->entry, nullptr);
    EXPECT_EQ(ReadAll(pak, update), "disk");
    EXPECT_EQ(pak.FClose(update), 0);
}

TEST_F(PakInCurrentFolder, WrappersGoThroughThePublishedInterface)
{
    ASSERT_NE(GetSharedPakInterface(), nullptr);
    EXPECT_EQ(GetSharedPakInterface(), gPakInterface);
    {
        // A second interface does not replace the published one.
        PakInterface second;
        // Checked while the second interface is still alive; the rest of the test then uses
        // gPakInterface after it is gone, so its destruction must not clear the published pointer.
        EXPECT_EQ(GetSharedPakInterface(), gPakInterface);
    }

    PakWriter writer;
    writer.AddFile("wrapped\\x.txt", Bytes("x\r\ny"), 0);
    ASSERT_TRUE(gPakInterface->AddArchive(WriteArchive(folder_, "wrapped.pak", writer)));
    PakStream* const stream = PakFOpen("Wrapped/X.txt", "r");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(PakFGetC(stream), 'x');
    EXPECT_EQ(PakFGetC(stream), '\n');
    EXPECT_EQ(PakUnGetC('\n', stream), '\n');
    // The entry holds x, CR, LF, y. Reading x moves to 1, reading the line break passes both CR
    // and LF to 3, and the pushback steps back a single byte to 2, onto the LF.
    EXPECT_EQ(PakFTell(stream), 2);
    EXPECT_EQ(PakFSeek(stream, -1, SEEK_END), 0);
    char last = 0;
    EXPECT_EQ(PakFRead(&last, 1, 1, stream), 1u);
    EXPECT_EQ(last, 'y');
    // End of file is reported as soon as the last byte has been consumed. C stdio would need one
    // more read that fails before feof turned true.
    EXPECT_NE(PakFEof(stream), 0);
    EXPECT_EQ(PakFClose(stream), 0);

    folder_.Write("loose.txt", "z");
    PakStream* const loose = PakFOpen("LOOSE.TXT", "rb");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(PakFGetC(loose), 'z');
    EXPECT_EQ(PakFGetC(loose), -1);
    EXPECT_EQ(PakFClose(loose), 0);
    EXPECT_EQ(PakFOpen("missing.txt", "rb"), nullptr);
}

TEST(PakInterface, SeekTellAndUnGetClampToTheEntry)
{
    testsupport::TempFolder folder;
    PakWriter writer;
    writer.AddFile("ten", Bytes("0123456789"), 0);
    // A second entry gives the reads something to run into: a read that passed the end of the
    // first could return bytes of NEXT.
    writer.AddFile("next", Bytes("NEXT"), 0);
    PakInterface pak;
    ASSERT_TRUE(pak.AddArchive(WriteArchive(folder, "t.pak", writer)));

    // Each case seeks to start, then by offset from origin. Results are held between 0 and the
    // length 10: from 3, going back 9 gives 0, and 5 past the end gives 10. The last case uses 7,
    // which is no valid origin; the position stays 3 and FSeek still returns 0.
    const struct {
        long start;
        long offset;
        int origin;
        long expected;
    } cases[] = {
        {3, -5, SEEK_SET, 0}, {3, 4, SEEK_SET, 4},  {3, 20, SEEK_SET, 10}, {3, 2, SEEK_CUR, 5},
        {3, -9, SEEK_CUR, 0}, {3, -5, SEEK_END, 5}, {3, 5, SEEK_END, 10},  {3, 0, 7, 3},
    };
    PakStream* const stream = pak.FOpen("ten", "rb");
    ASSERT_NE(stream, nullptr);
    for (const auto& c : cases) {
        pak.FSeek(stream, c.start, SEEK_SET);
        EXPECT_EQ(pak.FSeek(stream, c.offset, c.origin), 0);
        EXPECT_EQ(pak.FTell(stream), c.expected) << c.offset << " from " << c.origin;
    }

    pak.FSeek(stream, 0, SEEK_SET);
    // At position 0 there is nothing to step back over, yet the call still returns its character
    // as if it had succeeded.
    EXPECT_EQ(pak.UnGetC('q', stream), 'q');
    EXPECT_EQ(pak.FTell(stream), 0);
    EXPECT_EQ(pak.FGetC(stream), '0');
    // Pushing back only moves the position from 1 to 0, so the next read fetches the archive's own
    // 0 and the q is lost.
    EXPECT_EQ(pak.UnGetC('q', stream), 'q');
    EXPECT_EQ(pak.FGetC(stream), '0') << "the character itself is not stored";

    // Reads stop at the entry's end, never in the next entry's data.
    pak.FSeek(stream, 0, SEEK_SET);
    char buffer[12] = {};
    // Twelve bytes are asked for and ten remain. The return value counts whole elements, 10 / 4 =
    // 2, but the two left-over bytes are copied too, as the next check shows. The zeroed 12-byte
    // buffer leaves a terminator behind them.
    EXPECT_EQ(pak.FRead(buffer, 4, 3, stream), 2u);
    EXPECT_EQ(std::string(buffer), "0123456789");
    EXPECT_NE(pak.FEof(stream), 0);
    EXPECT_EQ(pak.FGetC(stream), -1);
    EXPECT_EQ(pak.FRead(buffer, 1, 1, stream), 0u);
    pak.FClose(stream);
}

TEST(PakInterface, TextReadsDropCarriageReturns)
{
    testsupport::TempFolder folder;
    PakWriter writer;
    writer.AddFile("crlf", Bytes("a\r\nb"), 0);
    writer.AddFile("abcdef", Bytes("abcdef"), 0);
    writer.AddFile("eol", Bytes("\r\n"), 0);
    PakInterface pak;
    ASSERT_TRUE(pak.AddArchive(WriteArchive(folder, "t.pak", writer)));

    PakStream* const crlf = pak.FOpen("crlf", "r");
    std::string got;
    for (int c = pak.FGetC(crlf); c != -1; c = pak.FGetC(crlf))
        got += static_cast<char>(c);
    EXPECT_EQ(got, "a\nb");
    pak.FClose(crlf);

    char line[8];
    PakStream* const text = pak.FOpen("abcdef", "rt");
    // The size includes the terminator, so 4 allows three characters. The next call goes on from
    // there and returns def without a line break, and null comes only when nothing at all is left.
    EXPECT_STREQ(pak.FGetS(line, 4, text), "abc");
    EXPECT_STREQ(pak.FGetS(line, 8, text), "def");
    EXPECT_EQ(pak.FGetS(line, 8, text), nullptr);
    pak.FClose(text);

    // Both the name and the mode are in capitals. Even in binary mode FGetS drops the carriage
    // return of an archive entry, unlike for a loose file, which keeps it in the rb cases of the
    // next test.
    PakStream* const eol = pak.FOpen("EOL", "RB");
    EXPECT_STREQ(pak.FGetS(line, 8, eol), "\n");
    EXPECT_EQ(pak.FGetS(line, 8, eol), nullptr);
    pak.FClose(eol);
}

// A file on disk opened for text ("r", "rt") reads as its archive entry does: CR LF gives LF.
// Binary mode keeps every byte, and a CR that does not begin a line break stays.
TEST(PakInterface, TextModeLooseFilesReadLikeArchiveEntries)
{
    testsupport::TempFolder folder;
    const std::string text = "one\r\ntwo\r\n\r\nend";
    PakWriter writer;
    writer.AddFile("packed.txt", Bytes(text), 0);
    PakInterface pak;
    ASSERT_TRUE(pak.AddArchive(WriteArchive(folder, "t.pak", writer)));
    const std::string loose = folder.Write("loose.txt", text);
    // Only a CR directly before an LF goes. Of the two in a row, the second is dropped and the
    // first stays, and the one at the very end stays because no LF follows.
    const std::string lone = folder.Write("lone.txt", "a\rb\r\r\nc\r");

    // The three ways of reading are tested apart because each goes through a different call:
    // FGetC, FGetS or FRead.
    enum Reader { ByChar, ByLine, ByBlock };
    struct Case {
        std::string path;
        const char* mode;
        Reader reader;
        std::string expected;
    };
    // The packed name is looked up in the archive, while loose and lone are full paths to files
    // that no archive holds. Equal expected texts for both kinds are the point of the r cases; the
    // rb cases expect the raw text.
    const Case cases[] = {
        {"packed.txt", "r", ByChar, "one\ntwo\n\nend"},
        {loose, "r", ByChar, "one\ntwo\n\nend"},
        {"packed.txt", "r", ByLine, "one\ntwo\n\nend"},
        {loose, "r", ByLine, "one\ntwo\n\nend"},
        {loose, "rt", ByBlock, "one\ntwo\n\nend"},
        {loose, "rb", ByBlock, text},
        {loose, "rb", ByLine, text},
        {lone, "r", ByBlock, "a\rb\r\nc\r"},
    };
    for (const Case& c : cases) {
        PakStream* const stream = pak.FOpen(c.path.c_str(), c.mode);
        ASSERT_NE(stream, nullptr) << c.path;
        std::string got;
        if (c.reader == ByChar) {
            for (int ch = pak.FGetC(stream); ch != -1; ch = pak.FGetC(stream))
                got += static_cast<char>(ch);
        } else if (c.reader == ByLine) {
            char line[3];  // short, so that lines arrive in pieces too
            while (pak.FGetS(line, sizeof line, stream) != nullptr)
                got += line;
        } else {
            got = ReadAll(pak, stream);
        }
        // Holds for all three readers, and must be checked before FClose gives the stream up.
        EXPECT_NE(pak.FEof(stream), 0);
        pak.FClose(stream);
        EXPECT_EQ(got, c.expected) << c.path << " " << c.mode << " reader " << c.reader;
    }

    // Reading whole elements: 12 text bytes are 3 elements of 4, the last 2 bytes not one.
    PakStream* const stream = pak.FOpen(loose.c_str(), "r");
    char block[16] = {};
    // The 15 bytes on disk lose three carriage returns, leaving 12; the request for 16 therefore
    // comes back as three elements and not four.
    EXPECT_EQ(pak.FRead(block, 4, 4, stream), 3u);
    pak.FClose(stream);
}

TEST(PakInterface, BadArchivesAreRefusedAndChangeNothing)
{
    testsupport::TempFolder folder;
    PakWriter good;
    good.AddFile("shared.txt", Bytes("good"), 0);
    PakWriter other;
    // Uses the same name as the good archive with other contents, and second.txt is new. A refused
    // archive that had been partly taken in would therefore show as changed text or as an extra
    // file.
    other.AddFile("shared.txt", Bytes("other data"), 0);
    other.AddFile("second.txt", Bytes("2"), 0);
    const std::vector<uint8_t> otherBytes = other.Build();
    // Each record is 1 flag byte, 1 length byte, the name, 4 bytes of size and 8 of time. Both
    // names are 10 characters long, so a record takes 24 bytes and tableEnd is 57. Renaming either
    // file to another length means changing this sum.
    const size_t tableEnd = 8 + 2 * (1 + 1 + 10 + 4 + 8) + 1;  // header, two records, end byte

    // Takes the bytes by value, so each case damages its own copy. The value is given unscrambled
    // and scrambled on the way in, so the reader sees exactly that number.
    const auto scrambled = [](std::vector<uint8_t> bytes, size_t at, uint8_t plainValue) {
        bytes[at] = PakFormat::Scramble(plainValue);
        return bytes;
    };
    // Offsets count from the file start. Cutting at 20 ends the file after the first record's
    // name, before its size. Offset 23 is the highest byte of that size, so 0xFF there claims more
    // than four billion bytes.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty file", {}},
        {"cut inside the header", std::vector<uint8_t>(otherBytes.begin(), otherBytes.begin() + 6)},
        {"wrong magic", scrambled(otherBytes, 0, 0xC1)},
        {"wrong version", scrambled(otherBytes, 4, 1)},
        {"cut inside a record", std::vector<uint8_t>(otherBytes.begin(), otherBytes.begin() + 20)},
        {"data cut short", std::vector<uint8_t>(otherBytes.begin(), otherBytes.end() - 1)},
        {"size beyond the file", scrambled(otherBytes, 8 + 2 + 10 + 3, 0xFF)},
        {"no end byte, sized entries", std::vector<uint8_t>(otherBytes.begin(), otherBytes.begin() + tableEnd - 1)},
    };
    // Proves that the computed offset really lands on the end flag. Without this, a change of
    // layout could leave the last case cutting somewhere else and still passing.
    ASSERT_EQ(PakFormat::Unscramble(otherBytes[tableEnd - 1]), PakFormat::kEndOfTableFlag);
    for (const auto& c : cases) {
        PakInterface pak;
        ASSERT_TRUE(pak.AddArchive(WriteArchive(folder, "good.pak", good)));
        // A copy, not a reference, so it keeps the state from before the bad archive is tried.
        const std::map<std::string, PakEntry> before = pak.GetEntries();
        EXPECT_FALSE(pak.AddArchive(WriteArchive(folder, "bad.pak", c.bytes))) << c.what;
        EXPECT_EQ(pak.GetEntries().size(), before.size()) << c.what;
        // Equal sizes together with each key being known from before mean the set of names is
        // unchanged.
        for (const auto& [key, entry] : pak.GetEntries())
            EXPECT_EQ(before.count(key), 1u) << c.what << ": " << key;
        EXPECT_EQ(ReadFile(pak, "shared.txt"), "good") << c.what;
        EXPECT_EQ(ReadFile(pak, "second.txt"), "<missing>") << c.what;
    }

    PakInterface pak;
    EXPECT_FALSE(pak.AddArchive(folder.path() + "absent.pak"));
}

// The start tells an archive that is not there (the loose files serve) from one that is there but
// unusable; nothing in an archive's place, a FIFO included, holds the start up.
TEST(PakInterface, AnArchiveThereButUnusableIsDamagedNotMissing)
{
    testsupport::TempFolder folder;
    PakWriter writer;
    writer.AddFile("properties/resources_full.xml", Bytes("<ResourceManifest/>"), 0);
    const std::vector<uint8_t> whole = writer.Build();
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here.
    // /dev/zero below is the other trap: it opens at once but reading it never reaches an end.
    const std::string fifo = folder.path() + "fifo.pak";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The truncated case loses 5 of the 19 data bytes at the end, so its table is whole and the
    // fault lies in the data alone. The folder case passes an existing directory as the archive
    // path.
    const struct {
        const char* what;
        std::string path;
        PakArchiveStatus status;
    } cases[] = {
        {"whole", WriteArchive(folder, "whole.pak", whole), PakArchiveStatus::Added},
        {"absent", folder.path() + "absent.pak", PakArchiveStatus::Missing},
        {"truncated", WriteArchive(folder, "cut.pak", std::vector<uint8_t>(whole.begin(), whole.end() - 5)),
         PakArchiveStatus::Damaged},
        {"empty", WriteArchive(folder, "empty.pak", std::vector<uint8_t>()), PakArchiveStatus::Damaged},
        {"a folder", folder.path(), PakArchiveStatus::Damaged},
        {"a FIFO", fifo, PakArchiveStatus::Damaged},
        {"a device", "/dev/zero", PakArchiveStatus::Damaged},
    };
    for (const auto& c : cases) {
        // The status is cast to int so that it can travel as the exit code, and is compared in
        // that form below.
        const int code = testsupport::ExitCodeWithin([&] {
            PakInterface pak;
            return static_cast<int>(pak.AddArchiveWithStatus(c.path));
        });
        EXPECT_EQ(code, static_cast<int>(c.status)) << c.what;
    }
    // A loose file read through the layer is refused the same way.
    for (const std::string& place : {fifo, std::string("/dev/zero")}) {
        const int code = testsupport::ExitCodeWithin([&] {
            PakInterface pak;
            // Gives 0 only if binary and text mode both refuse the place, as either one could take
            // its own route to the disk.
            return pak.FOpen(place.c_str(), "rb") == nullptr && pak.FOpen(place.c_str(), "r") == nullptr ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << place;
    }
}

TEST(PakInterface, LaterArchiveWins)
{
    testsupport::TempFolder folder;
    PakWriter first;
    first.AddFile("same.txt", Bytes("first"), 0);
    first.AddFile("only_first.txt", Bytes("1"), 0);
    PakWriter second;
    // Spelled in capitals to show that replacement goes by the normalized name. Entries are
    // replaced one by one, so only_first.txt of the earlier archive remains available.
    second.AddFile("SAME.TXT", Bytes("second"), 0);
    PakInterface pak;
    ASSERT_TRUE(pak.AddArchive(WriteArchive(folder, "1.pak", first)));
    ASSERT_TRUE(pak.AddArchive(WriteArchive(folder, "2.pak", second)));
    EXPECT_EQ(ReadFile(pak, "same.txt"), "second");
    EXPECT_EQ(ReadFile(pak, "only_first.txt"), "1");
}

TEST(PakInterface, NormalizePath)
{
    // A .. removes the folder before it, so data\sub\..\x.png gives DATA\X.PNG; with nothing
    // before it, it stays. A single dot stays as well, and ..b is an ordinary name. The byte 0xE9
    // passes through unchanged, since it is no ASCII letter.
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"images/a.png", "IMAGES\\A.PNG"},
        {"a\\\\b//c.txt", "A\\B\\C.TXT"},
        {"data\\sub\\..\\x.png", "DATA\\X.PNG"},
        {"sub\\..\\x.png", "X.PNG"},
        {"..\\x", "..\\X"},
        {".\\x", ".\\X"},
        {"a\\..b\\c", "A\\..B\\C"},
        {"caf\xE9", "CAF\xE9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PakInterface::NormalizePath(c.path), c.expected) << c.path;

    // No fixed buffer: a long path keeps every character.
    const std::string longName(5000, 'a');
    EXPECT_EQ(PakInterface::NormalizePath(longName), std::string(5000, 'A'));
}

TEST(PakInterface, SearchPatterns)
{
    testsupport::TempFolder folder;
    PakWriter writer;
    for (const char* name : {"sounds\\hit.wav", "sounds\\sub\\x.wav", "sounds\\song.ogg", "music\\a.wav", "a"})
        writer.AddFile(name, Bytes("s"), 0);
    PakInterface pak;
    ASSERT_TRUE(pak.AddArchive(WriteArchive(folder, "t.pak", writer)));

    // FindFirst already fills in the first match, hence the loop that stores before it advances. A
    // null handle means no match, and then there is nothing to pass to FindEnd.
    const auto names = [&](const std::string& pattern) {
        std::vector<std::string> found;
        PakFindData data;
        PakFindHandle* const search = pak.FindFirst(pattern.c_str(), &data);
        if (search == nullptr)
            return found;
        do
            found.push_back(data.fileName);
        while (pak.FindNext(search, &data));
        pak.FindEnd(search);
        return found;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names("SOUNDS\\*.WAV"), (Names{"hit.wav", "x.wav"}));
    // The order follows the full names, not the order of adding: SONG.OGG sorts before SUB\X.WAV
    // although x.wav was added earlier.
    EXPECT_EQ(names("sounds/*.*"), (Names{"hit.wav", "song.ogg", "x.wav"}));
    // The parts before and after the star may overlap: the single letter a satisfies both.
    EXPECT_EQ(names("A*A"), Names{"a"});
    EXPECT_EQ(names("sounds\\hit.wav"), Names{}) << "without '*' only the disk is searched";

    // Archive matches come first, then files on disk.
    folder.Write("disk1.bin", "");
    folder.Write("disk2.BIN", "");
    EXPECT_EQ(names(folder.path() + "*.bin"), (Names{"disk1.bin", "disk2.BIN"}));
}

TEST_F(PakInCurrentFolder, SearchEndsPastAnEntryWithAnEmptyName)
{
    // The writer refuses empty names, but an archive from elsewhere may hold one.
    const std::vector<uint8_t> plain = {0xC0, 0x4A, 0xC0, 0xBA, 0, 0, 0, 0, 0, 0, 1,    0,
                                        0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0x80, 'z'};
    std::vector<uint8_t> bytes;
    for (const uint8_t byte : plain)
        bytes.push_back(PakFormat::Scramble(byte));
    PakInterface pak;
    ASSERT_TRUE(pak.AddArchive(WriteArchive(folder_, "odd.pak", bytes)));

    std::vector<std::string> found;
    PakFindData data;
    PakFindHandle* const search = pak.FindFirst("*", &data);
    ASSERT_NE(search, nullptr);
    // The limit of ten turns a search that keeps returning the same entry into a failed comparison
    // instead of an endless loop.
    do
        found.push_back(data.fileName);
    while (pak.FindNext(search, &data) && found.size() < 10);
    pak.FindEnd(search);
    // The empty name, the archive itself, then the archive file on disk.
    EXPECT_EQ(found, (std::vector<std::string>{"", folder_.path() + "odd.pak", "odd.pak"}));
}
