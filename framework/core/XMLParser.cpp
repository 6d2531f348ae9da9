/*
 * Turns the characters of a file into XML items, one for each successful call of ReadNext. Open
 * picks a character reader from the first bytes of the file, NextChar takes pushed-back characters
 * before it asks that reader, and ReadNext feeds what it gets through a state machine until an
 * item is complete. Between calls mSection carries the path of open elements, and mPushedBack
 * carries characters that belong to the next item. Once SetError has set mFailed, ReadNext returns
 * false until Reset clears it.
 */
#include "framework/core/XMLParser.h"

#include "framework/core/TextUtils.h"
#include "framework/core/XmlEntities.h"

namespace Quor {

namespace {

bool IsWhiteSpaceByte(unsigned byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
}

// Element names, text and instruction parts keep the low 8 bits of each character.
char LowByte(char16_t c) { return static_cast<char>(c & 0xFF); }

// The size test comes first because the subtraction would wrap around for a text shorter than the
// tail.
bool EndsWith(const std::string& text, const char* tail)
{
    const std::string suffix(tail);
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// What ReadNext keeps while it reads one item.
struct ItemState {
    // Name and value stay 16 bits wide until storePending has decoded their entities; only then
    // are they narrowed.
    std::u16string attributeName;
    std::u16string attributeValue;
    bool inQuotes = false;
    // A quote has closed since the last '='. It tells x="", a finished empty value, from x= with
    // its value still to come.
    bool quoteClosed = false;
    // White space is only noted here; the next ordinary character turns it into one blank or into
    // the boundary between two attributes.
    bool whiteSpaceSeen = false;
    bool inAttributes = false;  // the element name is complete
    bool afterEquals = false;
    // The value's last character is a '/' written outside quotes: the mark of an empty
    // element such as <a x="1"/>, as opposed to a value that itself ends in '/'.
    bool valueEndsInBareSlash = false;
};

}  // namespace

XMLParser::~XMLParser()
{
    if (mStream != nullptr)
        PakFClose(mStream);
}

// A failed open leaves mStream null and the error set, so ReadNext returns false at once. Reset
// runs only after a successful open, as it would wipe the error text.
bool XMLParser::Open(const std::string& path)
{
    if (mStream != nullptr)
        PakFClose(mStream);
    // Characters still waiting here came from the file read before and would be delivered ahead of
    // the new one.
    mPushedBack.clear();
    mStream = PakFOpen(path.c_str(), "r");
    if (mStream == nullptr) {
        mLineNumber = 0;
        SetError("Unable to open file " + path);
        return false;
    }
    // Without detection mReader keeps its present value, which is the UTF-8 reader in a new
    // parser.
    if (!mNoDetection) {
        PakFSeek(mStream, 0, SEEK_END);
        const long size = PakFTell(mStream);
        PakFSeek(mStream, 0, SEEK_SET);
        // Files without a mark, and files too short to hold one, are read one byte per character.
        mReader = &XMLParser::ReadByteChar;
        bool wide = false;
        if (size >= 2) {
            const int first = PakFGetC(mStream);
            const int second = PakFGetC(mStream);
            // Either byte order selects the same reader; ReadUtf16Char works out the order when it
            // meets the mark itself.
            wide = (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
            if (wide)
                mReader = &XMLParser::ReadUtf16Char;
        }
        if (!wide && size >= 3) {
            // The two bytes read for the test above are consumed, so the three-byte test must
            // start again from the beginning.
            PakFSeek(mStream, 0, SEEK_SET);
            const int a = PakFGetC(mStream);
            const int b = PakFGetC(mStream);
            const int c = PakFGetC(mStream);
            if (a == 0xEF && b == 0xBB && c == 0xBF)
                mReader = &XMLParser::ReadUtf8Char;
        }
        // The mark stays in the file; the chosen reader skips it. Seeking back (rather than
        // pushing the characters back) also restores any carriage return the archive skipped.
        PakFSeek(mStream, 0, SEEK_SET);
    }
    mFilePath = path;
    // Sets mFirstChar, which the UTF-8 and UTF-16 readers need in order to recognise and skip the
    // mark.
    Reset();
    return true;
}

void XMLParser::SetError(const std::string& text)
{
    mErrorText = text;
    mFailed = true;
}

// Puts the parsing state back to that of a file's first character. The stream position and the
// pushed-back characters are not touched; Open sees to those.
void XMLParser::Reset()
{
    mSection.clear();
    mErrorText.clear();
    mLineNumber = 1;
    mFailed = false;
    mFirstChar = true;
    mByteSwap = false;
}

// A repeated name replaces the value in the map but is appended to attributeOrder again. The name
// "/" is the sign of an empty element, so it is kept out of the order list.
void XMLParser::StoreAttribute(XMLItem& item, const std::string& name, const std::string& value)
{
    item.attributes[name] = value;
    if (name != "/")
        item.attributeOrder.push_back(name);
}

bool XMLParser::ReadByte(uint8_t& byte) { return PakFRead(&byte, 1, 1, mStream) == 1; }

XMLParser::CharResult XMLParser::ReadByteChar(char16_t& c)
{
    uint8_t byte = 0;
    if (!ReadByte(byte))
        return CharResult::End;
    c = byte;
    return CharResult::Ok;
}

// The lead byte gives the number of following bytes and the top bits of the value; each following
// byte adds six bits. E2 82 AC starts with 2, becomes 0x82 after the second byte and 0x20AC after
// the third.
XMLParser::CharResult XMLParser::ReadUtf8Char(char16_t& c)
{
    for (;;) {
        uint8_t lead = 0;
        if (!ReadByte(lead))
            return CharResult::End;
        int following = 0;
        uint32_t value = 0;
        if (lead < 0x80) {
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            following = 1;
            value = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            following = 2;
            value = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            following = 3;
            value = lead & 0x07u;
        } else if ((lead & 0xFC) == 0xF8) {
            following = 4;
            value = lead & 0x03u;
        } else {
            // A continuation byte (80 to BF) in the lead position, or a lead from FC upwards.
            return CharResult::Illegal;
        }
        uint8_t second = 0;
        for (int i = 0; i < following; ++i) {
            uint8_t next = 0;
            // A sequence cut short by the end of the file is reported as illegal, not as a normal
            // end.
            if (!ReadByte(next) || (next & 0xC0) != 0x80)
                return CharResult::Illegal;
            if (i == 0)
                second = next;
            value = (value << 6) | (next & 0x3Fu);
        }
        // The mask leaves the lead byte's own value bits: for two following bytes 0x7F >> 3 is
        // 0x0F. If they are zero and the top value bits of the second byte are too, a shorter form
        // exists. E0 80 AF, for instance, would decode to 0x2F, which one byte can write.
        const bool leadPayloadZero = (lead & (0x7F >> (following + 1))) == 0;
        const bool overlong = (following == 1 && (lead == 0xC0 || lead == 0xC1)) ||
                              (following == 2 && leadPayloadZero && (second & 0x20) == 0) ||
                              (following == 3 && leadPayloadZero && (second & 0x30) == 0) ||
                              (following == 4 && leadPayloadZero && (second & 0x38) == 0);
        // Characters beyond 16 bits cannot be delivered; they count as illegal.
        if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF || value > 0xFFFF)
            return CharResult::Illegal;
        // The mark is dropped only as the very first character; a later 0xFEFF is delivered like
        // other characters.
        const bool first = mFirstChar;
        mFirstChar = false;
        if (first && value == 0xFEFF)
            continue;
        c = static_cast<char16_t>(value);
        return CharResult::Ok;
    }
}

// Units are put together low byte first. A file starting with FE FF therefore gives 0xFFFE, which
// switches mByteSwap on for the units that follow: 00 41 is read as 0x4100 and swapped to 0x0041.
// A single byte left at the end of the file counts as the end.
XMLParser::CharResult XMLParser::ReadUtf16Char(char16_t& c)
{
    for (;;) {
        uint8_t bytes[2];
        if (PakFRead(bytes, 1, 2, mStream) != 2)
            return CharResult::End;
        uint16_t unit = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        if (mFirstChar) {
            mFirstChar = false;
            if (unit == 0xFEFF)
                continue;
            if (unit == 0xFFFE) {
                mByteSwap = true;
                continue;
            }
        }
        if (mByteSwap)
            unit = static_cast<uint16_t>((unit >> 8) | (unit << 8));
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            uint8_t low[2];
            if (PakFRead(low, 1, 2, mStream) != 2)
                return CharResult::End;
            uint16_t next = static_cast<uint16_t>(low[0] | (low[1] << 8));
            if (mByteSwap)
                next = static_cast<uint16_t>((next >> 8) | (next << 8));
            if (next < 0xDC00 || next > 0xDFFF)
                return CharResult::End;
            // A pair stands for a character beyond 16 bits, which cannot be delivered.
            return CharResult::Illegal;
        }
        c = unit;
        return CharResult::Ok;
    }
}

// Lines are counted only on characters fresh from the file. A pushed-back character was either
// counted when first read or was never in the file.
XMLParser::CharResult XMLParser::NextChar(char16_t& c)
{
    if (!mPushedBack.empty()) {
        c = mPushedBack.back();
        mPushedBack.pop_back();
        return CharResult::Ok;
    }
    const CharResult result = (this->*mReader)(c);
    if (result == CharResult::Ok && c == '\n')
        ++mLineNumber;
    return result;
}

// mPushedBack is a stack, so the text goes in from its last character: "</a>" is pushed as '>',
// 'a', '/', '<' and comes out in reading order. The cast to unsigned char keeps a byte such as
// 0xE9 from being sign-extended to 0xFFE9.
void XMLParser::PushBack(const std::string& text)
{
    for (size_t i = text.size(); i > 0; --i)
        mPushedBack.push_back(static_cast<unsigned char>(text[i - 1]));
}

// Reads characters until one item is complete. The kind starts as None, becomes Start at '<' or
// Text at an ordinary character, and Start may still turn into End, Instruction or Comment. On an
// error the item may be left partly filled.
bool XMLParser::ReadNext(XMLItem& item)
{
    item = XMLItem();
    // Taken before this item changes mSection, which is why a start tag reports its parent's path
    // and an end tag a path that includes itself.
    item.section = mSection;
    if (mStream == nullptr || mFailed)
        return false;

    ItemState state;
    const auto storePending = [&]() {
        StoreAttribute(item, ToNarrow(DecodeXmlEntities(state.attributeName)),
                       ToNarrow(DecodeXmlEntities(state.attributeValue)));
        state.attributeName.clear();
        state.attributeValue.clear();
        state.afterEquals = false;
        state.valueEndsInBareSlash = false;
    };

    for (;;) {
        char16_t c = 0;
        const CharResult got = NextChar(c);
        if (got != CharResult::Ok) {
            if (got == CharResult::Illegal)
                SetError("Illegal Character");
            // The end of the file is normal only between items. White space after the last tag
            // leaves the kind at None, but a run of text still open here is an error.
            if (item.kind != XMLItemKind::None)
                SetError("Unexpected End of File");
            return false;
        }

        bool finished = false;
        // Quotes and angle brackets have no meaning inside a comment; only "-->" ends it. For
        // "<!-- hi -->" the text kept is "hi " because the first white space was used up in
        // recognising the comment.
        if (item.kind == XMLItemKind::Comment) {
            item.instruction += LowByte(c);
            if (c == '>' && item.instruction.size() > 2 && EndsWith(item.instruction, "-->")) {
                item.instruction.resize(item.instruction.size() - 3);
                finished = true;
            }
        } else if (item.kind == XMLItemKind::Instruction) {
            // The target ends at the first white space, which already belongs to the instruction:
            // <?xml version="1.0"?> gives the value xml and an instruction that begins with a
            // blank. "?>" is looked for in whichever string is being filled, so <?x?> ends too.
            const bool toInstruction = !item.instruction.empty() || (c < 0x100 && IsWhiteSpaceByte(c));
            std::string& target = toInstruction ? item.instruction : item.value;
            target += LowByte(c);
            if (c == '>' && EndsWith(target, "?>")) {
                target.resize(target.size() - 2);
                finished = true;
            }
        } else {
            const bool inTag = item.kind == XMLItemKind::Start || item.kind == XMLItemKind::End;
            bool ordinary = false;
            if (c == '"') {
                state.inQuotes = !state.inQuotes;
                if (!state.inQuotes)
                    state.quoteClosed = true;
                // Quotes around attribute values are dropped. In text they are kept, yet they
                // still switch inQuotes, so a '<' between two quotes does not end the text.
                if (inTag)
                    continue;
                ordinary = true;
            } else if (state.inQuotes) {
                ordinary = true;
            } else if (c == '<') {
                if (item.kind == XMLItemKind::Text) {
                    // The '<' that ends a text belongs to the next tag and is handed to the next
                    // call.
                    mPushedBack.push_back('<');
                    finished = true;
                } else if (item.kind == XMLItemKind::None) {
                    item.kind = XMLItemKind::Start;
                } else {
                    SetError("Unexpected '<'");
                    return false;
                }
            } else if (c == '>') {
                if (item.kind == XMLItemKind::Start) {
                    // An empty element: <a/>, <a />, <a x="1"/> or <a x="1" />.
                    bool empty = state.attributeName == u"/";
                    if (!empty) {
                        if (!state.attributeName.empty()) {
                            // Copied first because storePending clears the pending name.
                            const std::string name = ToNarrow(DecodeXmlEntities(state.attributeName));
                            const bool bareSlash = state.valueEndsInBareSlash;
                            storePending();
                            std::string& stored = item.attributes[name];
                            if (bareSlash && !stored.empty() && stored.back() == '/') {
                                empty = true;
                                // For <a x="1"/> the pending value was "1/"; it is stored again as
                                // "1". With x="b/" the slash stood inside the quotes, so
                                // valueEndsInBareSlash is false and the element stays open.
                                StoreAttribute(item, name, stored.substr(0, stored.size() - 1));
                            }
                        } else if (!item.value.empty() && item.value.back() == '/') {
                            empty = true;
                            item.value.pop_back();
                        }
                    }
                    if (empty) {
                        // The matching end tag is read next.
                        PushBack("</" + item.value + ">");
                        state.attributeName.clear();
                    }
                    if (!mSection.empty())
                        mSection += '/';
                    mSection += item.value;
                    finished = true;
                } else if (item.kind == XMLItemKind::End) {
                    if (mSection.empty()) {
                        SetError("Unexpected End");
                        return false;
                    }
                    // The innermost open element is the part after the last '/': with "a/b" open,
                    // the tag must be b, and mSection is cut back to "a".
                    const size_t slash = mSection.rfind('/');
                    const std::string open = slash == std::string::npos ? mSection : mSection.substr(slash + 1);
                    if (item.value != open) {
                        SetError("End '" + item.value + "' Doesn't Match Start '" + open + "'");
                        return false;
                    }
                    mSection.resize(slash == std::string::npos ? 0 : slash);
                    finished = true;
                } else {
                    SetError("Unexpected '>'");
                    return false;
                }
            } else if (c == '/' && item.kind == XMLItemKind::Start && item.value.empty()) {
                item.kind = XMLItemKind::End;
            } else if (c == '?' && item.kind == XMLItemKind::Start && item.value.empty()) {
                item.kind = XMLItemKind::Instruction;
            } else if (IsWhiteSpaceByte(c & 0xFF)) {
                // White space before the first character is ignored, and white space at the end is
                // never redeemed, so a text of "  a  b " becomes "a b".
                if (!item.value.empty())
                    state.whiteSpaceSeen = true;
                if (item.kind == XMLItemKind::Start && item.value == "!--")
                    item.kind = XMLItemKind::Comment;
            } else if (c < 0x21) {
                SetError("Illegal Character");
                return false;
            } else {
                ordinary = true;
            }

            if (ordinary) {
                if (item.kind == XMLItemKind::None)
                    item.kind = XMLItemKind::Text;
                if (item.kind == XMLItemKind::Text || item.kind == XMLItemKind::End) {
                    if (state.whiteSpaceSeen) {
                        item.value += ' ';
                        state.whiteSpaceSeen = false;
                    }
                    item.value += LowByte(c);
                } else {
                    if (state.whiteSpaceSeen) {
                        if (!state.inAttributes) {
                            state.inAttributes = true;
                        } else {
                            // Decides whether the white space just passed ended an attribute.
                            // After '=' it did if there is a value or a closed quote; before '='
                            // it did unless this character is the '=' itself. So x = "1" stays one
                            // attribute, while the y in x="1" y="2" first stores x.
                            const bool pending = state.afterEquals
                                                     ? (!state.attributeValue.empty() || state.quoteClosed)
                                                     : (c != '=' || state.inQuotes);
                            if (pending)
                                storePending();
                        }
                        state.whiteSpaceSeen = false;
                    }
                    if (!state.inAttributes) {
                        item.value += LowByte(c);
                    } else if (c == '=' && !state.inQuotes) {
                        // Inside quotes '=' is part of the value (a link's query, a formula).
                        state.afterEquals = true;
                        // The flag may still be set from the attribute before; left on, it would
                        // make x= look complete before its value is read.
                        state.quoteClosed = false;
                    } else if (state.afterEquals) {
                        state.attributeValue += c;
                        state.valueEndsInBareSlash = c == '/' && !state.inQuotes;
                    } else {
                        state.attributeName += c;
                    }
                }
            }
        }

        if (finished) {
            // Decoding waits until the item is complete, so that "&lt;" in a text can't be taken
            // for the start of a tag.
            item.value = DecodeXmlEntities(item.value);
            if (item.kind == XMLItemKind::Comment && !mAllowComments) {
                item = XMLItem();
                item.section = mSection;
                // The white space that introduced the comment is still noted in the state and
                // would put a blank in front of the next text.
                state = ItemState();
                continue;
            }
            return true;
        }
    }
}

}  // namespace Quor
