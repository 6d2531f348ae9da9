// Files the program reads may be anything a careless user or a damaged disk leaves in their
// place: every reader takes only a regular file, refuses a FIFO or a device without waiting on
// it, and reads nothing whole past its cap.
#include "platform/FileSystem.h"
#include "platform/MappedFile.h"
#include "platform/MusicChannel.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/ChildWithin.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::ExitCodeWithin;
using testsupport::TempFolder;

struct Reader {
    const char* name;
    std::function<bool(const std::string&)> refuses;
};

const std::vector<Reader>& PlatformReaders()
{
    static const std::vector<Reader> readers = {
        {"descriptor", [](const std::string& path) { return plat::OpenForReading(path) < 0; }},
        {"stream", [](const std::string& path) { return plat::OpenStreamForReading(path) == nullptr; }},
        {"whole file",
         [](const std::string& path) {
             std::vector<uint8_t> bytes;
             return plat::ReadWholeFile(path, 1 << 20, bytes) == plat::WholeFileStatus::NotAFile && bytes.empty();
         }},
        {"mapping",
         [](const std::string& path) {
             plat::MappedFile file;
             return !file.Open(path);
         }},
        {"song", [](const std::string& path) { return plat::OpenStreamDecoder(path) == nullptr; }},
        {"module", [](const std::string& path) { return plat::OpenModuleDecoder(path, false) == nullptr; }},
    };
    return readers;
}

}  // namespace

TEST(NonRegularFiles, EveryReaderRefusesAFifoOrADeviceWithoutWaiting)
{
    TempFolder dir;
    const std::string fifo = dir.path() + "main.pak";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& place : {fifo, std::string("/dev/zero"), dir.path()}) {
        for (const Reader& reader : PlatformReaders()) {
            EXPECT_EQ(ExitCodeWithin([&] { return reader.refuses(place) ? 0 : 1; }), 0)
                << reader.name << " on " << place;
        }
    }
}

TEST(WholeFileReads, StopAtTheCapWhateverTheFileClaims)
{
    TempFolder dir;
    const std::string ten = dir.Write("ten.bin", "0123456789");
    std::vector<uint8_t> bytes;
    EXPECT_EQ(plat::ReadWholeFile(ten, 10, bytes), plat::WholeFileStatus::Read);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");
    EXPECT_EQ(plat::ReadWholeFile(ten, 9, bytes), plat::WholeFileStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(plat::ReadWholeFile(dir.path() + "none.bin", 10, bytes), plat::WholeFileStatus::Missing);

    // Files of the kernel claim a size of 0: the cap holds while reading, not only by the size.
    struct stat st {};
    ASSERT_EQ(::stat("/proc/self/status", &st), 0);
    ASSERT_EQ(st.st_size, 0);
    EXPECT_EQ(plat::ReadWholeFile("/proc/self/status", 16, bytes), plat::WholeFileStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(plat::ReadWholeFile("/proc/self/status", 1 << 20, bytes), plat::WholeFileStatus::Read);
    EXPECT_GT(bytes.size(), 16u);
}

// A WAV song is played from its file as it goes: one far larger than anything read whole (a
// sparse file, so it costs no disk) opens and plays its first frames.
TEST(NonRegularFiles, AWavSongLargerThanAnyWholeReadStreams)
{
    TempFolder dir;
    std::vector<uint8_t> header;
    const auto put = [&header](const char* tag, uint32_t value, int bytes) {
        if (tag != nullptr)
            header.insert(header.end(), tag, tag + 4);
        for (int i = 0; i < bytes; ++i)
            header.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    const uint32_t dataBytes = 0xFFFF0000u;
    put("RIFF", dataBytes + 36, 4);
    put("WAVE", 0, 0);
    put("fmt ", 16, 4);
    put(nullptr, 1, 2);  // PCM
    put(nullptr, 2, 2);  // stereo
    put(nullptr, 44100, 4);
    put(nullptr, 44100 * 4, 4);
    put(nullptr, 4, 2);
    put(nullptr, 16, 2);
    put("data", dataBytes, 4);
    header.push_back(0x34);  // the first sample's low byte
    header.push_back(0x12);
    const std::string path = dir.Write("long.wav", std::string(header.begin(), header.end()));
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(44 + uint64_t{dataBytes})), 0);

    const auto decoder = plat::OpenStreamDecoder(path);
    ASSERT_NE(decoder, nullptr);
    int16_t frames[8] = {};
    EXPECT_EQ(decoder->Read(frames, 4), 4u);
    EXPECT_EQ(frames[0], 0x1234);
    EXPECT_EQ(frames[1], 0);
    ASSERT_TRUE(decoder->Seek(uint64_t{dataBytes} / 4 - 1));
    EXPECT_EQ(decoder->Read(frames, 4), 1u);
    EXPECT_EQ(decoder->Read(frames, 4), 0u);
}
