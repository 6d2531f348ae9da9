/*
 * Checks the recorded input stream of a demo, the demo file around it, the jump and marker
 * arithmetic, and the scan for damage. Most stream tests write entries with one DemoStream, load
 * its bytes into a second, and play them into a sink that logs calls as text. Entries store the
 * gap since the entry before, so writes must come in update order. A header is read first, then
 * the entry is taken, and only then is its payload read or executed; a payload read with the wrong
 * width would shift whatever follows.
 */
#include "framework/core/DemoStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/DemoFile.h"
#include "framework/core/DemoStreamCheck.h"

using namespace Quor;

namespace {

// Records every executed entry as text, with the update count it ran at.
class RecordingSink : public DemoInputSink {
public:
    // The sink does not count by itself: the caller sets this to the update it passes to PlayDue,
    // or the logged times are wrong.
    int64_t now = 0;
    std::vector<std::string> calls;
    bool stopped = false;

    void Add(const std::string& text) { calls.push_back(std::to_string(now) + " " + text); }
    void DemoMouseMove(int x, int y) override { Add("move " + std::to_string(x) + "," + std::to_string(y)); }
    void DemoMouseButton(int x, int y, int button, bool down) override
    {
        Add(std::string(down ? "down " : "up ") + std::to_string(button) + " at " + std::to_string(x) + "," +
            std::to_string(y));
    }
    void DemoActivated(bool active) override { Add(active ? "active" : "inactive"); }
    void DemoMinimised(bool minimised) override { Add(minimised ? "minimised" : "restored"); }
    void DemoKeyDown(int key) override { Add("keydown " + std::to_string(key)); }
    void DemoKeyUp(int key) override { Add("keyup " + std::to_string(key)); }
    void DemoChar(int c) override { Add("char " + std::to_string(c)); }
    // Besides logging, this sets the flag that DemoStopped returns, which keeps the executor from
    // playing entries after the close.
    void DemoWindowClosed() override
    {
        Add("closed");
        stopped = true;
    }
    void DemoMouseEntered() override { Add("entered"); }
    void DemoMouseLeft() override { Add("left"); }
    void DemoLoadingDone() override { Add("loaded"); }
    void DemoMouseWheel(int notches) override { Add("wheel " + std::to_string(notches)); }
    void DemoScreenSetting(bool windowed, int rate) override
    {
        Add("screen " + std::to_string(windowed) + " " + std::to_string(rate));
    }
    bool DemoStopped() override { return stopped; }
};

// Plays a recording from its bytes alone, so nothing the writer still holds in memory can help. It
// steps through each update from 0 to lastUpdate, and ends early once the sink is stopped.
std::vector<std::string> Replay(const DemoStream& recorded, int64_t lastUpdate)
{
    DemoStream stream;
    stream.Load(recorded.GetBuffer().GetData(), size_t(recorded.GetBuffer().GetSize()));
    RecordingSink sink;
    for (sink.now = 0; sink.now <= lastUpdate && !sink.stopped; sink.now++)
        stream.PlayDue(sink.now, sink);
    return sink.calls;
}

// The deltas and codes of every header, as read back.
std::vector<std::pair<int64_t, int>> Headers(const DemoStream& recorded)
{
    DemoStream stream;
    stream.Load(recorded.GetBuffer().GetData(), size_t(recorded.GetBuffer().GetSize()));
    std::vector<std::pair<int64_t, int>> headers;
    int64_t previous = 0;
    while (!stream.IsEnded()) {
        // No entry is due at update -1, so this call reads the header without making the entry
        // due, and its result is ignored. Only entries without a payload may be in the recording,
        // because the bits of a payload would be read here as the next header.
        stream.ReadHeader(-1);
        headers.emplace_back(stream.GetLastEntryCount() - previous, stream.GetCode());
        previous = stream.GetLastEntryCount();
        stream.TakeEntry();
    }
    return headers;
}

}  // namespace

