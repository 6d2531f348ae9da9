// Sound files and decoded-sound cache files come from outside: any content must either load or
// fail cleanly, never read out of bounds or allocate without limit. The first byte picks the
// reader: the WAV and cache reader, the Sun audio reader, or the music stream's WAV reader.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/audio/DSoundManager.h"
#include "platform/AudioMixer.h"
#include "FuzzFile.h"
#include "platform/FileSystem.h"
#include "platform/MusicChannel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string& folder = FuzzScratchFolder("/tmp/bw_sound_fuzz_XXXXXX");
    static Quor::DSoundManager* const manager = [] {
        plat::AudioMixer::OverrideDeviceForTesting(plat::AudioMixer::CreateWithoutDevice());
        static int window;
        return new Quor::DSoundManager(reinterpret_cast<plat::VideoWindow*>(&window), false);
    }();
    if (size < 1)
        return 0;
    const std::string path = folder + "input";
    if (!plat::ReplaceFileAtomically(path, data + 1, size - 1))
        return 0;
    switch (data[0] % 3) {
    case 0:
        manager->ReadWavFile(1, path);
        break;
    case 1:
        manager->ReadAuFile(1, path);
        break;
    default:
        if (size >= 5 && data[1] == 'R' && data[2] == 'I' && data[3] == 'F' && data[4] == 'F') {
            if (auto decoder = plat::OpenStreamDecoder(path)) {
                std::vector<int16_t> samples;
                plat::DecodeWhole(*decoder, samples, 1u << 20);
            }
        }
        break;
    }
    manager->ReleaseSound(1);
    return 0;
}
