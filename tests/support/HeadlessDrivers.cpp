// Every test program runs without a screen or a sound card unless its environment names a
// video or audio driver: the same run whether it is started by ctest, by test.sh or by hand.
#include <cstdlib>

namespace {

const bool kHeadless = [] {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace
