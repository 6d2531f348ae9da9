/*
 * Feeds small sound files, built in memory or taken from the fixtures, through the manager and
 * compares the bytes that arrive in its slots. Names are given without an extension, and the
 * manager finds the WAV, Sun audio, Ogg or MP3 file behind them, on disk or in a pak archive. The
 * second half covers the cache of decoded sounds: its exact bytes, when it is used or made again,
 * and which names get one. Those tests run inside the scratch folder, because the cache needs
 * relative names.
 */
#include "framework/audio/DSoundManager.h"

#include "framework/core/PakInterface.h"
#include "framework/core/PakWriter.h"
#include "platform/AudioMixer.h"
#include "platform/FileSystem.h"
#include "tests/audio/AudioTestFiles.h"
#include "tests/support/ChildWithin.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstring>

namespace {

using namespace audiotest;
using Quor::DSoundManager;

class SoundReaders : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return folders.Files() + name; }
    std::vector<uint8_t> SlotBytes(unsigned id) const
    {
        // A slot without a buffer gives an empty vector, so a failed load shows up as a mismatch
        // instead of a null dereference.
        const plat::SoundBuffer* const b = manager.SlotBuffer(id);
        return b ? std::vector<uint8_t>(b->Data(), b->Data() + b->Length()) : std::vector<uint8_t>();
    }

    AudioFolders folders;
    ManualMixer mixer;
    DSoundManager manager{FakeWindow(), false};
};

TEST_F(SoundReaders, ReadsWavInEveryPcmForm)
{
    const struct {
        uint16_t channels;
        uint16_t bits;
        uint32_t rate;
    } cases[] = {{1, 8, 11025}, {1, 16, 22050}, {2, 8, 44100}, {2, 16, 48000}};
    // Eight bytes are a whole number of frames in each of the four forms, whose frames take 1, 2,
    // 2 and 4 bytes. PCM is passed through unchanged, so the same bytes are expected each time.
    const std::vector<uint8_t> data = {0x10, 0x80, 0xF0, 0x7F, 0x01, 0xFE, 0x33, 0x44};
    unsigned id = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFile(File("w.wav"), MakeWav(c.channels, c.rate, c.bits, data)));
        ASSERT_TRUE(manager.LoadSound(id, File("w"))) << c.channels << "/" << c.bits;
        const auto& format = manager.SlotBuffer(id)->Format();
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.bitsPerSample, c.bits);
        EXPECT_EQ(format.sampleRate, c.rate);
        EXPECT_EQ(SlotBytes(id), data);
        ++id;
    }
    EXPECT_EQ(manager.CountLoadedSounds(), 4);
}

TEST_F(SoundReaders, WalksChunksAndRejectsBrokenWavs)
{
    const auto pcm = ConstantSound16(1234, 4);
    std::vector<uint8_t> list;
    PutTag(list, "LIST");
    PutLe32(list, 4);
    PutTag(list, "INFO");
    std::vector<uint8_t> noFormat;
    PutTag(noFormat, "RIFF");
    // The RIFF size is left at 0 and the file must still load, so the reader may not depend on
    // this field.
    PutLe32(noFormat, 0);
    PutTag(noFormat, "WAVE");
    PutTag(noFormat, "data");
    PutLe32(noFormat, static_cast<uint32_t>(pcm.size()));
    noFormat.insert(noFormat.end(), pcm.begin(), pcm.end());
    auto truncated = MakeWav(1, 22050, 16, pcm);
    // Three bytes short of what the data chunk's size field promises.
    truncated.resize(truncated.size() - 3);
    auto hugeData = MakeWav(1, 22050, 16, pcm);
    // Bytes 40 to 43 are the data size: 12 bytes of RIFF header, 24 of fmt chunk and the 4-byte
    // tag come before them. Stored low byte first, they read 0x7FFFFFFF, which is still positive
    // as a signed 32-bit number.
    hugeData[40] = 0xFF, hugeData[41] = 0xFF, hugeData[42] = 0xFF, hugeData[43] = 0x7F;
    auto notWave = MakeWav(1, 22050, 16, pcm);
    // The form type stands at offset 8, after the RIFF tag and the size.
    std::memcpy(notWave.data() + 8, "AVI ", 4);

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool loads;
    } cases[] = {
        {"extra even chunk before data", MakeWav(1, 22050, 16, pcm, 1, list), true},
        {"no fmt chunk: 1 channel, 22050 Hz, 16 bits", noFormat, true},
        {"floating-point format tag", MakeWav(1, 22050, 32, pcm, 3), false},
        {"truncated data", truncated, false},
        {"data size beyond the file", hugeData, false},
        {"not a WAVE", notWave, false},
        {"three channels", MakeWav(3, 22050, 16, ConstantSound16(1, 6)), false},
        {"header only", std::vector<uint8_t>(noFormat.begin(), noFormat.begin() + 12), false},
        {"empty", {}, false},
    };
    // The cases share slot 7 and the loading ones come first, so the first broken file also has to
    // clear a sound that was already there.
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFile(File("c.wav"), c.bytes));
        EXPECT_EQ(manager.LoadSound(7, File("c")), c.loads) << c.what;
        // A failed load leaves nothing behind in the slot, and forgets the name.
        EXPECT_EQ(manager.SlotBuffer(7) != nullptr, c.loads) << c.what;
        if (!c.loads) {
            EXPECT_EQ(manager.SoundName(7), "") << c.what;
        }
    }
    // The last broken case left the slot empty, so the file without a fmt chunk is loaded again to
    // check the format it falls back to.
    ASSERT_TRUE(WriteFile(File("c.wav"), noFormat));
    ASSERT_TRUE(manager.LoadSound(7, File("c")));
    EXPECT_EQ(manager.SlotBuffer(7)->Format().sampleRate, 22050u);
    EXPECT_EQ(manager.SlotBuffer(7)->Format().channels, 1);
}

