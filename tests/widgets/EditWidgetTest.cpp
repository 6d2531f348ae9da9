/*
 * Drives an EditWidget with keys, characters and mouse events sent through a WidgetManager, then
 * checks its text, cursor, selection anchor, undo state, scroll position and drawing. Key input
 * reaches the field only because the fixture gives it the focus. Most tests type through Run, a
 * small script language that turns a string into key and character events. Positions in pixels
 * follow from a text origin of 4 and the fake font's 6 pixel characters.
 */
#include <gtest/gtest.h>

#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetListeners.h"
#include "platform/Clipboard.h"
#include "tests/widgets/WidgetTestSupport.h"

namespace Quor::test {
namespace {

class EditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mManager->AddWidget(&mEdit);
        mEdit.Resize(0, 0, 200, 20);
        mManager->SetFocus(&mEdit);
    }
    // mEdit is declared after the manager and so is destroyed before it; the manager must drop its
    // pointer while the field still exists.
    void TearDown() override { mManager->RemoveAllWidgets(); }

    void Key(const int code)
    {
        mManager->KeyDown(code);
        mManager->KeyUp(code);
    }
    // Plain characters are typed; {..} tokens press keys; ^X sends a control character.
    void Run(const std::string& script)
    {
        // A token that is in neither this table nor the modifier list below presses nothing, so a
        // misspelt one shows up only as a wrong result.
        static const std::pair<const char*, int> kKeys[] = {
            {"L", KEYCODE_LEFT},    {"R", KEYCODE_RIGHT}, {"BS", KEYCODE_BACK},     {"DEL", KEYCODE_DELETE},
            {"HOME", KEYCODE_HOME}, {"END", KEYCODE_END}, {"ENTER", KEYCODE_RETURN}};
        for (size_t i = 0; i < script.size(); i++) {
            if (script[i] == '^' && i + 1 < script.size()) {
                // Control characters are the letter's place in the alphabet: ^C sends 3, ^V sends
                // 22, ^Z sends 26.
                mManager->KeyChar(char(script[++i] - 'A' + 1));
            } else if (script[i] == '{') {
                // A script must close each brace it opens, because the loop goes on from the
                // position found here.
                const size_t close = script.find('}', i);
                const std::string token = script.substr(i + 1, close - i - 1);
                i = close;
                // Modifiers are pressed and released by separate tokens so that they stay held
                // over the keys between them: {+S}{L}{L}{-S} is two Lefts under one Shift.
                if (token == "+S" || token == "-S" || token == "+C" || token == "-C") {
                    const int code = token[1] == 'S' ? KEYCODE_SHIFT : KEYCODE_CONTROL;
                    token[0] == '+' ? mManager->KeyDown(code) : mManager->KeyUp(code);
                    continue;
                }
                for (const auto& key : kKeys) {
                    if (token == key.first)
                        Key(key.second);
                }
            } else {
                mManager->KeyChar(script[i]);
            }
        }
    }

    FakeServices mServices;
    std::unique_ptr<WidgetManager> mManager = MakeManager(&mServices);
    EditWidget mEdit{0, nullptr};
};

TEST_F(EditTest, EditingRunsAndUndo)
{
    struct Case {
        const char* script;
        const char* text;
        int cursor;
        // The fixed end of the selection, or -1 for none; the cursor is the end that moves. Two
        // shifted Lefts from the end of "hello" give cursor 3 and anchor 5.
        int anchor;
    };
    const Case cases[] = {
        {"abc^Z", "", 0, -1},
        {"abc^Z^Z", "abc", 3, -1},
        {"ab{L}x", "axb", 2, -1},
        {"ab{L}x^Z", "ab", 1, -1},  // insertion elsewhere starts a new step
        {"abcd{HOME}{DEL}{DEL}", "cd", 0, -1},
        {"abcd{HOME}{DEL}{DEL}^Z", "abcd", 0, -1},  // the run of Deletes is one step
        {"abc{BS}{L}{BS}", "b", 0, -1},
        {"hello{+S}{L}{L}{-S}X", "helX", 4, -1},     // typing replaces the selection
        {"hello{+S}{L}{L}{-S}X^Z", "hello", 3, 5},   // cursor and selection come back
        {"hello{+S}{HOME}{-S}{R}", "hello", 5, -1},  // Right ends at the larger end
        {"hello{+S}{HOME}{-S}{L}", "hello", 0, -1},
        {"abc def{HOME}{+C}{R}{-C}", "abc def", 4, -1},
        {"abc def{+C}{L}{-C}", "abc def", 4, -1},
        {"ab{L}{L}{L}{BS}", "ab", 0, -1},
        {"x{END}{R}{R}", "x", 1, -1},
    };
    for (const Case& c : cases) {
        mEdit.SetText("", true);
        // The cases share one field. SetText with true selects the text, so the anchor is cleared
        // after it, and the undo state is wiped so that ^Z cannot reach into the case before.
        mEdit.mHilitePos = -1;
        mEdit.mUndoString.clear();
        mEdit.mUndoCursor = mEdit.mUndoHilitePos = 0;
        mEdit.mLastModifyIdx = 0;
        Run(c.script);
        EXPECT_EQ(mEdit.mString, c.text) << c.script;
        EXPECT_EQ(mEdit.mCursorPos, c.cursor) << c.script;
        EXPECT_EQ(mEdit.mHilitePos, c.anchor) << c.script;
    }
}

