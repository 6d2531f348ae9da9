/*
 * Collects timestamped start and stop events and turns them into call counts and times per
 * section. Begin empties the previous run's tables and opens the recording; events arriving
 * outside a recording are dropped. End replays the queue into the section table and converts ticks
 * to milliseconds, so the report is meant to be read after End.
 */
#include "framework/core/PerfProfiler.h"

#include "framework/core/HiResTimer.h"

namespace Quor {

uint64_t PerfProfiler::ReadCounterDefault() { return ReadTimeStampCounter(); }

uint64_t PerfProfiler::TicksPerSecondDefault() { return GetCpuTicksPerSecond(); }

PerfProfiler::PerfProfiler(std::function<uint64_t()> counter, std::function<uint64_t()> ticksPerSecond)
    : mCounter(std::move(counter)), mTicksPerSecond(std::move(ticksPerSecond))
{
}

void PerfProfiler::Begin()
{
    mSections.clear();
    mEvents.clear();
    mFoldingOverhead = 0;
    mRecording = true;
    // Read last, so that clearing the old data is not counted in the recording.
    mRecordingStart = mCounter();
}

void PerfProfiler::Append(const char* name, bool start)
{
    if (mRecording && name != nullptr)
        mEvents.push_back(Event{name, mCounter(), start});
}

void PerfProfiler::FoldEvents()
{
    const uint64_t foldStart = mCounter();
    for (const Event& event : mEvents) {
        if (event.start) {
            // Keyed by the name's text, so equal literals at different addresses share one
            // section.
            Section& section = mSections[event.name];
            ++section.calls;
            // Only the outermost start sets the clock. Starts at 100 and 120 with stops at 150 and
            // 180 give two calls and 80 ticks; a section still open at the end keeps its call but
            // adds no time.
            if (section.depth++ == 0)
                section.startTicks = event.ticks;
            continue;
        }
        const auto found = mSections.find(event.name);
        // A stop without a start, or one too many, has nothing to time.
        if (found == mSections.end() || found->second.depth == 0)
            continue;
        Section& section = found->second;
        if (--section.depth == 0) {
            const uint64_t ticks = event.ticks - section.startTicks;
            section.totalTicks += ticks;
            if (ticks > section.longestTicks)
                section.longestTicks = ticks;
        }
    }
    mEvents.clear();
    mFoldingOverhead += mCounter() - foldStart;
}

void PerfProfiler::End()
{
    const uint64_t endTicks = mCounter();
    FoldEvents();
    mRecording = false;
    uint64_t perSecond = mTicksPerSecond();
    // A zero rate would make the scale infinite.
    if (perSecond == 0)
        perSecond = 1;
    const double scale = 1000.0 / static_cast<double>(perSecond);
    mTotalTimeMs = static_cast<double>(static_cast<int64_t>(endTicks - mFoldingOverhead - mRecordingStart)) * scale;
    for (auto& entry : mSections) {
        Section& section = entry.second;
        section.totalMs = static_cast<double>(section.totalTicks) * scale;
        section.longestMs = static_cast<double>(section.longestTicks) * scale;
    }
}

std::string PerfProfiler::GetReport() const
{
    std::string report = Format("Total Time: %.2f\n", mTotalTimeMs);
    for (const auto& entry : mSections) {
        const Section& section = entry.second;
        // An empty recording has no time to share out.
        const double share = mTotalTimeMs > 0.0 ? section.totalMs * 100.0 / mTotalTimeMs : 0.0;
        // Nested calls count in the divisor although only outermost time is summed: 80 ms over two
        // calls averages 40 ms.
        const double average = section.calls > 0 ? section.totalMs / section.calls : 0.0;
        report += Format("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", entry.first.c_str(),
                         section.calls, share, section.totalMs, average, section.longestMs);
    }
    return report;
}

PerfProfiler& GetPerfProfiler()
{
    // Built on the first call, so code running during static initialisation can already use it.
    static PerfProfiler profiler;
    return profiler;
}

}  // namespace Quor
