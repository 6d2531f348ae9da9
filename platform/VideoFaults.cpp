/*
 * Keeps at most one planned failure for each kind of video call, under one mutex. InjectVideoFault
 * arms it, replacing an earlier one, and TakeVideoFault uses it up.
 */
#include "platform/VideoFaults.h"

#include <mutex>

namespace plat {

namespace {

struct Fault {
    bool armed = false;
    VideoResult code = kVideoOk;
    int skip = 0;
};

// Asked from whichever thread makes a video call (the cursor thread too).
std::mutex gFaultMutex;
Fault gFaults[int(VideoCall::Count)];

}  // namespace

void InjectVideoFault(VideoCall call, VideoResult code, int skip)
{
    const std::lock_guard<std::mutex> hold(gFaultMutex);
    gFaults[int(call)] = Fault{true, code, skip};
}

void ClearVideoFaults()
{
    const std::lock_guard<std::mutex> hold(gFaultMutex);
    for (Fault& fault : gFaults)
        fault = Fault{};
}

VideoResult TakeVideoFault(VideoCall call)
{
    const std::lock_guard<std::mutex> hold(gFaultMutex);
    Fault& fault = gFaults[int(call)];
    if (!fault.armed)
        return kVideoOk;
    // With skip 2, two calls succeed and the third gets the code.
    if (fault.skip > 0) {
        --fault.skip;
        return kVideoOk;
    }
    // Disarmed before returning, so a fault strikes once.
    fault.armed = false;
    return fault.code;
}

}  // namespace plat