TEST_F(SoundReaders, FailedLoadByNameIsNotRememberedAsLoaded)
{
    ASSERT_TRUE(WriteFile(File("bad.wav"), {'R', 'I', 'F', 'F'}));
    EXPECT_EQ(manager.LoadSound(File("bad")), -1);
    // Asked twice on purpose: if the failed name had been kept, the second call would find it and
    // return a slot.
    EXPECT_EQ(manager.LoadSound(File("bad")), -1);
    ASSERT_TRUE(WriteFile(File("bad.wav"), MakeWav(1, 22050, 16, ConstantSound16(5, 2))));
    // A load by name picks the slot itself and returns its id, here 255. Asking again for the same
    // name returns that slot without using another, so the count stays at 1.
    EXPECT_EQ(manager.LoadSound(File("bad")), 255);
    EXPECT_EQ(manager.LoadSound(File("bad")), 255);
    EXPECT_EQ(manager.CountLoadedSounds(), 1);
}

TEST_F(SoundReaders, DecodesSunAudioMuLawAndSignedEightBit)
{
    // Each byte becomes one 16-bit sample, and the top bit carries the sign: 0x80 and 0x00 give
    // 31616 and -31616, while 0xFF and 0x7F both give 0. The expected numbers fit ((m * 8 + 128)
    // << e) - 128 on the inverted byte: 0xC0 inverts to 0x3F, so e = 3, m = 15 and 248 * 8 - 128 =
    // 1856.
    const std::vector<uint8_t> muLaw = {0xFF, 0x7F, 0xF0, 0xC0, 0x90, 0x80, 0x00};
    ASSERT_TRUE(WriteFile(File("m.au"), MakeAu(1, 8000, 1, muLaw, static_cast<uint32_t>(muLaw.size()))));
    ASSERT_TRUE(manager.LoadSound(1, File("m")));
    EXPECT_EQ(SlotBytes(1), Samples16({0, 0, 120, 1856, 15744, 31616, -31616}));
    EXPECT_EQ(manager.SlotBuffer(1)->Format().bitsPerSample, 16);

    // 8-bit linear samples are signed in the file; the buffer holds them unsigned.
    const std::vector<uint8_t> linear = {0x00, 0x7F, 0x80, 0xFF};
    ASSERT_TRUE(WriteFile(File("l.au"), MakeAu(2, 8000, 2, linear, 4)));
    ASSERT_TRUE(manager.LoadSound(2, File("l")));
    // Shifted by 0x80 modulo 256: 0x00 becomes 0x80, and 0x80 wraps to 0x00.
    EXPECT_EQ(SlotBytes(2), (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x7F}));
    EXPECT_EQ(manager.SlotBuffer(2)->Format().channels, 2);

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } broken[] = {
        {"encoding 3", MakeAu(3, 8000, 1, {0, 0}, 2)},
        {"size beyond the file", MakeAu(1, 8000, 1, {1, 2}, 0x7FFFFFFF)},
        {"no channels", MakeAu(1, 8000, 0, {1, 2}, 2)},
        {"short header", {'.', 's', 'n', 'd', 0, 0}},
    };
    // Slot 3 was not loaded before, so a buffer found there could only be the remains of the
    // failed load.
    for (const auto& c : broken) {
        ASSERT_TRUE(WriteFile(File("b.au"), c.bytes));
        EXPECT_FALSE(manager.LoadSound(3, File("b"))) << c.what;
        EXPECT_EQ(manager.SlotBuffer(3), nullptr) << c.what;
    }
}

