// The layout check over every screen a player can reach, drawn by the real program at 800 x 600
// with the built data set: texts on the screen, inside their panels and buttons, not covered by
// a picture drawn after them. The same run leaves a contact sheet of every screen in the build
// folder ("screen-sheet.png", with the screens named in "screen-sheet.png.txt"), and each screen
// whole in "screen-shots/".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/KeyCodes.h"
#include "game/play/GameSession.h"
#include "game/play/MiniGameWidget.h"
#include "game/play/PlayTypes.h"
#include "game/screens/AwardsScreen.h"
#include "game/screens/FoodWebInfoScreen.h"
#include "game/screens/GameMap.h"
#include "game/screens/HowToPlay.h"
#include "game/screens/InfoRegion.h"
#include "game/screens/LevelCompleteMenu.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PanicGameTally.h"
#include "game/screens/PlayerNameEntry.h"
#include "game/screens/ReceivingAwardsScreen.h"
#include "game/screens/StoryScreens.h"
#include "game/shell/GameApp.h"
#include "game/shell/MenuItem.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"
#include "tests/screens/LayoutCheck.h"
#include "tests/screens/ScreenSheet.h"
#include "tests/support/ImageFakes.h"

namespace {

using screenkit::DrawLog;
using screenkit::DrawnFill;
using screenkit::DrawnImage;
using screenkit::DrawnText;
using screenkit::FindLayoutFaults;

// The welcome plate that the main menu's picture carries under the player's name.
const screenkit::PaintedPanels kMenuPlates = {Quor::Rect(4, 250, 295, 100)};
// The note that the food web's picture carries under a creature's name and facts.
const screenkit::PaintedPanels kFoodWebNote = {Quor::Rect(2, 156, 264, 380)};

DrawnText LoggedText(const std::string& text, int x, int baseline, int width, int order,
                     const Quor::Color& color = Quor::Color(66, 36, 0))
{
    DrawnText drawn;
    drawn.text = text;
    drawn.x = x;
    drawn.y = baseline;
    drawn.color = color;
    drawn.order = order;
    drawn.box = Quor::Rect(x, baseline - 12, width, 16);
    return drawn;
}

DrawnImage LoggedPicture(const Quor::Rect& rect, int order)
{
    DrawnImage drawn;
    drawn.op = "Blt";
    static BareImage picture(1, 1);  // a picture without pixels covers its whole rectangle
    drawn.image = &picture;
    drawn.rect = rect;
    drawn.color = Quor::Color::White;
    drawn.order = order;
    return drawn;
}

// A picture with pixels: cream (or the colour given), opaque from row faceTop to row faceBottom,
// clear elsewhere.
DrawnImage PaintedPicture(const Quor::Rect& rect, int faceTop, int faceBottom, int order, uint32_t argb = 0xFFFFF4D6u)
{
    static std::vector<std::unique_ptr<Quor::MemoryImage>> pictures;
    pictures.push_back(std::make_unique<Quor::MemoryImage>());
    Quor::MemoryImage& picture = *pictures.back();
    picture.CreateBlank(rect.mWidth, rect.mHeight);
    uint32_t* bits = picture.GetBits();
    for (int y = 0; y < rect.mHeight; ++y)
        for (int x = 0; x < rect.mWidth; ++x)
            bits[y * rect.mWidth + x] = y >= faceTop && y <= faceBottom ? argb : 0u;
    DrawnImage drawn = LoggedPicture(rect, order);
    drawn.image = &picture;
    return drawn;
}

// A picture with pixels of one colour where solidAt (picture coordinates) holds, clear elsewhere.
DrawnImage ShapedPicture(const Quor::Rect& rect, int order, const std::function<bool(int, int)>& solidAt, uint32_t argb)
{
    DrawnImage drawn = PaintedPicture(rect, 0, rect.mHeight - 1, order, argb);
    auto* picture = static_cast<Quor::MemoryImage*>(drawn.image);
    for (int y = 0; y < rect.mHeight; ++y)
        for (int x = 0; x < rect.mWidth; ++x)
            if (!solidAt(x, y))
                picture->GetBits()[y * rect.mWidth + x] = 0u;
    return drawn;
}

// The same drawing again, at that order, moved down that many rows.
DrawnImage Redrawn(DrawnImage drawn, int order, int down = 0)
{
    drawn.order = order;
    drawn.rect.mY += down;
    return drawn;
}

// A picture over the whole screen, clear but for a wooden frame 10 px wide round the opening.
DrawnImage FrameOverTheScreen(const Quor::Rect& opening, int order)
{
    const auto inside = [](const Quor::Rect& r, int x, int y) {
        return x >= r.mX && y >= r.mY && x < r.mX + r.mWidth && y < r.mY + r.mHeight;
    };
    const Quor::Rect outer(opening.mX - 10, opening.mY - 10, opening.mWidth + 20, opening.mHeight + 20);
    return ShapedPicture(
        Quor::Rect(0, 0, 800, 600), order, [&](int x, int y) { return inside(outer, x, y) && !inside(opening, x, y); },
        0xFF7A4A1Eu);
}

// A panel of cream with a brown rim that wide.
DrawnImage Framed(const Quor::Rect& rect, int rim, int order)
{
    DrawnImage drawn = PaintedPicture(rect, 0, rect.mHeight - 1, order);
    auto* picture = static_cast<Quor::MemoryImage*>(drawn.image);
    for (int y = 0; y < rect.mHeight; ++y)
        for (int x = 0; x < rect.mWidth; ++x)
            if (x < rim || y < rim || x >= rect.mWidth - rim || y >= rect.mHeight - rim)
                picture->GetBits()[y * rect.mWidth + x] = 0xFF7A4A1Eu;
    return drawn;
}

// A full-screen picture of dark green with a plate of dark olive painted into it at kPlate.
const Quor::Rect kPlate(40, 400, 200, 80);
DrawnImage GreenScreenWithPlate()
{
    DrawnImage drawn = PaintedPicture(Quor::Rect(0, 0, 800, 600), 0, 599, 0, 0xFF1E4620u);
    auto* picture = static_cast<Quor::MemoryImage*>(drawn.image);
    for (int y = kPlate.mY; y < kPlate.mY + kPlate.mHeight; ++y)
        for (int x = kPlate.mX; x < kPlate.mX + kPlate.mWidth; ++x)
            picture->GetBits()[y * 800 + x] = 0xFF69500Au;
    return drawn;
}

DrawnFill Dimmed(int order)
{
    return DrawnFill{"FillRect", Quor::Rect(0, 0, 800, 600), Quor::Color(0, 0, 0, 75), order};
}

const Quor::Color kDarkBrown(60, 40, 10);

}  // namespace

