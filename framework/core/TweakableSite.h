// M(value): a tweakable value site. Include this only where sites are written; it defines the
// one-letter macro the source re-reader looks for. A site's value is an int, a double (written
// with a point, optionally with f) or a string literal. Write sites in ordinary functions, not
// in templates or inline functions (their records could not share the data section there).
#pragma once

#include "framework/core/TweakableValues.h"

#define QUOR_TWEAK_STR2(x) #x
#define QUOR_TWEAK_STR(x) QUOR_TWEAK_STR2(x)
#define QUOR_TWEAK_SITE(value, text) \
    ::Quor::TweakValue( \
        []() -> ::Quor::TweakRecordHead& { \
            __attribute__((section("quor_modval"), used)) static ::Quor::TweakRecord<sizeof(text)> record = { \
                {1, {}, {'Q', 'U', 'O', 'R', 'M', 'O', 'D', 'V', 'A', 'L'}}, text}; \
            return record.head; \
        }(), \
        value)
#define M(value) QUOR_TWEAK_SITE(value, __FILE__ QUOR_TWEAK_STR(__LINE__) "," QUOR_TWEAK_STR(__COUNTER__))