// One header bridges at most 15 updates here, so a gap of 40 becomes 15 + 15 + 10. The fillers
// count as entries but do not reach the sink.
TEST(DemoStreamTest, LongGapIsBridgedByFillers)
{
    DemoStream stream;
    stream.WriteCommand(40, DemoCode::WindowClosed);
    const std::vector<std::pair<int64_t, int>> expected = {
        {15, DemoCode::Filler}, {15, DemoCode::Filler}, {10, DemoCode::WindowClosed}};
    EXPECT_EQ(Headers(stream), expected);
    EXPECT_EQ(stream.GetEntryCount(), 2);  // the first entry is number 0
    EXPECT_EQ(Replay(stream, 50), std::vector<std::string>{"40 closed"});
}

TEST(DemoStreamTest, SmallMovesAreRelativeLargeOnesAbsolute)
{
    struct Case {
        int dx, dy;
        bool relative;
    };
    // The relative form reaches 31 in either direction on each axis; 32 or -32 on one axis is
    // enough to switch to the absolute form.
    const Case cases[] = {{31, -31, true}, {32, 0, false}, {0, -32, false}, {-31, 31, true}};
    for (const Case& c : cases) {
        DemoStream stream;
        stream.SetMousePosition(100, 100);
        stream.WriteMousePosition(3, 100 + c.dx, 100 + c.dy);
        DemoStream reader;
        reader.Load(stream.GetBuffer().GetData(), size_t(stream.GetBuffer().GetSize()));
        // A relative move is added to the position the reader holds, so it must start from the
        // same 100,100 as the writer.
        reader.SetMousePosition(100, 100);
        ASSERT_TRUE(reader.ReadHeader(3));
        // Only the relative form is a mouse entry; the absolute one is stored as a command, yet
        // both replay to the same position.
        EXPECT_EQ(reader.IsMouseEntry(), c.relative) << c.dx << "," << c.dy;
        RecordingSink sink;
        sink.now = 3;
        reader.TakeEntry();
        reader.ExecuteEntry(sink);
        EXPECT_EQ(sink.calls,
                  std::vector<std::string>{"3 move " + std::to_string(100 + c.dx) + "," + std::to_string(100 + c.dy)});
    }
}

// A new stream starts at 0,0, so a move to that point is no change and leaves the buffer empty.
TEST(DemoStreamTest, NoMoveIsWrittenForTheSamePosition)
{
    DemoStream stream;
    stream.WriteMousePosition(1, 0, 0);
    EXPECT_EQ(stream.GetBuffer().GetSize(), 0);
}

// The writer's own position is clamped along with the stored one. If it kept -40,5000, the next
// relative move would start from a point the reader never had.
TEST(DemoStreamTest, PositionsOutsideTheFieldsAreClamped)
{
    DemoStream stream;
    stream.WriteMousePosition(1, -40, 5000);
    EXPECT_EQ(stream.GetMouseX(), 0);
    EXPECT_EQ(stream.GetMouseY(), DemoStream::kMaxCoordinate);
    EXPECT_EQ(Replay(stream, 2), std::vector<std::string>{"1 move 0,4095"});
}