TEST_F(SoundReaders, DecodesOggThroughTremor)
{
    ASSERT_TRUE(manager.LoadSound(4, std::string(BRAMBLEWAY_FIXTURES) + "/audio/tone"));
    const plat::SoundBuffer* const b = manager.SlotBuffer(4);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Format().channels, 2);
    EXPECT_EQ(b->Format().sampleRate, 44100u);
    // Half a second at 44100 Hz is 22050 frames, each of 4 bytes: two channels of 16 bits.
    EXPECT_EQ(b->Length(), 22050u * 4);
    int16_t peak = 0;
    for (size_t i = 0; i < b->Length() / 2; ++i)
        peak = std::max<int16_t>(peak, Sample16At(b->Data(), i));
    // The range is wide because Ogg Vorbis is lossy and does not give back the exact peak.
    EXPECT_NEAR(peak, 8192, 800);

    std::vector<uint8_t> bytes = ReadFile(std::string(BRAMBLEWAY_FIXTURES) + "/audio/tone.ogg");
    // Only the first third is kept. A stream that breaks off must be refused as a whole, not
    // loaded as a shorter sound.
    bytes.resize(bytes.size() / 3);
    ASSERT_TRUE(WriteFile(File("cut.ogg"), bytes));
    EXPECT_FALSE(manager.LoadSound(5, File("cut")));
    EXPECT_EQ(manager.SlotBuffer(5), nullptr);
}

TEST_F(SoundReaders, DecodesMp3OnlyWithTheSampleLibrary)
{
    ASSERT_TRUE(WriteFile(File("s.mp3"), MakeSilentMp3(12)));
    EXPECT_FALSE(manager.LoadSound(1, File("s")));
    // The second constructor argument is the only difference between the two managers, and it
    // decides whether the same MP3 loads.
    DSoundManager withLibrary(FakeWindow(), true);
    ASSERT_TRUE(withLibrary.LoadSound(1, File("s")));
    const plat::SoundBuffer* const b = withLibrary.SlotBuffer(1);
    EXPECT_EQ(b->Format().sampleRate, 44100u);
    EXPECT_EQ(b->Format().channels, 2);
    // Without this check the loop below would pass on an empty buffer.
    EXPECT_GT(b->Length(), 0u);
    for (uint32_t i = 0; i < b->Length(); ++i)
        ASSERT_EQ(b->Data()[i], 0);
}

TEST_F(SoundReaders, ReadsSoundsFromThePakArchive)
{
    PakWriter writer;
    // The entry is stored with a backslash and no such file exists on disk. The load asks with a
    // forward slash and no extension, so both must be matched inside the archive. The samples are
    // signed 8-bit: 0x10 becomes 0x90 and 0xF0 becomes 0x70.
    ASSERT_TRUE(writer.AddFile("packed\\zap.au", MakeAu(2, 8000, 1, {0x10, 0xF0}, 2), 0));
    ASSERT_TRUE(writer.WriteTo(File("sounds.pak")));
    ASSERT_TRUE(GetSharedPakInterface()->AddArchive(File("sounds.pak")));
    ASSERT_TRUE(manager.LoadSound(1, "packed/zap"));
    EXPECT_EQ(SlotBytes(1), (std::vector<uint8_t>{0x90, 0x70}));
}

// The cache works on names relative to the current folder, like the game's data.
class SoundCache : public SoundReaders {
protected:
    void SetUp() override
    {
        // Kept for TearDown. getcwd returns null if the path does not fit the buffer, and the test
        // then stops before it changes folder.
        ASSERT_NE(::getcwd(oldFolder, sizeof oldFolder), nullptr);
        ASSERT_EQ(::chdir(folders.Files().c_str()), 0);
        ::mkdir("sfx", 0700);
    }
    // Runs before the fixture's members are destroyed, so the process has left the scratch folder
    // by the time `folders` goes.
    void TearDown() override { ASSERT_EQ(::chdir(oldFolder), 0); }
    char oldFolder[4096] = {};
};

