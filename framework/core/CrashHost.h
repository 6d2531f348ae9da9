// What the crash catcher and the HTTP transfer need from the application object: quieting it,
// its texts for the report, and its demo (a crash report attaches it; transfers replay and record
// their results through it). The application installs itself with SetCrashHost when it is made
// and clears it when it goes; while none is installed every step that needs it is skipped.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quor {

class CrashHost {
public:
    virtual ~CrashHost() = default;

    // Quiets the application after a crash: music muted, window hidden, no more painting.
    virtual void OnCrash() = 0;
    // Extra text for the crash report; may be empty.
    virtual std::string GetCrashInfoText() = 0;
    virtual std::string GetProductNameText() = 0;
    virtual std::string GetProductVersionText() = 0;
    // Additional form fields for a report upload.
    virtual void AddCrashReportFields(std::map<std::string, std::string>& fields) = 0;
    // A file to attach instead of the recorded demo; empty for none.
    virtual std::string GetCrashAttachmentPath() = 0;
    virtual bool LoadFileToBuffer(const std::string& path, std::vector<uint8_t>& bytes) = 0;

    virtual bool IsRecordingDemo() = 0;
    virtual bool IsPlayingDemo() = 0;
    // Ends the demo stream with its end command, writes the demo file and returns its path.
    virtual std::string FinishDemoForCrash() = 0;
    // Clears the recording and playback flags so nothing more goes into or comes from a demo.
    virtual void StopDemoForCrash() = 0;

    // The HTTP results a demo carries: while playing back, takes the next recorded result when
    // it belongs to this transfer id; while recording, writes one.
    virtual bool ReadDemoHTTPResult(int transferId, int& result, std::string& content) = 0;
    virtual void WriteDemoHTTPResult(int transferId, int result, const std::string& content) = 0;
};

CrashHost* GetCrashHost();
void SetCrashHost(CrashHost* host);

}  // namespace Quor
