// The name entry and the profile selection in the running program: typed text through the real
// input path, what Enter and Done create, and what reaches "profiles.dat".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/widgets/KeyCodes.h"
#include "framework/widgets/ListWidget.h"
#include "game/screens/CustomEditWidget.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PlayerNameEntry.h"
#include "game/screens/SelectProfile.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"
#include "game/shell/save/SaveFiles.h"
#include "platform/EventPump.h"
#include "tests/screens/ScreenKit.h"

namespace {

using screenkit::ScreenKit;

#define SKIP_WITHOUT_DATA() \
    if (!screenkit::DataSetBuilt()) \
    GTEST_SKIP() << "the data set is not built"

// The players as "profiles.dat" holds them now: names, and the current index last.
std::vector<std::string> SavedPlayers(ScreenKit& kit)
{
    PlatformSaveFiles store;
    ProfileList list;
    if (list.ReadProfiles(store, kit.SaveFolder(), kit.App().GetHabitats()) != SaveFileState::Loaded)
        return {"<no file>"};
    std::vector<std::string> names = list.GetNames();
    names.push_back(std::to_string(list.GetCurrentIndex()));
    return names;
}

// Started without players: the main menu asks for a name.
PlayerNameEntry* OpenNameEntry(ScreenKit& kit)
{
    kit.Boot();
    if (!kit.EnterMainMenu() || !kit.RunUntil([&] { return kit.Find<PlayerNameEntry>() != nullptr; }, 20))
        return nullptr;
    kit.Settle();
    return kit.Find<PlayerNameEntry>();
}

TEST(PlayerNameEntryInTheProgram, RefusedCharactersAndTheSixteenthAreNotTyped)
{
    SKIP_WITHOUT_DATA();
    ScreenKit kit;
    PlayerNameEntry* entry = OpenNameEntry(kit);
    ASSERT_NE(entry, nullptr);
    CustomEditWidget* field = entry->mNameField;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->mString, kit.Text("LABEL_DEFAULTNAME"));
    EXPECT_EQ(field->mMaxChars, 15);

    struct Case {
        std::string typed;
        std::string kept;
    };
    const Case cases[] = {
        {"Ann-Marie", "AnnMarie"},
        {"#$%&()*+-.:@^", ""},
        {"O'Neil, Jr!", "O'Neil, Jr!"},
        {"Zo\xEB \xC5sa", "Zo\xEB \xC5sa"},  // Windows-1252 letters
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetText("");
        kit.Type(c.typed);
        EXPECT_EQ(field->mString, c.kept);
    }
    EXPECT_EQ(kit.App().GetProfiles().GetCount(), 0);
    // The field draws its text centred in its width.
    const std::vector<screenkit::DrawnText> drawn = kit.CaptureFrame().TextsEqual("ABCDEFGHIJKLMNO");
    ASSERT_FALSE(drawn.empty());
    EXPECT_GT(drawn[0].x, field->mX + 4);
    EXPECT_LT(drawn[0].x, field->mX + field->mWidth / 2);
}

// Where the window shows the name field's caret and letters, in columns of the screen.
struct FieldColumns {
    int caretLeft = -1, caretRight = -1;      // the caret: what differs between its two blink phases
    int lettersLeft = -1, lettersRight = -1;  // the white letters, drawn while the caret is hidden
};

FieldColumns ShownFieldColumns(ScreenKit& kit, CustomEditWidget* field)
{
    FieldColumns seen;
    if (!kit.RunUntil([&] { return field->mShowingCursor; }, 200))
        return seen;
    const std::vector<uint32_t> shown = kit.Snapshot();
    if (!kit.RunUntil([&] { return !field->mShowingCursor; }, 200))
        return seen;
    const std::vector<uint32_t> hidden = kit.Snapshot();
    for (int x = field->mX + 1; x < field->mX + field->mWidth - 1; ++x) {
        for (int y = field->mY + 1; y < field->mY + field->mHeight - 1; ++y) {
            const size_t i = size_t(y * 800 + x);
            if ((shown[i] & 0xFFFFFF) != (hidden[i] & 0xFFFFFF)) {
                seen.caretLeft = seen.caretLeft < 0 ? x : seen.caretLeft;
                seen.caretRight = x;
            }
            const uint32_t p = hidden[i];
            if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200) {
                seen.lettersLeft = seen.lettersLeft < 0 ? x : seen.lettersLeft;
                seen.lettersRight = x;
            }
        }
    }
    return seen;
}

