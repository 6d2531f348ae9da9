/*
 * Turns descriptor text into commands and gives command handlers the conversions for their
 * arguments. Characters flow from a pak stream or a string through ReadCommands, which strips
 * comments and cuts at semicolons; ParseDescriptorLine then builds a tree of tokens and lists and
 * passes it to HandleCommand. The first failing command ends the reading. Handlers use the
 * ElementTo functions, which resolve names through the define map that SetDefine fills, so a list
 * can use a define only after it was set.
 */
#include "framework/graphics/DescParser.h"

#include <algorithm>

#include "framework/core/ParseUtils.h"
#include "framework/core/TextUtils.h"
#include "framework/core/PakInterface.h"

namespace Quor {

// The list owns its elements, so a copy duplicates each one; shared pointers would be deleted
// twice.
ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true)
{
    mElementVector.reserve(other.mElementVector.size());
    for (const DataElement* element : other.mElementVector)
        mElementVector.push_back(element->Duplicate());
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    if (this == &other)
        return *this;
    for (DataElement* element : mElementVector)
        delete element;
    mElementVector.clear();
    for (const DataElement* element : other.mElementVector)
        mElementVector.push_back(element->Duplicate());
    return *this;
}

ListDataElement::~ListDataElement()
{
    for (DataElement* element : mElementVector)
        delete element;
}

bool DescParser::Error(const std::string& message)
{
    mError = message;
    return false;
}

// Keys are upper case, so lookup ignores case. The map keeps ownership, and redefining the name
// destroys the element returned here.
DataElement* DescParser::LookupDefine(const std::string& name)
{
    const auto it = mDefineMap.find(ToUpper(name));
    return it == mDefineMap.end() ? nullptr : it->second.get();
}

// ---- reading whole descriptors

template <typename NextChar>
bool DescParser::ReadCommands(NextChar&& next)
{
    // A state machine over the characters of next, which returns EOF at the end. Quotes and
    // backslashes are kept in mCurrentLine, because the tokeniser interprets them again.
    mError.clear();
    mCurrentLineNum = 0;
    mCurrentLine.clear();

    int lineCounter = 0;
    bool atLineStart = true, inComment = false, inSingle = false, inDouble = false, escape = false;
    bool ok = true;
    const auto keep = [&](const char c) {
        if (mCurrentLine.empty())
            mCurrentLineNum = lineCounter + 1;
        mCurrentLine += c;
    };
    // The text is cleared after parsing, so an error raised on the way can still quote it.
    const auto endCommand = [&]() {
        if (!mCurrentLine.empty() && !ParseDescriptorLine(mCurrentLine))
            ok = false;
        mCurrentLine.clear();
        atLineStart = true;
        inComment = inSingle = inDouble = escape = false;
    };

    int ci;
    while (ok && (ci = next()) != EOF) {
        const char c = char(ci);
        if (c == '\r')
            continue;
        if (c == '\n')
            ++lineCounter;
        if (inComment) {
            if (c == '\n') {
                inComment = false;
                atLineStart = true;
            }
            continue;
        }
        // Leading blanks are dropped, and '#' begins a comment only here. A semicolon also sets
        // atLineStart, so in "A; # note" the note is a comment, while in "A # note;" it belongs to
        // the command.
        if (atLineStart) {
            if (c == ' ' || c == '\t' || c == '\n')
                continue;
            atLineStart = false;
            if (c == '#') {
                inComment = true;
                continue;
            }
        }
        if (mCurrentLine.size() >= kMaxCommandLength) {
            Error("Command Too Long");
            ok = false;
            break;
        }
        if (c == '\n') {
            atLineStart = true;
            keep(c);
        } else if (c == '\\' && (inSingle || inDouble)) {
            // A backslash is held back until the next character is known. A doubled one stays two
            // characters here and becomes one in ParseToListAt.
            if (!escape) {
                escape = true;
            } else {
                keep('\\');
                keep('\\');
                escape = false;
            }
        } else if ((c == '\'' && !inDouble) || (c == '"' && !inSingle)) {
            // An escaped quote is kept with its backslash and does not open or close a string.
            if (escape) {
                keep('\\');
                escape = false;
            } else {
                bool& state = c == '\'' ? inSingle : inDouble;
                state = !state;
            }
            keep(c);
        } else if (c == ';' && !inSingle && !inDouble) {
            endCommand();
        } else {
            if (escape) {
                keep('\\');
                escape = false;
            }
            keep(c);
        }
    }
    // The last command may lack its semicolon.
    if (ok)
        endCommand();
    mCurrentLine.clear();
    mCurrentLineNum = 0;
    return ok;
}