TEST(ScreenLayoutCheck, CatchesEachKindOfBadLayoutOnASmallFrame)
{
    struct Case {
        const char* what;
        DrawLog log;
        screenkit::PaintedPanels painted;
        const char* fault;  // null: clean
    };
    // A panel at (100, 100, 200 x 100), a text line 16 high.
    const DrawnImage panel = LoggedPicture(Quor::Rect(100, 100, 200, 100), 0);
    std::vector<Case> cases = {
        {"inside its panel", {{panel}, {LoggedText("fits", 120, 140, 100, 1)}, {}}, {}, nullptr},
        {"past the right edge of the screen", {{}, {LoggedText("long", 700, 140, 120, 0)}, {}}, {}, "off the screen"},
        {"below the screen", {{}, {LoggedText("low", 10, 600, 50, 0)}, {}}, {}, "off the screen"},
        {"past its panel", {{panel}, {LoggedText("wide", 120, 140, 200, 1)}, {}}, {}, "edge of its panel"},
        {"on a panel that runs off the screen",
         {{LoggedPicture(Quor::Rect(300, 400, 200, 300), 0)}, {LoggedText("low", 320, 440, 60, 1)}, {}},
         {},
         "runs off the screen"},
        {"yellow on a cream panel",
         {{PaintedPicture(Quor::Rect(100, 100, 200, 100), 0, 99, 0)},
          {LoggedText("pale", 120, 140, 100, 1, Quor::Color(240, 200, 0))},
          {}},
         {},
         "hardly stands out"},
        {"high on its button's face",
         {{PaintedPicture(Quor::Rect(100, 100, 176, 40), 0, 39, 0)}, {LoggedText("label", 138, 116, 100, 1)}, {}},
         {},
         "off the middle"},
        {"in the middle of its button's face",
         {{PaintedPicture(Quor::Rect(100, 100, 176, 40), 0, 27, 0)}, {LoggedText("label", 138, 116, 100, 1)}, {}},
         {},
         nullptr},
        {"against the rim of its panel",
         {{Framed(Quor::Rect(100, 100, 200, 100), 10, 0)}, {LoggedText("rim", 120, 140, 170, 1)}, {}},
         {},
         "touches the edge of its panel's face"},
        {"clear of the rim of its panel",
         {{Framed(Quor::Rect(100, 100, 200, 100), 10, 0)}, {LoggedText("rim", 120, 140, 160, 1)}, {}},
         {},
         nullptr},
        {"flush with its panel's edge", {{panel}, {LoggedText("flush", 100, 140, 60, 1)}, {}}, {}, "edge of its panel"},
        {"past a plate painted into the screen",
         {{}, {LoggedText("name", 10, 280, 200, 0)}, {}},
         {Quor::Rect(4, 250, 174, 100)},
         "edge of its panel"},
        {"half under a picture drawn later",
         {{panel, LoggedPicture(Quor::Rect(150, 120, 60, 60), 2)}, {LoggedText("covered", 120, 140, 100, 1)}, {}},
         {},
         "covered"},
        {"over a picture drawn before it",
         {{panel, LoggedPicture(Quor::Rect(120, 120, 30, 60), 1)}, {LoggedText("on top", 120, 140, 100, 2)}, {}},
         {},
         nullptr},
        {"wholly under a later screen",
         {{panel, LoggedPicture(Quor::Rect(0, 0, 400, 400), 2)}, {LoggedText("below", 120, 140, 100, 1)}, {}},
         {},
         nullptr},
        {"partly under a later frame over the screen, clear in its middle",
         {{panel, FrameOverTheScreen(Quor::Rect(124, 110, 170, 80), 2)}, {LoggedText("framed", 120, 140, 100, 1)}, {}},
         {},
         "partly hidden under a picture drawn over it"},
        {"in the opening of a later frame over the screen",
         {{panel, FrameOverTheScreen(Quor::Rect(116, 110, 170, 80), 2)}, {LoggedText("framed", 120, 140, 100, 1)}, {}},
         {},
         nullptr},
        {"wholly under a later small picture",
         {{panel, LoggedPicture(Quor::Rect(110, 120, 120, 30), 2)}, {LoggedText("hidden", 120, 140, 100, 1)}, {}},
         {},
         "hidden under a small picture drawn over it"},
        {"dark brown straight on a dark green screen",
         {{GreenScreenWithPlate()}, {LoggedText("dim title", 300, 40, 100, 1, kDarkBrown)}, {}},
         {},
         "hardly stands out"},
        {"cream straight on a dark green screen",
         {{GreenScreenWithPlate()}, {LoggedText("title", 300, 40, 100, 1, Quor::Color(255, 244, 214))}, {}},
         {},
         nullptr},
        {"black on a dark olive plate painted into the screen",
         {{GreenScreenWithPlate()}, {LoggedText("name", 60, 440, 100, 1, Quor::Color::Black)}, {}},
         {kPlate},
         "hardly stands out"},
        {"dark brown with a one-pixel white shadow on dark green",
         {{GreenScreenWithPlate()},
          {LoggedText("shadowed", 301, 41, 100, 1, Quor::Color::White),
           LoggedText("shadowed", 300, 40, 100, 2, kDarkBrown)},
          {}},
         {},
         "hardly stands out"},
        {"dark brown outlined in white on dark green",
         {{GreenScreenWithPlate()},
          {LoggedText("outlined", 301, 40, 100, 1, Quor::Color::White),
           LoggedText("outlined", 299, 40, 100, 2, Quor::Color::White),
           LoggedText("outlined", 300, 41, 100, 3, Quor::Color::White),
           LoggedText("outlined", 300, 39, 100, 4, Quor::Color::White),
           LoggedText("outlined", 300, 40, 100, 5, kDarkBrown)},
          {}},
         {},
         nullptr},
        {"two texts over each other",
         {{panel}, {LoggedText("first line", 120, 140, 100, 1), LoggedText("second", 150, 146, 60, 2)}, {}},
         {},
         "overlap each other"},
        {"two lines one under the other",
         {{panel}, {LoggedText("first line", 120, 140, 100, 1), LoggedText("second", 150, 156, 60, 2)}, {}},
         {},
         nullptr},
        {"left of the middle of its button's face",
         {{PaintedPicture(Quor::Rect(100, 100, 176, 40), 0, 27, 0)}, {LoggedText("label", 110, 116, 100, 1)}, {}},
         {},
         "left or right"},
        {"a panel's picture hanging below it",
         {{PaintedPicture(Quor::Rect(200, 100, 400, 300), 0, 299, 1),
           PaintedPicture(Quor::Rect(250, 380, 86, 86), 0, 85, 2)},
          {},
          {Dimmed(0)}},
         {},
         "hangs outside it"},
        {"a panel's picture inside it",
         {{PaintedPicture(Quor::Rect(200, 100, 400, 300), 0, 299, 1),
           PaintedPicture(Quor::Rect(250, 280, 86, 86), 0, 85, 2)},
          {},
          {Dimmed(0)}},
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> faults = FindLayoutFaults(c.log, c.painted);
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            EXPECT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults.front())
                                         << (faults.size() > 1 ? "\n" + faults[1] : "");
            if (!faults.empty()) {
                EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
            }
        }
    }
}

