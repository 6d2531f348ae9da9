// The per-user settings store that takes the place of the registry key the framework keeps its
// display and sound settings in. One key is one text file under the config home; subkeys are
// sections of that file; values are typed (32-bit number, string, binary) with the registry's
// type codes, which demo files record.
// The file is parsed once and the parsed form kept until the file's bytes change. Every write
// changes that form and replaces the file atomically, so a failed write leaves the previous
// settings intact and reports false; a file that is a symbolic link stays one, and the file it
// leads to is replaced (a link that leads nowhere is left alone and the write fails). A file too large or unreadable is
// moved aside as a kept copy (plat::KeptCopyPath) by the next write, which starts afresh; a file with lines that do not
// parse is copied aside before the first write drops them; anything but a plain file is left
// alone. Why settings cannot be saved is said on standard error once for each cause, not at
// every write. Neither the key nor any subkey or value name ever becomes part of a path: the file
// name is a fixed encoding of the key.
// A store kept off the disk (a demo playback) holds every later write and delete in memory: its
// reads see them, and the file and its folder are not touched again, except by the string reads
// and writes "in file", which go to the file as it stands on the disk.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {

constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;

class SettingsStore {
public:
    // The folder the stores live in: the config home followed by "brambleway/"; empty when
    // there is no home.
    static std::string DefaultFolder();

    // An empty key or an empty folder disables the store: reads fail, writes fail and nothing
    // is touched.
    explicit SettingsStore(std::string key, std::string folder = DefaultFolder());

    const std::string& Key() const { return key_; }
    // The file that holds the key; empty for an empty key.
    const std::string& FilePath() const { return path_; }

    // Subkey "" is the key itself; subkey and value names compare without regard to case.
    bool WriteValue(const std::string& subkey, const std::string& name, uint32_t type, const void* data, size_t size);
    bool WriteNumber(const std::string& subkey, const std::string& name, uint32_t value);
    bool WriteString(const std::string& subkey, const std::string& name, const std::string& text);

    bool ReadValue(const std::string& subkey, const std::string& name, uint32_t& type,
                   std::vector<uint8_t>& data) const;
    // True only for a REG_DWORD of four bytes.
    bool ReadNumber(const std::string& subkey, const std::string& name, uint32_t& value) const;
    // True only for a REG_SZ; a terminating zero, if one was stored, is dropped.
    bool ReadString(const std::string& subkey, const std::string& name, std::string& text) const;

    // The string as the file on the disk holds it, and written into that file, also in a store kept
    // off the disk: there nothing else held in memory reaches the file, and what is held takes the
    // written value too. An unusable file is then left as it is and the write fails.
    bool ReadStringInFile(const std::string& subkey, const std::string& name, std::string& text) const;
    bool WriteStringInFile(const std::string& subkey, const std::string& name, const std::string& text);

    // True when the value existed and the file was rewritten without it.
    bool DeleteValue(const std::string& subkey, const std::string& name);

    // The file name used for a key; exposed so tests can check that it stays one plain name.
    static std::string FileNameForKey(const std::string& key);

    // Removes what writes cut short by a kill left beside this store's file. Only while no other
    // instance of the program can be writing it. Nothing in a store kept off the disk.
    void RemoveStaleTemporaries() const;

    // From now on writes and deletes succeed in memory only; there is no way back.
    void KeepOffDisk();
    bool IsKeptOffDisk() const;

private:
    struct Value {
        std::string name;
        uint32_t type = 0;
        std::vector<uint8_t> data;
    };
    struct Section {
        std::string name;
        std::vector<Value> values;
    };
    // The file as last read or written, and what it says.
    struct Parsed {
        std::string text;  // the file's bytes; empty for a missing file
        std::vector<Section> sections;
        bool droppedLines = false;  // lines that did not parse, lost at the next write
        // Sections by folded name, and each section's values by folded name.
        std::unordered_map<std::string, size_t> sectionAt;
        std::vector<std::unordered_map<std::string, size_t>> valueAt;
    };

    static std::unique_ptr<Parsed> Parse(std::string text);
    static void Index(Parsed& parsed);
    static std::string Serialize(const std::string& key, const std::vector<Section>& sections);
    static Value* Find(Parsed& parsed, const std::string& subkey, const std::string& name);
    // The value set in the parsed form, added when missing (left to the caller to index).
    static void Assign(Parsed& parsed, const std::string& subkey, const std::string& name, uint32_t type,
                       const uint8_t* bytes, size_t size);
    bool ReadFrom(bool inFile, const std::string& subkey, const std::string& name, uint32_t& type,
                  std::vector<uint8_t>& data) const;
    bool ReadStringFrom(bool inFile, const std::string& subkey, const std::string& name, std::string& text) const;

    // With mutex_ held. Null when the file exists but cannot be used (unreadable, too large, not
    // a file). For a write, a plain file that cannot be used is moved aside first and the
    // contents start empty.
    Parsed* Load(bool forWriting) const;
    // The file as it stands, parsed into slot (parsed_, or a form beside what a store kept off the
    // disk holds); toFile for a write that goes to the file whatever the store holds.
    Parsed* LoadFile(bool forWriting, bool toFile, std::unique_ptr<Parsed>& slot) const;
    bool MoveAsideUnusable() const;
    bool KeepAsideBeforeDroppingLines(const Parsed& parsed) const;
    // Writes the parsed form (with mutex_ held); it becomes the kept form, or is forgotten on failure.
    bool Save(Parsed& parsed) const;
    // Writes the parsed form to the file, also off the disk; false when it could not.
    bool SaveToFile(Parsed& parsed) const;
    // Prints the line on standard error unless it is the one printed last (with mutex_ held): the
    // writes that meet the same cause stay silent until a save succeeds.
    void ReportOnce(const std::string& line) const;

    std::string key_;
    std::string folder_;
    std::string path_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<Parsed> parsed_;
    bool offDisk_ = false;
    // Off the disk, once a write or delete changed the parsed form, it no longer follows the file.
    mutable bool heldChanges_ = false;
    mutable std::string reported_;
};

}  // namespace plat
