// The main menu: its buttons by the publisher's logo files, the images each kind of item gets
// back, reading the players once per showing, the link of the logo button, the awards screen
// over it, and the players' file as found on disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/Font.h"
#include "framework/graphics/MemoryImage.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PlayerNameEntry.h"
#include "game/screens/SelectGameMenu.h"
#include "game/shell/OptionsMenu.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/PlayerProfile.h"
#include "tests/screens/ScreenKit.h"
#include "tests/support/ScreenOnFakes.h"

namespace {

// Runs the menu on the fake application. A test first puts the logo files or players it wants into
// the fakes and then calls Open, since the menu's items and their visibility depend on what it
// finds.
struct MainMenuFakeFixture : ScreenOnFakes<MainMenu> {
    void Open()
    {
        app.mainMenu = new MainMenu();
        Show(app.mainMenu, Quor::Rect(0, 0, 800, 600));
    }
};

TEST_F(MainMenuFakeFixture, SixOrSevenButtonsByTheLogoFilesWithQuitFacingBack)
{
    // Only the last case has both pictures. The two cases with a single file expect the same menu
    // as no file at all.
    struct Case {
        const char* name;
        bool normal;
        bool hover;
    };
    for (const Case& c : {Case{"none", false, false}, Case{"normal only", true, false}, Case{"hover only", false, true},
                          Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        // The four cases share one fixture, so each pass runs the teardown by hand before opening
        // another menu. On the first pass no menu has been opened yet, and gtest calls the
        // teardown once more after the last.
        TearDown();
        // Without this the normal picture of the second case would still be there in the third,
        // and "hover only" would count as both.
        app.programPictures.clear();
        if (c.normal)
            app.programPictures[MainMenu::kLogoFile] = {120, 60};
        if (c.hover)
            app.programPictures[MainMenu::kLogoOverFile] = {120, 60};
        Open();
        const bool logo = c.normal && c.hover;
        const size_t column = logo ? 7 : 6;
        // An assertion rather than an expectation, because the lines below index into the list: 6
        // + 1 = 7 items without the logo, 7 + 1 = 8 with it. The logo button takes index 6 and
        // pushes the change-player item from index 6 to 7.
        ASSERT_EQ(menu->mMenuItems.size(), column + 1);  // and the change-player item
        // Of the six fixed buttons only the one at index 5, quit, has a negative facing. The logo
        // button at index 6 faces like the others and is checked on its own.
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(menu->mMenuItems[i]->mFacing < 0.0f, i == 5) << i;
        if (logo) {
            const MenuItem* button = menu->mMenuItems[6];
            // The button takes its size from the 120 x 60 picture; only its corner, x 10 and y
            // 500, is fixed.
            EXPECT_EQ(button->GetRect(), Quor::Rect(10, 500, 120, 60));
            EXPECT_TRUE(button->mLabel.empty());
            EXPECT_EQ(button->mFacing, 1.0f);
        }
    }
}

// Disabling takes the pictures and the click sound from every item alike, so restoring has to work
// out anew which pictures belong to which item. All three kinds are on the menu here: game button,
// logo, change-player.
TEST_F(MainMenuFakeFixture, EachKindOfItemGetsItsOwnPicturesBackByItsWidth)
{
    app.programPictures[MainMenu::kLogoFile] = {120, 60};
    app.programPictures[MainMenu::kLogoOverFile] = {120, 60};
    app.profiles.AddProfile(std::make_unique<PlayerProfile>("Ann"));
    Open();
    menu->DisableButtons();
    for (const MenuItem* item : menu->mMenuItems) {
        EXPECT_FALSE(item->mVisible);
        EXPECT_EQ(item->mImage, nullptr);
        EXPECT_EQ(item->mClickSound, -1);
    }
    menu->RestoreButtonImages();
    const MenuItem* start = menu->mMenuItems[0];
    const MenuItem* logo = menu->mMenuItems[6];
    const MenuItem* change = menu->mMenuItems[7];
    // Width is what tells the kinds apart when the pictures are given back. Were two of these
    // widths equal, the picture checks below would prove nothing about that choice.
    ASSERT_NE(start->mWidth, logo->mWidth);
    ASSERT_NE(start->mWidth, change->mWidth);
    EXPECT_EQ(start->mImage, IMAGE_GAME_BUTTON_LARGE);
    EXPECT_EQ(start->mOverImage, IMAGE_GAME_BUTTON_LARGE_OVER);
    EXPECT_EQ(logo->mImage, menu->mLogo.get());
    EXPECT_EQ(logo->mOverImage, menu->mLogoOver.get());
    // Null is the right result for this item: it is visible again and has its sound, but no
    // picture of another kind was handed to it.
    EXPECT_EQ(change->mImage, nullptr);
    for (const MenuItem* item : menu->mMenuItems) {
        EXPECT_TRUE(item->mVisible);
        EXPECT_EQ(item->mFadeState, FadingIn);
        EXPECT_EQ(item->mClickSound, SOUND_BUTTON_ACTION);
    }

    for (MenuItem* item : menu->mMenuItems)
        item->mFadeState = FadeIdle;
    // The press goes straight to the item, past the widget manager, after the loop above has ended
    // the fade that restoring began.
    menu->mMenuItems[6]->MouseDown(1, 1, 1);
    // The menu passes on the name of the link file and not an address; what that file holds is
    // looked at elsewhere.
    EXPECT_EQ(app.openedUrls, std::vector<std::string>{"website.url"});
    EXPECT_EQ(app.quitRequests, 0) << "the link leaves the program running";
}

TEST_F(MainMenuFakeFixture, WithoutPlayersItReadsOnceAndAsksForANameInsteadOfReadingEachUpdate)
{
    Open();
    for (const MenuItem* item : menu->mMenuItems)
        EXPECT_FALSE(item->mVisible) << "no buttons before there is a player";
    // With one read per update the counter would stand at 20 or more here. The single entry in the
    // call list also shows that the name entry is asked for once, not again on each update.
    for (int i = 0; i < 20; ++i)
        app.widgetManager.RunFrameUpdate();
    EXPECT_EQ(app.profileReads, 1);
    EXPECT_EQ(app.screenCalls, std::vector<std::string>{"ShowPlayerNameEntry"});

    // Shown anew (after a game, say), still without a player: one read again.
    app.widgetManager.RemoveWidget(menu);
    // The same menu object goes back in, so it is being shown, not being constructed, that allows
    // another read. The counter runs on from the first showing: 1 + 1 = 2, however many updates
    // follow.
    app.widgetManager.AddWidget(menu);
    for (int i = 0; i < 5; ++i)
        app.widgetManager.RunFrameUpdate();
    EXPECT_EQ(app.profileReads, 2);
}

TEST_F(MainMenuFakeFixture, StartOpensTheSelectGamePanelOnceAndItsBackRestoresTheButtons)
{
    app.profiles.AddProfile(std::make_unique<PlayerProfile>("Ann"));
    Open();
    for (MenuItem* item : menu->mMenuItems)
        item->mFadeState = FadeIdle;
    menu->mMenuItems[0]->MouseDown(1, 1, 1);
    ASSERT_NE(menu->GetSelectGameMenu(), nullptr);
    const Quor::Widget* panel = menu->GetSelectGameMenu();
    EXPECT_TRUE(app.widgetManager.HasWidget(panel));
    // The panel is centred on the 800 x 600 screen in whole pixels: 385 / 2 gives x 192, and 100 /
    // 2 gives y 50.
    EXPECT_EQ(panel->GetRect(), Quor::Rect((800 - 415) / 2, (600 - 500) / 2, 415, 500));
    EXPECT_FALSE(menu->mMenuItems[0]->mVisible);
    // Counted with the panel already open, so that a second panel added by the repeated call below
    // would show as one widget more.
    const size_t widgets = app.widgetManager.GetChildren().size();
    menu->ShowSelectGameMenu();
    EXPECT_EQ(app.widgetManager.GetChildren().size(), widgets);

    menu->CloseSelectGameMenu();
    EXPECT_EQ(menu->GetSelectGameMenu(), nullptr);
    EXPECT_FALSE(app.widgetManager.HasWidget(panel));
    EXPECT_TRUE(menu->mMenuItems[0]->mVisible);
    EXPECT_TRUE(app.screenCalls.empty()) << "nothing started";
}

// ---- in the program

#define SKIP_WITHOUT_DATA() \
    if (!screenkit::DataSetBuilt()) \
    GTEST_SKIP() << "the data set is not built"

// Boots the program on four states of the players' file. Only a file that cannot be read brings a
// popup; a missing file and a well-formed list of no players lead quietly to the name entry.
TEST(MainMenuInTheProgram, PlayersPresentMissingDamagedOrEmpty)
{
    SKIP_WITHOUT_DATA();
    struct Case {
        const char* name;
        std::vector<uint8_t> file;  // empty: no file
        bool popup;
        bool nameEntry;
    };
    // Its bytes make a valid file with nobody in it, unlike the empty vector, which stands for
    // writing no file.
    ProfileList none;
    const Case cases[] = {
        {"missing", {}, false, true},
        {"damaged", {1, 2, 3}, true, true},
        {"empty", none.ToBytes(), false, true},
        {"present", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screenkit::ScreenKit kit;
        if (!c.file.empty())
            kit.WriteSaveFile("profiles.dat", c.file);
        // "missing" and "present" both have an empty vector; the flag tells them apart, and only
        // "present" gets players written. The 1 is the index of the second name, the one looked
        // for in the frame below.
        if (!c.nameEntry)
            kit.WriteProfiles({"Ann", "^ff0000Red"}, 1);
        kit.Boot();
        ASSERT_TRUE(kit.EnterMainMenu());
        kit.Steps(20);
        EXPECT_EQ(kit.Popups().size(), c.popup ? 1u : 0u);
        EXPECT_EQ(kit.IsOpen("PlayerNameEntry"), c.nameEntry);
        EXPECT_EQ(kit.FindAll<PlayerNameEntry>().size(), c.nameEntry ? 1u : 0u);
        // The menu's own buttons and the name entry exclude each other: without a player there is
        // no options button to find.
        EXPECT_EQ(kit.FindButton("BTN_OPTIONS") != nullptr, !c.nameEntry);
        const screenkit::DrawLog frame = kit.CaptureFrame();
        if (!c.nameEntry) {
            EXPECT_EQ(kit.App().GetProfiles().GetCount(), 2);
            // A name is the player's text: its "^" is shown, never read as a colour.
            EXPECT_TRUE(frame.DrewText("^ff0000Red"));
            EXPECT_FALSE(frame.DrewText("Red"));
        } else {
            EXPECT_EQ(kit.App().GetProfiles().GetCount(), 0);
            EXPECT_FALSE(frame.DrewText(kit.Text("LABEL_WELCOME")));
        }
    }
}

// The widest letter of the label font among the letters a name can hold (Windows-1252).
char WidestLetter(Quor::Font* font)
{
    // The strict comparison below keeps the earlier letter on a tie, so 'W' stays unless some
    // letter is really wider.
    char widest = 'W';
    // The counter is an int so that the loop can pass 0xFF and end, and so that the range tests
    // see values above 0x7F as positive; as a plain char they may be negative.
    for (int c = 0x41; c <= 0xFF; ++c) {
        const bool ascii = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        // In Windows-1252 the accented capitals and small letters fill 0xC0 to 0xFF except for the
        // multiplication sign at 0xD7 and the division sign at 0xF7. The few codes below 0xC0 are
        // letters scattered among punctuation.
        const bool accented = c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F ||
                              (c >= 0xC0 && c != 0xD7 && c != 0xF7);
        const char letter = static_cast<char>(c);
        if ((ascii || accented) &&
            font->StringWidth(std::string(1, letter)) > font->StringWidth(std::string(1, widest)))
            widest = letter;
    }
    return widest;
}

TEST(MainMenuInTheProgram, TheWidestNameIsWrittenInTheLabelFontOnTheWelcomePlate)
{
    SKIP_WITHOUT_DATA();
    char widest = 'W';
    {
        // The font exists only once a program has booted, yet the name must be on disk before the
        // boot under test. A first program therefore only measures, and ends with this block; the
        // letter is all that is carried over.
        screenkit::ScreenKit probe;  // the fonts come with the program
        probe.Boot();
        ASSERT_NE(FONT_IN_GAME_LABELS, nullptr);
        widest = WidestLetter(FONT_IN_GAME_LABELS);
    }
    const std::string name(15, widest);
    screenkit::ScreenKit kit;
    kit.WriteProfiles({name}, 0);
    kit.Boot();
    ASSERT_TRUE(kit.EnterMainMenu());
    kit.Steps(100);
    const screenkit::DrawLog frame = kit.CaptureFrame();
    const std::vector<screenkit::DrawnText> drawn = frame.TextsEqual(name);
    ASSERT_EQ(drawn.size(), 1u);
    const screenkit::DrawnText& text = drawn[0];
    // Wider than 140 px: left-aligned from x 10, in the label font itself.
    EXPECT_EQ(text.x, 10);
    EXPECT_EQ(text.y, 300);
    EXPECT_EQ(text.box.mWidth, FONT_IN_GAME_LABELS->StringWidth(name));
    // Guards the premise of the check on x: with a font so narrow that the name fitted into 140
    // px, the left-aligned case would not have been tried at all.
    EXPECT_GT(text.box.mWidth, 140);
    // Every pixel of the menu picture under the name, 3 px out at both ends, is the plate's cream.
    const std::vector<screenkit::DrawnImage> backgrounds = frame.Of(IMAGE_MENU_BACKGROUND);
    ASSERT_FALSE(backgrounds.empty());
    // The pixels can be read only from an image held in memory, hence the cast and the two checks
    // before the scan.
    auto* picture = dynamic_cast<Quor::MemoryImage*>(backgrounds.back().image);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->GetBits(), nullptr);
    int off = 0;
    for (int y = text.box.mY; y < text.box.mY + text.box.mHeight; ++y)
        for (int x = text.box.mX - 3; x < text.box.mX + text.box.mWidth + 3; ++x) {
            // The name's screen coordinates index the picture directly, which takes the picture to
            // lie at the screen's origin, unscaled.
            const uint32_t pixel = picture->GetBits()[y * picture->GetWidth() + x];
            const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            // One channel under its limit is enough to count the pixel: 220, 210, 160 is off the
            // plate for its blue alone.
            if (r < 215 || g < 205 || b < 170)
                ++off;
        }
    EXPECT_EQ(off, 0) << "pixels under the name that are not the welcome plate";
}

TEST(MainMenuInTheProgram, TheWelcomePlateStandsClearOfTheFrameRoundTheButtons)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    kit.WriteProfiles({"Ann"}, 0);
    kit.Boot();
    ASSERT_TRUE(kit.EnterMainMenu());
    const std::vector<screenkit::DrawnImage> backgrounds = kit.CaptureFrame().Of(IMAGE_MENU_BACKGROUND);
    ASSERT_FALSE(backgrounds.empty());
    auto* picture = dynamic_cast<Quor::MemoryImage*>(backgrounds.back().image);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->GetBits(), nullptr);
    // The plate and the frame are warm (cream, brown, orange: red above green and blue), the
    // landscape between them green or blue. On every row of the plate's straight right edge,
    // from the end of the widest name onwards: the plate, then the landscape, then the frame.
    const int buttonsLeft = (800 - IMAGE_GAME_BUTTON_LARGE->GetWidth()) / 2;
    for (int y = 266; y < 336; ++y) {
        // Red must exceed both other channels strictly, so a neutral grey counts as landscape.
        const auto warm = [&](int x) {
            const uint32_t pixel = picture->GetBits()[y * picture->GetWidth() + x];
            const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            return r > g && r > b;
        };
        // The walk goes right in two stages, over the plate and then over the landscape. With the
        // plate ending before x 293 and the frame starting at 298, clear becomes 5 and x stops at
        // 298.
        int x = 290;
        while (x < buttonsLeft && warm(x))
            ++x;
        int clear = 0;
        for (; x < buttonsLeft && !warm(x); ++x)
            ++clear;
        EXPECT_GE(clear, 3) << "landscape between the plate and the frame on row " << y;
        // A wide gap alone is not enough: if the landscape ran on to the buttons, x would stop at
        // buttonsLeft. A plate merging with the frame all the way fails both checks, with clear
        // still 0.
        EXPECT_LT(x, buttonsLeft) << "no frame left of the buttons on row " << y;
    }
}