TEST(ScreenLayoutCheck, JudgesAPictureOfATextByItsSolidPixels)
{
    // A tile at (250, 100) whose name label is a picture as large as the tile: clear but for a
    // cream band from x 1 to 84, rows 65 to 80.
    const DrawnImage tile = PaintedPicture(Quor::Rect(250, 100, 86, 86), 3, 82, 0, 0xFF3F9A48u);
    const DrawnImage label = ShapedPicture(
        Quor::Rect(250, 100, 86, 86), 1, [](int x, int y) { return x >= 1 && x <= 84 && y >= 65 && y <= 80; },
        0xFFFFF6DCu);
    struct Case {
        const char* what;
        DrawnImage over;
        const char* fault;  // null: clean
    };
    const Case cases[] = {
        {"a frame over the screen whose opening starts 5 px into the band",
         FrameOverTheScreen(Quor::Rect(256, 16, 532, 532), 2), "partly hidden under a picture drawn over it"},
        {"a frame over the screen open over the whole tile", FrameOverTheScreen(Quor::Rect(249, 16, 533, 533), 2),
         nullptr},
        {"a mark over the tile's corner, clear of the band", PaintedPicture(Quor::Rect(314, 100, 22, 22), 0, 21, 2),
         nullptr},
        {"a small picture over the band's middle", PaintedPicture(Quor::Rect(280, 160, 20, 20), 0, 19, 2),
         "partly hidden under a picture drawn over it"},
        {"the label drawn again in its place", Redrawn(label, 2), nullptr},
        {"the label drawn again a row lower", Redrawn(label, 2, 1), "partly hidden under a picture drawn over it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DrawLog log{{tile, label, c.over}, {}, {}};
        const std::vector<std::string> faults = FindLayoutFaults(log, {}, {}, {label.image});
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            EXPECT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults.front());
            if (!faults.empty()) {
                EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
                EXPECT_NE(faults[0].find("picture text"), std::string::npos) << faults[0];
            }
        }
    }
}

