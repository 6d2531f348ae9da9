// The facilities for developers and testers: the overlays and the image dump.
#include <gtest/gtest.h>

#include "tests/support/FileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "framework/core/PathUtils.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/TextureData.h"
#include "framework/widgets/KeyCodes.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/VideoDevice.h"
#include "platform/VideoSurface.h"
#include "tests/support/TempFolder.h"

namespace Quor::test {
namespace {

using testsupport::ReadFileText;

// A real application with a display, on the scripted clock.
class DebugApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(plat::StartVideo());
        mApp = std::make_unique<QuorAppBase>();
        mApp->mWidth = 320;
        mApp->mHeight = 240;
        // The overlay test reads the screen as four bytes per pixel.
        mApp->mColorDepth = 32;
        mApp->CreateMainWindow();
        ASSERT_NE(mApp->GetDisplay(), nullptr);
    }
    // Destroys the application while the scripted clock and the message box script are still in
    // place.
    void TearDown() override { mApp.reset(); }

    ScriptedTime mTime;
    ScriptedClock mClock{mTime};
    const plat::ScopedMessageBoxScript mBoxes;
    std::unique_ptr<QuorAppBase> mApp;
};

TEST_F(DebugApp, TheFrameRateIsMeasuredOverASecondAndRounded)
{
    QuorAppBase& app = *mApp;
    app.HandleDebugKey(KEYCODE_F3);
    ASSERT_TRUE(app.mOverlaysOn);
    app.DrawFpsOverlay();  // switching on shows 0 at once
    EXPECT_EQ(app.mFpsOverlayText, "FPS: 0");

    struct Case {
        uint32_t frameMs;
        int framesToMeasure;
        const char* shown;
    };
    // A figure appears once at least 1000 ms have passed: 39 frames of 25 ms make 975 ms and
    // change nothing, and the 40th completes the second. Each case starts where the one before was
    // measured, so the count has to begin again every time.
    const Case kCases[] = {
        {25, 40, "FPS: 40"},
        {400, 3, "FPS: 3"},   // 3 frames in 1.2 s: 2.5 rounds up
        {1500, 1, "FPS: 1"},  // 0.67 rounds up
    };
    for (const Case& c : kCases) {
        const std::string before = app.mFpsOverlayText;
        for (int frame = 1; frame < c.framesToMeasure; frame++) {
            mTime.now += c.frameMs;
            app.DrawFpsOverlay();
            EXPECT_EQ(app.mFpsOverlayText, before) << c.shown << " frame " << frame;
        }
        mTime.now += c.frameMs;
        app.DrawFpsOverlay();
        EXPECT_EQ(app.mFpsOverlayText, c.shown);
    }

    // Shift+F3 turns to the mouse position, redrawn at every frame.
    app.GetWidgetManager()->mKeyDown[KEYCODE_SHIFT] = true;
    app.HandleDebugKey(KEYCODE_F3);
    app.GetWidgetManager()->mKeyDown[KEYCODE_SHIFT] = false;
    app.GetWidgetManager()->mLastMouseX = 12;
    app.GetWidgetManager()->mLastMouseY = 345;
    // The scripted clock has not moved since the last measurement, so this text cannot have waited
    // for the next full second.
    app.RefreshOverlays();
    EXPECT_EQ(app.mFpsOverlayText, "12,345");
}

TEST_F(DebugApp, TheOverlayIsDrawnAtTheScreensBottomRight)
{
    QuorAppBase& app = *mApp;
    app.HandleDebugKey(KEYCODE_F3);
    app.mForcePresent = true;
    ASSERT_TRUE(app.RedrawScreen());
    ASSERT_NE(app.GetFpsOverlayImage(), nullptr);
    DDImage& overlay = *app.GetFpsOverlayImage();
    ASSERT_EQ(overlay.GetWidth(), 50);
    const uint32_t* const bits = overlay.GetBits();
    const plat::VideoSurface* const screen = app.GetDisplay()->GetDrawSurface();
    ASSERT_NE(screen, nullptr);
    // The overlay keeps 10 pixels from the right and bottom edges: 320 - 50 - 10 puts its left
    // side at 260.
    const int left = 320 - 50 - 10;
    const int top = 240 - overlay.GetHeight() - 10;
    int lit = 0;
    for (int y = 0; y < overlay.GetHeight(); y++) {
        for (int x = 0; x < overlay.GetWidth(); x++) {
            uint32_t shown = 0;
            // Rows are stepped by the pitch, which may be larger than the visible width times
            // four.
            std::memcpy(&shown, screen->GetPixels() + (top + y) * screen->GetPitch() + (left + x) * 4, 4);
            const uint32_t drawn = bits[y * overlay.GetWidth() + x];
            // The top byte is masked off, so only the colours are compared.
            ASSERT_EQ(shown & 0xFFFFFF, drawn & 0xFFFFFF) << x << "," << y;
            lit += (drawn & 0xFFFFFF) != 0;
        }
    }
    // If overlay and screen were both blank, the comparison above would pass, so some lit pixels
    // are required.
    EXPECT_GT(lit, 30);  // the text, white on black
}

