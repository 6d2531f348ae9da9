/*
 * Checks how Graphics splits tagged and wrapped text into runs, and where and in which colour it
 * draws them. A fake font records each run it is handed in mDrawn, with text, position and colour,
 * so the tests read the layout from that list instead of from pixels. Expected positions in the
 * tagged tests count 10 units a character. A tagged call leaves the last escape's colour set in
 * Graphics, while a wrapped call puts the old colour back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ImageFakes.h"
#include "framework/graphics/Graphics.h"

using namespace Quor;

namespace {

// One expected run: text drawn in a single colour, and the x it starts at.
struct Segment {
    std::string text;
    int x;
    Color color;
};

// Leaves out empty runs, which the font is also handed, for instance when an escape comes right
// after a line's start or a break. The expected lists then name visible text only.
std::vector<Segment> Drawn(const FixedFont& font)
{
    std::vector<Segment> out;
    for (const auto& d : font.mDrawn)
        if (!d.text.empty())
            out.push_back({d.text, d.x, d.color});
    return out;
}

}  // namespace

TEST(TaggedString, ColourEscapes)
{
    // The unusual alpha of 200 shows that an escape replaces red, green and blue but keeps the
    // current alpha.
    const Color start(10, 20, 30, 200);
    // An escape is a caret, six characters and a caret, and adds no width: "a^FF0000^b" measures 2
    // * 10 = 20. In "^GG00ff^" the pair GG counts as 0, leaving pure blue. "^orange^" gives black
    // although its a and e are hex digits. With fewer than seven characters after the caret, as in
    // "ab^12345", the rest of the text is dropped.
    const struct {
        const char* name;
        std::string text;
        std::vector<Segment> drawn;
        int width;
        // The colour left in Graphics after the call; "^oldclr^" returns it to the one that was
        // set when the call began.
        Color after;
    } cases[] = {
        {"hex escape", "a^FF0000^b", {{"a", 0, start}, {"b", 10, Color(255, 0, 0, 200)}}, 20, Color(255, 0, 0, 200)},
        {"doubled caret", "a^^b", {{"a^b", 0, start}}, 30, start},
        {"short tail ends the text", "ab^12345", {{"ab", 0, start}}, 20, start},
        {"oldclr", "^00FF00^x^oldclr^y", {{"x", 0, Color(0, 255, 0, 200)}, {"y", 10, start}}, 20, start},
        {"bad digits count 0", "^GG00ff^z", {{"z", 0, Color(0, 0, 255, 200)}}, 10, Color(0, 0, 255, 200)},
        {"o without oldclr is black", "^orange^z", {{"z", 0, Color(0, 0, 0, 200)}}, 10, Color(0, 0, 0, 200)},
    };
    for (const auto& c : cases) {
        RecordingImage image(100, 100);
        Graphics g(&image);
        FixedFont font;
        g.SetFont(&font);
        g.SetColor(start);
        EXPECT_EQ(g.DrawTaggedString(c.text, 0, 50, 0), c.width) << c.name;
        const auto drawn = Drawn(font);
        // Stops on a count mismatch, because the loop indexes both lists with one counter.
        ASSERT_EQ(drawn.size(), c.drawn.size()) << c.name;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].text, c.drawn[i].text) << c.name;
            EXPECT_EQ(drawn[i].x, c.drawn[i].x) << c.name;
            EXPECT_EQ(drawn[i].color, c.drawn[i].color) << c.name;
        }
        EXPECT_EQ(g.GetColor(), c.after) << c.name;
    }
}

TEST(TaggedString, JustifyOffsetAndLength)
{
    RecordingImage image(200, 100);
    Graphics g(&image);
    FixedFont font;
    g.SetFont(&font);
    g.DrawTaggedString("abcd", 5, 20, 101, 0);  // 40 wide in 101: 30 to the right
    // Justification 1 aligns right: 5 + (101 - 40) = 66. With 0, above, the spare 61 is halved and
    // rounded down to 30, giving 35.
    g.DrawTaggedString("abcd", 5, 20, 101, 1);
    g.DrawTaggedString("abcdef", 0, 20, 0, -1, true, 2, 3);
    // Offset 4 leaves two characters, so a length of 10 is cut to what remains.
    g.DrawTaggedString("abcdef", 0, 20, 0, -1, true, 4, 10);
    ASSERT_EQ(font.mDrawn.size(), 4u);
    EXPECT_EQ(font.mDrawn[0].x, 35);
    EXPECT_EQ(font.mDrawn[1].x, 66);
    EXPECT_EQ(font.mDrawn[2].text, "cde");
    EXPECT_EQ(font.mDrawn[3].text, "ef");
    EXPECT_EQ(g.DrawTaggedString("abc", 0, 0, 0, -1, false), 30);
    EXPECT_EQ(font.mDrawn.size(), 4u);  // measuring draws nothing
}

TEST(TaggedString, EscapesOffMakeCaretOrdinary)
{
    RecordingImage image(100, 100);
    Graphics g(&image);
    FixedFont font;
    g.SetFont(&font);
    // With escapes off, all eight characters count as text: 8 * 10 = 80.
    g.mWriteColoredString = false;
    EXPECT_EQ(g.DrawTaggedString("^FF0000^", 0, 0, 0), 80);
}

TEST(TaggedString, UserTextKeepsItsCarets)
{
    RecordingImage image(200, 100);
    Graphics g(&image);
    FixedFont font;
    g.SetFont(&font);
    EXPECT_EQ(Graphics::EscapeCarets("a^b^^"), "a^^b^^^^");
    const Color before = g.GetColor();
    // A player name that looks like an escape must show as typed and change no colour.
    EXPECT_EQ(g.DrawTaggedUserString("Ann^FF0000^x", 0, 0, 0), 120);
    // All twelve typed characters are measured and drawn as one run, so the doubled carets have
    // become single ones again.
    ASSERT_EQ(font.mDrawn.size(), 1u);
    EXPECT_EQ(font.mDrawn[0].text, "Ann^FF0000^x");
    EXPECT_EQ(g.GetColor(), before);
    font.mDrawn.clear();
    // A lone caret at the end would count as a short tail and vanish if the text were not escaped
    // first.
    g.DrawWrappedUserText("x^", Rect(0, 0, 100, 0));
    ASSERT_EQ(font.mDrawn.size(), 1u);
    EXPECT_EQ(font.mDrawn[0].text, "x^");
}

// FixedFont: ascent 12, height 16 (descent 4), line spacing 20. One line: 16, each more: +20.
TEST(WrappedText, LinesAndHeights)
{
    // Heights follow 16 + 20 * (lines - 1), which gives -4 for no lines at all. Blanks at a break
    // are dropped, but "ab   cd" keeps one because "ab " is exactly 30 wide. Blank lines and a
    // trailing newline add height without any visible run.
    const struct {
        const char* name;
        std::string text;
        int width;
        std::vector<std::string> lines;
        int height;
    } cases[] = {
        {"empty", "", 100, {}, -4},
        {"one line", "ab cd", 100, {"ab cd"}, 16},
        {"break at the blank", "ab cd", 30, {"ab", "cd"}, 36},
        {"the line ends at the last blank that fits", "ab   cd", 30, {"ab ", "cd"}, 36},
        {"newline forces a break", "ab\ncd", 100, {"ab", "cd"}, 36},
        {"trailing newline adds a line", "ab\n", 100, {"ab"}, 36},
        {"blank lines are kept", "a\n\nb", 100, {"a", "b"}, 56},
        {"long word breaks inside", "abcdef", 30, {"abc", "def"}, 36},
        {"one-character rectangle", "abc", 1, {"a", "b", "c"}, 56},
        {"escapes measure nothing", "^FF0000^ab cd", 50, {"ab cd"}, 16},
        {"wide word after a blank", "a WWW", 40, {"a", "W", "W", "W"}, 76},
    };
    for (const auto& c : cases) {
        RecordingImage image(300, 300);
        Graphics g(&image);
        FixedFont font;
        g.SetFont(&font);
        // The rectangle's height is 0 and does not limit the text; only its width shapes the
        // lines.
        EXPECT_EQ(g.DrawWrappedText(c.text, Rect(0, 0, c.width, 0)), c.height) << c.name;
        std::vector<std::string> lines;
        for (const auto& d : font.mDrawn)
            if (!d.text.empty())
                lines.push_back(d.text);
        EXPECT_EQ(lines, c.lines) << c.name;
        // Measuring has to agree with drawing in each case, the -4 of the empty text included.
        EXPECT_EQ(g.MeasureWrappedHeight(c.text, c.width), c.height) << c.name;
    }
}

TEST(WrappedText, BaselinesColourAndBand)
{
    RecordingImage image(300, 300);
    Graphics g(&image);
    FixedFont font;
    g.SetFont(&font);
    g.SetColor(Color(9, 9, 9));
    // Only 30 wide, so each pair of letters gets its own line, with baselines at 7 + 12 = 19, then
    // 39 and 59.
    g.DrawWrappedText("ab ^FF0000^cd ef", Rect(5, 7, 30, 0));
    ASSERT_EQ(font.mDrawn.size(), 4u);  // "ab", "" before the escape, "cd", "ef"
    EXPECT_EQ(font.mDrawn[0].y, 19);    // top + ascent
    EXPECT_EQ(font.mDrawn[0].x, 5);
    EXPECT_EQ(font.mDrawn[2].y, 39);
    EXPECT_EQ(font.mDrawn[2].color, Color(255, 0, 0));
    // The colour of an escape carries to the next line, starting from the line's start colour.
    EXPECT_EQ(font.mDrawn[3].text, "ef");
    EXPECT_EQ(font.mDrawn[3].y, 59);
    EXPECT_EQ(g.GetColor(), Color(9, 9, 9));  // restored after the call

    // Lines broken at a blank whose baseline lies outside the clip band are not drawn.
    font.mDrawn.clear();
    // The baselines of the next call are 12, 32, 52 and 72. The band reaches beyond the clip's
    // bottom edge at 20, since "bb" at 32 is still drawn. "dd" is drawn because the last line does
    // not end at a blank.
    g.ClipRect(0, 0, 300, 20);
    // Skipped lines still count towards the height: 16 + 3 * 20 = 76.
    EXPECT_EQ(g.DrawWrappedText("aa bb cc dd", Rect(0, 0, 30, 0)), 76);
    std::vector<std::string> lines;
    for (const auto& d : font.mDrawn)
        lines.push_back(d.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"aa", "bb", "dd"}));  // "cc" (baseline 52) is outside
}
