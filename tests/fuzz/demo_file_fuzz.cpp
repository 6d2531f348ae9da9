// Demo files come from wherever a player got them: any bytes must be refused with a message or
// replayed to the end of their stream without harm, also through the synchronised reads.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/DemoFile.h"
#include "framework/core/DemoStream.h"

namespace {

// Stands in for the widget manager: takes every entry, keeps nothing.
class NullSink : public Quor::DemoInputSink {
public:
    void DemoMouseMove(int, int) override {}
    void DemoMouseButton(int, int, int, bool) override {}
    void DemoActivated(bool) override {}
    void DemoMinimised(bool) override {}
    void DemoKeyDown(int) override {}
    void DemoKeyUp(int) override {}
    void DemoChar(int) override {}
    void DemoWindowClosed() override { closed = true; }
    void DemoMouseEntered() override {}
    void DemoMouseLeft() override {}
    void DemoLoadingDone() override {}
    void DemoMouseWheel(int) override {}
    void DemoScreenSetting(bool, int) override {}
    bool DemoStopped() override { return closed; }
    bool closed = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    Quor::DemoFileContents contents;
    std::string error;
    if (!Quor::ParseDemoFile(bytes, "1.0", contents, error))
        return 0;
    Quor::SerializeDemoFile(contents);

    Quor::DemoStream stream;
    stream.Load(contents.stream.data(), contents.stream.size());
    NullSink sink;
    std::vector<uint8_t> taken;
    // Each update first lets a synchronised read take a due entry of its own kind, as a
    // replayed program would, then executes the due input.
    for (int64_t update = 0; !stream.IsEnded() && !sink.closed; update++) {
        if (stream.ReadHeader(update) && !stream.IsMouseEntry()) {
            const int code = stream.GetCode();
            if (code == Quor::DemoCode::FileRead || code == Quor::DemoCode::SyncData) {
                stream.TakeEntry();
                if (code == Quor::DemoCode::SyncData || stream.GetBits(1) != 0)
                    stream.GetCountedBytes(taken);
            }
        }
        stream.PlayDue(update, sink);
        if (update > int64_t(size) * 16 + 16)
            break;  // no entry of a stream this short can lie further on
    }
    return 0;
}