TEST(ScreenLayoutCheck, KeepsAPictureOfATextWholeOnTheScreenAndOnItsPaintedPanel)
{
    // A name plate 100 x 20, clear but for its plate from x 2 to 97, rows 2 to 17, on a map whose
    // picture has a border round the opening at kOpening.
    const Quor::Rect kOpening(6, 6, 788, 588);
    const DrawnImage map = PaintedPicture(Quor::Rect(0, 0, 800, 600), 0, 599, 0, 0xFF6AC0E8u);
    struct Case {
        const char* what;
        int x;
        const char* fault;  // null: clean
    };
    const Case cases[] = {
        {"half off the screen's left edge", -40, "runs off the screen"},
        {"past the screen's right edge", 710, "runs off the screen"},
        {"over the border at the right", 694, "runs past the edge of its panel"},
        {"against the border at the left", 5, "runs past the edge of its panel"},
        {"well inside the opening", 8, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DrawnImage plate = ShapedPicture(
            Quor::Rect(c.x, 200, 100, 20), 1, [](int x, int y) { return x >= 2 && x <= 97 && y >= 2 && y <= 17; },
            0xFFFFF6DCu);
        const DrawLog log{{map, plate}, {}, {}};
        const std::vector<std::string> faults = FindLayoutFaults(log, {kOpening}, {}, {plate.image});
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults.front());
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        }
    }
}

using ScreenLayoutInTheProgram = screenkit::AtTheMainMenu;

TEST_F(ScreenLayoutInTheProgram, ADrawnScreenWithALabelWiderThanItsButtonFailsTheCheck)
{
    ASSERT_TRUE(FindLayoutFaults(kit.CaptureFrame(), kMenuPlates).empty());
    auto* item = new MenuItem();
    item->SetImage(IMAGE_GAME_BUTTON_LARGE);
    item->mLabel = "Start a Much Longer Adventure";
    item->mLabelFont = FONT_IN_GAME_LABELS;
    item->mLabelJustify = 0;
    item->SetLabelCenterY(25);
    item->Resize(20, 540, IMAGE_GAME_BUTTON_LARGE->GetWidth(), IMAGE_GAME_BUTTON_LARGE->GetHeight());
    kit.Widgets().AddWidget(item);
    const std::vector<std::string> faults = FindLayoutFaults(kit.CaptureFrame(), kMenuPlates);
    kit.Widgets().RemoveWidget(item);
    delete item;
    // The label wraps, and its second line hangs below the button.
    const bool caught = std::any_of(faults.begin(), faults.end(), [](const std::string& fault) {
        return fault.find("\"Longer Adventure\"") != std::string::npos &&
               fault.find("edge of its panel") != std::string::npos;
    });
    EXPECT_TRUE(caught) << (faults.empty() ? std::string("no fault") : faults.front());
}

namespace {

// Walks the program through its screens; every screen is checked and added to the sheet.
class ScreenWalk {
public:
    explicit ScreenWalk(screenkit::ScreenKit& kit) : mKit(kit), mSheet(ShotFolder()) {}
    ~ScreenWalk()
    {
#ifdef BRAMBLEWAY_BUILD_DIR
        const std::string path = std::string(BRAMBLEWAY_BUILD_DIR) + "/screen-sheet.png";
        EXPECT_TRUE(mSheet.Write(path)) << path;
#endif
    }

    void Check(const std::string& name, const screenkit::PaintedPanels& painted = {},
               const screenkit::Popups& popups = {}, const screenkit::PictureTexts& pictureTexts = {})
    {
        CheckFrame(name, painted, popups, pictureTexts);
        mSheet.Add(name, mKit.Snapshot());
    }

