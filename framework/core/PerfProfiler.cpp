#include "framework/core/PerfProfiler.h"

#include "framework/core/HiResTimer.h"

namespace Quor {

uint64_t PerfProfiler::ReadCounterDefault() { return ReadTimeStampCounter(); }

uint64_t PerfProfiler::TicksPerSecondDefault() { return GetCpuTicksPerSecond(); }

PerfProfiler::PerfProfiler(std::function<uint64_t()> counter, std::function<uint64_t()> ticksPerSecond)
    : counter_(std::move(counter)), ticksPerSecond_(std::move(ticksPerSecond))
{
}

void PerfProfiler::Begin()
{
    sections_.clear();
    events_.clear();
    foldingOverhead_ = 0;
    recording_ = true;
    recordingStart_ = counter_();
}

void PerfProfiler::Append(const char* name, bool start)
{
    if (recording_ && name != nullptr)
        events_.push_back(Event {name, counter_(), start});
}

void PerfProfiler::FoldEvents()
{
    const uint64_t foldStart = counter_();
    for (const Event& event : events_) {
        if (event.start) {
            Section& section = sections_[event.name];
            ++section.calls;
            if (section.depth++ == 0)
                section.startTicks = event.ticks;
            continue;
        }
        const auto found = sections_.find(event.name);
        // A stop without a start, or one too many, has nothing to time.
        if (found == sections_.end() || found->second.depth == 0)
            continue;
        Section& section = found->second;
        if (--section.depth == 0) {
            const uint64_t ticks = event.ticks - section.startTicks;
            section.totalTicks += ticks;
            if (ticks > section.longestTicks)
                section.longestTicks = ticks;
        }
    }
    events_.clear();
    foldingOverhead_ += counter_() - foldStart;
}

void PerfProfiler::End()
{
    const uint64_t endTicks = counter_();
    FoldEvents();
    recording_ = false;
    uint64_t perSecond = ticksPerSecond_();
    if (perSecond == 0)
        perSecond = 1;
    const double scale = 1000.0 / static_cast<double>(perSecond);
    totalTimeMs_ = static_cast<double>(static_cast<int64_t>(endTicks - foldingOverhead_ - recordingStart_)) * scale;
    for (auto& entry : sections_) {
        Section& section = entry.second;
        section.totalMs = static_cast<double>(section.totalTicks) * scale;
        section.longestMs = static_cast<double>(section.longestTicks) * scale;
    }
}

std::string PerfProfiler::GetReport() const
{
    std::string report = Format("Total Time: %.2f\n", totalTimeMs_);
    for (const auto& entry : sections_) {
        const Section& section = entry.second;
        // An empty recording has no time to share out.
        const double share = totalTimeMs_ > 0.0 ? section.totalMs * 100.0 / totalTimeMs_ : 0.0;
        const double average = section.calls > 0 ? section.totalMs / section.calls : 0.0;
        report += Format("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", entry.first.c_str(), section.calls,
                         share, section.totalMs, average, section.longestMs);
    }
    return report;
}

PerfProfiler& GetPerfProfiler()
{
    static PerfProfiler profiler;
    return profiler;
}

}  // namespace Quor