bool DescParser::ParseDescriptorFile(const std::string& path)
{
    mError.clear();
    mCurrentLineNum = 0;
    // A file that cannot be opened gives false with an empty message.
    PakStream* const stream = PakFOpen(path.c_str(), "r");
    if (!stream)
        return false;
    const bool ok = ReadCommands([stream]() { return PakFEof(stream) ? EOF : PakFGetC(stream); });
    PakFClose(stream);
    return ok;
}

bool DescParser::ParseDescriptorText(const std::string& text)
{
    size_t at = 0;
    // The cast keeps a 0xFF byte at 255; as a signed char it would equal EOF and end the text
    // early.
    return ReadCommands([&]() { return at < text.size() ? int(uint8_t(text[at++])) : EOF; });
}

// The list lives only for this call, so a handler must duplicate what it keeps. HandleCommand can
// count on a first element that exists and is not a list.
bool DescParser::ParseDescriptorLine(const std::string& command)
{
    ListDataElement list;
    size_t position = 0;
    if (!ParseToList(command, &list, false, &position))
        return false;
    if (list.mElementVector.empty())
        return true;
    if (list.mElementVector[0]->mIsList)
        return Error("Missing Command");
    return HandleCommand(&list);
}

// ---- tokeniser

bool DescParser::ParseToList(const std::string& text, ListDataElement* list, const bool insideList, size_t* position)
{
    return ParseToListAt(text, list, insideList, position, insideList ? 1 : 0);
}

// Reads to the end of the text or, in a nested call, to the closing parenthesis. The nested call
// moves the shared position past it, so the outer loop goes on right behind. "A (1, 2) B" gives A,
// a child holding 1 and 2, and B.
bool DescParser::ParseToListAt(const std::string& text, ListDataElement* list, const bool insideList, size_t* position,
                               const int depth)
{
    bool inSingle = false, inDouble = false, escape = false;
    SingleDataElement* token = nullptr;
    // The token joins the list when created, so the list frees it if an error returns early.
    const auto add = [&](const char c) {
        if (!token) {
            token = new SingleDataElement();
            list->mElementVector.push_back(token);
        }
        token->mValue += c;
    };
    while (*position < text.size()) {
        const char c = text[(*position)++];
        const bool separator = c == ' ' || c == '\t' || c == '\n' || c == ',';
        // Tested first, so that an escaped quote, parenthesis or separator is plain text. Its
        // backslash is dropped.
        if (escape) {
            escape = false;
            add(c);
        } else if (c == '\'' && !inDouble) {
            inSingle = !inSingle;
            add(c);
        } else if (c == '"' && !inSingle) {
            inDouble = !inDouble;
            add(c);
        } else if (c == '\\') {
            escape = true;
        } else if (inSingle || inDouble) {
            add(c);
        } else if (c == ')') {
            return insideList ? true : Error("Unexpected List End");
        } else if (c == '(') {
            // A list may not touch a word before it: "A(1)" fails, "A (1)" is read.
            if (token)
                return Error("Unexpected List Start");
            if (depth >= kMaxListDepth)
                return Error("Lists Nested Too Deeply");
            ListDataElement* const child = new ListDataElement();
            list->mElementVector.push_back(child);
            if (!ParseToListAt(text, child, true, position, depth + 1))
                return false;
        } else if (separator) {
            // Separators just end the token, so a run of them creates no empty elements.
            token = nullptr;
        } else {
            add(c);
        }
    }
    if (inSingle)
        return Error("Unterminated Single Quotes");
    if (inDouble)
        return Error("Unterminated Double Quotes");
    if (insideList)
        return Error("Unterminated List");
    return true;
}

