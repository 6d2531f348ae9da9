// The one table between SDL's key codes and the program's key codes (the Windows virtual-key
// values, which demo files store). Left and right modifier keys share one code; the reverse
// direction gives the left key.
#pragma once

#include <cstdint>

namespace plat {

// 0 for a key the program has no code for.
int KeyCodeFromSdlKey(int32_t sdlKey);
// SDLK_UNKNOWN (0) for a code no key gives.
int32_t SdlKeyFromKeyCode(int keyCode);

}  // namespace plat
