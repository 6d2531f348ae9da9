// Settings files are plain text a user may edit: any content must read without harm, and a
// write after reading must produce a file that reads back the written value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string& folder = FuzzScratchFolder("/tmp/bw_settings_fuzz_XXXXXX");
    plat::SettingsStore store("Fuzz\\Key", folder);
    if (!plat::ReplaceFileAtomically(store.FilePath(), data, size))
        return 0;

    uint32_t type = 0;
    std::vector<uint8_t> bytes;
    uint32_t number = 0;
    std::string text;
    for (const char* name : {"A", "MusicVolume", ""}) {
        (void)store.ReadValue("", name, type, bytes);
        (void)store.ReadNumber("Test3D", name, number);
        (void)store.ReadString("", name, text);
    }
    if (store.WriteNumber("Test3D", "Written", 1234) &&
        (!store.ReadNumber("Test3D", "Written", number) || number != 1234))
        std::abort();
    return 0;
}