// Entries of the same update replay in the order they were written. The gap from 3 to 20 is wider
// than one header can bridge, so a filler lies between them, and the expected list shows that it
// makes no call.
TEST(DemoStreamTest, InputEntriesReplayAtTheirUpdateCounts)
{
    DemoStream stream;
    stream.WriteCommand(0, DemoCode::ScreenSetting);
    stream.PutBits(1, 8);
    stream.PutBits(60, 8);
    stream.WriteCommand(2, DemoCode::KeyDown);
    stream.PutBits(200, 8);  // codes above 127 keep their value
    stream.WriteCommand(2, DemoCode::KeyUp);
    stream.PutBits(200, 8);
    stream.WriteCommand(3, DemoCode::Char);
    stream.PutBits(0, 1);
    stream.PutBits('a', 8);
    stream.WriteMousePosition(20, 300, 200);
    stream.WriteMouseButton(20, DemoButton::RightDouble, true);
    // This is 10 right and 10 up from the last position, so it goes through the relative form,
    // while the move to 300,200 above needed the absolute one.
    stream.WriteMousePosition(21, 310, 190);
    stream.WriteMouseButton(21, DemoButton::Left, false);
    stream.WriteCommand(22, DemoCode::MouseWheel);
    // The low 8 bits of -2 are stored as FE, and the replay must extend the sign again to get -2
    // and not 254.
    stream.PutBits(uint32_t(-2), 8);
    stream.WriteCommand(22, DemoCode::Activate);
    // This flag is 1 bit wide, while the minimised flag below takes 8. Writer and reader must
    // agree on each width, or the entries that follow are misread.
    stream.PutBits(0, 1);
    stream.WriteCommand(23, DemoCode::Minimise);
    stream.PutBits(1, 8);
    stream.WriteCommand(24, DemoCode::MouseLeft);
    stream.WriteCommand(25, DemoCode::MouseEntered);
    stream.WriteCommand(26, DemoCode::LoadingDone);
    stream.WriteCommand(30, DemoCode::WindowClosed);
    stream.WriteCommand(31, DemoCode::KeyDown);  // after the close: never executed
    stream.PutBits(65, 8);

    const std::vector<std::string> expected = {
        "0 screen 1 60",         "2 keydown 200",   "2 keyup 200",        "3 char 97",   "20 move 300,200",
        "20 down -2 at 300,200", "21 move 310,190", "21 up 1 at 310,190", "22 wheel -2", "22 inactive",
        "23 minimised",          "24 left",         "25 entered",         "26 loaded",   "30 closed"};
    EXPECT_EQ(Replay(stream, 40), expected);
}

TEST(DemoStreamTest, PaddingBitsAreNotAnEntry)
{
    // One command entry of 10 bits leaves 6 padding bits in its second byte.
    DemoStream stream;
    stream.WriteCommand(1, DemoCode::MouseEntered);
    ASSERT_EQ(stream.GetBuffer().GetSize(), 2);
    EXPECT_EQ(Replay(stream, 40), std::vector<std::string>{"1 entered"});

    DemoStream reader;
    reader.Load(stream.GetBuffer().GetData(), 2);
    RecordingSink sink;
    // Nothing is due at update 0, and the header read ahead must stay valid for the call at update
    // 1.
    reader.PlayDue(0, sink);
    sink.now = 1;
    reader.PlayDue(1, sink);
    EXPECT_EQ(sink.calls.size(), 1u);
    // The 6 bits that remain are fewer than a header needs, so the stream counts as ended and a
    // further header read fails.
    EXPECT_TRUE(reader.IsEnded());
    EXPECT_FALSE(reader.ReadHeader(1));
}

