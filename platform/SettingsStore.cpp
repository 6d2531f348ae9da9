/*
 * Keeps typed values in one text file and answers reads from a parsed form of it. Each read or
 * write takes mutex_, gets the parsed form through Load or LoadFile, which parse again only when
 * the file's bytes differ from the kept text, and finds values through maps from case-folded names
 * to positions. A write changes the parsed form first and then saves it, and the maps are rebuilt
 * as part of saving. Once a store is off the disk and holds a change, parsed_ is the only copy of
 * that change, so the calls that work on the file use a separate form.
 */
#include "platform/SettingsStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "platform/FileSystem.h"
#include "platform/KeptCopies.h"
#include "platform/TextCodec.h"

namespace plat {

namespace {

// A settings file is a few hundred bytes; anything far larger is not ours.
constexpr size_t kMaxFileSize = 1 << 20;
// Counts the encoded name before the hash and the extension are added, so the longest file name is
// 160 + 17 + 9 = 186 characters.
constexpr size_t kMaxFileNameLength = 160;

const char kHex[] = "0123456789abcdef";

// Names compare without regard to case, as the registry's do: ASCII letters folded to lower case.
std::string FoldedName(std::string name)
{
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

// Needs at least four bytes and does not check; both callers test for a size of exactly four
// first.
uint32_t LittleEndian32(const std::vector<uint8_t>& data)
{
    return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
           (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

// Printable ASCII stays as it is, except the characters the file's syntax uses.
std::string EncodeText(const uint8_t* bytes, size_t size)
{
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t c = bytes[i];
        if (c <= 0x20 || c >= 0x7F || c == '%' || c == '=' || c == '[' || c == ']') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The cast to unsigned bytes matters: with a signed char, bytes from 0x80 up would be negative and
// would miss the range tests and the shifts. "My Key" becomes "My%20Key".
std::string EncodeText(const std::string& text)
{
    return EncodeText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Undoes EncodeText. On failure out may hold the bytes decoded so far, so callers must look at the
// result before they use it.
bool DecodeText(const std::string& text, std::vector<uint8_t>& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(static_cast<uint8_t>(text[i]));
            continue;
        }
        // Both digits must lie inside the text: "%41" has size 3 and passes with i = 0, while "%4"
        // is refused before anything past its end is read.
        if (i + 2 >= text.size())
            return false;
        const int high = HexDigitValue(text[i + 1]);
        const int low = HexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<uint8_t>(high * 16 + low));
        i += 2;
    }
    return true;
}

bool DecodeName(const std::string& text, std::string& name)
{
    std::vector<uint8_t> bytes;
    if (!DecodeText(text, bytes))
        return false;
    name.assign(bytes.begin(), bytes.end());
    return true;
}

bool DecodeHex(const std::string& text, std::vector<uint8_t>& out)
{
    out.clear();
    if (text.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return true;
}

// Takes plain decimal digits only, without sign or spaces, and leaves value untouched on failure.
// The limit of ten digits keeps the sum far inside 64 bits, so the range test after the loop sees
// the true number: 4294967295 passes and 4294967296 is refused.
bool ParseUnsigned(const std::string& text, uint32_t& value)
{
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + static_cast<uint64_t>(c - '0');
    }
    if (result > 0xFFFFFFFFu)
        return false;
    value = static_cast<uint32_t>(result);
    return true;
}

// What stands at the path, for a message on why it is not used as the settings file.
std::string WhatStandsAt(const std::string& path)
{
    struct stat st {};
    // lstat describes a link itself rather than what it leads to; the second stat below only tells
    // whether the link leads anywhere.
    if (::lstat(path.c_str(), &st) != 0)
        return SystemErrorText(errno);
    if (S_ISLNK(st.st_mode))
        return ::stat(path.c_str(), &st) == 0 ? "a symbolic link" : "a symbolic link that leads nowhere usable";
    if (S_ISDIR(st.st_mode))
        return "a folder";
    if (S_ISFIFO(st.st_mode))
        return "a FIFO";
    if (S_ISSOCK(st.st_mode))
        return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "a device";
    // Reached for a plain file: MoveAsideUnusable asks only after moving such a file aside has
    // failed.
    return "unreadable, and no copy of it could be kept";
}

// The result becomes part of file names on the disk, so another seed or multiplier would make the
// stores with long keys look for their settings under a new name.
uint64_t Fnv1a(const std::string& text)
{
    uint64_t hash = 1469598103934665603ull;
    for (const char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::string SettingsStore::DefaultFolder()
{
    // The folder name is appended without a separator, so ConfigHome has to end in a slash.
    const std::string home = ConfigHome();
    return home.empty() ? std::string() : home + "brambleway/";
}

std::string SettingsStore::FileNameForKey(const std::string& key)
{
    // Registry keys ignore case, so the name is folded; separators become '+', and everything
    // outside letters, digits, '-' and '_' is escaped, so no '/', "." or ".." can appear.
    std::string name;
    // The key "Software\My Game" gives "software+my%20game.settings". A '+' in the key itself is
    // escaped as "%2b", so it cannot be mistaken for a separator.
    for (const char raw : key) {
        const auto c = static_cast<uint8_t>(raw);
        if (c == '\\' || c == '/') {
            name += '+';
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            name += static_cast<char>(c);
        } else if (c >= 'A' && c <= 'Z') {
            name += static_cast<char>(c - 'A' + 'a');
        } else {
            name += '%';
            name += kHex[c >> 4];
            name += kHex[c & 15];
        }
    }
    // The hash is taken over the whole encoded name before it is cut, so long keys that share
    // their first 160 characters still get different names, save for a hash collision. The suffix
    // is a dash and 16 digits, which with the closing zero fill 18 of the 20 bytes.
    if (name.size() > kMaxFileNameLength) {
        char suffix[20];
        std::snprintf(suffix, sizeof suffix, "-%016llx", static_cast<unsigned long long>(Fnv1a(name)));
        name = name.substr(0, kMaxFileNameLength) + suffix;
    }
    return name + ".settings";
}

SettingsStore::SettingsStore(std::string key, std::string folder) : key_(std::move(key)), folder_(std::move(folder))
{
    // Without a folder (no home) the store holds nothing rather than writing where we stand.
    if (!key_.empty() && !folder_.empty()) {
        if (folder_.back() != '/')
            folder_ += '/';
        path_ = folder_ + FileNameForKey(key_);
    }
}

std::unique_ptr<SettingsStore::Parsed> SettingsStore::Parse(std::string text)
{
    auto parsed = std::make_unique<Parsed>();
    parsed->text = std::move(text);
    std::vector<Section>& sections = parsed->sections;
    // The first section has the empty name and stands for the key itself. It exists even for an
    // empty text, and values before any header go into it.
    sections.push_back(Section{});
    // Sections and values by folded name, so reading is linear in the file however many there are.
    std::unordered_map<std::string, size_t>& sectionAt = parsed->sectionAt;
    std::vector<std::unordered_map<std::string, size_t>>& valueAt = parsed->valueAt;
    sectionAt.emplace(std::string(), 0);
    valueAt.resize(1);
    size_t section = 0;
    // False for a line that does not parse; it is dropped, and the rest of the file still counts.
    const auto take = [&](const std::string& line) {
        if (line[0] == '[') {
            std::string name;
            // A line of a single "[" fails the test of its last character, so the size minus two
            // is computed only for lines of two characters or more.
            if (line.back() != ']' || !DecodeName(line.substr(1, line.size() - 2), name))
                return false;
            // A header seen before, in whatever case, adds nothing: its position is reused and the
            // values that follow join the earlier section. A new name gets the position that the
            // push_back below fills, and sections and valueAt must grow together to keep their
            // positions equal.
            const auto [at, added] = sectionAt.emplace(FoldedName(name), sections.size());
            if (added) {
                sections.push_back(Section{name, {}});
                valueAt.emplace_back();
            }
            section = at->second;
            return true;
        }
        const size_t equals = line.find('=');
        // The search for the colon starts at the equals sign, because EncodeText leaves a colon as
        // it is: in "a:b=sz:c:d" the name is "a:b", the form "sz" and the payload "c:d".
        const size_t colon = line.find(':', equals == std::string::npos ? 0 : equals);
        if (equals == std::string::npos || colon == std::string::npos)
            return false;
        Value value;
        if (!DecodeName(line.substr(0, equals), value.name))
            return false;
        const std::string form = line.substr(equals + 1, colon - equals - 1);
        const std::string payload = line.substr(colon + 1);
        bool ok = false;
        if (form == "dword") {
            uint32_t number = 0;
            ok = ParseUnsigned(payload, number);
            value.type = REG_DWORD;
            // The bytes are stored lowest first whatever the machine's own order, as
            // LittleEndian32 and WriteNumber expect: 258 becomes 2, 1, 0, 0.
            for (int i = 0; i < 4; ++i)
                value.data.push_back(static_cast<uint8_t>(number >> (8 * i)));
        } else if (form == "sz") {
            value.type = REG_SZ;
            ok = DecodeText(payload, value.data);
        } else if (form.size() > 5 && form.compare(0, 4, "hex(") == 0 && form.back() == ')') {
            ok = ParseUnsigned(form.substr(4, form.size() - 5), value.type) && DecodeHex(payload, value.data);
        }
        if (!ok)
            return false;
        std::vector<Value>& values = sections[section].values;
        // When a name comes twice in a section, the later value wins but takes the place of the
        // earlier one, so the file's order stays stable.
        const auto [at, added] = valueAt[section].emplace(FoldedName(value.name), values.size());
        if (added)
            values.push_back(std::move(value));
        else
            values[at->second] = std::move(value);
        return true;
    };
    // Comment lines must not count as dropped: Serialize begins each file with one, and counting
    // it would ask for a kept copy before the next write.
    for (const std::string& line : SplitTextLines(parsed->text)) {
        if (!line.empty() && line[0] != '#' && !take(line))
            parsed->droppedLines = true;
    }
    return parsed;
}

// Rebuilds both maps from the sections alone. It has to run after values are added or erased,
// since the maps hold positions, and before the next Find.
void SettingsStore::Index(Parsed& parsed)
{
    parsed.sectionAt.clear();
    parsed.valueAt.assign(parsed.sections.size(), {});
    for (size_t s = 0; s < parsed.sections.size(); ++s) {
        parsed.sectionAt.emplace(FoldedName(parsed.sections[s].name), s);
        const std::vector<Value>& values = parsed.sections[s].values;
        for (size_t v = 0; v < values.size(); ++v)
            parsed.valueAt[s].emplace(FoldedName(values[v].name), v);
    }
}

SettingsStore::Parsed* SettingsStore::Load(const bool forWriting) const
{
    // Once a change is held in memory the file is no longer looked at, because parsing it into
    // parsed_ would throw the change away. Until then a store off the disk still follows the file.
    if (offDisk_ && heldChanges_ && parsed_)
        return parsed_.get();
    return LoadFile(forWriting, false, parsed_);
}

SettingsStore::Parsed* SettingsStore::LoadFile(const bool forWriting, const bool toFile,
                                               std::unique_ptr<Parsed>& slot) const
{
    std::string text;
    const TextFileStatus status = ReadSmallFile(path_, kMaxFileSize, text);
    if (status == TextFileStatus::Unusable) {
        // The old form is forgotten even for a read, so settings from before the file became
        // unusable are not served any longer.
        slot.reset();
        // Off the disk a write starts afresh in memory and the file stays as it is; a write to
        // the file itself is given up there rather than move the player's file aside.
        if (!forWriting || (offDisk_ ? toFile : !MoveAsideUnusable()))
            return nullptr;
        text.clear();
    }
    // Reading the bytes is cheap next to parsing them: the parsed form is kept while they stay
    // the same, whatever the file's times say.
    if (!slot || slot->text != text)
        slot = Parse(std::move(text));
    return slot.get();
}

bool SettingsStore::MoveAsideUnusable() const
{
    // A file far too large or unreadable would otherwise block every later write: it is kept
    // as a numbered copy and the settings start afresh. Anything but a plain file (a link,
    // a FIFO, a device) is not ours to move.
    const std::string found = FindExistingPath(path_);
    struct stat st {};
    // lstat keeps a link from passing for the plain file it leads to; only a plain file may be
    // moved.
    if (!found.empty() && ::lstat(found.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        const std::string kept = MoveFileToKeptCopy(found);
        if (!kept.empty()) {
            std::fprintf(stderr, "Settings file %s could not be read; it was kept as %s\n", found.c_str(),
                         kept.c_str());
            return true;
        }
    }
    const std::string what = WhatStandsAt(found.empty() ? path_ : found);
    ReportOnce("Settings file " + path_ + " is not a plain readable file (" + what +
               "); it was left alone and settings are not saved");
    return false;
}

bool SettingsStore::KeepAsideBeforeDroppingLines(const Parsed& parsed) const
{
    // The file was edited or damaged: what could not be understood is kept for the user before
    // the rewrite drops it. Without a copy the file is left as it is.
    if (!parsed.droppedLines)
        return true;
    const std::string found = FindExistingPath(path_);
    // The copy is made from the text that was parsed, so it holds exactly the lines that the
    // rewrite is about to lose.
    const std::string kept = found.empty() ? std::string() : KeepCopyOfFile(found, parsed.text);
    if (kept.empty()) {
        ReportOnce("Settings file " + path_ +
                   " has lines that could not be read and no copy could be kept; it is not rewritten");
        return false;
    }
    std::fprintf(stderr, "Settings file %s had lines that could not be read; the file as it was is kept as %s\n",
                 found.c_str(), kept.c_str());
    return true;
}

// Parse must be able to read back each form written here. A number 5 named "volume" becomes
// "volume=dword:5", and the first section is written as "[]", which Parse maps back to the key
// itself.
std::string SettingsStore::Serialize(const std::string& key, const std::vector<Section>& sections)
{
    std::string text = "# Brambleway settings for " + EncodeText(key) + "\n";
    for (const Section& section : sections) {
        text += "[" + EncodeText(section.name) + "]\n";
        for (const Value& value : section.values) {
            text += EncodeText(value.name) + "=";
            // A REG_DWORD of another size cannot be written as a number without changing its
            // bytes, so it falls through to the general form: the bytes 1 and 2 become
            // "hex(4):0102".
            if (value.type == REG_DWORD && value.data.size() == 4) {
                text += "dword:" + std::to_string(LittleEndian32(value.data));
            } else if (value.type == REG_SZ) {
                text += "sz:" + EncodeText(value.data.data(), value.data.size());
            } else {
                text += "hex(" + std::to_string(value.type) + "):";
                for (const uint8_t b : value.data) {
                    text += kHex[b >> 4];
                    text += kHex[b & 15];
                }
            }
            text += '\n';
        }
    }
    return text;
}

// The argument must be the form in parsed_, as Load returns it. After a failure that form is
// destroyed, so a caller must not touch its pointer again.
bool SettingsStore::Save(Parsed& parsed) const
{
    if (offDisk_) {
        Index(parsed);
        heldChanges_ = true;
        return true;
    }
    if (!SaveToFile(parsed)) {
        // The form already contains the change that did not reach the file. Dropping it makes the
        // next read parse the file again and find the settings as they were.
        parsed_.reset();
        return false;
    }
    return true;
}

bool SettingsStore::SaveToFile(Parsed& parsed) const
{
    std::string text = Serialize(key_, parsed.sections);
    // The copy has to be kept before the file is replaced, since afterwards the dropped lines are
    // gone. Each later step runs only if the ones before it succeeded.
    bool saved = KeepAsideBeforeDroppingLines(parsed);
    if (saved && !MakeDirectories(folder_, 0700)) {
        // A folder that cannot be made or reached (a file or a link loop in its place) would
        // otherwise stop every save without a word.
        const int error = errno;
        // With a slash at its end, stat would fail on a plain file instead of describing it, and
        // the message could not say that it is not a folder. The root folder keeps its only
        // character.
        const std::string folder = folder_.size() > 1 ? folder_.substr(0, folder_.size() - 1) : folder_;
        struct stat st {};
        const bool notAFolder = ::stat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
        ReportOnce("Settings folder " + folder + " cannot be used (" +
                   (notAFolder ? std::string("it is not a folder") : SystemErrorText(error)) +
                   "); settings are not saved");
        saved = false;
    }
    // A settings file linked from elsewhere (a dotfile manager's) stays a link.
    std::string writeFailure;
    if (saved && !ReplaceFileThroughLink(path_, text.data(), text.size(), 0600, &writeFailure)) {
        ReportOnce("Settings file " + path_ + " could not be written (" + writeFailure + "); settings are not saved");
        saved = false;
    }
    if (!saved)
        return false;
    // After a success a cause that was already reported may be reported again if it comes back.
    reported_.clear();
    parsed.text = std::move(text);
    parsed.droppedLines = false;
    Index(parsed);
    return true;
}

// Relies on maps that match the sections. The pointer it returns points into a vector and holds
// only until values or sections are added, erased or parsed anew.
SettingsStore::Value* SettingsStore::Find(Parsed& parsed, const std::string& subkey, const std::string& name)
{
    const auto section = parsed.sectionAt.find(FoldedName(subkey));
    if (section == parsed.sectionAt.end())
        return nullptr;
    const auto value = parsed.valueAt[section->second].find(FoldedName(name));
    if (value == parsed.valueAt[section->second].end())
        return nullptr;
    return &parsed.sections[section->second].values[value->second];
}

void SettingsStore::ReportOnce(const std::string& line) const
{
    if (line == reported_)
        return;
    reported_ = line;
    std::fprintf(stderr, "%s\n", line.c_str());
}

void SettingsStore::KeepOffDisk()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    offDisk_ = true;
}

// Takes mutex_, which is not recursive, so code that already holds the lock must read offDisk_
// directly.
bool SettingsStore::IsKeptOffDisk() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return offDisk_;
}

void SettingsStore::RemoveStaleTemporaries() const
{
    if (path_.empty() || IsKeptOffDisk())
        return;
    const std::string name = FileNameForKey(key_);
    // The kept copies can leave temporaries of their own, so their names are listed along with the
    // settings file's.
    std::vector<std::string> names{name};
    for (int number = 1; number <= kKeptCopyLimit; ++number)
        names.push_back(KeptCopyPath(name, number));
    RemoveStaleReplaceTemporaries(folder_, names);
}

// Changes the parsed form only; nothing is saved here. An existing value keeps its position and
// the spelling of its name, even if the caller writes the name in another case. A missing section
// is added at the end with the caller's spelling.
void SettingsStore::Assign(Parsed& parsed, const std::string& subkey, const std::string& name, uint32_t type,
                           const uint8_t* bytes, size_t size)
{
    Value* target = Find(parsed, subkey, name);
    if (target == nullptr) {
        // The caller indexes what is added here.
        const auto section = parsed.sectionAt.find(FoldedName(subkey));
        const size_t at = section == parsed.sectionAt.end() ? parsed.sections.size() : section->second;
        if (at == parsed.sections.size())
            parsed.sections.push_back(Section{subkey, {}});
        parsed.sections[at].values.push_back(Value{name, 0, {}});
        target = &parsed.sections[at].values.back();
    }
    target->type = type;
    target->data.assign(bytes, bytes + size);
}

bool SettingsStore::WriteValue(const std::string& subkey, const std::string& name, uint32_t type, const void* data,
                               size_t size)
{
    // Null data is accepted with a size of zero, which stores an empty value.
    if (key_.empty() || (data == nullptr && size != 0))
        return false;
    const std::lock_guard<std::mutex> lock(mutex_);
    Parsed* const parsed = Load(true);
    if (parsed == nullptr)
        return false;
    Assign(*parsed, subkey, name, type, static_cast<const uint8_t*>(data), size);
    return Save(*parsed);
}

bool SettingsStore::WriteStringInFile(const std::string& subkey, const std::string& name, const std::string& text)
{
    if (key_.empty())
        return false;
    const std::lock_guard<std::mutex> lock(mutex_);
    // What a store kept off the disk holds stays out of the file: the value goes into the file as
    // it stands, and into what is held beside it.
    const bool held = offDisk_ && heldChanges_ && parsed_;
    std::unique_ptr<Parsed> fileForm;
    // With held changes the file is parsed into a form of its own, so parsed_ keeps them.
    // Otherwise parsed_ itself is used and goes on following the file.
    Parsed* const parsed = LoadFile(true, true, held ? fileForm : parsed_);
    if (parsed == nullptr)
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    Assign(*parsed, subkey, name, REG_SZ, bytes, text.size());
    // Save would stop at memory in a store kept off the disk, so the file is written directly, and
    // the clean-up that Save does on failure is repeated here. A held form is not dropped: it was
    // not changed yet, and it is the only copy of what it holds.
    if (!SaveToFile(*parsed)) {
        if (!held)
            parsed_.reset();
        return false;
    }
    // The held form follows only after the file was written, so a failure leaves both without the
    // new value. SaveToFile indexed the file's form only, so this one needs its own Index.
    if (held) {
        Assign(*parsed_, subkey, name, REG_SZ, bytes, text.size());
        Index(*parsed_);
    }
    return true;
}

bool SettingsStore::WriteNumber(const std::string& subkey, const std::string& name, uint32_t value)
{
    // The low byte comes first: 640 is stored as 0x80, 0x02, 0, 0, which LittleEndian32 turns back
    // into 640.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return WriteValue(subkey, name, REG_DWORD, bytes, sizeof bytes);
}

bool SettingsStore::WriteString(const std::string& subkey, const std::string& name, const std::string& text)
{
    // The text is stored without a terminating zero.
    return WriteValue(subkey, name, REG_SZ, text.data(), text.size());
}

bool SettingsStore::ReadValue(const std::string& subkey, const std::string& name, uint32_t& type,
                              std::vector<uint8_t>& data) const
{
    return ReadFrom(false, subkey, name, type, data);
}

// Shared by the reads from memory and from the file. The value is copied out while the lock is
// held, as the parsed form may change once it is released, and the outputs are left alone when
// nothing is found.
bool SettingsStore::ReadFrom(const bool inFile, const std::string& subkey, const std::string& name, uint32_t& type,
                             std::vector<uint8_t>& data) const
{
    if (key_.empty())
        return false;
    const std::lock_guard<std::mutex> lock(mutex_);
    // Must outlive the copy at the end, since value points into this form when the file is read
    // beside held changes.
    std::unique_ptr<Parsed> fileForm;
    const bool held = offDisk_ && heldChanges_ && parsed_;
    Parsed* const parsed = inFile ? LoadFile(false, true, held ? fileForm : parsed_) : Load(false);
    const Value* const value = parsed == nullptr ? nullptr : Find(*parsed, subkey, name);
    if (value == nullptr)
        return false;
    type = value->type;
    data = value->data;
    return true;
}

bool SettingsStore::ReadNumber(const std::string& subkey, const std::string& name, uint32_t& value) const
{
    uint32_t type = 0;
    std::vector<uint8_t> data;
    if (!ReadValue(subkey, name, type, data) || type != REG_DWORD || data.size() != 4)
        return false;
    value = LittleEndian32(data);
    return true;
}

bool SettingsStore::ReadString(const std::string& subkey, const std::string& name, std::string& text) const
{
    return ReadStringFrom(false, subkey, name, text);
}

bool SettingsStore::ReadStringInFile(const std::string& subkey, const std::string& name, std::string& text) const
{
    return ReadStringFrom(true, subkey, name, text);
}

bool SettingsStore::ReadStringFrom(const bool inFile, const std::string& subkey, const std::string& name,
                                   std::string& text) const
{
    uint32_t type = 0;
    std::vector<uint8_t> data;
    if (!ReadFrom(inFile, subkey, name, type, data) || type != REG_SZ)
        return false;
    // Only one zero is removed, so others before it stay part of the text.
    if (!data.empty() && data.back() == 0)
        data.pop_back();
    text.assign(data.begin(), data.end());
    return true;
}

bool SettingsStore::DeleteValue(const std::string& subkey, const std::string& name)
{
    if (key_.empty())
        return false;
    const std::lock_guard<std::mutex> lock(mutex_);
    Parsed* const parsed = Load(true);
    if (parsed == nullptr)
        return false;
    // Find is not used here because the erase needs the position of the value, not a pointer to
    // it.
    const auto section = parsed->sectionAt.find(FoldedName(subkey));
    if (section == parsed->sectionAt.end())
        return false;
    const auto value = parsed->valueAt[section->second].find(FoldedName(name));
    if (value == parsed->valueAt[section->second].end())
        return false;
    std::vector<Value>& values = parsed->sections[section->second].values;
    // The values behind the erased one move down a place, from 2 to 1 when 1 is erased, so the
    // maps are wrong until Save has rebuilt them. A section left without values stays and is still
    // written.
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(value->second));
    return Save(*parsed);
}

}  // namespace plat