TEST_F(DebugApp, TheDemoClockShowsTheTimeLeftOncePerSecondOfPlayback)
{
    QuorAppBase& app = *mApp;
    app.mPlayingDemo = true;
    // The clock counts updates, 100 to a second of playback: 372300 are 3723 seconds. After 100
    // updates 3722 are left, and after 400 there are 3719, which is 01:01:59.
    app.mDemoTotalUpdates = 372300;  // 1 h 2 min 3 s of 10 ms updates
    app.DrawDemoClockOverlay();
    EXPECT_EQ(app.mDemoClockText, "01:02:03");
    app.mUpdateCount = 100;
    // One millisecond short of a second: the text stays, although the update count has already
    // moved on.
    mTime.now += 999;
    app.DrawDemoClockOverlay();
    EXPECT_EQ(app.mDemoClockText, "01:02:03");
    mTime.now += 1;
    app.DrawDemoClockOverlay();
    EXPECT_EQ(app.mDemoClockText, "01:02:02");
    // At four times the speed, four times a second.
    app.mUpdateMultiplier = 4.0;
    app.mUpdateCount = 400;
    mTime.now += 250;
    app.DrawDemoClockOverlay();
    EXPECT_EQ(app.mDemoClockText, "01:01:59");
}

}  // namespace
}  // namespace Quor::test

namespace Quor::test {
namespace {

// The dump writes below the data folder, which the test points at a scratch folder.
class ImageDump : public DebugApp {
protected:
    void SetUp() override
    {
        DebugApp::SetUp();
        // The data path is shared by the whole process, so the old one is kept and restored in
        // TearDown.
        mOldDataPath = GetAppDataPath();
        SetAppDataPath(mFolder.path() + "data/");
    }
    void TearDown() override
    {
        // The application is destroyed first, while the data path still points at the scratch
        // folder.
        DebugApp::TearDown();
        SetAppDataPath(mOldDataPath);
    }
    std::string DumpFolder() const { return mFolder.path() + "data/_dump/"; }

