// The crash catcher: when the program dies of a fatal signal or an uncaught exception it lets
// the application quiet itself, builds a text report (exception, module and logical address,
// stack trace with symbols, registers, system and application information), writes it to
// "crash.txt" in the current folder, finishes a demo being recorded, and shows the report in
// the "Fatal Error!" window before the process ends.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace plat {
struct CrashContext;
}

namespace Quor {

// Called first thing in main(), so every later failure is caught.
void InstallCrashCatcher();
void UninstallCrashCatcher();

// The whole crash sequence for one failure; runs on the failing thread.
void CrashFilter(const plat::CrashContext& context);

// The name of an exception code; null for a code without one.
const char* CrashExceptionName(uint32_t code);
// The report's first line, with its CR LF.
std::string CrashReportFirstLine(uint32_t code, uint64_t address, unsigned long threadId);

// Builds the report for a failure; errorTitle receives "Exception at SSSS:OOOOOOOO".
std::string BuildCrashReport(const plat::CrashContext& context, std::string& errorTitle);

// Annotates every "SSSS:OOOOOOOO" logical address of the report with the symbol (and source
// line) a linker map file gives for it. The first form reads the first "*.map" file of the
// current folder; the second takes the map file's text.
void LookupMapFileSymbol(std::string& report);
void LookupMapFileSymbol(std::string& report, const std::string& mapText);

// Writes the report, byte for byte, to "crash.txt" in the current folder. False on failure.
bool WriteCrashFile(const std::string& report);

std::string GetSystemInfoText();

// The report server, "host" or "host:port"; empty, so the upload is never offered.
extern std::string CrashSubmitHost;

// What an upload sends besides the report itself.
struct CrashReportForm {
    std::map<std::string, std::string> extraFields;  // sent first, in name order
    std::string product, version, userText, errorTitle, errorText;
    bool attach = false;
    std::vector<uint8_t> attachment;  // the demo file, sent as "stormbell.dmo"
};

// The complete multipart POST request for the report server.
std::string BuildCrashReportRequest(const std::string& host, const CrashReportForm& form);
// Builds the request from the application and the last report and starts it on the global
// transfer.
void PostCrashReport();

// Value of a text of hexadecimal digits; false for an empty text or any other character.
bool ParseHex(const std::string& text, uint64_t& value);
// The part after the last '\' or '/', or the whole path.
std::string GetFileNamePart(const std::string& path);

}  // namespace Quor
