// Tweakable values: a development facility that lets constants in the source be changed while
// the program runs. A site, written M(value) (see TweakableSite.h), leaves a record in the
// program's "quor_modval" data section; the debug key Alt+R re-reads the source files of the
// registered sites and gives each site the value now written there. The records are ordinary
// writable data, so registering a site never touches memory protections.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quor {

// What a registered site reads once has-value is set.
struct TweakHolder {
    bool hasValue = false;
    int intValue = 0;
    double doubleValue = 0.0;
    std::string textValue;
};

// A site's record: not-registered flag, the holder's address once registered, the marker, then
// the site's text ("<source path><line>,<index>", NUL-terminated). Byte fields only, so the
// layout has no padding.
struct TweakRecordHead {
    uint8_t notRegistered;
    unsigned char holder[sizeof(TweakHolder*)];
    char marker[10];
};
template <size_t N>
struct TweakRecord {
    TweakRecordHead head;
    char text[N];
};

constexpr char kTweakMarker[10] = {'Q', 'U', 'O', 'R', 'M', 'O', 'D', 'V', 'A', 'L'};

TweakHolder* GetTweakHolder(const TweakRecordHead& record);

// Splits "<path><line>,<index>"; false when the text has no such ending or no path.
bool SplitTweakText(const std::string& text, std::string& path, int& line, int& index);

// The files and sites of one program image, and the re-reading of their sources.
class TweakRegistry {
public:
    using Message = std::function<void(const std::string& title, const std::string& text)>;

    explicit TweakRegistry(Message message);

    // Enters every record in [begin, end) whose text splits; the count entered.
    int ScanRecords(const char* begin, const char* end);
    // Enters one record under its file and line.
    bool AddRecord(TweakRecordHead* record);
    // Gives the record a holder and marks its file for re-reading.
    TweakHolder* Register(TweakRecordHead* record);
    // Re-reads every registered file; true when one was newer than the baseline.
    bool Reparse();

    int64_t Baseline() const { return mBaseline; }
    void SetBaseline(int64_t seconds) { mBaseline = seconds; }
    std::map<std::string, int>& NamedConstants() { return mNamedConstants; }

private:
    struct File {
        bool registered = false;
        std::map<std::pair<int, int>, TweakRecordHead*> sites;  // (line, index) -> record
    };
    bool ParseFile(const std::string& path, File& file);

    Message mMessage;
    std::map<std::string, File> mFiles;
    std::vector<std::unique_ptr<TweakHolder>> mHolders;
    std::map<std::string, int> mNamedConstants;
    int64_t mBaseline = 0;
};

// The program's registry, over the records of its own image. Its messages are system message
// boxes.
TweakHolder* RegisterTweakable(TweakRecordHead& record);
// The Alt+R operation: true when at least one registered file is newer than the last look.
bool TweakableValues();

template <class T>
T TweakValue(TweakRecordHead& record, T builtIn)
{
    TweakHolder* const holder = record.notRegistered ? RegisterTweakable(record) : GetTweakHolder(record);
    if (holder == nullptr || !holder->hasValue)
        return builtIn;
    if constexpr (std::is_same_v<T, const char*>)
        return holder->textValue.c_str();
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(holder->doubleValue);
    else
        return static_cast<T>(holder->intValue);
}

}  // namespace Quor