TEST(DemoStreamTest, CountedBytesBeyondTheStreamEndIt)
{
    DemoStream stream;
    stream.WriteCommand(0, DemoCode::SyncData);
    // The length claims 4294967280 bytes while one byte follows.
    stream.PutBits(0xFFFFFFF0u, 32);  // far more than follows
    stream.PutBits(7, 8);
    DemoStream reader;
    reader.Load(stream.GetBuffer().GetData(), size_t(stream.GetBuffer().GetSize()));
    ASSERT_TRUE(reader.ReadHeader(0));
    reader.TakeEntry();
    std::vector<uint8_t> bytes;
    // A length beyond the stream must fail as a whole: no partial bytes are handed out, and the
    // stream is ended, since the place of the next entry is unknown.
    EXPECT_FALSE(reader.GetCountedBytes(bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(reader.IsEnded());

    DemoStream good;
    const uint8_t data[] = {1, 2, 3};
    good.WriteCommand(0, DemoCode::SyncData);
    good.PutCountedBytes(data, 3);
    // Loading again must clear the ended state left by the failed read, as the same reader is used
    // for the good stream.
    reader.Load(good.GetBuffer().GetData(), size_t(good.GetBuffer().GetSize()));
    ASSERT_TRUE(reader.ReadHeader(0));
    EXPECT_TRUE(reader.GetCountedBytes(bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
}

// An entry that a synchronised operation takes, met by the executor, means the run did not ask
// what the recorded run asked there; so does a kind the recorder never writes. Either stops the
// executor with the entry unread, and nothing after it is played.
TEST(DemoStreamTest, AnEntryTheRunNeverAskedForStopsTheExecutor)
{
    const struct {
        int code;
        const char* described;
    } cases[] = {
        {DemoCode::FileExists, "a file check"},
        {DemoCode::RegistryWrite, "a settings write"},
        {DemoCode::SyncData, "a synchronised value"},
        {13, "an entry of unknown kind 13"},
    };
    // Each case puts the foreign entry in the same update as the first key press and before the
    // second. So the log must hold key 12, which came earlier, and never key 13.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.described);
        DemoStream recorded;
        recorded.WriteCommand(1, DemoCode::KeyDown);
        recorded.PutBits(12, 8);
        recorded.WriteCommand(1, c.code);
        recorded.PutBits(1, 1);
        recorded.WriteCommand(2, DemoCode::KeyDown);
        recorded.PutBits(13, 8);
        DemoStream stream;
        stream.Load(recorded.GetBuffer().GetData(), size_t(recorded.GetBuffer().GetSize()));
        RecordingSink sink;
        // The loop ends as soon as the executor has met the entry, which leaves the header in
        // place for DescribeEntry.
        for (sink.now = 0; sink.now <= 3 && !stream.MetUnaskedEntry(); sink.now++)
            stream.PlayDue(sink.now, sink);
        EXPECT_TRUE(stream.MetUnaskedEntry());
        EXPECT_EQ(sink.calls, std::vector<std::string>{"1 keydown 12"});
        EXPECT_EQ(stream.DescribeEntry(), c.described);
        // Stopping at an entry nobody asked for is a different outcome from running out of data,
        // and the two must not be mixed up.
        EXPECT_FALSE(stream.RanShort());
    }
}

// A click that asks the program to quit is followed in the stream by what its shutdown saved at
// the next frame: the executor leaves those entries to the saves, which take them in order.
TEST(DemoStreamTest, AfterAQuitRequestTheExecutorLeavesTheShutdownsEntries)
{
    DemoStream recorded;
    recorded.WriteMouseButton(1, DemoButton::Left, false);
    recorded.WriteCommand(1, DemoCode::FileWrite);
    recorded.PutBits(1, 1);
    recorded.WriteCommand(1, DemoCode::RegistryWrite);
    recorded.PutBits(1, 1);
    // Behaves like an application that quits when a button is released. The base class logs the
    // call first, so the click still appears in the list.
    struct QuitOnRelease : RecordingSink {
        bool quit = false;
        void DemoMouseButton(int x, int y, int button, bool down) override
        {
            RecordingSink::DemoMouseButton(x, y, button, down);
            // A release sets the request, and the executor sees it before it looks at the file
            // write that follows in the same update.
            quit = !down;
        }
        bool DemoQuitRequested() override { return quit; }
    } sink;
    DemoStream stream;
    stream.Load(recorded.GetBuffer().GetData(), size_t(recorded.GetBuffer().GetSize()));
    for (sink.now = 0; sink.now <= 1; sink.now++)
        stream.PlayDue(sink.now, sink);
    EXPECT_EQ(sink.calls, std::vector<std::string>{"1 up 1 at 0,0"});
    // The executor must not have consumed anything of these entries, so header, code and payload
    // bit are still readable in their recorded order.
    for (const int code : {int(DemoCode::FileWrite), int(DemoCode::RegistryWrite)}) {
        ASSERT_TRUE(stream.ReadHeader(1));
        EXPECT_FALSE(stream.IsMouseEntry());
        EXPECT_EQ(stream.GetCode(), code);
        stream.TakeEntry();
        EXPECT_EQ(stream.GetBits(1), 1u);
    }
    EXPECT_TRUE(stream.IsEnded());
    EXPECT_FALSE(stream.RanShort());
}

// The target is the total less the time divided by the 10 ms of an update: 120000 ms are 12000
// updates, so 100000 becomes 88000. The result is held between 0 and the total, which covers a
// jump longer than the run as well as a negative time.
TEST(DemoJumpTest, TargetsBeforeTheEnd)
{
    struct Case {
        int64_t total;
        int64_t ms;
        int64_t target;
    };
    const Case cases[] = {
        {100000, 120000, 88000}, {100000, 5000, 99500}, {100, 120000, 0}, {0, 5000, 0}, {100, -5000, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(DemoJumpTarget(c.total, c.ms, 10), c.target) << c.total << " " << c.ms;
}

// The text is the time left to the end, and one more second is taken off. So 0:10 goes back 11 s,
// or 1100 updates, to 98900, and an empty text goes back 1 s to 99900. A bare number means
// seconds. Times longer than the run, even one with too many digits for an integer, give 0.
TEST(DemoJumpTest, JumpToTimeTextIsTheRemainingTime)
{
    struct Case {
        const char* text;
        int64_t target;
    };
    // 100000 updates of 10 ms: 1000 s of play.
    const Case cases[] = {{"0:10", 98900},  {"1:00:00", 0}, {"10", 98900},
                          {"0:0:0", 99900}, {"", 99900},    {"99999999999999999999:99", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DemoJumpTargetForText(c.text, 100000, 10), c.target) << c.text;
}

TEST(DemoJumpTest, ClockShowsHoursMinutesSeconds)
{
    // 366100 updates of 10 ms are 3661 s, which is one hour, one minute and one second; a negative
    // count shows as zero.
    EXPECT_EQ(DemoClockText(366100, 10), "01:01:01");
    EXPECT_EQ(DemoClockText(-5, 10), "00:00:00");
}

// ---- The file

namespace {

// The second marker's count of 900 needs two bytes, and so does the total, so a wrong byte order
// would show in the serialized form.
DemoFileContents SampleContents()
{
    DemoFileContents contents;
    contents.seed = 0x12345678;
    contents.productVersion = "1.2.3";
    contents.markers = {{"start", 5}, {"boss", 900}};
    contents.totalUpdates = 1234;
    contents.stream = {0xAB, 0xCD, 0x01};
    return contents;
}

}  // namespace

TEST(DemoFileTest, HeaderRoundTripIsByteExact)
{
    const std::vector<uint8_t> bytes = SerializeDemoFile(SampleContents());
    // Numbers are little-endian and texts carry a 2-byte length. The block size of 25 covers the
    // marker count and the markers but not itself: 4 for the count, 2 + 5 + 4 for start, and 2 + 4
    // + 4 for boss. The total 1234 appears as D2 04. The stream has no length of its own and runs
    // to the end of the file.
    const std::vector<uint8_t> expected = {0x78, 0xEF, 0xBE, 0x42, 2, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 5, 0, '1', '.',
                                           '2', '.', '3',
                                           // marker block: size 25, count 2, "start" 5, "boss" 900
                                           25, 0, 0, 0, 2, 0, 0, 0, 5, 0, 's', 't', 'a', 'r', 't', 5, 0, 0, 0, 4, 0,
                                           'b', 'o', 's', 's', 0x84, 3, 0, 0, 0xD2, 4, 0, 0, 0xAB, 0xCD, 0x01};
    EXPECT_EQ(bytes, expected);

    DemoFileContents read;
    std::string error;
    ASSERT_TRUE(ParseDemoFile(bytes, "1.2.3", read, error)) << error;
    EXPECT_EQ(read.seed, 0x12345678u);
    ASSERT_EQ(read.markers.size(), 2u);
    EXPECT_EQ(read.markers[1].name, "boss");
    EXPECT_EQ(read.markers[1].updateCount, 900);
    EXPECT_EQ(read.totalUpdates, 1234u);
    EXPECT_EQ(read.stream, SampleContents().stream);
    // Writing what was read must give the same bytes, so no field is lost on the way in.
    EXPECT_EQ(SerializeDemoFile(read), bytes);
}

TEST(DemoFileTest, VersionOneHasNoMarkerBlock)
{
    // After the version text the total of 10 follows at once. A parser that expected a marker
    // block here would take those bytes for its size.
    const std::vector<uint8_t> bytes = {0x78, 0xEF, 0xBE, 0x42, 1, 0, 0, 0, 9, 0, 0, 0, 1, 0, 'v', 10, 0, 0, 0, 0x55};
    DemoFileContents read;
    std::string error;
    ASSERT_TRUE(ParseDemoFile(bytes, "v", read, error)) << error;
    EXPECT_TRUE(read.markers.empty());
    EXPECT_EQ(read.totalUpdates, 10u);
    EXPECT_EQ(read.stream, std::vector<uint8_t>{0x55});
}

TEST(DemoFileTest, Rejections)
{
    // The cases below patch fixed offsets of this file: the version text fills bytes 14 to 18, the
    // marker block size starts at 19 and the marker count at 23. A change to the sample's version
    // text moves all of them.
    const std::vector<uint8_t> good = SerializeDemoFile(SampleContents());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "Invalid demo file."});
    std::vector<uint8_t> bytes = good;
    bytes[0] = 0x77;
    cases.push_back({"magic", bytes, "Invalid demo file."});
    bytes = good;
    bytes[18] = '9';
    cases.push_back({"other version", bytes, "This demo file appears to be for '1.2.9'"});
    // The file's text is shown as it stands but for what would act on a terminal.
    bytes[17] = 0x1B;
    bytes[18] = 0x9D;
    cases.push_back({"version with controls", bytes, "This demo file appears to be for '1.2<0x1B><0x9D>'"});
    // The stored length says 5 but only two characters are left, so the text is cut to 1. and
    // reported as another version, not as an invalid file.
    cases.push_back({"cut in the version", std::vector<uint8_t>(good.begin(), good.begin() + 16),
                     "This demo file appears to be for '1.'"});
    bytes = good;
    bytes[19] = 200;  // marker block larger than the rest of the file
    cases.push_back({"marker block size", bytes, "Invalid demo file."});
    bytes = good;
    // The block size still says 25, so a third marker would have to be read from beyond the block.
    bytes[23] = 3;  // three markers announced, two stored
    cases.push_back({"marker count", bytes, "Invalid demo file."});
    // Dropping the last 3 bytes removes exactly the stream, and a file without one is refused.
    cases.push_back({"no stream", std::vector<uint8_t>(good.begin(), good.end() - 3), "Invalid demo file."});
    for (const Case& c : cases) {
        DemoFileContents read;
        std::string error;
        EXPECT_FALSE(ParseDemoFile(c.bytes, "1.2.3", read, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// A marker is ahead only if its count is greater than the current one, so start at 5 is left out
// when the playback stands at 5. For boss, 366200 - 1000 = 365200 updates are 3652 s, shown as
// 01:00:52. The targets line up with the returned lines.
TEST(DemoMarkersTest, TheListShowsMarkersAheadWithTheirTimeToTheEnd)
{
    const std::vector<DemoMarker> markers = {{"start", 5}, {"boss", 1000}, {"end", 366100}};
    std::vector<int64_t> targets;
    EXPECT_EQ(DemoMarkerLines(markers, 5, 366200, 10, &targets),
              (std::vector<std::string>{"boss (01:00:52)", "end (00:00:01)"}));
    EXPECT_EQ(targets, (std::vector<int64_t>{1000, 366100}));
    EXPECT_TRUE(DemoMarkerLines(markers, 366100, 366200, 10).empty());
}

// A playback asks its stream for what the recorded run asked, in order. Cut short by any number of
// bytes the stream says it ran short at some ask (a header after its last entry, a payload past
// its end, a length beyond it); whole, it never does, though it is used up at the end.
TEST(DemoStreamTest, AStreamCutShortAnywhereRunsShortWhenAskedAndAWholeOneNever)
{
    DemoStream recorded;
    const uint8_t data[] = {1, 2, 3, 4, 5};
    recorded.WriteCommand(0, DemoCode::FileRead);
    recorded.PutBits(1, 1);
    recorded.PutCountedBytes(data, sizeof data);
    recorded.WriteCommand(4, DemoCode::SyncData);
    recorded.PutCountedBytes(data, 2);
    // The gap from 4 to 20 is 16, one more than a header can bridge, so the replay below has to
    // step over a filler here.
    recorded.WriteCommand(20, DemoCode::FileWrite);
    recorded.PutBits(1, 1);
    for (int i = 0; i < 5; i++) {
        recorded.WriteCommand(20, DemoCode::RegistryWrite);
        recorded.PutBits(1, 1);
    }
    const Buffer& whole = recorded.GetBuffer();
    // The asks of the recorded run; false once one found no answer.
    const auto replay = [](DemoStream& stream) {
        const auto take = [&](int64_t update, int code) {
            // The fillers before a gap are skipped, as the executor does.
            while (!stream.ReadHeader(update) && !stream.IsEnded() && stream.GetLastEntryCount() < update)
                stream.TakeEntry();
            // The answer counts only if update, form and kind all match. On a mismatch the entry
            // is not taken, so the next ask meets it again.
            if (stream.GetLastEntryCount() != update || stream.IsMouseEntry() || stream.GetCode() != code)
                return false;
            stream.TakeEntry();
            return true;
        };
        std::vector<uint8_t> bytes;
        bool answered = take(0, DemoCode::FileRead) && stream.GetBits(1) == 1 && stream.GetCountedBytes(bytes);
        // The ask stands before answered in the condition, so it is made even after an earlier one
        // failed. A playback goes on asking in the same way, and one of the later asks may be the
        // one that finds the stream short.
        answered = take(4, DemoCode::SyncData) && stream.GetCountedBytes(bytes) && answered;
        answered = take(20, DemoCode::FileWrite) && stream.GetBits(1) == 1 && answered;
        for (int i = 0; i < 5; i++)
            answered = take(20, DemoCode::RegistryWrite) && stream.GetBits(1) == 1 && answered;
        return answered;
    };
    DemoStream reader;
    reader.Load(whole.GetData(), size_t(whole.GetSize()));
    EXPECT_TRUE(replay(reader));
    EXPECT_FALSE(reader.RanShort());
    EXPECT_TRUE(reader.IsEnded());
    // The same reader is loaded again for each cut, so Load also has to reset the mark of having
    // run short. The result of the replay is not needed here; only that mark is checked.
    for (int64_t cut = 1; cut < whole.GetSize(); cut++) {
        SCOPED_TRACE("cut by " + std::to_string(cut) + " bytes");
        reader.Load(whole.GetData(), size_t(whole.GetSize() - cut));
        replay(reader);
        EXPECT_TRUE(reader.RanShort());
    }
}

namespace {

// A recording of every kind of entry the recorder writes, as a real run leaves it.
DemoStream EveryKindRecorded()
{
    // The entries cover 1-bit, 8-bit and 32-bit payloads and both forms of mouse move, so cuts
    // fall inside many kinds of field. The gap from 2 to 40 adds fillers as well.
    DemoStream recorded;
    const uint8_t bytes[] = {7, 8, 9};
    recorded.WriteCommand(0, DemoCode::ScreenSetting);
    recorded.PutBits(1, 8);
    recorded.PutBits(60, 8);
    recorded.WriteCommand(0, DemoCode::RegistryRead);
    recorded.PutBits(1, 1);
    // This entry has a further 32-bit value ahead of the length, so its parts are written one by
    // one. The length must equal the number of bytes that follow.
    recorded.PutBits(4, 32);
    recorded.PutBits(3, 32);
    for (const uint8_t byte : bytes)
        recorded.PutBits(byte, 8);
    recorded.WriteCommand(0, DemoCode::FileRead);
    recorded.PutBits(1, 1);
    recorded.PutCountedBytes(bytes, sizeof bytes);
    recorded.WriteCommand(2, DemoCode::LoadingDone);
    recorded.WriteMousePosition(40, 300, 200);
    recorded.WriteMousePosition(41, 310, 195);
    recorded.WriteMouseButton(41, DemoButton::Left, true);
    recorded.WriteCommand(42, DemoCode::Minimise);
    recorded.PutBits(1, 8);
    recorded.WriteCommand(43, DemoCode::Char);
    recorded.PutBits(0, 1);
    recorded.PutBits('a', 8);
    recorded.WriteCommand(44, DemoCode::SyncData);
    recorded.PutCountedBytes(bytes, 2);
    recorded.WriteCommand(50, DemoCode::FileWrite);
    recorded.PutBits(1, 1);
    recorded.WriteCommand(50, DemoCode::RegistryWrite);
    recorded.PutBits(1, 1);
    return recorded;
}

}  // namespace

// A stream is damaged when it holds what no recorder writes, or a length beyond its end that its
// entries go on past to the recorded run's end; cut anywhere, it is not damaged, only short, which
// the playback tells where it runs out.
TEST(DemoStreamCheckTest, AWholeOrCutRecordingPassesAndDamageIsNamedWithItsUpdate)
{
    // Held as a copy, because the stream it comes from is a temporary that ends with this
    // statement.
    const Buffer whole = EveryKindRecorded().GetBuffer();
    EXPECT_FALSE(FindDemoStreamFault(whole, 50).Found());
    // Starts at 0, so an empty stream must pass as merely short too.
    for (int64_t size = 0; size < whole.GetSize(); size++) {
        Buffer cut;
        cut.SetBytes(whole.GetData(), size_t(size));
        const DemoStreamFault fault = FindDemoStreamFault(cut, 50);
        EXPECT_FALSE(fault.Found()) << "cut to " << size << " bytes: " << fault.what;
    }

    // Appends one bad entry to a good recording, then a key press at update 100, the end of the
    // run. Without that last entry, a length beyond the end would look the same as a recording
    // that was cut, which is no damage.
    const auto damaged = [](const std::function<void(DemoStream&)>& write) {
        DemoStream stream = EveryKindRecorded();
        write(stream);
        stream.WriteCommand(100, DemoCode::KeyDown);  // the run's end after it: the walk stops first
        stream.PutBits(13, 8);
        return FindDemoStreamFault(stream.GetBuffer(), 100);
    };
    const struct {
        const char* what;
        std::function<void(DemoStream&)> write;
        // The update of the bad entry itself, not of the last good one before it.
        int64_t update;
    } cases[] = {
        {"an entry of unknown kind 22", [](DemoStream& s) { s.WriteCommand(60, 22); }, 60},
        {"a filler entry that bridges no gap", [](DemoStream& s) { s.WriteCommand(60, DemoCode::Filler); }, 60},
        {"a mouse move by nothing",
         [](DemoStream& s) {
             // Written bit by bit, because WriteMousePosition writes nothing for an unchanged
             // position; the 12 zero bits are the two distances.
             s.WriteDelta(60);
             s.PutBits(1, 1);
             s.PutBits(0, 1);
             s.PutBits(0, 12);
         },
         60},
        {"a press of mouse button 0", [](DemoStream& s) { s.WriteMouseButton(61, 0, true); }, 61},
        {"a minimised flag other than 0 or 1",
         [](DemoStream& s) {
             s.WriteCommand(62, DemoCode::Minimise);
             s.PutBits(0xFE, 8);
         },
         62},
        {"a windowed flag other than 0 or 1",
         [](DemoStream& s) {
             s.WriteCommand(62, DemoCode::ScreenSetting);
             s.PutBits(2, 8);
             s.PutBits(60, 8);
         },
         62},
        {"a length of 4278190083 bytes",
         [](DemoStream& s) {
             s.WriteCommand(63, DemoCode::SyncData);
             // This is the 4278190083 of the message. It is refused for its size alone, so the
             // wording does not mention the end of the file.
             s.PutBits(0xFF000003, 32);
         },
         63},
        {"a length of 60002 bytes, beyond the end of the file",
         [](DemoStream& s) {
             const uint8_t payload[] = {1, 2};
             s.WriteCommand(63, DemoCode::SyncData);
             // Two bytes of payload are present for a claimed 60002, and the key press added
             // afterwards follows directly behind them. That the entries carry on to the run's end
             // shows the length to be wrong, not the stream to be cut.
             s.PutBits(60002, 32);
             s.PutBits(payload[0], 8);
             s.PutBits(payload[1], 8);
         },
         63},
        {"an entry after update 100, where the recorded run ended", [](DemoStream& s) { s.WriteCommand(101, 3); }, 101},
    };
    for (const auto& c : cases) {
        const DemoStreamFault fault = damaged(c.write);
        EXPECT_EQ(fault.what, c.what);
        EXPECT_EQ(fault.updateCount, c.update) << c.what;
    }
}