    testsupport::TempFolder mFolder;
    std::string mOldDataPath;
};

TEST_F(ImageDump, EveryLiveImageIsWrittenAndListedLargestFirst)
{
    // A 40 x 20 gradient and a named 10 x 10 image; the display's own images are live too.
    std::vector<uint32_t> pixels(40 * 20);
    // The factor is odd, so the 800 pixels all differ within 24 bits, and a shifted or swapped
    // pixel in the copy would be noticed. The alpha stays at 255.
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = 0xFF000000u | uint32_t(i * 0x010203u & 0xFFFFFF);
    DDImage large(mApp->GetDisplay());
    large.SetBits(pixels.data(), 40, 20, true);
    DDImage small(mApp->GetDisplay());
    small.CreateBlank(10, 10);
    small.GetBits();
    small.mFilePath = "images/leaf.png";

    // Shift selects the dump; F11 alone takes a screenshot. The key table is set by hand because
    // no real key event arrives.
    mApp->GetWidgetManager()->mKeyDown[KEYCODE_SHIFT] = true;
    EXPECT_TRUE(mApp->HandleDebugKey(KEYCODE_F11));
    mApp->GetWidgetManager()->mKeyDown[KEYCODE_SHIFT] = false;

    const std::string page = ReadFileText(DumpFolder() + "imagelist.html");
    ASSERT_EQ(page.rfind("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>", 0), 0u) << page.substr(0, 200);
    EXPECT_NE(page.find("Total Image Allocation: "), std::string::npos);
    EXPECT_NE(page.find("<TD>Totals</TD>"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 31), "</TABLE></CENTER></BODY></HTML>");
    // Four bytes a pixel: 40 * 20 * 4 = 3200 and 10 * 10 * 4 = 400.
    const size_t largeRow = page.find("40 x 20<BR>3,200 bytes");
    const size_t smallRow = page.find("10 x 10<BR>400 bytes");
    ASSERT_NE(largeRow, std::string::npos) << page;
    ASSERT_NE(smallRow, std::string::npos) << page;
    // The display's own images have rows as well, so only the order of these two is checked, not
    // their positions.
    EXPECT_LT(largeRow, smallRow);
    EXPECT_NE(page.find("<TD>mBits<BR>3,200</TD>", largeRow), std::string::npos);
    EXPECT_NE(page.find("<TD>images/leaf.png</TD>", smallRow), std::string::npos);

    // The row's number names its picture, a copy of the image's pixels, and its thumbnail.
    const size_t link = page.rfind("<A HREF=img", largeRow);
    ASSERT_NE(link, std::string::npos);
    const std::string number = page.substr(link + 11, 4);
    const std::unique_ptr<ImageLib::DecodedImage> copy(
        ImageLib::LoadImageFile(DumpFolder() + "img" + number + ".png", false));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->mWidth, 40);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), copy->GetBits()));
    const std::unique_ptr<ImageLib::DecodedImage> thumb(
        ImageLib::LoadImageFile(DumpFolder() + "thumb" + number + ".jpg", false));
    ASSERT_NE(thumb, nullptr);
    // The thumbnail is 64 x 64 although the image is 40 x 20. JPEG is lossy, so its pixels are not
    // compared.
    EXPECT_EQ(thumb->mWidth, 64);
    EXPECT_EQ(thumb->mHeight, 64);
}

