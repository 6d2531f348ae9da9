// The file layer every data file is opened through: a file is served from an added pak
// archive when one holds it, otherwise from the disk, behind one set of stdio-like calls, so
// callers never know where a file came from.
//
// One PakInterface serves the process. It is made during static initialisation and publishes
// itself through a process-local pointer (GetSharedPakInterface); the Pak* wrapper functions at
// the bottom are the only way the rest of the program reaches it. Archives are added during
// start-up, before the loading thread starts; afterwards the entry map and the mapped views
// are only read, and each stream carries its own position, so different threads may read
// different streams at the same time without a lock.
#pragma once

#include "platform/MappedFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One added archive, mapped read-only for the life of its interface.
struct PakArchiveMapping {
    plat::MappedFile file;
};

// One file found in an archive. The offset and size were checked against the archive's size
// when the table was read, so [offset, offset + size) always lies inside the mapped view.
struct PakEntry {
    const PakArchiveMapping* archive = nullptr;
    std::string name;       // as stored in the table, case unchanged
    uint64_t fileTime = 0;  // FILETIME: 100 ns steps since 1601-01-01
    uint64_t offset = 0;    // of the data within the archive file
    uint64_t size = 0;      // in bytes
};

// An open file of the layer; allocated by FOpen, freed by FClose whichever path opened it.
struct PakStream {
    const PakEntry* entry = nullptr;  // null for a file on disk
    int64_t position = 0;             // 0 to entry->size, for an archive entry
    FILE* file = nullptr;             // null for an archive entry
    // A file on disk opened for reading without "b": read as a text-mode stream of the
    // platform the data files come from, each CR LF giving LF. (Ctrl-Z does not end the text:
    // it is a byte of many UTF-16 characters.)
    bool textMode = false;
};

constexpr uint32_t kPakAttributeDirectory = 0x10;

// What a search reports about one file.
struct PakFindData {
    uint32_t attributes = 0;
    uint64_t creationTime = 0;  // FILETIME, as PakEntry::fileTime
    uint64_t lastAccessTime = 0;
    uint64_t lastWriteTime = 0;
    uint32_t fileSizeHigh = 0;
    uint32_t fileSizeLow = 0;
    std::string fileName;  // without its folder
};

// A search started by PakInterface::FindFirst: archive matches first, then files on disk.
struct PakFindHandle {
    std::string pattern;       // normalised
    std::string lastKey;       // of the last archive entry reported, once reportedAny
    bool reportedAny = false;  // an entry may have an empty name, so lastKey cannot tell
    bool onDisk = false;       // the archive part is done
    std::vector<PakFindData> diskMatches;
    size_t nextDiskMatch = 0;
};

enum class PakArchiveStatus { Added, Missing, Damaged };

class PakInterfaceBase {
public:
    virtual ~PakInterfaceBase() = default;
};

class PakInterface : public PakInterfaceBase {
public:
    // Publishes this interface unless another one is published already.
    PakInterface();
    // Withdraws the publication when it is this interface's, and unmaps its archives.
    ~PakInterface() override;
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    virtual int NullStub(void* first, void* second);  // does nothing, returns 0
    // Modes "r", "rb" and "rt" look in the archives first; every other mode goes to the disk.
    virtual PakStream* FOpen(const char* path, const char* mode);
    virtual int FClose(PakStream* stream);
    // Origin 0 start, 1 current, 2 end. Archive entries clamp to 0..size and return 0.
    virtual int FSeek(PakStream* stream, long offset, int origin);
    virtual long FTell(PakStream* stream);
    // The number of whole elements read; the bytes of a last partial element are copied too.
    virtual size_t FRead(void* buffer, size_t elementSize, size_t count, PakStream* stream);
    // 0-255, or -1 at the end. Archive entries never show carriage returns.
    virtual int FGetC(PakStream* stream);
    // Steps back one byte (not below 0) and returns the character; it is not stored.
    virtual int UnGetC(int character, PakStream* stream);
    virtual char* ReadLineStub(char* buffer, int length, PakStream* stream);  // reads nothing
    // One line of at most length - 1 characters, line feed kept, carriage returns dropped;
    // null at the end.
    virtual char* FGetS(char* buffer, int length, PakStream* stream);
    virtual int FEof(PakStream* stream);
    // Null when nothing matches. Archive entries match only patterns holding '*'.
    virtual PakFindHandle* FindFirst(const char* pattern, PakFindData* data);
    virtual bool FindNext(PakFindHandle* search, PakFindData* data);
    virtual int FindEnd(PakFindHandle* search);  // frees the search, returns 1

    // Maps the archive and reads its table. False when it cannot be mapped, has a wrong magic
    // or version, or its table is cut short or points outside the file; then none of its
    // entries are added.
    bool AddArchive(const std::string& path);
    // The same, telling an archive that is not there from one that is there but unusable (not a
    // regular file, unreadable, empty, cut short or with a broken table).
    PakArchiveStatus AddArchiveWithStatus(const std::string& path);

    // The lookup form of a path: '/' and '\' become one '\', a-z upper-cased, "dir\.." folded,
    // and a leading current folder dropped so absolute paths below it match relative names.
    static std::string NormalizePath(const std::string& path);

    // Every entry by key, for listing an archive's content.
    const std::map<std::string, PakEntry>& GetEntries() const { return mEntries; }

private:
    bool ReadArchiveTable(const PakEntry& whole, const PakArchiveMapping& archive);
    bool FindInArchive(PakFindHandle& search, PakFindData& data) const;
    void StartDiskSearch(PakFindHandle& search) const;
    static bool NextDiskMatch(PakFindHandle& search, PakFindData& data);

    std::vector<std::unique_ptr<PakArchiveMapping>> mArchives;
    std::map<std::string, PakEntry> mEntries;  // by upper-cased name, plain byte order
};

// The process's one interface, made during static initialisation and never destroyed.
extern PakInterface* gPakInterface;

// The published interface, or null while none is.
PakInterface* GetSharedPakInterface();

// The wrappers: through the published interface when there is one, otherwise straight to the
// disk (still through the path helper, so Windows-style names are found).
PakStream* PakFOpen(const char* path, const char* mode);
int PakFClose(PakStream* stream);
int PakFSeek(PakStream* stream, long offset, int origin);
long PakFTell(PakStream* stream);
size_t PakFRead(void* buffer, size_t elementSize, size_t count, PakStream* stream);
int PakFGetC(PakStream* stream);
int PakUnGetC(int character, PakStream* stream);
int PakFEof(PakStream* stream);