TEST_F(SoundCache, WritesTheDecodedSoundWithItsSourceAndReadsItBack)
{
    const std::vector<uint8_t> muLaw = {0xFF, 0xF0, 0x80};
    ASSERT_TRUE(WriteFile("sfx/boom.au", MakeAu(1, 8000, 1, muLaw, 3)));
    // A fixed modification time makes the time stored in the cache predictable.
    struct utimbuf times {
        1600000000, 1600000000
    };
    ASSERT_EQ(::utime("sfx/boom.au", &times), 0);
    ASSERT_TRUE(manager.LoadSound(9, "sfx/boom"));

    const std::string cachePath = folders.CacheFolder() + "sfx/boom.wav";
    const std::vector<uint8_t> samples = Samples16({0, 120, 31616});
    std::vector<uint8_t> expected;
    PutTag(expected, "RIFF");
    PutLe32(expected, 6 + 36);
    PutTag(expected, "WAVE");
    PutTag(expected, "fmt ");
    PutLe32(expected, 16);
    // PCM, one channel, 8000 samples a second, 16000 bytes a second, 2 bytes a frame, 16 bits: the
    // format after decoding, not that of the mu-law source.
    PutLe16(expected, 1);
    PutLe16(expected, 1);
    PutLe32(expected, 8000);
    PutLe32(expected, 16000);
    PutLe16(expected, 2);
    PutLe16(expected, 16);
    PutTag(expected, "dep ");
    // The chunk ties the cache to its source: a 2-byte length, the 11 characters of the name and
    // an 8-byte file time, 21 bytes in all. No pad byte follows this odd size, nor the single byte
    // of the xor chunk.
    PutLe32(expected, 11 + 10);
    PutLe16(expected, 11);
    for (const char ch : std::string("sfx/boom.au"))
        expected.push_back(static_cast<uint8_t>(ch));
    // Windows file time: 100-nanosecond ticks since 1601, which is 11644473600 seconds before the
    // Unix epoch. The low 32 bits are written first.
    const uint64_t fileTime = (1600000000ull + 11644473600ull) * 10000000ull;
    PutLe32(expected, static_cast<uint32_t>(fileTime));
    PutLe32(expected, static_cast<uint32_t>(fileTime >> 32));
    PutTag(expected, "xor ");
    PutLe32(expected, 1);
    expected.push_back(DSoundManager::kScrambleByte);
    PutTag(expected, "data");
    PutLe32(expected, 6);
    // Only the samples are scrambled; the headers stay readable. XOR with the same byte restores
    // them.
    for (const uint8_t b : samples)
        expected.push_back(b ^ DSoundManager::kScrambleByte);
    EXPECT_EQ(ReadFile(cachePath), expected);

    struct stat info {};
    ASSERT_EQ(::stat(folders.CacheFolder().c_str(), &info), 0);
    // The cache folder is open to its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // With the source unchanged the next load takes the cache: mark its samples to tell.
    std::vector<uint8_t> marked = expected;
    // Flipping a bit of a scrambled byte flips the same bit once it is unscrambled: the last byte,
    // 0x7B of 31616, is read back as 0x7A. Sizes, name and time stay valid, so the cache is still
    // accepted.
    marked[marked.size() - 1] ^= 0x01;
    ASSERT_TRUE(WriteFile(cachePath, marked));
    ASSERT_TRUE(manager.LoadSound(9, "sfx/boom"));
    EXPECT_EQ(SlotBytes(9).back(), samples.back() ^ 0x01);

    // A changed source makes the cache stale: decoded again and the cache rewritten.
    struct utimbuf later {
        1600000100, 1600000100
    };
    // The source's bytes are the same as before; the new time alone must make the cache stale.
    ASSERT_EQ(::utime("sfx/boom.au", &later), 0);
    ASSERT_TRUE(manager.LoadSound(9, "sfx/boom"));
    EXPECT_EQ(SlotBytes(9), samples);
    EXPECT_NE(ReadFile(cachePath), marked);
}