TEST_F(EditTest, ClipboardCopyCutAndPaste)
{
    // Selects the first two letters from the left and cuts them.
    Run("hello{HOME}{+S}{R}{R}{-S}^X");
    EXPECT_EQ(mEdit.mString, "llo");
    EXPECT_EQ(plat::GetClipboardText(), "he");
    Run("{END}^V");
    EXPECT_EQ(mEdit.mString, "llohe");
    // The paste is undone as one step, without touching the earlier cut.
    Run("^Z");
    EXPECT_EQ(mEdit.mString, "llo");

    // An assertion, since the paste below proves nothing if the clipboard did not take the text.
    ASSERT_TRUE(plat::SetClipboardText("ab\r\ncd"));
    Run("{END}^V");
    EXPECT_EQ(mEdit.mString, "lloab") << "paste stops at the carriage return";

    mEdit.SetText("", true);
    // A paste that is too long is cut to fit rather than refused: 5 of the 7 digits go in.
    mEdit.mMaxChars = 5;
    ASSERT_TRUE(plat::SetClipboardText("1234567"));
    Run("^V");
    EXPECT_EQ(mEdit.mString, "12345");
}

TEST_F(EditTest, PasswordFieldCopiesItsMask)
{
    mEdit.mPasswordChar = '*';
    Run("secret{+S}{HOME}{-S}^C");
    // The clipboard gets one mask character for each letter, so the six letters of "secret" leave
    // as six stars.
    EXPECT_EQ(plat::GetClipboardText(), "******");
    EXPECT_EQ(mEdit.mString, "secret");
}

TEST_F(EditTest, CharacterAcceptance)
{
    FakeFont font(nullptr, "#");  // no glyph for '#'
    mEdit.SetFont(&font);
    Run("a#b");
    EXPECT_EQ(mEdit.mString, "ab");
    // 233 lies above the ASCII range; such characters go in only while the services allow them.
    mManager->KeyChar(char(233));
    EXPECT_EQ(mEdit.mString, "ab\xe9");
    mServices.mAllowHigh = false;
    mManager->KeyChar(char(233));
    // A control character that is no editing command inserts nothing.
    mManager->KeyChar(char(7));
    EXPECT_EQ(mEdit.mString, "ab\xe9");
    Key(65);  // letters come as characters, not as key codes
    EXPECT_EQ(mEdit.mString, "ab\xe9");
}

TEST_F(EditTest, ListenerVetoesAndCommit)
{
    struct Listener : EditListener {
        // Is asked about the text as it would become: "abcd" has four characters, so the last
        // letter is taken back and the cursor stays at 3.
        bool AcceptsText(int, const std::string& text) override { return text.size() <= 3; }
        // 36 is the code of the Home key, which the test presses below.
        bool AcceptsKey(int, int key) override { return key != 36; }
        void OnEditCommitted(int id, const std::string& text) override { committed = std::to_string(id) + text; }
        std::string committed;
    } listener;
    mEdit.mEditListener = &listener;
    Run("abcd");
    EXPECT_EQ(mEdit.mString, "abc");
    EXPECT_EQ(mEdit.mCursorPos, 3);
    Run("{HOME}");
    EXPECT_EQ(mEdit.mCursorPos, 3) << "a refused key is not processed";
    Run("{ENTER}");
    EXPECT_EQ(listener.committed, "0abc");
    // The listener is a local that ends here, while the field lives on until after TearDown.
    mEdit.mEditListener = nullptr;
}

