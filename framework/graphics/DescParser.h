// The small command language of font descriptors: each command is a name and arguments, an
// argument being a word, a quoted string, a number, a define's name or a parenthesised list.
// The parser reads a file through the pak layer, cuts it into commands at ";", tokenises each
// into a tree of DataElements and hands it to the subclass's command handler. Descriptors come
// from outside, so list nesting and command length are bounded and every failure is an error
// message, never a crash.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quor {

class DataElement {
public:
    explicit DataElement(bool isList) : mIsList(isList) {}
    virtual ~DataElement() = default;
    virtual DataElement* Duplicate() const = 0;  // deep copy, owned by the caller

    const bool mIsList;
};

class SingleDataElement : public DataElement {
public:
    SingleDataElement() : DataElement(false) {}
    explicit SingleDataElement(std::string value) : DataElement(false), mValue(std::move(value)) {}
    DataElement* Duplicate() const override { return new SingleDataElement(mValue); }

    std::string mValue;  // the token as written (quotes kept unless a conversion removed them)
};

class ListDataElement : public DataElement {
public:
    ListDataElement() : DataElement(true) {}
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);
    ~ListDataElement() override;
    DataElement* Duplicate() const override { return new ListDataElement(*this); }

    std::vector<DataElement*> mElementVector;  // owned
};

class DescParser {
public:
    // Lists nested deeper than this are refused: nesting costs recursion.
    static constexpr int kMaxListDepth = 32;
    // A single command longer than this is refused (real commands are a few hundred bytes).
    static constexpr size_t kMaxCommandLength = 1 << 20;
    // Values resolved from defines may hold no more tokens and lists than this.
    static constexpr size_t kMaxValueNodes = 1 << 16;
    // All defines together may hold no more than this, however many there are.
    static constexpr size_t kMaxDefineNodes = 1 << 20;

    DescParser() = default;
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;
    virtual ~DescParser() = default;

    // Keeps the message; always false, so that callers can "return Error(...)".
    virtual bool Error(const std::string& message);
    virtual DataElement* LookupDefine(const std::string& name);
    virtual bool HandleCommand(ListDataElement* command) = 0;

    // False when the file cannot be opened or a command fails; earlier commands keep their effect.
    bool ParseDescriptorFile(const std::string& path);
    // The same reader over text in memory.
    bool ParseDescriptorText(const std::string& text);
    bool ParseDescriptorLine(const std::string& command);
    // position is shared with nested calls; insideList is true for a nested call.
    bool ParseToList(const std::string& text, ListDataElement* list, bool insideList, size_t* position);

    static bool IsImmediate(const std::string& token);
    static std::string Unquote(const std::string& token);
    static std::string ElementToText(const DataElement* element);

    bool GetValues(const ListDataElement* source, ListDataElement* out);
    bool ElementToString(const DataElement* element, std::string* out);
    bool ElementToStringList(const DataElement* element, std::vector<std::string>* out);
    bool ElementToList(const DataElement* element, ListDataElement* out);
    bool ElementToIntList(const DataElement* element, std::vector<int>* out);
    bool ElementToDoubleList(const DataElement* element, std::vector<double>* out);

    const std::string& GetErrorText() const { return mError; }
    int GetCurrentLine() const { return mCurrentLineNum; }
    const std::string& GetCurrentCommand() const { return mCurrentLine; }

protected:
    // Replaces any define of that (upper-cased) name, taking the value. False (and the value
    // deleted) when all defines together would grow too large.
    bool SetDefine(const std::string& name, DataElement* value);

    int mCmdSep = 1;           // 1: a ";" outside quotes ends a command
    std::string mError;        // last message given to the base Error
    int mCurrentLineNum = 0;   // 1-based first line of the command being handled; 0 outside a file
    std::string mCurrentLine;  // raw text of the command being handled
    std::map<std::string, std::unique_ptr<DataElement>> mDefineMap;  // keys upper case
    size_t mDefineNodes = 0;                                         // tokens and lists held by all defines

private:
    template <typename NextChar>
    bool ReadCommands(NextChar&& next);
    template <typename T, typename Convert>
    bool ElementToNumberList(const DataElement* element, std::vector<T>* out, Convert convert);
    bool GetValuesAt(const ListDataElement* source, ListDataElement* out, int depth, size_t* nodes);
    bool ParseToListAt(const std::string& text, ListDataElement* list, bool insideList, size_t* position, int depth);
};

}  // namespace Quor