    // A frame of a screen on the move: checked, left off the sheet. A fault seen in several
    // frames of the same screen (its places and numbers aside) is reported once, with the first
    // frame that showed it.
    void CheckFrame(const std::string& name, const screenkit::PaintedPanels& painted = {},
                    const screenkit::Popups& popups = {}, const screenkit::PictureTexts& pictureTexts = {})
    {
        // A tip may open over any screen of a level; its arrow points out of it.
        screenkit::Popups laidOver = popups;
        laidOver.push_back(IMAGE_GAME_WAVEARROW);
        // The names on a level's tiles are pictures; they are judged while no story page lays
        // its pictures over the board.
        screenkit::PictureTexts labels = pictureTexts;
        const GameSession* session = mKit.App().GetGameSession();
        if (session && session->GetHabitat() && !mKit.IsOpen("StoryScreens")) {
            for (const Creature* creature : session->GetHabitat()->creatures)
                if (creature->labelImage)
                    labels.push_back(creature->labelImage);
        }
        const std::vector<std::string> faults = FindLayoutFaults(mKit.CaptureFrame(), painted, laidOver, labels);
        for (const std::string& fault : faults) {
            std::string key = Screen(name) + fault;
            key.erase(std::remove_if(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }), key.end());
            if (mReported.insert(key).second)
                ADD_FAILURE() << name << ": " << fault;
        }
    }

private:
    static std::string ShotFolder()
    {
#ifdef BRAMBLEWAY_BUILD_DIR
        const std::string folder = std::string(BRAMBLEWAY_BUILD_DIR) + "/screen-shots";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
#else
        return std::string();
#endif
    }

    // The screen a frame's name belongs to: the name up to its first comma.
    static std::string Screen(const std::string& name) { return name.substr(0, name.find(',')) + ": "; }

    screenkit::ScreenKit& mKit;
    screenkit::ScreenSheet mSheet;
    std::set<std::string> mReported;
};

// The main menu's painted plates and the button painted on the welcome plate, whose widget
// draws only its label.
screenkit::PaintedPanels MenuPlates(screenkit::ScreenKit& kit)
{
    screenkit::PaintedPanels plates = kMenuPlates;
    if (const MenuItem* change = kit.FindButton("BTN_CHANGE_PROFILE")) {
        const Quor::Point at = change->GetAbsolutePosition();
        plates.emplace_back(at.mX, at.mY, change->mWidth, change->mHeight);
    }
    return plates;
}

// The world map in every state a player meets it: each habitat the target, with the habitats
// before it finished, while the plane flies there and once it has landed; and with all ten
// finished. Its name plates stand whole inside the map's border, and clear of each other and
// of the flags: the flags are judged as texts too, so that no plate may lie over one.
void WalkTheMap(screenkit::ScreenKit& kit, ScreenWalk& walk)
{
    const screenkit::PaintedPanels opening = {Quor::Rect(6, 6, 788, 588)};
    screenkit::PictureTexts marks = {IMAGE_GAME_FLAG};
    HabitatRegistry& habitats = kit.App().GetHabitats();
    for (int i = 0; i < GameMap::kHabitatCount; ++i)
        marks.push_back(habitats.GetHabitat(habitats.GetHabitatName(i))->labelImage);
    PlayerProfile* player = kit.App().GetProfiles().GetCurrentProfile();
    ASSERT_NE(player, nullptr);
    const int finishedBefore = player->finishedHabitat;
    const auto show = [&](int finished, int continueSaved, int target) {
        player->finishedHabitat = finished;
        auto* map = new GameMap(continueSaved, continueSaved == 0 && target > 0, target);
        kit.Widgets().AddWidget(map);
        return map;
    };
    const auto close = [&](GameMap* map) {
        kit.Widgets().RemoveWidget(map);
        delete map;
    };
    for (int target = 0; target < GameMap::kHabitatCount; ++target) {
        const std::string name = "travel map, to habitat " + std::to_string(target);
        GameMap* map = show(target, 0, target);
        if (map->mTravelling) {
            kit.Steps(GameMap::kFlightFrames / 2);
            walk.CheckFrame(name + ", flying", opening, {}, marks);
        }
        // Landed, the rainbow over the flag played out.
        ASSERT_TRUE(kit.RunUntil([&] { return map->mArrived && map->mRainbow.mPlayState != AnimatedWidget::Stepping; },
                                 GameMap::kFlightFrames * 2))
            << name;
        walk.Check(name + ", landed", opening, {}, marks);
        close(map);
    }
    GameMap* map = show(GameMap::kHabitatCount, 1, GameMap::kHabitatCount - 1);
    ASSERT_TRUE(kit.RunUntil([&] { return map->mRainbow.mPlayState != AnimatedWidget::Stepping; }, 600));
    walk.Check("travel map, all ten habitats finished", opening, {}, marks);
    close(map);
    player->finishedHabitat = finishedBefore;
}

StoryScreens* ShownStoryPage(screenkit::ScreenKit& kit)
{
    StoryScreens* story = kit.Find<StoryScreens>();
    return story && story->mState == StoryScreens::Shown ? story : nullptr;
}

}  // namespace