TEST_F(EditTest, DoubleClickSelectsAWordAndDragExtendsFromThePress)
{
    mEdit.SetText("abc def", true);
    // Characters are 6 wide: x = 14 lands after 'b'.
    mManager->MouseMove(14, 10);
    // (14 - 4) / 6 = 1.67 characters, past the middle of 'b', so the cursor goes behind it.
    mManager->MouseDown(14, 10, 1);
    mManager->MouseUp(14, 10, 1);
    mManager->MouseDown(14, 10, 2);
    mManager->MouseUp(14, 10, 1);
    // The double press selects "abc" without the space, with the cursor at the word's end.
    EXPECT_EQ(mEdit.mHilitePos, 0);
    EXPECT_EQ(mEdit.mCursorPos, 3);

    // A new single press drops the word selection and sets the anchor: (8 - 4) / 6 = 0.67 gives 1,
    // and the drag to 32 gives 4.67, so 5.
    mManager->MouseDown(8, 10, 1);
    mManager->MouseMove(32, 10);
    mManager->MouseUp(32, 10, 1);
    EXPECT_EQ(mEdit.mHilitePos, 1);
    EXPECT_EQ(mEdit.mCursorPos, 5);
}

TEST_F(EditTest, ClicksAndDragsMapFromTheTextOrigin)
{
    // A field that draws its text further in (a centred one moves it with the text).
    struct ShiftedEdit : EditWidget {
        using EditWidget::EditWidget;
        // Mouse positions have to be measured from this same origin, or clicks would miss the
        // letters as drawn.
        int GetTextX() override { return kTextMargin + 36; }
    } shifted{1, nullptr};
    // Takes the fixture's own field away, as it covers the same rectangle.
    mManager->RemoveAllWidgets();
    mManager->AddWidget(&shifted);
    shifted.Resize(0, 0, 200, 20);
    shifted.SetText("abc def", true);
    // As in the test above, 36 pixels further right.
    mManager->MouseDown(44, 10, 1);
    mManager->MouseMove(68, 10);
    mManager->MouseUp(68, 10, 1);
    EXPECT_EQ(shifted.mHilitePos, 1);
    EXPECT_EQ(shifted.mCursorPos, 5);
    // Left of the text: before its first letter.
    mManager->MouseDown(14, 10, 1);
    mManager->MouseUp(14, 10, 1);
    EXPECT_EQ(shifted.mCursorPos, 0);
    // The shifted field is a local, so it has to leave the manager before TearDown runs.
    mManager->RemoveAllWidgets();
}

TEST_F(EditTest, ModifierKeysAloneKeepTheSelection)
{
    for (const int modifier : {KEYCODE_SHIFT, KEYCODE_CONTROL, KEYCODE_MENU}) {
        mEdit.SetText("Explorer", true);
        Key(modifier);
        // The whole word is still selected, anchor 0 and cursor 8, so the typing that follows
        // replaces it.
        EXPECT_EQ(mEdit.mHilitePos, 0) << modifier;
        EXPECT_EQ(mEdit.mCursorPos, 8) << modifier;
        Run("Wren");
        EXPECT_EQ(mEdit.mString, "Wren") << modifier;
    }
}

TEST_F(EditTest, CursorBlinksEveryFortyOneUpdatesWhileFocused)
{
    EXPECT_TRUE(mEdit.mShowingCursor);
    // The count starts with the focus given in SetUp; the 41st update is the first to switch the
    // cursor off.
    for (int i = 0; i < 40; i++)
        mManager->RunFrameUpdate();
    EXPECT_TRUE(mEdit.mShowingCursor);
    mManager->RunFrameUpdate();
    EXPECT_FALSE(mEdit.mShowingCursor);
    mManager->SetFocus(nullptr);
    EXPECT_FALSE(mEdit.mShowingCursor);
}

TEST_F(EditTest, DrawFillsTheSelectionBand)
{
    RecordingImage screen(800, 600);
    Graphics g(&screen);
    mEdit.SetText("abcd", true);
    mEdit.mHilitePos = 1;
    mEdit.mCursorPos = 3;
    mEdit.Draw(&g);
    bool found = false;
    for (const Fill& fill : screen.mFills)
        found |= fill.rect == Rect(10, 3, 12, 14) && fill.color.mRed == 0;
    EXPECT_TRUE(found);
    // No font was set, so drawing has to ask the services for one; the check also guards the index
    // below.
    ASSERT_FALSE(mServices.mFontsMade.empty());
    EXPECT_EQ(mServices.mFontsMade[0].face, "Arial Unicode MS");
}

TEST_F(EditTest, LongTextScrollsToKeepTheCursorVisible)
{
    Run(std::string(40, 'w'));  // 240 pixels in a 200-wide field
    EXPECT_GT(mEdit.mLeftPos, 0);
    // The cursor must fall short of 192 pixels, so at least 9 characters have scrolled off: 31 * 6
    // = 186 fits, 32 * 6 = 192 does not.
    EXPECT_LT((40 - mEdit.mLeftPos) * 6, 200 - 8);
    Run("{HOME}");
    EXPECT_EQ(mEdit.mLeftPos, 0);
}

}  // namespace
}  // namespace Quor::test