TEST_F(ImageDump, AFolderLinkIsReplacedWithoutTouchingWhereItPoints)
{
    const std::string outside = mFolder.path() + "outside/";
    ASSERT_TRUE(plat::MakeDirectories(outside));
    // This file shows whether clearing the old dump went through the link and emptied the folder
    // behind it.
    mFolder.Write("outside/keep.txt", "kept");
    ASSERT_TRUE(plat::MakeDirectories(mFolder.path() + "data/"));
    ASSERT_EQ(::symlink(outside.c_str(), (mFolder.path() + "data/_dump").c_str()), 0);

    mApp->DumpImages();

    EXPECT_EQ(ReadFileText(outside + "keep.txt"), "kept");
    EXPECT_FALSE(plat::FileExists(outside + "imagelist.html"));
    struct stat st {};
    // lstat looks at the entry itself. stat would follow a link that was still there and report a
    // folder all the same.
    ASSERT_EQ(::lstat((mFolder.path() + "data/_dump").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(plat::FileExists(DumpFolder() + "imagelist.html"));
}

TEST_F(ImageDump, AFolderThatCannotBeMadeIsGivenUpAfterAboutFiveSeconds)
{
    // The data folder is a file: nothing can ever be made below it.
    const std::string file = mFolder.Write("data", "not a folder");
    // Drops the sleeps recorded during setup, so the sum below covers the dump alone.
    mTime.sleeps.clear();
    mApp->DumpImages();
    uint32_t slept = 0;
    // The sleeps are only recorded by the scripted clock. Retries 100 ms apart must add up to 49
    // or 50 sleeps before the dump gives up.
    for (const uint32_t ms : mTime.sleeps) {
        EXPECT_EQ(ms, 100u);
        slept += ms;
    }
    EXPECT_GE(slept, 4900u);
    EXPECT_LE(slept, 5000u);
    EXPECT_EQ(ReadFileText(file), "not a folder");
}

using Screenshots = ImageDump;

// Whatever stands at the next screenshot's name is left as it is: a FIFO is never opened (the
// game would wait on it for ever), a dangling link never written through. A helper opens the
// FIFO's other end after a while, so that a screenshot that did wait ends and the test fails.
TEST_F(Screenshots, AFifoOrALinkInTheFolderIsLeftAloneAndTheNextNameTaken)
{
    const std::string shots = mFolder.path() + "data/_screenshots/";
    const std::string target = mFolder.path() + "elsewhere.png";
    const struct {
        const char* what;
        bool fifo;
    } cases[] = {{"a FIFO", true}, {"a dangling link", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left behind. In the first round there may be nothing to
        // delete, so a missing folder is accepted too.
        ASSERT_TRUE(plat::DeleteTreeNoFollow(shots) || !plat::DirectoryExists(shots));
        ASSERT_TRUE(plat::MakeDirectories(shots));
        // In an empty folder this is the first name a screenshot would take, so the picture must
        // end up in image2.png.
        const std::string first = shots + "image1.png";
        if (c.fifo)
            ASSERT_EQ(::mkfifo(first.c_str(), 0600), 0);
        else
            ASSERT_EQ(::symlink(target.c_str(), first.c_str()), 0);

        std::atomic<bool> done{false};
        std::atomic<bool> unblocked{false};
        std::thread reader([&] {
            // Waits up to 300 * 10 ms, three seconds of real time, and stops early once the
            // screenshot has returned.
            for (int i = 0; i < 300 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (done || !c.fifo)
                return;
            unblocked = true;
            // Opening the FIFO for reading releases a writer that is blocked in its own open.
            const int fd = ::open(first.c_str(), O_RDONLY);
            char buffer[4096];
            // Reads until the writer closes its end; otherwise a large picture could fill the pipe
            // and block the writer again.
            while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) {
            }
            if (fd >= 0)
                ::close(fd);
        });
        // EXPECT rather than ASSERT: returning here would destroy a thread that has not been
        // joined, which ends the whole process.
        EXPECT_TRUE(mApp->HandleDebugKey(KEYCODE_F11));
        done = true;
        reader.join();
        EXPECT_FALSE(unblocked.load()) << "the screenshot waited on the FIFO";

        struct stat st {};
        ASSERT_EQ(::lstat(first.c_str(), &st), 0);
        // The entry must still be of the kind it was made, neither replaced nor removed.
        EXPECT_TRUE(c.fifo ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
        EXPECT_NE(::lstat(target.c_str(), &st), 0) << "written through the link";
        const std::unique_ptr<ImageLib::DecodedImage> shot(ImageLib::LoadImageFile(shots + "image2.png", false));
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->mWidth, 320);
        EXPECT_EQ(shot->mHeight, 240);
    }
}

}  // namespace
}  // namespace Quor::test

namespace Quor::test {
namespace {

TEST_F(DebugApp, VideoStatsCountImagesAndTheirTexturesByFormat)
{
    DDImage first(mApp->GetDisplay());
    DDImage second(mApp->GetDisplay());
    TextureData wide;
    wide.format = TextureFormatA8R8G8B8;
    wide.memorySize = 3 << 20;
    TextureData small;
    small.format = TextureFormatR5G6B5;
    small.memorySize = 10 * 1024;
    // The texture records are locals standing in for real textures. They are declared after the
    // images and so destroyed first, which is why the pointers are cleared once the text has been
    // built.
    first.mTextureData = &wide;
    second.mTextureData = &small;
    const std::string text = mApp->VideoStatsText();
    first.mTextureData = nullptr;
    second.mTextureData = nullptr;

    // Taken from the display because its own images count along with the two made here.
    const size_t images = mApp->GetDisplay()->GetMemoryImages().size();
    EXPECT_EQ(text.rfind("3D-Mode is ", 0), 0u) << text;
    EXPECT_NE(text.find(" on this system)\r\n\r\nNum Images: " + std::to_string(images) + "\r\nNum Sounds: 0\r\n"),
              std::string::npos)
        << text;
    // 3 << 20 bytes are 3072 KB; with the 10 KB texture that makes 3082 KB. Formats without a
    // texture are still listed, with zeros.
    EXPECT_NE(text.find("\r\nVideo Memory: 0/65,536 KB\r\nTexture Memory: 3,082 KB\r\nA8R8G8B8: 1 - 3,072 KB\r\n"
                        "A4R4G4B4: 0 - 0 KB\r\nR5G6B5: 1 - 10 KB\r\nPalette8: 0 - 0 KB\r\n"),
              std::string::npos)
        << text;

    mApp->GetWidgetManager()->mKeyDown[KEYCODE_SHIFT] = false;
    EXPECT_TRUE(mApp->HandleDebugKey(KEYCODE_F8));
    // The scripted message box records the call, so the test can read its caption.
    ASSERT_EQ(mBoxes.Calls().size(), 1u);
    EXPECT_EQ(mBoxes.Calls()[0].caption, "Video Stats");
}

}  // namespace
}  // namespace Quor::test