TEST(MainMenuInTheProgram, NothingUnderTheAwardsScreenTakesAClick)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    kit.WriteProfiles({"Ann"}, 0);
    kit.Boot();
    ASSERT_TRUE(kit.EnterMainMenu());
    // Looked up before the awards screen opens, so that the comparison below shows the very same
    // button still there underneath, and the click has a real target.
    MenuItem* options = kit.FindButton("BTN_OPTIONS");
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_VIEWMYAWARDS")));
    ASSERT_TRUE(kit.IsOpen("AwardsScreen"));
    EXPECT_EQ(kit.FindButton("BTN_OPTIONS"), options) << "the awards screen leaves the buttons as they are";
    // The result of the click is left unchecked on purpose of the outcome: what counts is that no
    // options menu appears and the awards screen stays.
    kit.Click(options);
    EXPECT_EQ(kit.Find<OptionsMenu>(), nullptr);
    EXPECT_TRUE(kit.IsOpen("AwardsScreen"));
}

// Separates the request from its effect. Each click asks for the link file by name, whatever it
// holds, but an address is opened only for the https link; the file: address and the bare path
// open nothing.
TEST(MainMenuInTheProgram, TheLogoButtonOpensOnlyTheWebAddressOfTheLinkFile)
{
    SKIP_WITHOUT_DATA();
    struct Case {
        const char* link;
        std::vector<std::string> opened;
    };
    for (const Case& c :
         {Case{"[InternetShortcut]\nURL=https://lanternbay.example/games\n", {"https://lanternbay.example/games"}},
          Case{"[InternetShortcut]\nURL=file:///etc/passwd\n", {}},
          Case{"[InternetShortcut]\nURL=/usr/bin/xterm\n", {}}}) {
        SCOPED_TRACE(c.link);
        screenkit::ScreenKit kit;
        kit.WriteProfiles({"Ann"}, 0);
        kit.WriteProgramPicture(MainMenu::kLogoFile, 96, 48);
        kit.WriteProgramPicture(MainMenu::kLogoOverFile, 96, 48);
        kit.WriteProgramFile(MainMenu::kWebsiteLink, c.link);
        kit.Boot();
        ASSERT_TRUE(kit.EnterMainMenu());
        MainMenu* menu = kit.Find<MainMenu>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->HasLogo());
        // Index 6 is the logo button only when both pictures were found, which the check on
        // HasLogo has just made sure of.
        MenuItem* logo = menu->mMenuItems[6];
        EXPECT_EQ(logo->GetRect(), Quor::Rect(10, 500, 96, 48));
        kit.Click(logo);
        EXPECT_EQ(kit.App().urlRequests, std::vector<std::string>{"website.url"});
        EXPECT_EQ(kit.App().openedAddresses, c.opened);
        EXPECT_TRUE(kit.IsOpen("MainMenu"));
    }
}

}  // namespace
