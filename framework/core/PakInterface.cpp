/*
 * Serves stdio-like reads, seeks and name searches from scrambled pak archives mapped into memory,
 * falling back to files on disk. Adding an archive turns its table into entries of one map keyed
 * by upper-cased name; opening a file looks its normalised path up there and gives a stream that
 * either points at such an entry or owns a FILE. The stream calls then branch on stream->entry:
 * null goes to stdio or the Disk helpers, anything else works on the mapped bytes at the stream's
 * own position. The free Pak functions at the end forward to the published interface or, without
 * one, do the disk half themselves.
 */
#include "framework/core/PakInterface.h"

#include "framework/core/PakFormat.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// The published interface. Only this process can see it, so nothing outside can plant one.
std::atomic<PakInterface*> gPublished{nullptr};

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Changes a-z alone, whatever the locale, so bytes above 0x7F in a name pass through and have to
// match exactly.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    }
    return true;
}

// Letter case is ignored, but the whole string must match: "rb+" or "r+" may write, so it fails
// here and FOpen sends it to the disk.
bool IsArchiveReadMode(const char* mode)
{
    std::string upper;
    for (const char* p = mode; *p != '\0'; ++p)
        upper += AsciiUpper(*p);
    return upper == "R" || upper == "RB" || upper == "RT";
}

PakStream* OpenDiskFile(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    // Data files carry Windows names: an existing file is found whatever its letter case; a
    // new file is written under the name as given, with '/' separators.
    std::string native = plat::FindExistingPath(path);
    // Empty means no existing file matched, which is the normal case when a new file is about to
    // be created.
    if (native.empty())
        native = plat::ToNativePath(path);
    // A read takes only a regular file, so a FIFO or a device in a data file's place can neither
    // hang the open nor feed endless bytes.
    const bool reading = mode[0] == 'r' && std::strchr(mode, '+') == nullptr;
    FILE* const file = reading ? plat::OpenStreamForReading(native, mode) : std::fopen(native.c_str(), mode);
    if (file == nullptr)
        return nullptr;
    PakStream* const stream = new PakStream;
    stream->file = file;
    // Update modes with '+' stay untranslated, because dropping bytes on reading would put the
    // positions seen by reads and writes out of step.
    stream->textMode = mode[0] == 'r' && std::strchr(mode, 'b') == nullptr && std::strchr(mode, '+') == nullptr;
    return stream;
}

// Reads of a file on disk, translated when it was opened in text mode.
int DiskGetC(PakStream& stream)
{
    if (!stream.textMode)
        return std::fgetc(stream.file);
    const int c = std::fgetc(stream.file);
    // Looks one byte ahead and pushes it back unless it completes a CR LF. For CR CR LF the first
    // call returns CR and puts the second one back; the next call then sees CR LF and returns LF.
    if (c != '\r')
        return c;
    // Only a CR before an LF goes; a lone one is text.
    const int next = std::fgetc(stream.file);
    if (next == '\n')
        return '\n';
    if (next != EOF)
        std::ungetc(next, stream.file);
    return c;
}

// Needs a non-zero elementSize, which both callers check, since it divides by it. In text mode the
// count is of translated bytes: if 10 remain and 3 elements of 4 are asked for, 10 are stored and
// 2 is returned.
size_t DiskRead(void* buffer, size_t elementSize, size_t count, PakStream& stream)
{
    if (!stream.textMode)
        return std::fread(buffer, elementSize, count, stream.file);
    // The product is capped at SIZE_MAX instead of wrapping to a small number, which would end the
    // read early.
    const size_t wanted = count > SIZE_MAX / elementSize ? SIZE_MAX : elementSize * count;
    uint8_t* const to = static_cast<uint8_t*>(buffer);
    size_t got = 0;
    for (int c = 0; got < wanted && (c = DiskGetC(stream)) != EOF;)
        to[got++] = static_cast<uint8_t>(c);
    return got / elementSize;
}