// The name entry's field in an active window, as when a player types: it shows its caret. Frames
// skip the redraw from here.
CustomEditWidget* OpenActiveNameField(ScreenKit& kit)
{
    PlayerNameEntry* entry = OpenNameEntry(kit);
    if (!entry)
        return nullptr;
    plat::PushFocusEvent(kit.App().GetMainWindowId(), true);
    kit.Step();
    kit.SetDrawing(false);
    return entry->mNameField;
}

TEST(PlayerNameEntryInTheProgram, TheCaretStandsAfterTheLastLetterOfACentredName)
{
    SKIP_WITHOUT_DATA();
    ScreenKit kit;
    CustomEditWidget* field = OpenActiveNameField(kit);
    ASSERT_NE(field, nullptr);
    const std::string names[] = {"Al", std::string(15, 'W'), std::string(15, '\x8C')};  // \x8C: the widest letter
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        field->SetText("");
        kit.Type(name);
        ASSERT_EQ(field->mString, name);
        const FieldColumns seen = ShownFieldColumns(kit, field);
        ASSERT_GE(seen.caretLeft, 0) << "the caret blinks";
        ASSERT_GE(seen.lettersLeft, 0);
        // Right after the last letter, not on it, and inside the field's outline.
        EXPECT_GT(seen.caretLeft, seen.lettersRight);
        EXPECT_LE(seen.caretLeft, seen.lettersRight + 4);
        EXPECT_LT(seen.caretRight, field->mX + field->mWidth - 4);
        // The name stands in the middle of the field.
        const int leftMargin = seen.lettersLeft - field->mX;
        const int rightMargin = field->mX + field->mWidth - 1 - seen.lettersRight;
        EXPECT_NEAR(leftMargin, rightMargin, 4);
    }
}

// Clicks and drags land on the letters the window shows, for a short centred name and for a
// wide one the field has scrolled.
TEST(PlayerNameEntryInTheProgram, ClicksAndDragsLandOnTheLettersShown)
{
    SKIP_WITHOUT_DATA();
    ScreenKit kit;
    CustomEditWidget* field = OpenActiveNameField(kit);
    ASSERT_NE(field, nullptr);
    const uint32_t window = kit.App().GetMainWindowId();
    const int y = field->mY + field->mHeight / 2;
    struct Case {
        std::string name;
        int letter;  // the shown letter clicked, 0 the first
    };
    // The wide name's letters are all alike, so each one's place follows from where they start.
    // (Left of the first shown letter the caret goes to the very start, scrolling back.)
    const Case cases[] = {{"Zed", 0}, {std::string(15, '\x8C'), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->SetText("");
        kit.Type(c.name);
        const int firstShown = field->mLeftPos;
        EXPECT_EQ(firstShown > 0, c.name.size() > 3) << "the wide name scrolls";
        const FieldColumns seen = ShownFieldColumns(kit, field);
        ASSERT_GE(seen.lettersLeft, 0);
        const int shown = int(c.name.size()) - firstShown;
        const int letterX = seen.lettersLeft + c.letter * (seen.lettersRight + 1 - seen.lettersLeft) / shown;
        // On the left half of the letter: the caret goes before it.
        kit.ClickAt(letterX + 1, y);
        EXPECT_EQ(field->mCursorPos, firstShown + c.letter);
        EXPECT_EQ(field->mHilitePos, -1);
        EXPECT_EQ(field->mLeftPos, firstShown);
        // From there to right of the last letter: those letters selected.
        plat::PushMouseMoveEvent(window, letterX + 1, y);
        plat::PushMouseButtonEvent(window, letterX + 1, y, 1, true);
        plat::PushMouseMoveEvent(window, seen.lettersRight + 1, y);
        plat::PushMouseButtonEvent(window, seen.lettersRight + 1, y, 1, false);
        kit.Step();
        EXPECT_EQ(field->mHilitePos, firstShown + c.letter);
        EXPECT_EQ(field->mCursorPos, int(c.name.size()));
    }
}

TEST(PlayerNameEntryInTheProgram, EnterAndDoneCreateNothingForAnEmptyOrBlankName)
{
    SKIP_WITHOUT_DATA();
    ScreenKit kit;
    PlayerNameEntry* entry = OpenNameEntry(kit);
    ASSERT_NE(entry, nullptr);
    for (const std::string text : {"", "   "}) {
        for (const bool enter : {true, false}) {
            SCOPED_TRACE((enter ? "enter '" : "done '") + text + "'");
            entry->mNameField->SetText("");
            kit.Type(text);
            if (enter)
                kit.Key(Quor::KEYCODE_RETURN);
            else
                kit.Click(kit.FindButton("BTN_DONE"));
            kit.Step();
            EXPECT_EQ(kit.Find<PlayerNameEntry>(), entry);
            EXPECT_EQ(kit.App().GetProfiles().GetCount(), 0);
            EXPECT_EQ(SavedPlayers(kit), std::vector<std::string>{"<no file>"});
        }
    }
}

TEST(PlayerNameEntryInTheProgram, EnterOrDoneOnANameMakesTheCurrentPlayerAndWritesItAtOnce)
{
    SKIP_WITHOUT_DATA();
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "enter" : "done");
        ScreenKit kit;
        PlayerNameEntry* entry = OpenNameEntry(kit);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(kit.FindButton("BTN_OPTIONS"), nullptr) << "the menu's buttons wait for a player";
        kit.Type("Ann");
        if (enter)
            kit.Key(Quor::KEYCODE_RETURN);
        else
            kit.Click(kit.FindButton("BTN_DONE"));
        kit.Settle();
        EXPECT_FALSE(kit.IsOpen("PlayerNameEntry"));
        ASSERT_NE(kit.App().GetProfiles().GetCurrentProfile(), nullptr);
        EXPECT_EQ(kit.App().GetProfiles().GetCurrentProfile()->name, "Ann");
        EXPECT_EQ(SavedPlayers(kit), (std::vector<std::string>{"Ann", "0"}));
        EXPECT_NE(kit.FindButton("BTN_OPTIONS"), nullptr);
        EXPECT_TRUE(kit.CaptureFrame().DrewText("Ann"));
    }
}

