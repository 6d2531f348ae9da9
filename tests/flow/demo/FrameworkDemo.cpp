// A small program on the framework alone: a window, an edit field and a button, an image moving
// across the screen and a sound played on a click. It drives itself with input pushed as SDL
// events, checks what came of it, closes its window and ends with 0 when everything held.
// "--2d" runs it with 3D acceleration off. "--record FILE" records the run as a demo and
// "--play FILE" plays such a demo back (real input is then ignored); both print the end state
// on one line, so that a replay can be compared with its recording.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/audio/SoundManager.h"
#include "framework/audio/WavBytes.h"
#include "framework/core/Buffer.h"
#include "framework/core/QuorAppBase.h"
#include "framework/core/RuntimeRandom.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "platform/VideoSurface.h"

namespace {

using namespace Quor;

constexpr int kButtonId = 1;
constexpr int kSoundId = 0;

class MovingImage : public Widget {
public:
    explicit MovingImage(Image* image) : mImage(image) {}
    // The path draws from the runtime generator: a replay only ends where its recording ended
    // when the demo's seed reached the generator.
    void Update() override
    {
        Widget::Update();
        mX = (mX + 1 + RuntimeRand() % 4) % 700;
        mY = 280 + RuntimeRand() % 40;
        Move(mX, mY);
        mMoves++;
        MarkDirty();
    }
    void Draw(Graphics* g) override { g->DrawImage(mImage, 0, 0); }
    Image* mImage;
    int mX = 0;
    int mY = 300;
    int mMoves = 0;
};

class Backdrop : public Widget {
public:
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(30, 60, 90));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

class DemoApp : public QuorAppBase {
public:
    DemoApp(bool use3D, std::string folder, const std::string& demoSwitch, const std::string& demoFile)
        : mUse3D(use3D), mFolder(std::move(folder))
    {
        mProductName = "FrameworkDemo";
        mTitle = "Framework demo";
        mWidth = 800;
        mHeight = 600;
        mColorDepth = 32;
        mWantWindowed = true;
        mInstanceFolder = mFolder;
        if (demoSwitch.empty())
            mCommandLineRead = true;
        else
            mCommandLine = {demoSwitch, "-demofile=" + demoFile};
    }

    void Init() override
    {
        QuorAppBase::Init();
        SwitchHardware3D(mUse3D, true);
        // The program's own start-up choice, not the player's: nothing to ask about at the end.
        m3DSwitchedWhileRunning = false;

        mImage = std::make_unique<DDImage>(GetDisplay());
        std::vector<uint32_t> pixels(40 * 40, 0xFFE0A020);
        mImage->SetBits(pixels.data(), 40, 40, true);

        mBackdrop.Resize(0, 0, 800, 600);
        mEdit.Resize(100, 100, 300, 30);
        mButton.Resize(100, 200, 120, 40);
        mButton.mLabel = "Play";
        mMover = std::make_unique<MovingImage>(mImage.get());
        mMover->Resize(0, 300, 40, 40);
        GetWidgetManager()->AddWidget(&mBackdrop);
        GetWidgetManager()->AddWidget(&mEdit);
        GetWidgetManager()->AddWidget(&mButton);
        GetWidgetManager()->AddWidget(mMover.get());
        GetWidgetManager()->SetFocus(&mEdit);

        std::vector<uint8_t> wav;
        const uint32_t samples = 2205;
        PutWavHeader(wav, samples * 2, 1, 22050, 16);
        PutTag(wav, "data");
        PutLe32(wav, samples * 2);
        for (uint32_t i = 0; i < samples; i++)
            PutLe16(wav, (i / 25) % 2 ? 0x2000 : 0xE000);
        // Sounds are named without their extension.
        const std::string name = mFolder + "/click";
        mSoundLoaded = plat::ReplaceFileAtomically(name + ".wav", wav.data(), wav.size()) && GetSoundManager() &&
                       GetSoundManager()->LoadSound(kSoundId, name);
    }

    void LoadingThreadBody() override
    {
        mLoadingTasksTotal = 3;
        for (int i = 0; i < 3 && !mShutdownRequested; i++)
            mLoadingTasksDone++;
    }

    void OnButtonClick(int id) override
    {
        if (id != kButtonId)
            return;
        mClicks++;
        PlaySoundById(kSoundId);
    }