TEST_F(SoundCache, IgnoresACorruptCache)
{
    const std::vector<uint8_t> muLaw = {0xFF, 0xF0};
    ASSERT_TRUE(WriteFile("sfx/tick.au", MakeAu(1, 8000, 1, muLaw, 2)));
    ASSERT_TRUE(manager.LoadSound(2, "sfx/tick"));
    const std::string cachePath = folders.CacheFolder() + "sfx/tick.wav";
    const std::vector<uint8_t> good = ReadFile(cachePath);
    ASSERT_FALSE(good.empty());

    std::vector<uint8_t> hugeData = good;
    // The file ends with the 4-byte data size and two 16-bit samples, so the size field starts 8
    // bytes before the end.
    const size_t dataSize = good.size() - 4 - 4;
    hugeData[dataSize] = 0xFF, hugeData[dataSize + 1] = 0xFF, hugeData[dataSize + 2] = 0xFF,
    hugeData[dataSize + 3] = 0xFF;
    std::vector<uint8_t> hugeChunk = good;
    // The size becomes 0xFFFFFFF0. Added in 32 bits to position 44, where the chunk's content
    // starts, it would wrap round to 28 and point back into the file.
    hugeChunk[40] = 0xF0, hugeChunk[41] = 0xFF, hugeChunk[42] = 0xFF, hugeChunk[43] = 0xFF;  // "dep " size
    // The four kinds are one sample byte missing, an oversized data chunk, an oversized dep chunk,
    // and a file cut inside its fmt chunk.
    for (const auto& corrupt : {std::vector<uint8_t>(good.begin(), good.end() - 1), hugeData, hugeChunk,
                                std::vector<uint8_t>(good.begin(), good.begin() + 30)}) {
        ASSERT_TRUE(WriteFile(cachePath, corrupt));
        ASSERT_TRUE(manager.LoadSound(2, "sfx/tick"));
        EXPECT_EQ(SlotBytes(2), Samples16({0, 120}));
        // The source has not changed, so the rewritten cache must match the first one byte for
        // byte, time included.
        EXPECT_EQ(ReadFile(cachePath), good);
    }
}

// A FIFO or a device in the cache file's place is passed over at once for the sound's source.
TEST_F(SoundCache, ACacheThatIsNoFileIsPassedOverWithoutWaiting)
{
    ASSERT_TRUE(WriteFile("sfx/tick.au", MakeAu(1, 8000, 1, {0xFF, 0xF0}, 2)));
    const std::string cachePath = folders.CacheFolder() + "sfx/tick.wav";
    // No sound has been loaded yet, so the folder that would hold the cache file has to be made
    // here.
    ASSERT_TRUE(plat::MakeDirectories(folders.CacheFolder() + "sfx"));
    for (const bool fifo : {true, false}) {
        ::unlink(cachePath.c_str());
        ASSERT_EQ(fifo ? ::mkfifo(cachePath.c_str(), 0600) : ::symlink("/dev/zero", cachePath.c_str()), 0);
        // Opening a FIFO that has no writer can block, and /dev/zero never ends, so the load runs
        // under a time limit. The callback gives 0 only if the samples came from the source.
        const int code = testsupport::ExitCodeWithin([&] {
            return manager.LoadSound(2, "sfx/tick") && SlotBytes(2) == Samples16({0, 120}) ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << (fifo ? "FIFO" : "device");
    }
}

TEST_F(SoundCache, KeepsNoCacheForAbsoluteOrClimbingNames)
{
    // An empty path means no cache. Any `..` component rules a name out, even in `sfx\..\x`, which
    // would not leave the folder, while `..boom` is an ordinary file name. Both kinds of slash are
    // recognised.
    const struct {
        const char* name;
        bool cached;
    } cases[] = {{"sfx/boom", true},    {"sfx\\boom", true}, {"/tmp/boom", false}, {"\\sfx\\boom", false},
                 {"c:\\boom", false},   {"ab", false},       {"../boom", false},   {"sfx/../../boom", false},
                 {"sfx\\..\\x", false}, {"sfx/..boom", true}};
    for (const auto& c : cases)
        EXPECT_EQ(!DSoundManager::CachePathFor(c.name).empty(), c.cached) << c.name;
    EXPECT_EQ(DSoundManager::CachePathFor("sfx\\boom"), folders.CacheFolder() + "sfx/boom.wav");

    ASSERT_TRUE(WriteFile(File("abs.au"), MakeAu(1, 8000, 1, {0xFF}, 1)));
    ASSERT_TRUE(manager.LoadSound(1, File("abs")));
    // The sound itself loads; without a cache to write, not even the folder is created.
    EXPECT_FALSE(plat::DirectoryExists(folders.CacheFolder()));
}

TEST_F(SoundCache, WavSourcesAreNotCached)
{
    ASSERT_TRUE(WriteFile("sfx/plain.wav", MakeWav(1, 22050, 16, ConstantSound16(9, 3))));
    ASSERT_TRUE(manager.LoadSound(1, "sfx/plain"));
    // A WAV source already holds plain samples, so there is no decoded form to keep.
    EXPECT_FALSE(plat::FileExists(folders.CacheFolder() + "sfx/plain.wav"));
}

}  // namespace
