/*
 * Tests the descriptor language from single tokens up to whole font descriptors. The lower tests
 * drive a small recording parser: text is split into commands, each command becomes a nested list,
 * and the handler stores its text form and line. Other tests convert elements to numbers and
 * strings, looking words up among the defines. The last tests load text into FontData and read the
 * error popups that the fake host collected, since that is where a bad descriptor shows up.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FontTestHost.h"
#include "framework/graphics/DescParser.h"
#include "framework/graphics/FontData.h"

using namespace Quor;

namespace {

// Records each command as its text form and the line it started on.
class RecordingParser : public DescParser {
public:
    // Recording comes before the verdict, so a refused command is still in the list. Returning
    // false for the name Fail lets a test check that the parser stops there.
    bool HandleCommand(ListDataElement* command) override
    {
        mCommands.push_back(ElementToText(command));
        mLines.push_back(mCurrentLineNum);
        return ElementToText(command->mElementVector[0]) != "Fail";
    }
    // Opens SetDefine to the tests. They pass a newly allocated value and do not free it
    // themselves.
    void Define(const std::string& name, DataElement* value) { SetDefine(name, value); }
    std::vector<std::string> mCommands;
    std::vector<int> mLines;
};

// Tokenises one text from its start and returns the list in text form, "(a, (b, c))" for nested
// lists. The text is returned after a failure too, so the caller must look at ok first.
std::string Tokens(RecordingParser& parser, const std::string& text, bool* ok)
{
    ListDataElement list;
    size_t position = 0;
    *ok = parser.ParseToList(text, &list, false, &position);
    return DescParser::ElementToText(&list);
}

// Builds a flat list whose tokens are all single elements; a nested list has to be pushed on
// afterwards. The caller owns the result and either wraps it in a unique_ptr or hands it on to
// another owner.
ListDataElement* ListOf(std::initializer_list<const char*> tokens)
{
    auto* list = new ListDataElement();
    for (const char* t : tokens)
        list->mElementVector.push_back(new SingleDataElement(t));
    return list;
}

}  // namespace

TEST(DescParser, Tokeniser)
{
    // Blanks, line breaks and commas separate tokens, and repeated commas add no empty ones. A
    // list must be set apart from the word before it, so "Foo (1 2)" parses and "Foo(1 2)" does
    // not. Quotes stay part of the token and protect commas and brackets, while a backslash is
    // dropped and the character after it is taken literally.
    const struct {
        const char* text;
        bool ok;
        const char* tokens;  // on success
        const char* error;   // on failure
    } cases[] = {
        {"Foo (1 2)", true, "(Foo, (1, 2))", ""},
        {"a,b c", true, "(a, b, c)", ""},
        {",,", true, "()", ""},
        {"Foo(1 2)", false, "", "Unexpected List Start"},
        {"Foo 1)", false, "", "Unexpected List End"},
        {"Foo (1 2", false, "", "Unterminated List"},
        {"Foo 'a b", false, "", "Unterminated Single Quotes"},
        {"Foo \"a", false, "", "Unterminated Double Quotes"},
        {"Foo 'a, (b)' \"it's\"", true, "(Foo, 'a, (b)', \"it's\")", ""},
        {"Foo \\(x", true, "(Foo, (x)", ""},
        {"A ((1) (2 (3)))\n\tB", true, "(A, ((1), (2, (3))), B)", ""},
        {"Foo 'a\\'b'", true, "(Foo, 'a'b')", ""},
    };
    for (const auto& c : cases) {
        RecordingParser parser;
        bool ok = false;
        const std::string tokens = Tokens(parser, c.text, &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(tokens, c.tokens) << c.text;
        else
            EXPECT_EQ(parser.GetErrorText(), c.error) << c.text;
    }
}

TEST(DescParser, DeepNestingIsRefused)
{
    RecordingParser parser;
    bool ok = true;
    // The depth limit has to strike before the missing closing brackets are noticed, and before
    // recursion could use up the stack.
    Tokens(parser, "A " + std::string(100000, '('), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(parser.GetErrorText(), "Lists Nested Too Deeply");
}

TEST(DescParser, ReaderSplitsCommandsAndCountsLines)
{
    RecordingParser parser;
    // A semicolon inside a comment or quotes does not end a command, but one after a backslash
    // does: "Three \;Four;" gives two commands. The last command needs no semicolon.
    const std::string text =
        "# comment; not a command\n"
        "  # indented comment\n"
        "One 1; Two 'x;y';\n"
        "\n"
        "Three \\;Four;\r\n"
        "Five (a\n b)";  // no final ";"
    EXPECT_TRUE(parser.ParseDescriptorText(text));
    EXPECT_EQ(parser.mCommands,
              (std::vector<std::string>{"(One, 1)", "(Two, 'x;y')", "(Three)", "(Four)", "(Five, (a, b))"}));
    EXPECT_EQ(parser.mLines, (std::vector<int>{3, 3, 5, 5, 6}));
    // The line counter goes back to 0 once the text is done.
    EXPECT_EQ(parser.GetCurrentLine(), 0);

    // Commands are handled as they are read, so A and Fail have run by the time parsing stops.
    RecordingParser failing;
    EXPECT_FALSE(failing.ParseDescriptorText("A; Fail; B"));
    EXPECT_EQ(failing.mCommands.size(), 2u);  // B never runs
    // The first element must be a word; a list in that place gives no command name.
    RecordingParser missing;
    EXPECT_FALSE(missing.ParseDescriptorText("(a b) c"));
    EXPECT_EQ(missing.GetErrorText(), "Missing Command");
}

TEST(DescParser, ReadsFilesThroughThePakLayer)
{
    const std::string path = testing::TempDir() + "desc_reader_test.txt";
    // Binary mode writes the line breaks unchanged on any platform.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("A 1;\nB 2", f);
    std::fclose(f);
    RecordingParser parser;
    EXPECT_TRUE(parser.ParseDescriptorFile(path));
    EXPECT_EQ(parser.mCommands, (std::vector<std::string>{"(A, 1)", "(B, 2)"}));
    EXPECT_FALSE(parser.ParseDescriptorFile(path + ".missing"));
    std::remove(path.c_str());
}

TEST(DescParser, UnquoteAndImmediate)
{
    // The outer quotes go and a doubled quote inside becomes one, so 'it''s' gives it's. Quotes of
    // the other kind are kept, a token without quotes is unchanged, and two single quotes alone
    // give one quote.
    const struct {
        const char* token;
        const char* unquoted;
    } cases[] = {
        {"'it''s'", "it's"}, {"\"abc\"", "abc"}, {"'say \"hi\"'", "say \"hi\""}, {"''", "'"}, {"abc", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescParser::Unquote(c.token), c.unquoted) << c.token;
    // A digit, a sign or a quote at the start marks a literal value. Words starting with a letter
    // or underscore are names to look up, and the empty token is not a literal either.
    for (const char* t : {"5", "-1", "+5", "'a'", "\"a\""})
        EXPECT_TRUE(DescParser::IsImmediate(t)) << t;
    for (const char* t : {"abc", "_x", ""})
        EXPECT_FALSE(DescParser::IsImmediate(t)) << t;
}

TEST(DescParser, ConversionsAndDefines)
{
    RecordingParser parser;
    parser.Define("Nums", ListOf({"1", "2"}));
    parser.Define("word", new SingleDataElement("'hello'"));

    // Covers three cases in one list: a quoted string loses its quotes, a defined name is replaced
    // by its value as a nested list, and a number passes through.
    std::unique_ptr<ListDataElement> source(ListOf({"'a'", "Nums", "7"}));
    ListDataElement out;
    EXPECT_TRUE(parser.GetValues(source.get(), &out));
    EXPECT_EQ(DescParser::ElementToText(&out), "(a, (1, 2), 7)");

    std::unique_ptr<ListDataElement> undefined(ListOf({"1", "Nope"}));
    ListDataElement out2;
    EXPECT_FALSE(parser.GetValues(undefined.get(), &out2));
    EXPECT_EQ(parser.GetErrorText(), "Unable to Dereference \"Nope\"");

    std::vector<int> ints;
    std::unique_ptr<ListDataElement> bad(ListOf({"1", "2", "3x"}));
    // The whole token must be a number, so "3x" fails. The values converted before it stay in the
    // output.
    EXPECT_FALSE(parser.ElementToIntList(bad.get(), &ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 2}));
    const SingleDataElement numsName("nums");  // defines are found in any case
    // The output still holds 1 and 2 from the failed call; the result is two values and not four,
    // so old content is replaced.
    EXPECT_TRUE(parser.ElementToIntList(&numsName, &ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 2}));

    std::string s;
    const SingleDataElement wordName("WORD");
    // The name is looked up and the quotes around its value are removed.
    EXPECT_TRUE(parser.ElementToString(&wordName, &s));
    EXPECT_EQ(s, "hello");
    EXPECT_FALSE(parser.ElementToString(&numsName, &s));  // a list define is no string
    const SingleDataElement plain("'x y'");
    EXPECT_TRUE(parser.ElementToString(&plain, &s));
    EXPECT_EQ(s, "x y");

    std::vector<double> doubles;
    std::unique_ptr<ListDataElement> ds(ListOf({"1", "0.5"}));
    EXPECT_TRUE(parser.ElementToDoubleList(ds.get(), &doubles));
    EXPECT_EQ(doubles, (std::vector<double>{1.0, 0.5}));
    std::vector<std::string> strings;
    std::unique_ptr<ListDataElement> nested(ListOf({"a"}));
    nested->mElementVector.push_back(ListOf({"b"}));
    // A list inside a list of strings is refused, and here the output ends up empty, unlike the
    // integer list above.
    EXPECT_FALSE(parser.ElementToStringList(nested.get(), &strings));
    EXPECT_TRUE(strings.empty());
}

TEST(DescParser, SelfDoublingDefinesAreBounded)
{
    FontData data;
    std::string text = "Define A (1 2);\n";
    // Each line doubles the value: A starts with 2 numbers, has 4 after one round and would have 2
    // to the power 41 after forty. The size check must therefore stop the expansion long before
    // the end.
    for (int i = 0; i < 40; ++i)
        text += "Define A (A A);\n";
    FontTestHost host;
    data.LoadFromText(&host, "fonts/doubling.txt", text);
    EXPECT_FALSE(data.IsInitialized());
    ASSERT_FALSE(host.mPopups.empty());
    EXPECT_NE(host.mPopups.back().find("Value Too Large"), std::string::npos);
}

TEST(DescParser, AllDefinesTogetherAreBounded)
{
    std::string text = "Define Big (";
    for (int i = 0; i < 60000; ++i)
        text += "1 ";
    text += ");\n";
    for (int i = 0; i < 20; ++i)
        text += "Define Copy" + std::to_string(i) + " Big;\n";
    FontTestHost host;
    FontData data;
    data.LoadFromText(&host, "fonts/copies.txt", text);
    EXPECT_FALSE(data.IsInitialized());
    ASSERT_EQ(host.mPopups.size(), 1u);
    EXPECT_NE(host.mPopups[0].find("Value Too Large on Line 18:"), std::string::npos);
}

TEST(FontDescriptorErrors, MessagesNameFileLineAndCommand)
{
    // The line is where the failing command starts, so leading blank lines count and
    // "\n\nCreateLayer;" reports 3. The +5 row shows that a token can count as a literal for
    // IsImmediate and still be refused as a number.
    const struct {
        const char* text;
        const char* message;
        int line;
    } cases[] = {
        {"CreateLayer Main;\nBogus 1;", "Unknown Command", 2},
        {"\n\nCreateLayer;", "Invalid Number of Parameters", 3},
        {"CreateLayer Main;\nLayerSetAscent Main x;", "Invalid Paramater Type", 2},
        {"CreateLayer Main;\nLayerSetAscent Other 3;", "Undefined Layer", 2},
        {"CreateLayer Main;\nLayerSetCharWidths Main ('a' 'b') (1);", "List Size Mismatch", 2},
        {"CreateLayer Main;\nLayerSetImage Main 'missing.png';", "Failed to Load Image", 2},
        {"CreateLayer Main;\nLayerSetImageMap Main ('a') ((0 0 1 1));", "Layer image not set", 2},
        {"Define 5 x;", "Invalid Paramater Type", 1},
        {"CreateLayer Main;\nLayerSetDrawMode Main 2;", "Invalid Paramater Type", 2},
        {"CreateLayer Main;\nLayerSetColorMult Main (1 2 3);", "Invalid Paramater Type", 2},
        {"CreateLayer Main;\nLayerSetAscent Main +5;", "Invalid Paramater Type", 2},
        {"Foo (1", "Unterminated List", 1},
    };
    for (const auto& c : cases) {
        FontTestHost host;
        FontData data;
        // The call returns true even for a bad descriptor; whether loading worked has to be read
        // from IsInitialized.
        EXPECT_TRUE(data.LoadFromText(&host, "fonts/test.txt", c.text));
        EXPECT_FALSE(data.IsInitialized()) << c.text;
        ASSERT_FALSE(host.mPopups.empty()) << c.text;
        // One mistake can raise several popups, and the first names the actual cause.
        const std::string& popup = host.mPopups.front();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(popup.rfind("Font Descriptor Error in fonts/test.txt\r\n" + std::string(c.message), 0), 0u) << popup;
        EXPECT_NE(popup.find(" on Line " + std::to_string(c.line) + ":\r\n\r\n"), std::string::npos) << popup;
    }
}

TEST(FontDescriptorErrors, UndefinedLayerIsFollowedByInvalidParameter)
{
    FontTestHost host;
    FontData data;
    data.LoadFromText(&host, "f.txt", "LayerSetAscent Nope 3");
    // The layer lookup reports its own error, and the failed command then adds a second one that
    // quotes the command text.
    ASSERT_EQ(host.mPopups.size(), 2u);
    EXPECT_NE(host.mPopups[0].find("Undefined Layer"), std::string::npos);
    EXPECT_NE(host.mPopups[1].find("Invalid Paramater Type"), std::string::npos);
    EXPECT_NE(host.mPopups[1].find("LayerSetAscent Nope 3"), std::string::npos);
}