char* DiskGetS(char* buffer, int length, PakStream& stream)
{
    if (!stream.textMode)
        return std::fgets(buffer, length, stream.file);
    int stored = 0;
    while (stored < length - 1) {
        const int c = DiskGetC(stream);
        if (c == EOF)
            break;
        buffer[stored++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    // Nothing stored means end of file, except when length is 1: then the loop had no room to
    // read, and the caller gets an empty string.
    if (stored == 0 && length > 1)
        return nullptr;
    buffer[stored] = '\0';
    return buffer;
}

// Frees both kinds of stream. One on an archive entry has no FILE and gives 0; its bytes belong to
// the archive's mapping, so there is nothing else to release.
int CloseDiskFile(PakStream* stream)
{
    if (stream == nullptr)
        return EOF;
    const int result = stream->file != nullptr ? std::fclose(stream->file) : 0;
    delete stream;
    return result;
}

// Stays at 0 or above, because reads stop at the entry's size and FSeek clamps to it.
int64_t BytesLeft(const PakStream& stream) { return static_cast<int64_t>(stream.entry->size) - stream.position; }

// These bytes are still scrambled; each reader has to unscramble what it takes.
const uint8_t* EntryBytes(const PakStream& stream) { return stream.entry->archive->file.Data() + stream.entry->offset; }

// One second and 250 ns after the Unix epoch becomes the epoch constant plus 10000000 plus 2; the
// remaining 50 ns are cut off.
uint64_t ToFileTime(const plat::PathTime& time)
{
    return PakFormat::kUnixEpochAsFileTime + static_cast<uint64_t>(time.seconds) * PakFormat::kFileTimeStepsPerSecond +
           static_cast<uint64_t>(time.nanoseconds) / 100;
}

// Windows wildcards without regard to case: '*' any run, '?' one character; "name.*" also
// matches a name without an extension.
bool WildcardMatch(const char* pattern, const char* name)
{
    // Position of the last '*' seen, and the place in the name where the text after it is
    // currently being tried. Going back to the last star is enough, as an earlier one could gain
    // nothing by taking more.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern != '\0' && AsciiUpper(*pattern) == AsciiUpper(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            // A mismatch after a star lets that star swallow one more character and tries again.
            // With "*.txt" and "a.b.txt" the attempt at the first '.' fails on 'b', and the star
            // grows until it covers "a.b".
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    // The name is used up here, so a remaining ".*" is what lets "readme.*" match "readme".
    return *pattern == '\0' || std::strcmp(pattern, ".*") == 0;
}

}  // namespace

// gPublished is constant-initialised, so it is already null when this initialiser runs and
// publishes the object.
PakInterface* gPakInterface = new PakInterface;

// The acquire load pairs with the exchange in the constructor, so a thread that sees the pointer
// also sees the members set up before it was published.
PakInterface* GetSharedPakInterface() { return gPublished.load(std::memory_order_acquire); }

PakInterface::PakInterface()
{
    // Exchanges only from null, so the first interface stays published; a later one works through
    // its own methods but is not reached by the Pak functions.
    PakInterface* expected = nullptr;
    gPublished.compare_exchange_strong(expected, this, std::memory_order_acq_rel);
}

PakInterface::~PakInterface()
{
    // Clears the pointer only if it still names this object, so destroying an unpublished
    // interface leaves the published one in place.
    PakInterface* expected = this;
    gPublished.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

int PakInterface::NullStub(void*, void*) { return 0; }

// Builds the key in one pass. "data/../Images//a.png" writes "DATA\", meets "..", drops back to an
// empty string and ends as "IMAGES\A.PNG". A ".." at the very start has no component before it and
// is kept as text.
std::string PakInterface::NormalizePath(const std::string& path)
{
    std::string rest = path;
    // A path below the current folder becomes relative, as archive names are.
    if (!rest.empty() && rest[0] == '/') {
        std::string current = plat::WorkingFolder();
        if (!current.empty()) {
            // The closing '/' makes the comparison stop at a whole component: with "/run" as
            // current folder, "/runner/x" must not lose its first four characters.
            if (current.back() != '/')
                current += '/';
            if (rest.size() > current.size() && EqualNoCase(rest.substr(0, current.size()), current))
                rest.erase(0, current.size());
        }
    }

    std::string out;
    out.reserve(rest.size());
    const size_t n = rest.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = rest[i];
        if (IsSeparator(c)) {
            // A run of separators leaves one '\', also when ".." folding has just left one at the
            // end.
            if (out.empty() || out.back() != '\\')
                out += '\\';
            continue;
        }
        const bool parentPart = c == '.' && i > 0 && IsSeparator(rest[i - 1]) && i + 1 < n && rest[i + 1] == '.' &&
                                (i + 2 == n || IsSeparator(rest[i + 2]));
        if (parentPart) {
            // Back over the separator just written and the component before it.
            if (!out.empty() && out.back() == '\\')
                out.pop_back();
            const size_t previous = out.rfind('\\');
            // Keeps the separator before the removed component, so the next one can be appended
            // directly: "A\B\" becomes "A\".
            out.resize(previous == std::string::npos ? 0 : previous + 1);
            i += 2;
            while (i < n && IsSeparator(rest[i]))
                ++i;
            // The loop's own ++i follows, so this step back keeps the first character of the next
            // component from being skipped.
            --i;
            continue;
        }
        out += AsciiUpper(c);
    }
    return out;
}

bool PakInterface::AddArchive(const std::string& path) { return AddArchiveWithStatus(path) == PakArchiveStatus::Added; }

// Adds the mapping and an entry for the archive file first, then reads the table through that
// entry; both are undone if the table is refused.
PakArchiveStatus PakInterface::AddArchiveWithStatus(const std::string& path)
{
    auto archive = std::make_unique<PakArchiveMapping>();
    if (!archive->file.Open(path))
        return plat::FindExistingPath(path).empty() ? PakArchiveStatus::Missing : PakArchiveStatus::Damaged;
    // The mapping lives on the heap, so this reference and the pointers in the entries hold while
    // mArchives grows and moves its unique_ptrs.
    const PakArchiveMapping& mapping = *archive;
    mArchives.push_back(std::move(archive));

    // The archive itself is an entry, so its table is read through the ordinary stream code.
    const std::string key = NormalizePath(path);
    const auto earlier = mEntries.find(key);
    // The assignments below overwrite an existing entry in place, so a copy is kept to put back on
    // failure.
    const std::unique_ptr<PakEntry> replaced =
        earlier == mEntries.end() ? nullptr : std::make_unique<PakEntry>(earlier->second);
    PakEntry& whole = mEntries[key];
    whole.archive = &mapping;
    whole.name = path;
    whole.fileTime = 0;
    whole.offset = 0;
    whole.size = mapping.file.Size();
    if (ReadArchiveTable(whole, mapping))
        return PakArchiveStatus::Added;
    // A refused archive leaves nothing behind: neither its own entry nor its mapping.
    if (replaced != nullptr)
        mEntries[key] = *replaced;
    else
        mEntries.erase(key);
    mArchives.pop_back();
    return PakArchiveStatus::Damaged;
}

// Walks the table twice: the first pass sums sizes into offsets relative to the data, the second
// adds the table's length, known only at the end. With two 5-character names the table takes 8 +
// 19 + 19 + 1 = 47 bytes; files of 10 and 20 bytes then start at 47 and 57.
bool PakInterface::ReadArchiveTable(const PakEntry& whole, const PakArchiveMapping& archive)
{
    PakStream stream;
    stream.entry = &whole;
    // Going through FRead unscrambles the bytes and stops at the end of the archive, so a short
    // count shows a cut-off table.
    const auto readExact = [&](void* buffer, size_t count) { return FRead(buffer, 1, count, &stream) == count; };
    // Starts from the highest byte: C0 4A C0 BA gives 0xBAC04AC0.
    const auto littleEndian = [](const uint8_t* bytes, int count) {
        uint64_t value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = (value << 8) | bytes[i];
        return value;
    };

    uint8_t header[8];
    if (!readExact(header, sizeof header) || littleEndian(header, 4) != PakFormat::kMagic ||
        littleEndian(header + 4, 4) != PakFormat::kVersion)
        return false;

    // Records are collected first and added only when the whole table is sound, so a refused
    // archive never replaces entries of an archive added before it.
    std::vector<PakEntry> records;
    uint64_t dataOffset = 0;
    uint8_t flags = 0;
    while (readExact(&flags, 1) && (flags & PakFormat::kEndOfTableFlag) == 0) {
        uint8_t nameLength = 0;
        std::string name;
        uint8_t fixed[12];
        if (!readExact(&nameLength, 1))
            return false;
        name.resize(nameLength);
        if (!readExact(&name[0], nameLength) || !readExact(fixed, sizeof fixed))
            return false;
        PakEntry record;
        record.archive = &archive;
        record.name = std::move(name);
        record.size = littleEndian(fixed, 4);
        record.fileTime = littleEndian(fixed + 4, 8);
        record.offset = dataOffset;
        dataOffset += record.size;  // at most 2^32 per record: no overflow in 64 bits
        records.push_back(std::move(record));
    }

    // The data starts just after the end byte; every entry's data must lie inside the file.
    const uint64_t tableLength = static_cast<uint64_t>(stream.position);
    // Subtracting keeps the sum from overflowing, and cannot wrap itself because the stream's
    // position never passes whole.size. Extra bytes after the data are accepted.
    if (dataOffset > whole.size - tableLength)
        return false;
    for (PakEntry& record : records) {
        record.offset += tableLength;
        std::string key;
        key.reserve(record.name.size());
        // Only letter case is changed, so a table name must already use '\' to be found: FOpen's
        // lookup key contains no '/'.
        for (const char c : record.name)
            key += AsciiUpper(c);
        // The last record with a given key wins, whether the earlier one came from this archive or
        // another. It is replaced in place, so a stream already open on it would see the new
        // values.
        mEntries[key] = std::move(record);
    }
    return true;
}

PakStream* PakInterface::FOpen(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    if (IsArchiveReadMode(mode)) {
        const auto found = mEntries.find(NormalizePath(path));
        if (found != mEntries.end()) {
            PakStream* const stream = new PakStream;
            // std::map keeps its nodes where they are, so this pointer holds while other entries
            // are added.
            stream->entry = &found->second;
            return stream;
        }
    }
    return OpenDiskFile(path, mode);
}

int PakInterface::FClose(PakStream* stream) { return CloseDiskFile(stream); }

int PakInterface::FSeek(PakStream* stream, long offset, int origin)
{
    if (stream == nullptr)
        return -1;
    if (stream->entry == nullptr)
        return std::fseek(stream->file, offset, origin);
    const int64_t size = static_cast<int64_t>(stream->entry->size);
    int64_t position = stream->position;
    switch (origin) {
    case SEEK_SET:
        position = offset;
        break;
    case SEEK_CUR:
        position += offset;
        break;
    case SEEK_END:
        position = size + offset;
        break;
    default:
        break;
    }
    // In an entry of 100 bytes, 10 past the end gives 100 and 30 back from 20 gives 0. The reads
    // rely on this range, since they index the mapping without a check of their own. An unknown
    // origin leaves the position as it was.
    stream->position = std::clamp<int64_t>(position, 0, size);
    return 0;
}

long PakInterface::FTell(PakStream* stream)
{
    if (stream == nullptr)
        return -1;
    if (stream->entry == nullptr)
        return std::ftell(stream->file);
    return static_cast<long>(stream->position);
}

size_t PakInterface::FRead(void* buffer, size_t elementSize, size_t count, PakStream* stream)
{
    if (stream == nullptr || buffer == nullptr || elementSize == 0)
        return 0;
    if (stream->entry == nullptr)
        return DiskRead(buffer, elementSize, count, *stream);
    const size_t left = static_cast<size_t>(BytesLeft(*stream));
    // Dividing avoids an overflow in elementSize * count. With 10 bytes left and 3 elements of 4
    // wanted, 3 > 2 picks all 10: they are copied, the position reaches the end and 2 is returned.
    const size_t wanted = count > left / elementSize ? left : elementSize * count;
    const uint8_t* const from = EntryBytes(*stream) + stream->position;
    uint8_t* const to = static_cast<uint8_t*>(buffer);
    // Carriage returns are kept here, even for a stream opened with "r"; FGetC and FGetS drop
    // them.
    for (size_t i = 0; i < wanted; ++i)
        to[i] = PakFormat::Unscramble(from[i]);
    stream->position += static_cast<int64_t>(wanted);
    return wanted / elementSize;
}

int PakInterface::FGetC(PakStream* stream)
{
    if (stream == nullptr)
        return EOF;
    if (stream->entry == nullptr)
        return DiskGetC(*stream);
    const uint8_t* const bytes = EntryBytes(*stream);
    while (BytesLeft(*stream) > 0) {
        const uint8_t c = PakFormat::Unscramble(bytes[stream->position++]);
        // Skips any carriage return, also a lone one, unlike DiskGetC. If nothing but carriage
        // returns remain, the loop runs to the end and gives EOF.
        if (c != '\r')
            return c;
    }
    return EOF;
}

int PakInterface::UnGetC(int character, PakStream* stream)
{
    if (stream == nullptr)
        return EOF;
    if (stream->entry == nullptr)
        return std::ungetc(character, stream->file);
    // FGetC skips carriage returns before a character and not after it, so one step back lands on
    // the character it just returned. The next read gives the archive's byte, whatever was passed
    // here.
    if (stream->position > 0)
        --stream->position;
    return character;
}

char* PakInterface::ReadLineStub(char* buffer, int, PakStream*) { return buffer; }

char* PakInterface::FGetS(char* buffer, int length, PakStream* stream)
{
    if (stream == nullptr || buffer == nullptr || length <= 0)
        return nullptr;
    if (stream->entry == nullptr)
        return DiskGetS(buffer, length, *stream);
    if (BytesLeft(*stream) <= 0)
        return nullptr;
    const uint8_t* const bytes = EntryBytes(*stream);
    int stored = 0;
    // Dropped carriage returns take no room: "ab" CR LF fits a length of 4 as "ab", LF and the
    // terminator. A longer line is continued by the next call.
    while (stored < length - 1 && BytesLeft(*stream) > 0) {
        const char c = static_cast<char>(PakFormat::Unscramble(bytes[stream->position++]));
        if (c == '\r')
            continue;
        buffer[stored++] = c;
        if (c == '\n')
            break;
    }
    buffer[stored] = '\0';
    return buffer;
}

int PakInterface::FEof(PakStream* stream)
{
    if (stream == nullptr)
        return 1;
    if (stream->entry == nullptr)
        return std::feof(stream->file);
    // True as soon as the last byte is consumed, whereas feof on a disk file turns true only after
    // a read has hit the end.
    return BytesLeft(*stream) <= 0 ? 1 : 0;
}

// Splits the pattern at its first '*' and compares the two parts literally with the keys.
// "DATA\*.TXT" also matches "DATA\SUB\B.TXT", as the star may span folders. Without a star it
// reports nothing, which sends the caller on to the disk.
bool PakInterface::FindInArchive(PakFindHandle& search, PakFindData& data) const
{
    const size_t star = search.pattern.find('*');
    if (star == std::string::npos)
        return false;
    const std::string prefix = search.pattern.substr(0, star);
    const std::string suffix = search.pattern.substr(star + 1);
    // Resumes by key: upper_bound gives the first key after the last one reported, so no entry
    // comes twice.
    auto it = search.reportedAny ? mEntries.upper_bound(search.lastKey) : mEntries.begin();
    for (; it != mEntries.end(); ++it) {
        const std::string& key = it->first;
        if (key.compare(0, prefix.size(), prefix) != 0 || key.size() < prefix.size())
            continue;
        const bool suffixMatches =
            suffix.empty() || suffix == ".*" ||
            (key.size() >= suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0);
        if (!suffixMatches)
            continue;
        const PakEntry& entry = it->second;
        // A '\' among the key's last characters, as many as the suffix has, means the match
        // ends in a folder name rather than a file name.
        const std::string tail = key.substr(key.size() - std::min(key.size(), suffix.size()));
        data.attributes = tail.find('\\') != std::string::npos ? kPakAttributeDirectory : 0;
        data.creationTime = data.lastAccessTime = data.lastWriteTime = entry.fileTime;
        data.fileSizeLow = static_cast<uint32_t>(entry.size);
        // The name is cut from the stored spelling and not from the key, so its letter case
        // survives.
        const size_t slash = entry.name.rfind('\\');
        data.fileName = slash == std::string::npos ? entry.name : entry.name.substr(slash + 1);
        search.lastKey = key;
        search.reportedAny = true;
        return true;
    }
    return false;
}

// Takes a snapshot of all matches at once; files created later are not seen by this search.
void PakInterface::StartDiskSearch(PakFindHandle& search) const
{
    // Set before anything can fail, so a missing folder ends the search and FindNext does not
    // start it again.
    search.onDisk = true;
    const std::string native = plat::ToNativePath(search.pattern);
    const size_t slash = native.rfind('/');
    const std::string folderPart = slash == std::string::npos ? std::string(".") : native.substr(0, slash + 1);
    const std::string namePattern = slash == std::string::npos ? native : native.substr(slash + 1);
    const std::string folder = plat::FindExistingPath(folderPart);
    if (folder.empty())
        return;
    std::vector<std::string> names;
    plat::ListFolder(folder, names);
    for (const std::string& name : names) {
        if (!WildcardMatch(namePattern.c_str(), name.c_str()))
            continue;
        plat::PathStatus st;
        // A name may disappear between the listing and this query; it is then left out.
        if (!plat::GetPathStatus(folder + (folder.back() == '/' ? "" : "/") + name, st))
            continue;
        PakFindData found;
        found.attributes = st.isDirectory ? kPakAttributeDirectory : 0;
        found.creationTime = ToFileTime(st.changed);
        found.lastAccessTime = ToFileTime(st.accessed);
        found.lastWriteTime = ToFileTime(st.modified);
        // The size is split into 32-bit halves: 5 GiB, 0x140000000, gives high 1 and low
        // 0x40000000.
        found.fileSizeHigh = static_cast<uint32_t>(st.size >> 32);
        found.fileSizeLow = static_cast<uint32_t>(st.size);
        found.fileName = name;
        search.diskMatches.push_back(std::move(found));
    }
    // A folder listing has no set order, so the names are sorted to make the results repeatable.
    std::sort(search.diskMatches.begin(), search.diskMatches.end(),
              [](const PakFindData& a, const PakFindData& b) { return a.fileName < b.fileName; });
}

bool PakInterface::NextDiskMatch(PakFindHandle& search, PakFindData& data)
{
    if (search.nextDiskMatch >= search.diskMatches.size())
        return false;
    data = search.diskMatches[search.nextDiskMatch++];
    return true;
}

PakFindHandle* PakInterface::FindFirst(const char* pattern, PakFindData* data)
{
    if (pattern == nullptr || data == nullptr)
        return nullptr;
    auto search = std::make_unique<PakFindHandle>();
    search->pattern = NormalizePath(pattern);
    if (!FindInArchive(*search, *data)) {
        StartDiskSearch(*search);
        if (!NextDiskMatch(*search, *data))
            return nullptr;
    }
    // The caller owns the search from here and must pass it to FindEnd. On the null return above,
    // unique_ptr has freed it already.
    return search.release();
}

bool PakInterface::FindNext(PakFindHandle* search, PakFindData* data)
{
    if (search == nullptr || data == nullptr)
        return false;
    if (!search->onDisk) {
        if (FindInArchive(*search, *data))
            return true;
        // Runs once, when the archive entries are used up. Disk matches are not compared with
        // them, so a name present in both places is reported twice.
        StartDiskSearch(*search);
    }
    return NextDiskMatch(*search, *data);
}

int PakInterface::FindEnd(PakFindHandle* search)
{
    delete search;
    return 1;
}

PakStream* PakFOpen(const char* path, const char* mode)
{
    if (PakInterface* const pak = GetSharedPakInterface())
        return pak->FOpen(path, mode);
    return OpenDiskFile(path, mode);
}

// Both branches end in CloseDiskFile, so a stream is freed the same way even if the interface was
// published or withdrawn after it was opened.
int PakFClose(PakStream* stream)
{
    if (PakInterface* const pak = GetSharedPakInterface())
        return pak->FClose(stream);
    return CloseDiskFile(stream);
}

// Without a published interface every stream is a disk stream, which the interface's own
// operations forward to stdio; an interface made only for that would publish itself, so the
// stdio calls are made here directly.
int PakFSeek(PakStream* stream, long offset, int origin)
{
    if (PakInterface* const pak = GetSharedPakInterface())
        return pak->FSeek(stream, offset, origin);
    // Testing file as well as stream covers a stream on an archive entry that outlived the
    // publication: it fails here instead of handing stdio a null FILE.
    return stream != nullptr && stream->file != nullptr ? std::fseek(stream->file, offset, origin) : -1;
}

long PakFTell(PakStream* stream)
{
    if (PakInterface* const pak = GetSharedPakInterface())
        return pak->FTell(stream);
    return stream != nullptr && stream->file != nullptr ? std::ftell(stream->file) : -1;
}

size_t PakFRead(void* buffer, size_t elementSize, size_t count, PakStream* stream)
{
    if (PakInterface* const pak = GetSharedPakInterface())
        return pak->FRead(buffer, elementSize, count, stream);
    return stream != nullptr && stream->file != nullptr && elementSize != 0 && buffer != nullptr
               ? DiskRead(buffer, elementSize, count, *stream)
               : 0;
}

int PakFGetC(PakStream* stream)
{
    if (PakInterface* const pak = GetSharedPakInterface())
        return pak->FGetC(stream);
    return stream != nullptr && stream->file != nullptr ? DiskGetC(*stream) : EOF;
}

int PakUnGetC(int character, PakStream* stream)
{
    if (PakInterface* const pak = GetSharedPakInterface())
        return pak->UnGetC(character, stream);
    return stream != nullptr && stream->file != nullptr ? std::ungetc(character, stream->file) : EOF;
}

int PakFEof(PakStream* stream)
{
    if (PakInterface* const pak = GetSharedPakInterface())
        return pak->FEof(stream);
    // No usable stream counts as ended, so a loop that reads until the end stops.
    return stream != nullptr && stream->file != nullptr ? std::feof(stream->file) : 1;
}
