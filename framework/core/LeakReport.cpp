/*
 * Keeps a table of live allocations keyed by address and turns what is left into a text report.
 * Each access takes mLock, and the report is built under it but written out after its release. The
 * destructor writes the report if the switch is on.
 */
#include "framework/core/LeakReport.h"

#include "framework/core/TextUtils.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/FileSystem.h"

namespace Quor {

LeakReport::~LeakReport()
{
    if (IsReportEnabled())
        (void)WriteReport("mem_leaks.txt");
}

void LeakReport::RecordAllocation(const void* address, const char* file, int line, size_t size)
{
    LockScope scope(mLock);
    // An address recorded again replaces its old entry, so a reused address counts once.
    mAllocations[address] = Allocation{file != nullptr ? file : "", line, size};
}

void LeakReport::ForgetAllocation(const void* address)
{
    LockScope scope(mLock);
    mAllocations.erase(address);
}

void LeakReport::SetReportEnabled(bool enabled)
{
    LockScope scope(mLock);
    mEnabled = enabled;
}

bool LeakReport::IsReportEnabled() const
{
    LockScope scope(mLock);
    return mEnabled;
}

std::string LeakReport::MakeReport(const std::string& time) const
{
    LockScope scope(mLock);
    std::string text = Format("Memory Leak Report for %s\n", time.c_str());
    size_t total = 0;
    for (const auto& entry : mAllocations) {
        const Allocation& a = entry.second;
        text += Format("%s(%d) : Leak %d byte%s\n", a.file.c_str(), a.line, static_cast<int>(a.size),
                       a.size > 1 ? "s" : "");
        total += a.size;
    }
    text += std::string(59, '-') + "\n";
    // Whole kilobytes, rounded down: 2047 bytes show as 1KB.
    text += Format("Total Unfreed: %d bytes (%dKB)\n\n", static_cast<int>(total), static_cast<int>(total / 1024));
    return text;
}

bool LeakReport::WriteReport(const std::string& path) const
{
    // The line feed in this layout and the one MakeReport adds leave an empty line under the
    // heading.
    const std::string text = MakeReport(plat::FormatLocalTime("%a %b %e %H:%M:%S %Y\n"));  // asctime's layout
    plat::DebugOutput(text);
    return plat::ReplaceFileAtomically(path, text.data(), text.size(), 0644);
}

LeakReport& GetLeakReport()
{
    static LeakReport report;
    return report;
}

}  // namespace Quor