// The profile selection opened from the main menu over the given players.
SelectProfile* OpenSelectProfile(ScreenKit& kit, const std::vector<std::string>& names, int current)
{
    kit.WriteProfiles(names, current);
    kit.Boot();
    if (!kit.EnterMainMenu() || !kit.Click(kit.FindButton("BTN_CHANGE_PROFILE")))
        return nullptr;
    kit.Settle();
    return kit.Find<SelectProfile>();
}

std::vector<std::string> Lines(const SelectProfile* panel) { return panel->mProfileList->mLines; }

// The name on the line the window shows in the list's selection colour (the mouse kept off the
// list, whose line under it shares that colour); "" when no line shows it.
std::string HighlightedName(ScreenKit& kit, SelectProfile* panel)
{
    kit.MouseMove(5, 5);
    kit.Step();
    Quor::ListWidget* list = panel->mProfileList;
    const std::vector<uint32_t> pixels = kit.Snapshot();
    const int lineHeight = list->GetLineHeight();
    const int first = static_cast<int>(list->mPosition);
    std::string found;
    for (int row = 0; row * lineHeight + 4 < list->mHeight - 4; ++row) {
        const int y = list->mY + 4 + row * lineHeight + lineHeight / 2;
        const uint32_t left = pixels[size_t(y * 800 + list->mX + 2)] & 0xFFFFFF;
        if (left == 0x3C1200u && first + row < static_cast<int>(list->mLines.size()))
            found = list->mLines[size_t(first + row)];
    }
    return found;
}

