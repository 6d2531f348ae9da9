// The XML reader on arbitrary files, with comments returned or dropped.
#include "FuzzFile.h"
#include "framework/core/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzFile file("xml", data, size);
    Quor::XMLParser parser;
    parser.SetAllowComments(size > 0 && (data[0] & 1) != 0);
    if (!parser.Open(file.path()))
        return 0;
    Quor::XMLItem item;
    while (parser.ReadNext(item)) {
    }
    return 0;
}