TEST(ScreenLayout, EveryScreenAPlayerCanReachKeepsItsTextInPlace)
{
    if (!screenkit::DataSetBuilt())
        GTEST_SKIP() << "the data set is not built";
    screenkit::ScreenKit kit;
    kit.Boot();
    ScreenWalk walk(kit);
    kit.Steps(5);
    walk.Check("title");

    // The first start asks for a name: the longest one, of the widest letters.
    ASSERT_TRUE(kit.EnterMainMenu());
    ASSERT_TRUE(kit.RunUntil([&] { return kit.Find<PlayerNameEntry>() != nullptr; }, 300));
    ASSERT_TRUE(kit.Settle());
    walk.Check("name entry");
    kit.Key(Quor::KEYCODE_END);
    for (int i = 0; i < 20; ++i)
        kit.Key(Quor::KEYCODE_BACK);
    kit.Type(std::string(15, 'W'));
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_DONE")));
    ASSERT_TRUE(kit.Settle());
    walk.Check("main menu", MenuPlates(kit));

    GameApp& app = kit.App();
    const auto openAndCheck = [&](const std::string& name, const std::string& buttonId) {
        ASSERT_TRUE(kit.Click(kit.FindButton(buttonId))) << buttonId;
        ASSERT_TRUE(kit.Settle());
        walk.Check(name);
    };
    openAndCheck("options", "BTN_OPTIONS");
    app.ShowCreditsMenu();
    ASSERT_TRUE(kit.Settle());
    walk.Check("credits");
    app.HideCreditsMenu();
    app.HideOptionsMenu();
    app.GetMainMenu()->RestoreButtonImages();
    ASSERT_TRUE(kit.Settle());

    openAndCheck("how to play, page 1", "BTN_HOWTOPLAY");
    HowToPlay* help = kit.Find<HowToPlay>();
    ASSERT_NE(help, nullptr);
    for (int page = 1; page < 18; ++page) {
        help->OnNext();
        // Every step of the page's demonstration.
        for (int step = 0; step < 7; ++step) {
            help->mDemoStep = step;
            const std::vector<std::string> faults = FindLayoutFaults(kit.CaptureFrame());
            for (const std::string& fault : faults)
                ADD_FAILURE() << "how to play, page " << page + 1 << ", demo step " << step << ": " << fault;
        }
        walk.Check("how to play, page " + std::to_string(page + 1));
    }
    help->OnDone();
    ASSERT_TRUE(kit.Settle());

    openAndCheck("high scores", "BTN_SCORELIST");
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_BACK")));
    ASSERT_TRUE(kit.Settle());
    openAndCheck("awards", "BTN_VIEWMYAWARDS");
    // The paper of an award in the top row and of one in the last column.
    for (const auto& [x, y] : {std::pair<int, int>{130, 70}, std::pair<int, int>{663, 430}}) {
        kit.MouseMove(x, y);
        kit.Steps(2);
        walk.Check("awards, the paper of the award at " + std::to_string(x) + ", " + std::to_string(y), {},
                   {IMAGE_AWARD_PAPER});
    }
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_BACK")));
    ASSERT_TRUE(kit.Settle());
    openAndCheck("choose a player", "BTN_CHANGE_PROFILE");
    // A second player: the list shows a name not selected beside the wide one.
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_CREATENEWPROFILE")));
    ASSERT_TRUE(kit.RunUntil([&] { return kit.Find<PlayerNameEntry>() != nullptr; }, 300));
    ASSERT_TRUE(kit.Settle());
    kit.Type("Ann");
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_DONE")));
    ASSERT_TRUE(kit.RunUntil([&] { return kit.Find<PlayerNameEntry>() == nullptr; }, 300));
    ASSERT_TRUE(kit.Settle());
    walk.Check("choose a player, two players");
    app.HideSelectProfile();
    app.GetMainMenu()->RestoreButtonImages();
    ASSERT_TRUE(kit.Settle());
    openAndCheck("start an adventure", "BTN_START_ADVENTURE");

    // A new game in the first habitat: the map, the opening story, the first field tip, the board.
    kit.App().forwardSessions = true;
    kit.App().OpenGameSession(0, 0);
    ASSERT_TRUE(kit.RunUntil([&] { return kit.Find<GameMap>() && kit.Find<GameMap>()->mArrived; }, 200));
    ASSERT_TRUE(kit.Settle());
    walk.Check("travel map");
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_DONE")));
    ASSERT_TRUE(kit.RunUntil([&] { return ShownStoryPage(kit) != nullptr; }, 300));
    StoryScreens* story = ShownStoryPage(kit);
    walk.Check("opening story");
    ASSERT_TRUE(kit.Click(story->mIntroContinueButton));
    for (MenuItem* StoryScreens::*item :
         {&StoryScreens::mTubesItem, &StoryScreens::mDiaryItem, &StoryScreens::mBackpackItem}) {
        kit.Step();
        ASSERT_NE(story->*item, nullptr);
        walk.Check("opening story, an item");
        ASSERT_TRUE(kit.Click(story->*item));
    }
    kit.Step();
    walk.Check("opening story, the last note");
    ASSERT_TRUE(kit.Click(story->mContinueButton));
    ASSERT_TRUE(kit.RunUntil([&] { return ShownStoryPage(kit) != nullptr; }, 1500));
    GameSession* session = app.GetGameSession();
    ASSERT_NE(session, nullptr);

    // Every tutorial page and the two help pages, over the running level.
    const auto closePage = [&] {
        StoryScreens* shown = ShownStoryPage(kit);
        ASSERT_NE(shown, nullptr);
        MenuItem* close = shown->mIntroContinueButton ? shown->mIntroContinueButton : shown->mContinueButton;
        ASSERT_TRUE(kit.Click(close));
        ASSERT_TRUE(kit.RunUntil([&] { return !kit.IsOpen("StoryScreens"); }, 300));
        ASSERT_TRUE(kit.RunUntil([&] { return session->GetSessionState() == SessionPlaying; }, 300));
    };
    walk.Check("field tip 1");
    closePage();
    // The help pages open over a board at rest.
    ASSERT_TRUE(kit.RunUntil(
        [&] {
            session->OnBackpackClicked();
            return ShownStoryPage(kit) != nullptr;
        },
        300));
    walk.Check("backpack help");
    closePage();
    ASSERT_TRUE(kit.RunUntil(
        [&] {
            session->OnElementsClicked();
            return ShownStoryPage(kit) != nullptr;
        },
        300));
    walk.Check("level kinds help");
    closePage();
    // The rescue page last: closing it starts the illness on the board.
    for (int page = 6; page <= 20; ++page) {
        session->OpenTutorialPage(page);
        ASSERT_TRUE(kit.RunUntil([&] { return ShownStoryPage(kit) != nullptr; }, 300));
        walk.Check("field tip " + std::to_string(page - 4));
        closePage();
    }
    kit.Steps(2);
    walk.Check("playing");
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_PAUSE")));
    ASSERT_TRUE(kit.Settle());
    walk.Check("pause");
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_RESUMEGAME")));
    ASSERT_TRUE(kit.RunUntil([&] { return session->GetSessionState() == SessionPlaying; }, 300));

    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_FOODWEB")));
    ASSERT_TRUE(kit.Settle());
    walk.Check("food web", kFoodWebNote);
    FoodWebInfoScreen* web = kit.Find<FoodWebInfoScreen>();
    ASSERT_NE(web, nullptr);
    ASSERT_FALSE(web->GetRegions().empty());
    const InfoRegion* region = web->GetRegions().front();
    kit.MouseMove(region->mX + 45, region->mY + 45);
    kit.Step();
    walk.Check("food web, an animal pointed at", kFoodWebNote);
    kit.ClickAt(region->mX + 45, region->mY + 45);
    walk.Check("food web, its food chains", kFoodWebNote);
    ASSERT_TRUE(kit.Click(web->GetBackButton()));
    ASSERT_TRUE(kit.RunUntil([&] { return session->GetSessionState() == SessionPlaying; }, 300));

    session->OpenTutorialPage(21);
    ASSERT_TRUE(kit.RunUntil([&] { return ShownStoryPage(kit) != nullptr; }, 300));
    walk.Check("field tip 17");
    app.HideStoryScreens();

    // The habitat's end: the story before the bonus game, the report, the award call.
    app.ShowStoryScreens(2);
    ASSERT_TRUE(kit.RunUntil([&] { return ShownStoryPage(kit) != nullptr; }, 300));
    walk.Check("before the bonus game");
    app.HideStoryScreens();
    // The rescue report at its verdict, and the game over panel.
    session->ShowSurvivorTally();
    ASSERT_TRUE(kit.RunUntil(
        [&] { return session->mSurvivorTally && session->mSurvivorTally->GetPhase() == PanicGameTally::Verdict; },
        3000));
    ASSERT_TRUE(kit.Settle());
    walk.Check("rescue report");
    session->ShowGameOverMenu();
    ASSERT_TRUE(kit.Settle());
    walk.Check("game over");
    session->CloseGameOverMenu();
    // Every line of the report counts, is stamped, and the signature slides in: frames sampled
    // as they animate, then the report at rest.
    SessionStats& stats = session->GetStats();
    stats.speciesCollected = 23;
    stats.combosCreated = 7;
    stats.biggestCombo = 4;
    stats.miniGameScore = 900;
    session->ShowLevelCompleteMenu();
    for (int frame = 0; frame < 3000; ++frame) {
        LevelCompleteMenu* report = kit.Find<LevelCompleteMenu>();
        ASSERT_NE(report, nullptr);
        if (report->GetDoneButton())
            break;
        // The stamp lands on the line it marks.
        if (frame % 6 == 0)
            walk.CheckFrame("level report, phase " + std::to_string(report->GetPhase()) + ", count " +
                                std::to_string(report->GetCounter()),
                            {}, {IMAGE_GAME_EFFECTANIM_001});
        kit.Step();
    }
    ASSERT_TRUE(kit.Settle());
    walk.Check("level report");
    ASSERT_TRUE(kit.Click(kit.Find<LevelCompleteMenu>()->GetDoneButton()));
    ASSERT_TRUE(kit.RunUntil([&] { return kit.Find<ReceivingAwardsScreen>() != nullptr; }, 100));
    ReceivingAwardsScreen* awards = kit.Find<ReceivingAwardsScreen>();
    ASSERT_TRUE(kit.Settle());
    walk.Check("award call");
    ASSERT_TRUE(kit.Click(awards->GetContinueButton()));
    kit.Steps(2);
    walk.Check("award call, the answer");
    ASSERT_TRUE(kit.Click(awards->GetContinueButton()));
    kit.Steps(2);
    walk.Check("award letter");
    ASSERT_TRUE(kit.Click(awards->GetContinueButton()));
    ASSERT_TRUE(kit.RunUntil([&] { return kit.Find<AwardsScreen>() != nullptr; }, 100));
    ASSERT_TRUE(kit.Settle());
    walk.Check("new award");

    // Each kind of mini-game, in a habitat of its own: the curtain falling, the intro panel, play
    // and the result panel.
    app.HideAwardsScreen();
    app.HideReceivingAwardsScreen();
    ASSERT_TRUE(kit.Settle());
    struct MiniGameVisit {
        int habitat;
        const char* kind;
        Quor::Image* const* picture;  // the habitat's picture, whose strips make the curtain (bound with it)
    };
    for (const auto& [habitat, kind, picture] :
         {MiniGameVisit{MiniGameHabitats::kAlaska, "bears", &IMAGE_MINI_GAME_ALASKA},
          MiniGameVisit{0, "spiders", &IMAGE_MINI_GAME_AMAZON},
          MiniGameVisit{MiniGameHabitats::kEurope, "bouncer", &IMAGE_MINI_GAME_EUROPE}}) {
        const std::string name = std::string("mini-game, ") + kind;
        app.OpenGameSession(0, habitat);
        ASSERT_TRUE(kit.RunUntil([&] { return kit.Find<GameMap>() && kit.Find<GameMap>()->mArrived; }, 1500)) << name;
        ASSERT_TRUE(kit.Settle());
        ASSERT_TRUE(kit.Click(kit.FindButton("BTN_DONE")));
        // Through the habitat's story and tips as a player reads them.
        GameSession* game = nullptr;
        ASSERT_TRUE(kit.RunUntil(
            [&] {
                game = app.GetGameSession();
                if (StoryScreens* page = ShownStoryPage(kit)) {
                    for (MenuItem* next : {page->mIntroContinueButton, page->mTubesItem, page->mDiaryItem,
                                           page->mBackpackItem, page->mContinueButton}) {
                        if (next && next->mVisible && next->mFadeState == FadeIdle) {
                            kit.Click(next);
                            break;
                        }
                    }
                }
                return game && game->GetSessionState() == SessionPlaying && !kit.IsOpen("StoryScreens");
            },
            3000))
            << name;
        game->SetSessionState(SessionStartMiniGame);
        ASSERT_TRUE(kit.RunUntil([&] { return kit.Find<MiniGameWidget>() != nullptr; }, 100)) << name;
        MiniGameWidget* mini = kit.Find<MiniGameWidget>();
        ASSERT_EQ(mini->HabitatIndex(), habitat) << name;
        // The curtain falls over the level on purpose.
        for (int frame = 0; frame < 600 && mini->mState == MiniGameOpening; ++frame) {
            if (frame % 40 == 20) {
                screenkit::Popups curtain = {*picture};
                for (const CurtainStrip& strip : mini->mCurtain)
                    curtain.push_back(strip.picture);
                walk.CheckFrame(name + ", the curtain falling", {}, curtain);
            }
            kit.Step();
        }
        ASSERT_TRUE(kit.Settle());
        walk.Check(name + ", intro");
        ASSERT_TRUE(kit.Click(mini->mIntroButton)) << name;
        // Aimed and fired across the screen.
        for (int frame = 0; frame < 240 && mini->mState != MiniGameDone; ++frame) {
            kit.MouseMove(150 + (frame * 7) % 500, 200 + (frame * 3) % 200);
            if (frame % 30 == 29)
                kit.ClickAt(150 + (frame * 7) % 500, 200 + (frame * 3) % 200);
            else
                kit.Step();
            if (frame % 40 == 39)
                walk.CheckFrame(name + ", playing");
        }
        walk.Check(name + ", playing");
        mini->SkipToFinish();
        ASSERT_TRUE(kit.RunUntil([&] { return mini->mState == MiniGameDone; }, 300)) << name;
        ASSERT_TRUE(kit.Settle());
        walk.Check(name + ", result");
        app.CloseGameSession();
        ASSERT_TRUE(kit.Settle());
    }

    WalkTheMap(kit, walk);
}
