/*
 * Both entry points walk the same numbered names beside the file but fill a slot differently: one
 * compares bytes and writes a new file, the other looks only for an empty name and renames. The
 * choice of slot sees the disk through a callback and touches no file itself.
 */
#include "platform/KeptCopies.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace plat {

std::string KeptCopyPath(const std::string& path, const int number)
{
    return number <= 1 ? path + ".bad" : path + ".bad." + std::to_string(number);
}

std::string ChooseKeptCopyPath(const std::string& path, const std::function<KeptCopySlot(const std::string&)>& look,
                               bool& sameKept)
{
    sameKept = false;
    std::string firstFree;
    // The walk goes on past a free slot because a later one may hold the same bytes: with ".bad"
    // free and ".bad.2" the same, the answer is ".bad.2".
    for (int number = 1; number <= kKeptCopyLimit; ++number) {
        const std::string slot = KeptCopyPath(path, number);
        switch (look(slot)) {
        case KeptCopySlot::Same:
            sameKept = true;
            return slot;
        case KeptCopySlot::Free:
            if (firstFree.empty())
                firstFree = slot;
            break;
        case KeptCopySlot::Taken:
            break;
        }
    }
    return firstFree;
}

namespace {

// A slot on disk: free only when nothing at all, not even a dangling link, stands there.
KeptCopySlot LookAtKeptCopyOnDisk(const std::string& slot, const std::string* bytes)
{
    struct stat st {};
    // Any error but ENOENT counts as taken, so a slot that cannot be examined is not written to.
    if (::lstat(slot.c_str(), &st) != 0)
        return errno == ENOENT ? KeptCopySlot::Free : KeptCopySlot::Taken;
    std::vector<uint8_t> kept;
    // A differing size settles the matter without reading; the size is checked again afterwards
    // because the file may change in between.
    if (bytes != nullptr && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) == bytes->size() &&
        ReadWholeFile(slot, kept) && kept.size() == bytes->size() &&
        std::memcmp(kept.data(), bytes->data(), kept.size()) == 0)
        return KeptCopySlot::Same;
    return KeptCopySlot::Taken;
}

}  // namespace

std::string KeepCopyOfFile(const std::string& path, const std::string& bytes)
{
    bool sameKept = false;
    const std::string slot = ChooseKeptCopyPath(
        path, [&bytes](const std::string& at) { return LookAtKeptCopyOnDisk(at, &bytes); }, sameKept);
    if (sameKept || (!slot.empty() && ReplaceFileAtomically(slot, bytes.data(), bytes.size(), 0600)))
        return slot;
    return std::string();
}

std::string MoveFileToKeptCopy(const std::string& path)
{
    bool sameKept = false;
    const std::string slot = ChooseKeptCopyPath(
        path, [](const std::string& at) { return LookAtKeptCopyOnDisk(at, nullptr); }, sameKept);
    return !slot.empty() && MoveWithoutReplacing(path, slot) ? slot : std::string();
}

}  // namespace plat
