// The resource manager reading arbitrary manifests; half the inputs start inside a section so
// the element parsers are reached quickly.
#include "FuzzFile.h"
#include "framework/resources/ResourceManager.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text;
    if (size > 0 && (data[0] & 1) != 0)
        text = "<ResourceManifest><Resources id=\"g\">";
    text.append(reinterpret_cast<const char*>(data), size);
    const FuzzFile file("manifest", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    Quor::ResourceManager manager(nullptr, nullptr);
    manager.ReadManifest(file.path());
    manager.GetGroupResourceCount("g");
    manager.DeleteGroup("");
    return 0;
}
