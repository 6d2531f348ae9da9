// Application hooks that do nothing, for tests to override what they need.
#pragma once

#include "framework/core/CrashHost.h"

// Gives tests a CrashHost that can be instantiated as it stands, so a test derives from it and
// overrides just the hooks it watches. The text and path hooks return an empty string, and the
// yes-or-no hooks return false.
class NullCrashHost : public Quor::CrashHost {
public:
    void OnCrash() override {}
    std::string GetCrashInfoText() override { return {}; }
    std::string GetProductNameText() override { return {}; }
    std::string GetProductVersionText() override { return {}; }
    void AddCrashReportFields(std::map<std::string, std::string>&) override {}
    std::string GetCrashAttachmentPath() override { return {}; }
    // False is returned without touching the buffer, so a caller must not expect it to be cleared.
    // ReadDemoHTTPResult below leaves its two output arguments alone in the same way.
    bool LoadFileToBuffer(const std::string&, std::vector<uint8_t>&) override { return false; }
    bool IsRecordingDemo() override { return false; }
    bool IsPlayingDemo() override { return false; }
    std::string FinishDemoForCrash() override { return {}; }
    void StopDemoForCrash() override {}
    bool ReadDemoHTTPResult(int, int&, std::string&) override { return false; }
    void WriteDemoHTTPResult(int, int, const std::string&) override {}
};