TEST(SelectProfileInTheProgram, TheListOpensOnThePlayerWhoPlaysAndDoneKeepsThem)
{
    SKIP_WITHOUT_DATA();
    const std::vector<std::string> three = {"Ann", "Bo", "Cy"};
    const std::vector<std::string> nine = {"Ann", "Bo", "Cy", "Dee", "Ed", "Flo", "Gus", "Hal", "Ivy"};
    struct Case {
        std::vector<std::string> names;
        int current;
    };
    const Case cases[] = {
        {three, 2}, {three, 0}, {nine, 8},  // below the lines the list shows at first: scrolled into view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names[size_t(c.current)]);
        ScreenKit kit;
        SelectProfile* panel = OpenSelectProfile(kit, c.names, c.current);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Lines(panel), c.names);
        EXPECT_EQ(HighlightedName(kit, panel), c.names[size_t(c.current)]);
        EXPECT_EQ(kit.FindButton("BTN_OPTIONS"), nullptr) << "the menu's buttons are hidden meanwhile";
        kit.Click(kit.FindButton("BTN_DONE"));
        kit.Settle();
        EXPECT_EQ(kit.Find<SelectProfile>(), nullptr);
        EXPECT_EQ(kit.App().GetProfiles().GetCurrentIndex(), c.current);
        std::vector<std::string> saved = c.names;
        saved.push_back(std::to_string(c.current));
        EXPECT_EQ(SavedPlayers(kit), saved);
        EXPECT_NE(kit.FindButton("BTN_OPTIONS"), nullptr);
    }
}

TEST(SelectProfileInTheProgram, AClickedLineBecomesCurrentOnDone)
{
    SKIP_WITHOUT_DATA();
    ScreenKit kit;
    SelectProfile* panel = OpenSelectProfile(kit, {"Ann", "Bo", "Cy"}, 0);
    ASSERT_NE(panel, nullptr);
    Quor::ListWidget* list = panel->mProfileList;
    const int line = list->GetLineHeight();
    kit.ClickAt(list->mX + list->mWidth / 2, list->mY + 2 * line + line / 2);
    EXPECT_EQ(list->mSelectIdx, 2);
    kit.Click(kit.FindButton("BTN_DONE"));
    kit.Step();
    EXPECT_EQ(kit.App().GetProfiles().GetCurrentProfile()->name, "Cy");
}

