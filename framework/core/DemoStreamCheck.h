// A look through a whole demo stream before it is played. Every entry's payload follows from its
// kind, so the stream can be walked to its end without the run: an entry the recorder never
// writes (an unknown code, a filler that bridges no gap, a button that does not exist, an entry
// after the recorded run's last update, a length no demo file can hold) shows that the file was
// damaged. Such a file played would read the rest of it out of step, so it is refused at once.
//
// A stream that merely stops early (mid-entry, or with a length beyond its end) passes: that is
// what a file cut short looks like, and the playback says so where it runs out.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/Buffer.h"

namespace Quor {

struct DemoStreamFault {
    // The update count of the entry found damaged.
    int64_t updateCount = 0;
    // What is wrong with it, for a message ("an entry of unknown kind 13"); empty when none.
    std::string what;
    bool Found() const { return !what.empty(); }
};

// Walks the recorded stream of a demo whose recorded run ended at totalUpdates.
DemoStreamFault FindDemoStreamFault(const Buffer& stream, int64_t totalUpdates);

}  // namespace Quor