    // The script: each step pushes input once the frame count reaches it. A playback gets the
    // same input again, which it must ignore, but no close: the recorded one ends it.
    void RunUpdate() override
    {
        QuorAppBase::RunUpdate();
        const uint32_t window = GetMainWindowId();
        const std::string note = mFolder + "/note.txt";
        switch (mUpdateCount) {
        case 30: {
            mNoteWritten = WriteBytesToFile(note, "note", 4);
            Buffer buffer;
            if (LoadFileToBuffer(note, buffer))
                mNote.assign(reinterpret_cast<const char*>(buffer.GetData()), size_t(buffer.GetSize()));
            mMissingFound = FileExists(mFolder + "/missing.txt");
            break;
        }
        case 5:
            plat::PushFocusEvent(window, true);
            break;
        case 10:
            plat::PushTextEvent(window, "Hix");
            plat::PushKeyEvent(window, KEYCODE_BACK, true);
            plat::PushKeyEvent(window, KEYCODE_BACK, false);
            break;
        case 20:
            plat::PushMouseMoveEvent(window, 150, 215);
            plat::PushMouseButtonEvent(window, 150, 215, 1, true);
            plat::PushMouseButtonEvent(window, 150, 215, 1, false);
            break;
        case 60:
            if (!mPlayingDemo)
                plat::PushCloseEvent(window);
            break;
        default:
            break;
        }
    }

    bool mUse3D;
    std::string mFolder;
    std::unique_ptr<DDImage> mImage;
    Backdrop mBackdrop;
    EditWidget mEdit{2, nullptr};
    ButtonWidget mButton{kButtonId, this};
    std::unique_ptr<MovingImage> mMover;
    bool mSoundLoaded = false;
    int mClicks = 0;
    bool mNoteWritten = false;
    bool mMissingFound = true;
    std::string mNote;

    // A checksum of the whole picture, drawn afresh from the widgets as they ended.
    uint32_t FrameChecksum()
    {
        GetWidgetManager()->MarkAllDirty();
        GetWidgetManager()->DrawDirtyWidgets();
        GetDisplay()->Redraw();
        const plat::VideoSurface* const surface = GetDisplay()->GetDrawSurface();
        if (!surface || !surface->GetPixels())
            return 0;
        uint32_t sum = 2166136261u;
        for (int y = 0; y < surface->GetHeight(); y++) {
            const uint32_t* const row =
                reinterpret_cast<const uint32_t*>(surface->GetPixels() + size_t(y) * size_t(surface->GetPitch()));
            for (int x = 0; x < surface->GetWidth(); x++)
                sum = (sum ^ row[x]) * 16777619u;
        }
        return sum;
    }

    std::string EndState()
    {
        char text[256];
        std::snprintf(text, sizeof text, "updates=%d edit=\"%s\" clicks=%d image=%d,%d note=\"%s\" frame=%08x",
                      mUpdateCount, mEdit.mString.c_str(), mClicks, mMover->mX, mMover->mY, mNote.c_str(),
                      FrameChecksum());
        return text;
    }

    // Results read after the loop.
    void Finish() { GetWidgetManager()->RemoveAllWidgets(); }
};

int Fail(const char* what)
{
    std::fprintf(stderr, "framework demo: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    bool use3D = true;
    std::string demoSwitch;
    std::string demoFile;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--2d") == 0) {
            use3D = false;
        } else if ((std::strcmp(argv[i], "--record") == 0 || std::strcmp(argv[i], "--play") == 0) && i + 1 < argc) {
            demoSwitch = std::strcmp(argv[i], "--record") == 0 ? "-record" : "-play";
            demoFile = argv[++i];
        } else {
            return Fail("usage: framework_demo [--2d] [--record FILE | --play FILE]");
        }
    }
    char folderTemplate[] = "/tmp/framework-demo-XXXXXX";
    const char* const folder = ::mkdtemp(folderTemplate);
    if (!folder)
        return Fail("no temporary folder");

    int result = 0;
    {
        DemoApp app(use3D, folder, demoSwitch, demoFile);
        app.Init();
        if (app.IsHardware3DOn() != use3D)
            result = Fail("the display is not on the asked drawing path");
        app.Start();

        if (app.mEdit.mString != "Hi")
            result = Fail(("the edit field holds \"" + app.mEdit.mString + "\", not \"Hi\"").c_str());
        if (app.mClicks != 1)
            result = Fail("the button was not clicked once");
        if (!app.mSoundLoaded)
            result = Fail("the click sound did not load");
        if (app.mMover->mMoves < 50)
            result = Fail("the image did not move with the updates");
        if (app.mDrawCount.load() < 1)
            result = Fail("no frame was presented");
        if (app.GetLoadingProgress() != 1.0)
            result = Fail("loading was not handed over");
        if (!app.IsShuttingDown())
            result = Fail("the loop ended without a shutdown");
        if (!app.mNoteWritten || app.mNote != "note" || app.mMissingFound)
            result = Fail("the file operations did not give the recorded results");
        const bool notePresent = plat::FileExists(std::string(folder) + "/note.txt");
        if (notePresent == (demoSwitch == "-play"))
            result = Fail(notePresent ? "the playback wrote a file" : "the note file was not written");
        if (!demoSwitch.empty())
            std::printf("end state: %s\n", app.EndState().c_str());
        app.Finish();
    }
    if (Quor::GetApp() != nullptr)
        result = Fail("the application pointer outlived the object");
    plat::DeleteTreeNoFollow(folder);
    if (result == 0)
        std::printf("framework demo: %s path, all checks passed\n", use3D ? "3D" : "2D");
    return result;
}