TEST(SelectProfileInTheProgram, DeleteTakesTheSelectedLineAndThePlayerWhoPlaysStaysSelected)
{
    SKIP_WITHOUT_DATA();
    struct Case {
        const char* what;
        int current;
        int clicked;  // the line clicked before Delete, -1 for none
        std::vector<std::string> left;
        std::string highlighted;  // after the delete, and current after Done
    };
    const Case cases[] = {
        {"the player who plays", 1, -1, {"Ann", "Cy"}, "Cy"},
        {"the player who plays, listed last", 2, -1, {"Ann", "Bo"}, "Ann"},
        {"a player listed above", 2, 0, {"Bo", "Cy"}, "Cy"},
        {"a player listed below", 0, 2, {"Ann", "Bo"}, "Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenKit kit;
        const std::vector<std::string> names = {"Ann", "Bo", "Cy"};
        SelectProfile* panel = OpenSelectProfile(kit, names, c.current);
        ASSERT_NE(panel, nullptr);
        if (c.clicked >= 0) {
            Quor::ListWidget* list = panel->mProfileList;
            const int line = list->GetLineHeight();
            kit.ClickAt(list->mX + list->mWidth / 2, list->mY + 4 + c.clicked * line + line / 2);
        }
        ASSERT_EQ(HighlightedName(kit, panel), names[size_t(c.clicked >= 0 ? c.clicked : c.current)]);
        kit.Click(kit.FindButton("BTN_DELETE"));
        EXPECT_EQ(Lines(panel), c.left);
        EXPECT_EQ(HighlightedName(kit, panel), c.highlighted);
        std::vector<std::string> before = names;
        before.push_back(std::to_string(c.current));
        EXPECT_EQ(SavedPlayers(kit), before) << "written on Done only";
        kit.Click(kit.FindButton("BTN_DONE"));
        kit.Step();
        std::vector<std::string> after = c.left;
        after.push_back(
            std::to_string(static_cast<int>(std::find(c.left.begin(), c.left.end(), c.highlighted) - c.left.begin())));
        EXPECT_EQ(SavedPlayers(kit), after);
    }
}

TEST(SelectProfileInTheProgram, DeletingTheLastAsksForANameOverTheDisabledPanel)
{
    SKIP_WITHOUT_DATA();
    ScreenKit kit;
    SelectProfile* panel = OpenSelectProfile(kit, {"Ann"}, 0);
    ASSERT_NE(panel, nullptr);
    kit.Click(kit.FindButton("BTN_DELETE"));
    kit.Settle();
    EXPECT_TRUE(Lines(panel).empty());
    ASSERT_NE(kit.Find<PlayerNameEntry>(), nullptr);
    EXPECT_TRUE(panel->mDisabled);
    // The panel under it has darkened the screen already; the name entry does not again.
    int darkenings = 0;
    for (const screenkit::DrawnFill& fill : kit.CaptureFrame().fills)
        darkenings += fill.op == "FillRect" && fill.rect == Quor::Rect(0, 0, 800, 600) && fill.color.mAlpha == 75;
    EXPECT_EQ(darkenings, 1);
    // Nothing under the name entry takes a click.
    kit.Click(kit.FindButton("BTN_DELETE"));
    EXPECT_NE(kit.Find<PlayerNameEntry>(), nullptr);

    kit.Type("Dee");
    kit.Key(Quor::KEYCODE_RETURN);
    kit.Step();
    EXPECT_EQ(kit.Find<PlayerNameEntry>(), nullptr);
    EXPECT_FALSE(panel->mDisabled);
    EXPECT_EQ(Lines(panel), std::vector<std::string>{"Dee"});
    EXPECT_EQ(SavedPlayers(kit), (std::vector<std::string>{"Dee", "0"}));
}

TEST(SelectProfileInTheProgram, ANewPlayerIsSelectedAndStaysCurrentOnDone)
{
    SKIP_WITHOUT_DATA();
    ScreenKit kit;
    SelectProfile* panel = OpenSelectProfile(kit, {"Ann"}, 0);
    ASSERT_NE(panel, nullptr);
    kit.Click(kit.FindButton("BTN_CREATENEWPROFILE"));
    kit.Settle();
    ASSERT_NE(kit.Find<PlayerNameEntry>(), nullptr);
    EXPECT_TRUE(panel->mDisabled);
    kit.Type("Bo");
    kit.Click(kit.FindButton("BTN_DONE"));
    kit.Step();
    EXPECT_FALSE(panel->mDisabled);
    EXPECT_EQ(Lines(panel), (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(kit.App().GetProfiles().GetCurrentProfile()->name, "Bo");
    EXPECT_EQ(SavedPlayers(kit), (std::vector<std::string>{"Ann", "Bo", "1"}));
    kit.Settle();
    EXPECT_EQ(HighlightedName(kit, panel), "Bo");
    kit.Click(kit.FindButton("BTN_DONE"));
    kit.Step();
    EXPECT_EQ(kit.App().GetProfiles().GetCurrentProfile()->name, "Bo");
    EXPECT_EQ(SavedPlayers(kit), (std::vector<std::string>{"Ann", "Bo", "1"}));
}

}  // namespace

namespace {

// The contrast of two colours as the web's accessibility guidelines count it (1 to 21).
double NameContrast(uint32_t a, uint32_t b)
{
    auto luminance = [](uint32_t c) {
        double sum = 0;
        const double weights[3] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; ++i) {
            const double v = ((c >> (16 - 8 * i)) & 0xFF) / 255.0;
            sum += weights[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

TEST(SelectProfileInTheProgram, WideNamesFitTheListAndNamesReadOnItsBackground)
{
    SKIP_WITHOUT_DATA();
    ScreenKit kit;
    const std::string wide(15, 'W'), widest(15, '\x8C');  // the widest letter of the fonts
    SelectProfile* panel = OpenSelectProfile(kit, {"Ann", wide, widest}, 0);
    ASSERT_NE(panel, nullptr);
    kit.Steps(100);
    const Quor::Rect list = panel->mProfileList->GetRect();
    const screenkit::DrawLog frame = kit.CaptureFrame();
    for (const std::string& name : {wide, widest}) {
        const std::vector<screenkit::DrawnText> drawn = frame.TextsEqual(name);
        ASSERT_EQ(drawn.size(), 1u);
        const Quor::Rect& box = drawn[0].box;
        // Inside the list's borders, where its text is not cut.
        EXPECT_GE(box.mX, list.mX + 4);
        EXPECT_LE(box.mX + box.mWidth, list.mX + list.mWidth - 4);
    }
    // A name that is neither selected nor pointed at is black on the list's background.
    const std::vector<uint32_t> pixels = kit.Snapshot();
    const uint32_t behind = pixels[size_t((list.mY + list.mHeight - 20) * 800 + list.mX + list.mWidth / 2)];
    EXPECT_GE(NameContrast(0xFF000000u, behind), 4.5) << std::hex << behind;
}
