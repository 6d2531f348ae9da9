// What the crash catcher and the HTTP transfer need from the application object. The
// application publishes itself here when it is made and clears the pointer when it goes; while
// the pointer is null every step that needs it is skipped.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quor {

class AppHooks {
public:
    virtual ~AppHooks() = default;

    // Quiets the application after a crash: music muted, window hidden, no more painting.
    virtual void OnCrash() = 0;
    // Extra text for the crash report; may be empty.
    virtual std::string GetCrashInfoText() = 0;
    virtual void CopyToClipboard(const std::string& text) = 0;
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

void SetAppHooks(AppHooks* hooks);
AppHooks* GetAppHooks();

}  // namespace Quor
