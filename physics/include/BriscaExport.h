// Symbol visibility of the physics library's exported interface.
//
// The library is compiled with hidden visibility; only what is marked BSC_API is seen by the
// program. Both sides use default visibility for marked names, so the program and the library
// resolve to one copy of each exported object (notably g_ptrSDK). The library must never be
// linked with -Bsymbolic, or it would bind its own references to a second copy.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define BSC_API __attribute__((visibility("default")))
#else
#define BSC_API
#endif
