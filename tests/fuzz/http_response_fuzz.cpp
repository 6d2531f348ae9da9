// Feeds arbitrary server bytes to the HTTP response reader, split where the first byte says,
// the way a socket might deliver them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/HTTPResponseParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = 1 + data[0];
    Quor::HTTPResponseParser parser;
    std::string body;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t left = size - 1;
    Quor::HTTPResponseParser::State state = Quor::HTTPResponseParser::State::NeedMore;
    while (left > 0 && state == Quor::HTTPResponseParser::State::NeedMore) {
        const size_t n = left < piece ? left : piece;
        state = parser.Feed(bytes, n, body);
        bytes += n;
        left -= n;
    }
    parser.Close();
    if (body.size() > (2u << 20))
        __builtin_trap();
    return 0;
}
