// A small pull reader for the program's XML data files (the resource manifest, the string
// table). The caller opens a file and asks for one item at a time: a start tag with its
// attributes, an end tag, a run of text, a processing instruction or, when enabled, a
// comment. The reader keeps the path of open elements, checks that end tags match, counts
// lines for error messages and decodes character entities. It is not a validating reader: no
// DTD, no CDATA, no numeric character references.
//
// Files are read through the pak layer, so they may come from the archive or the disk. Text
// is read as 16-bit characters (bytes, UTF-8 after its mark, or UTF-16 after its mark); what
// comes out is narrow Windows-1252 text.
#pragma once

#include "framework/core/PakInterface.h"

#include <map>
#include <string>
#include <vector>

namespace Quor {

enum class XMLItemKind {
    None = 0,
    Start = 1,
    End = 2,
    Text = 3,
    Instruction = 4,
    Comment = 5,
};

// One item read by XMLParser::ReadNext.
struct XMLItem {
    XMLItemKind kind = XMLItemKind::None;
    // Names of the elements open when the item began, joined by '/'; for a start tag the path
    // of its parent, for an end tag the path that still includes the element being closed.
    std::string section;
    // The element name of a tag, the text of a text item, the target of an instruction, or
    // "!--" for a comment.
    std::string value;
    // Everything after an instruction's target up to "?>", or a comment's text.
    std::string instruction;
    std::map<std::string, std::string> attributes;
    // Attribute names in the order they were stored; a name stored twice appears twice.
    std::vector<std::string> attributeOrder;
};

class XMLParser {
public:
    XMLParser() = default;
    virtual ~XMLParser();  // closes the file
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Opens the file and chooses the character reader from its byte-order mark. A parser
    // reads one file.
    bool Open(const std::string& path);
    // True with the next item; false at the end of the file or on an error (Failed tells).
    bool ReadNext(XMLItem& item);

    bool Failed() const { return mFailed; }
    std::string GetErrorMessage() const { return mErrorText; }
    int GetLineNumber() const { return mLineNumber; }
    std::string GetFilePath() const { return mFilePath; }

    void SetError(const std::string& text);
    void Reset();
    static void StoreAttribute(XMLItem& item, const std::string& name, const std::string& value);

    // Off by default: comments are read and dropped.
    void SetAllowComments(bool allow) { mAllowComments = allow; }
    // Off by default: Open chooses the reader from the file's mark.
    void SetNoDetection(bool noDetection) { mNoDetection = noDetection; }

private:
    enum class CharResult { Ok, End, Illegal };
    using CharReader = CharResult (XMLParser::*)(char16_t& c);

    CharResult ReadByteChar(char16_t& c);
    CharResult ReadUtf8Char(char16_t& c);
    CharResult ReadUtf16Char(char16_t& c);
    CharResult NextChar(char16_t& c);
    bool ReadByte(uint8_t& byte);
    void PushBack(const std::string& text);

    std::string mFilePath;
    std::string mErrorText;
    int mLineNumber = 1;
    PakStream* mStream = nullptr;
    bool mFailed = false;
    bool mAllowComments = false;
    bool mNoDetection = false;
    std::vector<char16_t> mPushedBack;  // read before the file, last pushed first
    std::string mSection;               // open elements joined by '/'
    CharReader mReader = &XMLParser::ReadUtf8Char;
    bool mFirstChar = true;
    bool mByteSwap = false;
};

}  // namespace Quor
