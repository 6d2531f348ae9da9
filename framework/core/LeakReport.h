// The memory-leak report: a table of outstanding allocations (source file, line, size) and a
// switch. With the switch on, the report is written to "mem_leaks.txt" and the debug output at
// process exit. Nothing in the program records allocations or turns the switch on; the table is
// here for debugging builds that want it.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "framework/core/CriticalLock.h"

namespace Quor {

class LeakReport {
public:
    LeakReport() = default;
    ~LeakReport();  // writes the report when the switch is on
    LeakReport(const LeakReport&) = delete;
    LeakReport& operator=(const LeakReport&) = delete;

    void RecordAllocation(const void* address, const char* file, int line, size_t size);
    void ForgetAllocation(const void* address);
    void SetReportEnabled(bool enabled);
    bool IsReportEnabled() const;

    // The report text; time is the line asctime gives (ending in its own line feed).
    std::string MakeReport(const std::string& time) const;
    // Writes the report to the file (replacing an older one) and to the debug output.
    bool WriteReport(const std::string& path) const;

private:
    struct Allocation {
        std::string file;
        int line;
        size_t size;
    };
    mutable CriticalLock mLock;
    std::map<const void*, Allocation> mAllocations;
    bool mEnabled = false;
};

// The process-wide table, alive from its first use to the end of the process.
LeakReport& GetLeakReport();

}  // namespace Quor
