// The section profiler behind the F2 debug key. While it records, instrumented code appends one
// start or stop event per call; all arithmetic waits until recording ends, so the measured code
// pays only for the append. Sections are timed by their outermost call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/core/TextUtils.h"

namespace Quor {

class PerfProfiler {
public:
    struct Section {
        int calls = 0;
        int depth = 0;
        uint64_t startTicks = 0;  // of the outermost open call
        uint64_t totalTicks = 0;
        double totalMs = 0.0;
        uint64_t longestTicks = 0;
        double longestMs = 0.0;
    };
    using SectionTable = std::map<std::string, Section, NoCaseLess>;

    // Tests give a scripted counter and rate; the default is the processor's counter.
    explicit PerfProfiler(std::function<uint64_t()> counter = ReadCounterDefault,
                          std::function<uint64_t()> ticksPerSecond = TicksPerSecondDefault);

    void Begin();
    bool IsRecording() const { return recording_; }
    void End();
    std::string GetReport() const;

    // Instrumentation; the name must outlive the recording (a string literal).
    void StartSection(const char* name) { Append(name, true); }
    void StopSection(const char* name) { Append(name, false); }

    const SectionTable& Sections() const { return sections_; }
    double TotalTimeMs() const { return totalTimeMs_; }

private:
    struct Event {
        const char* name;
        uint64_t ticks;
        bool start;
    };

    static uint64_t ReadCounterDefault();
    static uint64_t TicksPerSecondDefault();
    void Append(const char* name, bool start);
    void FoldEvents();

    std::function<uint64_t()> counter_;
    std::function<uint64_t()> ticksPerSecond_;
    std::vector<Event> events_;
    SectionTable sections_;
    bool recording_ = false;
    uint64_t recordingStart_ = 0;
    uint64_t foldingOverhead_ = 0;
    double totalTimeMs_ = 0.0;
};

// The process-wide profiler.
PerfProfiler& GetPerfProfiler();

// Times the enclosing scope as a section of the process-wide profiler.
class PerfSection {
public:
    explicit PerfSection(const char* name) : name_(name) { GetPerfProfiler().StartSection(name_); }
    ~PerfSection() { GetPerfProfiler().StopSection(name_); }
    PerfSection(const PerfSection&) = delete;
    PerfSection& operator=(const PerfSection&) = delete;

private:
    const char* name_;
};

}  // namespace Quor