// ---- conversions

bool DescParser::IsImmediate(const std::string& token)
{
    if (token.empty())
        return false;
    const char c = token[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '\'' || c == '"';
}

// Text without an opening quote comes back unchanged. Otherwise lone quotes are dropped: 'it''s'
// gives it's.
std::string DescParser::Unquote(const std::string& token)
{
    if (token.empty() || (token[0] != '\'' && token[0] != '"'))
        return token;
    const char q = token[0];
    std::string out;
    for (size_t i = 0; i < token.size(); ++i) {
        if (token[i] != q || (i > 0 && token[i - 1] == q))  // a doubled quote stands for one
            out += token[i];
    }
    return out;
}

std::string DescParser::ElementToText(const DataElement* element)
{
    if (!element->mIsList)
        return static_cast<const SingleDataElement*>(element)->mValue;
    const auto* list = static_cast<const ListDataElement*>(element);
    std::string out = "(";
    for (size_t i = 0; i < list->mElementVector.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += ElementToText(list->mElementVector[i]);
    }
    return out + ")";
}

namespace {

// Nodes and list depth of a value, so that a define cannot be grown past the limits by
// copying it into itself over and over.
void Measure(const DataElement* element, const int depth, size_t* nodes, int* maxDepth)
{
    ++*nodes;
    *maxDepth = std::max(*maxDepth, depth);
    if (!element->mIsList)
        return;
    for (const DataElement* child : static_cast<const ListDataElement*>(element)->mElementVector)
        Measure(child, depth + 1, nodes, maxDepth);
}

}  // namespace

bool DescParser::SetDefine(const std::string& name, DataElement* value)
{
    // Taking ownership first frees the value on the failure path too.
    std::unique_ptr<DataElement> owned(value);
    const std::string key = ToUpper(name);
    size_t nodes = 0;
    int depth = 0;
    Measure(value, 0, &nodes, &depth);
    // The entry being replaced gives its share back before the limit is tested. With 10 nodes in
    // total, swapping a define of 3 for one of 5 leaves 12.
    size_t replaced = 0;
    const auto it = mDefineMap.find(key);
    if (it != mDefineMap.end())
        Measure(it->second.get(), 0, &replaced, &depth);
    if (mDefineNodes - replaced + nodes > kMaxDefineNodes)
        return Error("Value Too Large");
    mDefineNodes = mDefineNodes - replaced + nodes;
    mDefineMap[key] = std::move(owned);
    return true;
}

// Appends a copy of source to out with defines filled in and quotes removed. On failure out may
// hold part of the result.
bool DescParser::GetValues(const ListDataElement* source, ListDataElement* out)
{
    size_t nodes = 0;
    return GetValuesAt(source, out, 1, &nodes);
}

bool DescParser::GetValuesAt(const ListDataElement* source, ListDataElement* out, const int depth, size_t* nodes)
{
    for (const DataElement* element : source->mElementVector) {
        if (element->mIsList) {
            if (depth >= kMaxListDepth)
                return Error("Lists Nested Too Deeply");
            ListDataElement* const child = new ListDataElement();
            out->mElementVector.push_back(child);
            if (!GetValuesAt(static_cast<const ListDataElement*>(element), child, depth + 1, nodes))
                return false;
            continue;
        }
        const std::string& token = static_cast<const SingleDataElement*>(element)->mValue;
        if (token.empty())
            continue;
        ++*nodes;
        if (token[0] == '\'' || token[0] == '"') {
            out->mElementVector.push_back(new SingleDataElement(Unquote(token)));
        } else if (!IsImmediate(token)) {
            // The define is copied as it stands and not resolved again, so defines naming each
            // other cannot loop. A list stays one nested element: with W as (1, 2), (W, 3) becomes
            // ((1, 2), 3).
            const DataElement* const define = LookupDefine(token);
            if (!define)
                return Error("Unable to Dereference \"" + token + "\"");
            // Measure starts from 0 at the define, so adding the current depth gives the nesting
            // its innermost content reaches. Both limits are tested before the copy is made.
            int defineDepth = 0;
            Measure(define, 0, nodes, &defineDepth);
            if (depth + defineDepth > kMaxListDepth)
                return Error("Lists Nested Too Deeply");
            if (*nodes > kMaxValueNodes)
                return Error("Value Too Large");
            out->mElementVector.push_back(define->Duplicate());
        } else {
            out->mElementVector.push_back(new SingleDataElement(token));
        }
    }
    return true;
}

// A word that names no define stands for itself. Lists, given directly or through a define, return
// false without a message.
bool DescParser::ElementToString(const DataElement* element, std::string* out)
{
    out->clear();
    if (element->mIsList)
        return false;
    const std::string& token = static_cast<const SingleDataElement*>(element)->mValue;
    if (const DataElement* const define = LookupDefine(token)) {
        if (define->mIsList)
            return false;
        *out = Unquote(static_cast<const SingleDataElement*>(define)->mValue);
    } else {
        *out = Unquote(token);
    }
    return true;
}

// Accepts a list or the name of a define holding one; unlike in ElementToString, an unknown word
// is an error. On failure out is empty.
bool DescParser::ElementToStringList(const DataElement* element, std::vector<std::string>* out)
{
    out->clear();
    ListDataElement resolved;
    const ListDataElement* values = &resolved;
    if (element->mIsList) {
        if (!GetValues(static_cast<const ListDataElement*>(element), &resolved))
            return false;
    } else {
        const std::string& token = static_cast<const SingleDataElement*>(element)->mValue;
        const DataElement* const define = LookupDefine(token);
        if (!define)
            return Error("Unable to Dereference \"" + token + "\"");
        if (!define->mIsList)
            return false;
        values = static_cast<const ListDataElement*>(define);
    }
    for (const DataElement* value : values->mElementVector) {
        if (value->mIsList) {
            out->clear();
            return false;
        }
        out->push_back(static_cast<const SingleDataElement*>(value)->mValue);
    }
    return true;
}

// A direct list is appended to out, which should therefore start empty, while a define's list
// replaces its contents. An unknown name returns false without a message.
bool DescParser::ElementToList(const DataElement* element, ListDataElement* out)
{
    if (element->mIsList)
        return GetValues(static_cast<const ListDataElement*>(element), out);
    const DataElement* const define = LookupDefine(static_cast<const SingleDataElement*>(element)->mValue);
    if (!define || !define->mIsList)
        return false;
    *out = *static_cast<const ListDataElement*>(define);
    return true;
}

// Stops at the first string that convert refuses. Numbers before it remain in out, so the result
// counts only when the call returns true.
template <typename T, typename Convert>
bool DescParser::ElementToNumberList(const DataElement* element, std::vector<T>* out, Convert convert)
{
    out->clear();
    std::vector<std::string> strings;
    if (!ElementToStringList(element, &strings))
        return false;
    for (const std::string& s : strings) {
        T value;
        if (!convert(s, value))
            return false;
        out->push_back(value);
    }
    return true;
}

bool DescParser::ElementToIntList(const DataElement* element, std::vector<int>* out)
{
    return ElementToNumberList(element, out, [](const std::string& s, int& v) { return ParseInt(s, v); });
}

bool DescParser::ElementToDoubleList(const DataElement* element, std::vector<double>* out)
{
    return ElementToNumberList(element, out, [](const std::string& s, double& v) { return ParseDouble(s, v); });
}

}  // namespace Quor
