/*
 * Runs the tester that decides whether 3D can be used and checks its failure reason, its warning,
 * whether the verdict is fresh and what lands in the settings store. Tests arrange the outcome
 * beforehand through the device profile, the screen format, injected faults or hardware list
 * files, then usually call Run. Each Run builds a new tester, so a verdict passes from one run to
 * the next through the store alone. The platform settings belong to the process, so they are
 * cleared before and after a test. The later tests call the list matching, the pixel judging and
 * the demo recording directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DDInterface.h"
#include "platform/Device3D.h"
#include "platform/SettingsStore.h"
#include "platform/VideoDevice.h"
#include "platform/VideoFaults.h"
#include "tests/support/TempFolder.h"

using Quor::D3DTester;
using Quor::D3DTestImage;

namespace {

class D3DTesterTest : public ::testing::Test {
protected:
    // The store is made after the platform state is back at its defaults, and it lies in a
    // temporary folder of this fixture object, so a test starts without a stored verdict.
    void SetUp() override
    {
        plat::ClearVideoFaults();
        plat::ResetDevice3DProfile();
        plat::ResetScreenOverrides();
        store = std::make_unique<plat::SettingsStore>("Brambleway\\Tests", folder.path());
    }
    void TearDown() override
    {
        plat::ClearVideoFaults();
        plat::ResetDevice3DProfile();
        plat::ResetScreenOverrides();
    }
    // The limits go in before the test, because they decide both the memory check and whether a
    // stored pass still applies. The tester is handed back so that the caller can read its
    // verdict.
    std::unique_ptr<D3DTester> Run(int minimum = 6, int recommended = 14)
    {
        auto tester = std::make_unique<D3DTester>(store.get(), folder.path());
        tester->SetMemoryLimits(minimum, recommended);
        tester->TestD3D(nullptr, nullptr);
        return tester;
    }
    // Binary mode keeps line ends and NUL bytes as given. The stream is a temporary, so the file
    // is written and closed by the end of the statement. The name is appended directly, so the
    // folder path has to end with a separator.
    void WriteList(const std::string& name, const std::string& text)
    {
        std::ofstream(folder.path() + name, std::ios::binary) << text;
    }
    // A missing value fails the test and returns an empty string. That matters because a stored
    // pass is itself an empty reason, and the two must not be confused.
    std::string Stored(const std::string& name)
    {
        std::string text;
        EXPECT_TRUE(store->ReadString("Test3D", name, text)) << name;
        return text;
    }

    testsupport::TempFolder folder;
    std::unique_ptr<plat::SettingsStore> store;
};

std::string ErrorName(plat::VideoResult code) { return Quor::HResultToErrorName(code); }

TEST_F(D3DTesterTest, SoftwareDevicePassesOnEveryTargetDepthAndStoresTheVerdict)
{
    for (const plat::PixelLayout& format : {plat::PixelLayout::Argb32(), plat::PixelLayout::Rgb565()}) {
        plat::ScreenOverrides overrides = plat::GetScreenOverrides();
        overrides.screenFormat = format;
        plat::SetScreenOverrides(overrides);
        // Without this the second screen format would find the pass stored by the first, reuse it
        // and report a verdict that is not fresh.
        store->DeleteValue("Test3D", "Version");
        const auto tester = Run();
        EXPECT_EQ(tester->GetFailureReason(), "") << format.depth;
        EXPECT_EQ(tester->GetWarning(), "") << format.depth;
        EXPECT_TRUE(tester->HasFreshVerdict());
        uint32_t number = 0;
        EXPECT_TRUE(store->ReadNumber("Test3D", "Version", number));
        EXPECT_EQ(number, 2u);
        EXPECT_TRUE(store->ReadNumber("Test3D", "MinVidMemory", number));
        EXPECT_EQ(number, 6u);
        EXPECT_TRUE(store->ReadNumber("Test3D", "RecVidMemory", number));
        EXPECT_EQ(number, 14u);
        uint32_t type = 0;
        std::vector<uint8_t> guid;
        ASSERT_TRUE(store->ReadValue("Test3D", "DisplayGUID", type, guid));
        EXPECT_EQ(type, plat::REG_BINARY);
        EXPECT_EQ(guid.size(), 16u);
        EXPECT_EQ(Stored("FailureReason"), "");
    }
}

TEST_F(D3DTesterTest, StoredPassIsReusedWithoutRenderingAndKeepsItsWarning)
{
    Run();
    // A text the tester would not produce itself, so finding it later shows that the warning was
    // read from the store.
    store->WriteString("Test3D", "Warning", "Stored doubt");
    // Rendering would now fail: the stored verdict must stand without it.
    plat::InjectVideoFault(plat::VideoCall::DrawPrimitive, plat::video_error::DDERR_EXCEPTION);
    const auto tester = Run();
    EXPECT_EQ(tester->GetFailureReason(), "");
    EXPECT_EQ(tester->GetWarning(), "Stored doubt");
    EXPECT_FALSE(tester->HasFreshVerdict());
}

TEST_F(D3DTesterTest, VerdictForOtherLimitsOrAdapterIsNotReused)
{
    Run();
    plat::InjectVideoFault(plat::VideoCall::DrawPrimitive, plat::video_error::DDERR_EXCEPTION);
    // One changed limit is enough to make the stored pass useless. The failure shows that the
    // tester rendered again and met the fault.
    EXPECT_NE(Run(6, 15)->GetFailureReason(), "");

    // The fault is used up, so this run passes and stores a pass for the default limits again. The
    // next run then differs from it in the adapter alone.
    Run();
    plat::Device3DProfile profile;
    // Flipping the bits of one byte is enough to make it another adapter.
    profile.identity.guid[0] ^= 0xFF;
    plat::SetDevice3DProfile(profile);
    plat::InjectVideoFault(plat::VideoCall::DrawPrimitive, plat::video_error::DDERR_EXCEPTION);
    EXPECT_NE(Run()->GetFailureReason(), "");
}

TEST_F(D3DTesterTest, StoredFailureIsTestedAgainAndIsNoLongerFresh)
{
    plat::InjectVideoFault(plat::VideoCall::DrawPrimitive, plat::video_error::DDERR_SURFACELOST);
    const auto failed = Run();
    EXPECT_EQ(failed->GetFailureReason(),
              "DXError - DrawPrimitive: " + ErrorName(plat::video_error::DDERR_SURFACELOST));
    EXPECT_TRUE(failed->HasFreshVerdict());
    EXPECT_EQ(Stored("FailureReason"), failed->GetFailureReason());

    // A stored failure is not reused: the test runs again and now passes, which also replaces the
    // stored reason. The verdict still does not count as fresh, because an earlier one was found
    // in the store.
    const auto again = Run();
    EXPECT_EQ(again->GetFailureReason(), "");
    EXPECT_FALSE(again->HasFreshVerdict());
    EXPECT_EQ(Stored("FailureReason"), "");
}

TEST_F(D3DTesterTest, EachFailureAndWarningReason)
{
    struct Case {
        const char* label;
        plat::VideoCall call;  // Count: no fault
        plat::VideoResult code;
        uint32_t videoMemory;
        std::vector<plat::TextureLayout> formats;
        int minimum, recommended;
        std::string failure, warning;
    };
    const auto all = plat::Device3DProfile{}.formats;
    const plat::VideoResult generic = plat::video_error::DDERR_EXCEPTION;
    const std::string name = ErrorName(generic);
    // The first two cases have the same memory and differ in the minimum: below it the test fails,
    // while above it but below the recommended amount there is just a warning. A failed memory
    // query is a warning too. Without 8888 there is a warning, and if 4444 is missing as well the
    // failure is added to it, so both texts are set.
    const Case cases[] = {
        {"little memory", plat::VideoCall::Count, 0, 1u << 20, all, 100000, 200000, "Not enough video memory.", ""},
        {"low memory", plat::VideoCall::Count, 0, 1u << 20, all, 0, 200000, "", "Low video memory."},
        {"memory query fails", plat::VideoCall::GetAvailableVideoMemory, generic, 1u << 30, all, 6, 14, "",
         "GetAvailableVidMem failed: " + name},
        {"only 4444",
         plat::VideoCall::Count,
         0,
         1u << 30,
         {plat::TextureLayout::Argb4444()},
         6,
         14,
         "",
         "A8R8G8B8 texture format not supported."},
        {"no usable format",
         plat::VideoCall::Count,
         0,
         1u << 30,
         {plat::TextureLayout::Rgb565()},
         6,
         14,
         "A4R4G4B4 and A8R8G8B8 texture formats not supported.",
         "A8R8G8B8 texture format not supported."},
        {"identity", plat::VideoCall::GetAdapterIdentity, generic, 1u << 30, all, 6, 14,
         "DXError - GetDeviceIdentifier: " + name, ""},
        {"target", plat::VideoCall::CreateSurface, generic, 1u << 30, all, 6, 14,
         "DXError - CreateSurface (Primary): " + name, ""},
        {"device", plat::VideoCall::Create3DDevice, generic, 1u << 30, all, 6, 14, "DXError - CreateDevice: " + name,
         ""},
        {"formats", plat::VideoCall::EnumTextureFormats, generic, 1u << 30, all, 6, 14,
         "DXError - EnumTextureFormats: " + name, ""},
        {"texture", plat::VideoCall::CreateTexture, generic, 1u << 30, all, 6, 14,
         "DXError - CreateSurface (TextureSurface1): " + name, ""},
        {"clear", plat::VideoCall::Clear3D, generic, 1u << 30, all, 6, 14, "DXError - Clear: " + name, ""},
        {"texture lock", plat::VideoCall::LockTexture, generic, 1u << 30, all, 6, 14, "DXError - Lock Texture: " + name,
         ""},
        {"blend state", plat::VideoCall::SetRenderState, generic, 1u << 30, all, 6, 14,
         "DXError - D3DRENDERSTATE_ALPHABLENDENABLE, TRUE: " + name, ""},
        // The two draws lock the target first.
        {"read-back", plat::VideoCall::Lock, generic, 1u << 30, all, 6, 14, "DXError - CopyPrimary Lock: " + name, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Drops a fault that the previous case may not have reached, so it cannot fire in this
        // one.
        plat::ClearVideoFaults();
        plat::Device3DProfile profile;
        profile.videoMemoryBytes = c.videoMemory;
        profile.formats = c.formats;
        plat::SetDevice3DProfile(profile);
        if (c.call != plat::VideoCall::Count)
            plat::InjectVideoFault(c.call, c.code, c.call == plat::VideoCall::Lock ? 2 : 0);
        const auto tester = Run(c.minimum, c.recommended);
        EXPECT_EQ(tester->GetFailureReason(), c.failure);
        EXPECT_EQ(tester->GetWarning(), c.warning);
        EXPECT_TRUE(tester->HasFreshVerdict());
        // Both values have to go. A leftover reason would make the next verdict count as not
        // fresh, and a leftover version could let a stored pass be reused.
        store->DeleteValue("Test3D", "FailureReason");
        store->DeleteValue("Test3D", "Version");
    }
}

TEST_F(D3DTesterTest, WithoutSettingsTheTestRunsAndStoresNothing)
{
    plat::SettingsStore none("");
    D3DTester tester(&none, folder.path());
    tester.SetMemoryLimits(6, 14);
    tester.TestD3D(nullptr, nullptr);
    EXPECT_EQ(tester.GetFailureReason(), "");
    EXPECT_TRUE(tester.HasFreshVerdict());
}

TEST_F(D3DTesterTest, HardwareListsAndVendorRule)
{
    struct Case {
        const char* label;
        const char* blocked;  // null: no file
        const char* allowed;
        int driverYear;
        const char* description;
        bool expected;
    };
    // Lines are trimmed and matched inside the description without regard to case. A blank line
    // must be skipped, since an empty text is contained in every description. An allowed list
    // decides alone: a 1999 driver passes if listed, and a 2005 one fails if not. Without lists
    // 2002 is the first accepted year, and with year 0 the vendor name counts. The letters "ati"
    // in "Corporation" must not match.
    const Case cases[] = {
        {"blocked, trimmed, any case", "\t Radeon 7000  \r\n", nullptr, 2005, "ATI RADEON 7000 Series", false},
        {"blank lines block nothing", "\n   \r\n\n", nullptr, 2005, "ATI RADEON 7000 Series", true},
        {"allowed list decides", nullptr, "GeForce\n", 2005, "ATI RADEON 9800", false},
        {"allowed list matches", nullptr, "radeon 9800\n", 1999, "ATI RADEON 9800", true},
        {"old driver", nullptr, nullptr, 2001, "Matrox G450", false},
        {"driver of 2002", nullptr, nullptr, 2002, "Matrox G450", true},
        {"vendor with blank", nullptr, nullptr, 0, "ATI Rage", true},
        {"letters inside a word", nullptr, nullptr, 0, "Trident Corporation", false},
        {"vendor nvidia", nullptr, nullptr, 0, "NVIDIA GeForce2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder for each case, so a list written for one is not found by the next.
        testsupport::TempFolder lists;
        // Null leaves the file out altogether, which is different from an empty list: an allowed
        // file that exists takes over the decision.
        if (c.blocked)
            std::ofstream(lists.path() + "vhwb.dat", std::ios::binary) << c.blocked;
        if (c.allowed)
            std::ofstream(lists.path() + "vhw.dat", std::ios::binary) << c.allowed;
        D3DTester tester(nullptr, lists.path());
        tester.SetDriverYear(c.driverYear);
        EXPECT_EQ(tester.IsHardwareAllowed(c.description), c.expected);
    }
}

TEST_F(D3DTesterTest, BadHardwareListsAreReadSafely)
{
    // A line far longer than one read, NUL bytes and a last line without its end.
    std::string junk(10000, 'x');
    // The length of 5 is given because the string would otherwise end at the first NUL. The
    // matching text comes last and has no line end, so the reader must get past the long line and
    // the odd bytes and still accept an unfinished line.
    junk += std::string("\0\0\xFF\xFE\n", 5) + "software 3D";
    WriteList("vhw.dat", junk);
    EXPECT_TRUE(D3DTester(nullptr, folder.path()).IsHardwareAllowed("Brambleway software 3D device"));
    WriteList("vhw.dat", std::string(10000, 'x'));
    EXPECT_FALSE(D3DTester(nullptr, folder.path()).IsHardwareAllowed("Brambleway software 3D device"));

    // A folder in the file's place counts as a list that matches nothing.
    testsupport::TempFolder other;
    plat::MakeDirectories(other.path() + "vhw.dat");
    D3DTester tester(nullptr, other.path());
    // A driver this new would pass the year rule if no list were found. The refusal below
    // therefore shows that the folder was taken as an existing list.
    tester.SetDriverYear(2020);
    EXPECT_FALSE(tester.IsHardwareAllowed("Brambleway software 3D device"));
}

TEST_F(D3DTesterTest, UnlistedAdapterGetsTheWarningButPasses)
{
    // The list names another card. This costs the adapter a warning and not the verdict, so the
    // failure reason stays empty.
    WriteList("vhw.dat", "GeForce\n");
    const auto tester = Run();
    EXPECT_EQ(tester->GetFailureReason(), "");
    EXPECT_EQ(tester->GetWarning(), "Unsupported video card: Brambleway software 3D device");
}

TEST_F(D3DTesterTest, JudgingTheReadBack)
{
    D3DTestImage image;
    image.Resize(100, 100);
    image.FillRect(0, 0, 100, 100, 0xFF7F007F);
    D3DTester tester(nullptr, "");
    EXPECT_TRUE(tester.CheckBlock(image, 0x7F007F, "bad", "uneven"));
    EXPECT_EQ(tester.GetWarning(), "");
    // Within the tolerance but not uniform: a warning.
    image.FillRect(9, 9, 1, 1, 0xFF8F0F7F);
    EXPECT_TRUE(tester.CheckBlock(image, 0x7F007F, "bad", "uneven"));
    EXPECT_EQ(tester.GetWarning(), "uneven");
    // Outside the block nothing counts; inside, one far pixel fails.
    image.FillRect(10, 0, 90, 100, 0xFF00FF00);
    image.FillRect(0, 0, 1, 1, 0xFF7F2F7F);
    EXPECT_FALSE(tester.CheckBlock(image, 0x7F007F, "bad", "uneven"));
    EXPECT_EQ(tester.GetFailureReason(), "bad");

    image.FillStripes();
    EXPECT_EQ(D3DTester::CountStripeErrors(image), 0);
    // One wrong pixel has to count as exactly one error, so the count can be compared with a
    // limit.
    image.FillRect(61, 61, 1, 1, 0xFF000000);
    EXPECT_EQ(D3DTester::CountStripeErrors(image), 1);
}

// Stands in for a demo: while recording it keeps the values it is given, and while playing it
// overwrites the caller's values with the kept ones. Tests switch the mode and edit the values
// directly.
class ScriptedSync : public Quor::VerdictSync {
public:
    bool IsPlayingBack() const override { return playing; }
    void SyncString(std::string& value) override
    {
        // Strings come back in the order they were recorded, so reason and warning must be synced
        // in the same order both ways. There must be at least as many strings as calls.
        if (playing)
            value = strings[next++];
        else
            strings.push_back(value);
    }
    void SyncBool(bool& value) override
    {
        if (playing)
            value = flag;
        else
            flag = value;
    }
    bool playing = false;
    std::vector<std::string> strings;
    size_t next = 0;
    bool flag = false;
};

TEST_F(D3DTesterTest, DemoRecordsTheVerdictAndPlaybackUsesItWithoutTesting)
{
    ScriptedSync sync;
    {
        D3DTester recording(store.get(), folder.path(), &sync);
        // Limits far above the device's memory give a known failure to record.
        recording.SetMemoryLimits(100000, 200000);
        recording.TestD3D(nullptr, nullptr);
    }
    ASSERT_EQ(sync.strings.size(), 2u);
    EXPECT_EQ(sync.strings[0], "Not enough video memory.");
    EXPECT_TRUE(sync.flag);

    sync.playing = true;
    // Texts that no real test would give, so finding them in the tester shows where they came
    // from. Recording does not move next, so playback starts at the first string.
    sync.strings = {"Recorded failure", "Recorded warning"};
    sync.flag = false;
    // Removes the reason stored while recording, so that the last check can tell whether playback
    // writes one.
    store->DeleteValue("Test3D", "FailureReason");
    D3DTester playing(store.get(), folder.path(), &sync);
    // With these limits a real test would pass, so the recorded failure below can come from the
    // demo alone.
    playing.SetMemoryLimits(6, 14);
    playing.TestD3D(nullptr, nullptr);
    EXPECT_EQ(playing.GetFailureReason(), "Recorded failure");
    EXPECT_EQ(playing.GetWarning(), "Recorded warning");
    EXPECT_FALSE(playing.HasFreshVerdict());
    std::string stored;
    EXPECT_FALSE(store->ReadString("Test3D", "FailureReason", stored));
}

}  // namespace
