// Buffer reads over arbitrary content, driven by the same bytes: every read past the end must
// give zeros or empty texts.
#include "framework/core/Buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Quor::Buffer buffer;
    buffer.SetBytes(data, size);
    uint8_t bytes[16];
    for (size_t i = 0; i < size; ++i) {
        const int argument = data[i] >> 3;
        switch (data[i] & 7) {
        case 0:
            buffer.GetBits(argument, (argument & 1) != 0);
            break;
        case 1:
            buffer.GetByte();
            break;
        case 2:
            buffer.GetShort();
            break;
        case 3:
            buffer.GetLong();
            break;
        case 4:
            buffer.GetString();
            break;
        case 5:
            buffer.GetBytes(bytes, static_cast<size_t>(argument % 16));
            break;
        case 6:
            buffer.PutBits(static_cast<uint32_t>(i), argument);
            break;
        default:
            buffer.PutString(std::string(static_cast<size_t>(argument), 'x'));
            break;
        }
    }
    return 0;
}
