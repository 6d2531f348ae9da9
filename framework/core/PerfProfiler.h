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
    bool IsRecording() const { return mRecording; }
    void End();
    std::string GetReport() const;

    // Instrumentation; the name must outlive the recording (a string literal).
    void StartSection(const char* name) { Append(name, true); }
    void StopSection(const char* name) { Append(name, false); }

    const SectionTable& Sections() const { return mSections; }
    double TotalTimeMs() const { return mTotalTimeMs; }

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

    std::function<uint64_t()> mCounter;
    std::function<uint64_t()> mTicksPerSecond;
    std::vector<Event> mEvents;
    SectionTable mSections;
    bool mRecording = false;
    uint64_t mRecordingStart = 0;
    uint64_t mFoldingOverhead = 0;
    double mTotalTimeMs = 0.0;
};

// The process-wide profiler.
PerfProfiler& GetPerfProfiler();

// Times the enclosing scope as a section of the process-wide profiler.
class PerfSection {
public:
    explicit PerfSection(const char* name) : mName(name) { GetPerfProfiler().StartSection(mName); }
    ~PerfSection() { GetPerfProfiler().StopSection(mName); }
    PerfSection(const PerfSection&) = delete;
    PerfSection& operator=(const PerfSection&) = delete;

private:
    const char* mName;
};

}  // namespace Quor
