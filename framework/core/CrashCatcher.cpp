/*
 * Turns a fatal failure into a text report and keeps it for a later upload. InstallCrashCatcher
 * registers OnCrashSignal, which passes the context to CrashFilter; that builds the report, saves
 * it, adds the application's text and map file names, saves it again and shows the window. The
 * file-local gCrash carries title, text and attachment from CrashFilter to PostCrashReport, so an
 * upload has a report only after CrashFilter has run.
 */
#include "framework/core/CrashCatcher.h"

#include "framework/core/TextUtils.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/CrashHost.h"
#include "framework/core/HTTPTransfer.h"
#include "platform/Clipboard.h"
#include "platform/CrashSignals.h"
#include "platform/CrashWindow.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace Quor {

std::string CrashSubmitHost;

namespace {

// What the crash left behind for the report window and a later upload.
struct CrashState {
    std::string errorTitle, errorText, userText, attachmentPath;
    bool attach = false;
};
CrashState gCrash;

const char kCrashMessage[] = "An unexpected error has occured!";
const char kBoundary[] = "---------------------------7d3e1f30eec";

struct ExceptionName {
    uint32_t code;
    const char* name;
};
// Keyed by Windows exception codes, so the context must carry such a code, not a signal number,
// for a name to be found: 0xC0000005 gives Access Violation, 11 gives none.
const ExceptionName kExceptionNames[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
};

void OnCrashSignal(const plat::CrashContext& context) { CrashFilter(context); }

// Without a module the raw address is printed under segment 0. The SSSS:OOOOOOOO shape matters,
// because AnnotateFromMap later searches the report for it.
std::string DescribeLocation(uint64_t pc)
{
    std::string module;
    int segment = 0;
    uint64_t offset = 0;
    if (!plat::GetModuleAddress(pc, module, segment, offset))
        return Format("%04X:%08" PRIX64 " ", 0, pc);
    return Format("%04X:%08" PRIX64 " %s", segment, offset, GetFileNamePart(module).c_str());
}

// Symbols come from the exported names of each module (the program is linked so that its own
// functions are exported); frames without a name show their module and logical address.
std::string WalkStackWithSymbols(const plat::CrashContext& context)
{
    const uint64_t* const pcs = context.stack;
    const int count = context.stackCount;
    const int start = 0;
    std::string trace;
    for (int i = start; i < count; ++i) {
        // A return address can be the first byte after a call that never returns, so look
        // up the byte before it.
        const uint64_t lookup = i == start && pcs[i] == context.pc ? pcs[i] : pcs[i] - 1;
        std::string name;
        uint64_t displacement = 0;
        // pcs[i] - lookup adds back the byte taken off above: return address 1010 is looked up as
        // 100F, and a displacement of F is printed as +10, all in hexadecimal.
        if (plat::GetSymbolName(lookup, name, displacement))
            trace += Format("%016" PRIX64 " %s+%" PRIX64 "\r\n", pcs[i], name.c_str(), pcs[i] - lookup + displacement);
        else
            trace += Format("%016" PRIX64 " %s\r\n", pcs[i], DescribeLocation(lookup).c_str());
    }
    return trace;
}

// Follows the chain of saved frame pointers: the word at each frame is taken as the caller's frame
// pointer and the word above it as the return address. This needs code compiled with frame
// pointers; it ends after 256 lines at the latest.
std::string WalkStackByFramePointers(const plat::CrashContext& context)
{
    std::string trace;
    uint64_t pc = context.pc;
    uint64_t frame = context.rbp;
    for (int depth = 0; depth < 256; ++depth) {
        trace += Format("%016" PRIX64 "  %016" PRIX64 "  %s\r\n", pc, frame, DescribeLocation(pc).c_str());
        // Both 8-byte words are read below, so all 16 bytes must be readable; a damaged chain
        // could otherwise fault inside the crash handling itself.
        if (!plat::IsReadableMemory(frame, 16))
            break;
        const uint64_t* const words = reinterpret_cast<const uint64_t*>(frame);
        const uint64_t next = words[0];
        pc = words[1];
        // The stack grows downward, so a caller's frame lies higher. Requiring that also keeps a
        // corrupt chain from looping.
        if (next % 8 != 0 || next <= frame)
            break;
        frame = next;
    }
    return trace;
}

std::string RegistersText(const plat::CrashContext& c)
{
    if (!c.hasRegisters)
        return "Registers not available\r\n\r\n";
    return Format("RAX:%016" PRIX64 " RBX:%016" PRIX64 " RCX:%016" PRIX64 " RDX:%016" PRIX64 " RSI:%016" PRIX64
                  " RDI:%016" PRIX64 "\r\n",
                  c.rax, c.rbx, c.rcx, c.rdx, c.rsi, c.rdi) +
           Format("R8:%016" PRIX64 " R9:%016" PRIX64 " R10:%016" PRIX64 " R11:%016" PRIX64 " R12:%016" PRIX64
                  " R13:%016" PRIX64 " R14:%016" PRIX64 " R15:%016" PRIX64 "\r\n",
                  c.r8, c.r9, c.r10, c.r11, c.r12, c.r13, c.r14, c.r15) +
           Format("RIP:%016" PRIX64 " RSP:%016" PRIX64 "  RBP:%016" PRIX64 "\r\n", c.pc, c.rsp, c.rbp) +
           Format("CS:%04X SS:%04X FS:%04X GS:%04X\r\n", c.cs, c.ss, c.fs, c.gs) +
           Format("Flags:%08" PRIX64 "\r\n\r\n", c.flags);
}

}  // namespace

// Sixteen digits fill the 64 bits, so longer texts are refused rather than overflowing; "1F" gives
// 1 * 16 + 15 = 31. After a bad digit, value holds the digits read before it, so use it only when
// the result is true.
bool ParseHex(const std::string& text, uint64_t& value)
{
    if (text.empty() || text.size() > 16)
        return false;
    value = 0;
    for (const char c : text) {
        const int digit = plat::HexDigitValue(c);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return true;
}

std::string GetFileNamePart(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* CrashExceptionName(uint32_t code)
{
    for (const ExceptionName& e : kExceptionNames) {
        if (e.code == code)
            return e.name;
    }
    return nullptr;
}

std::string CrashReportFirstLine(uint32_t code, uint64_t address, unsigned long threadId)
{
    const char* const name = CrashExceptionName(code);
    if (name != nullptr)
        return Format("Exception: %s (code 0x%x) at address %016" PRIX64 " in thread %lX\r\n", name, code, address,
                      threadId);
    return Format("Unknown exception: (code 0x%x) at address %016" PRIX64 " in thread %lX\r\n", code, address,
                  threadId);
}

std::string GetSystemInfoText()
{
    std::string text = "OS Ver: " + plat::SystemVersionText() + "\r\n";
    if (GetCrashHost() != nullptr)
        text += plat::MediaLibraryVersionText() + "\r\n";
    return text;
}

std::string BuildCrashReport(const plat::CrashContext& context, std::string& errorTitle)
{
    std::string report = CrashReportFirstLine(context.exceptionCode, context.pc, context.threadId);
    std::string module;
    int segment = 0;
    uint64_t offset = 0;
    // Clearing the outputs after a failed lookup makes report and title show 0000:00000000 and no
    // module, whatever the call left in them.
    if (!plat::GetModuleAddress(context.pc, module, segment, offset))
        module.clear(), segment = 0, offset = 0;
    report += "Module: " + GetFileNamePart(module) + "\r\n";
    report += Format("Logical Address: %04X:%08" PRIX64 "\r\n\r\n", segment, offset);
    errorTitle = Format("Exception at %04X:%08" PRIX64, segment, offset);

    std::string trace = WalkStackWithSymbols(context);
    if (trace.empty())
        trace = WalkStackByFramePointers(context);
    report += trace + "\r\n";
    report += RegistersText(context);
    report += GetSystemInfoText();
    return report;
}

namespace {

// Reads a linker map into two tables keyed by section and offset, one for symbols and one for
// source lines, then replaces each address in the report that has a symbol at or below it in its
// section.
void AnnotateFromMap(std::string& report, std::istream& in)
{
    using Key = std::pair<uint64_t, uint64_t>;
    std::map<Key, std::string> symbols;
    std::map<Key, std::pair<std::string, int>> lines;
    std::string sourceFile;

    std::string line;
    while (std::getline(in, line)) {
        // The reader's line buffer holds 4095 characters and the line feed.
        if (line.size() + 1 > 4095)
            break;
        // getline removes the line feed but not the carriage return, which would spoil the exact
        // length test of 80 below.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        uint64_t section = 0, offset = 0;
        // A symbol row has its section at columns 1 to 4, a colon at 5, the offset at 6 to 13 and
        // the name from 21 to the next space. The length test makes those positions valid. A later
        // symbol at the same address replaces the earlier one.
        if (line.size() > 22 && line[5] == ':') {
            if (line[20] == ' ' && ParseHex(line.substr(1, 4), section) && ParseHex(line.substr(6, 8), offset)) {
                const size_t end = line.find(' ', 21);
                symbols[{section, offset}] = line.substr(21, end == std::string::npos ? std::string::npos : end - 21);
            }
        } else if (line.compare(0, 12, "Line numbers") == 0) {
            const size_t open = line.find('(');
            const size_t close = line.rfind(')');
            // The heading names, in parentheses, the source file for the rows that follow; without
            // the parentheses the name is emptied and those rows are skipped.
            sourceFile = open != std::string::npos && close != std::string::npos && close > open
                             ? line.substr(open + 1, close - open - 1)
                             : std::string();
        } else if (!sourceFile.empty() && line.size() == 80) {
            for (size_t g = 0; g < 80; g += 20) {
                const std::string number = line.substr(g, 6);
                const size_t digits = number.find_first_not_of(' ');
                if (digits == std::string::npos || number.find_first_not_of("0123456789", digits) != std::string::npos)
                    continue;
                if (ParseHex(line.substr(g + 7, 4), section) && ParseHex(line.substr(g + 12, 8), offset))
                    lines[{section, offset}] = {sourceFile, std::stoi(number.substr(digits))};
            }
        }
    }
    if (symbols.empty())
        return;

    // The greatest key not above the address, in the same section.
    const auto findBelow = [](const auto& table, const Key& at) {
        // upper_bound finds the first key above the address, so the entry before it is the
        // candidate. With symbols at 1:10 and 1:40, address 1:4C takes 1:40 and prints +0xC. Keys
        // sort by section first, so the candidate may belong to a lower section and is then
        // rejected.
        auto it = table.upper_bound(at);
        if (it == table.begin())
            return table.end();
        --it;
        return it->first.first == at.first ? it : table.end();
    };

    // A name that itself looks like an address would be annotated again and again; the report
    // never grows beyond this.
    const size_t limit = report.size() + (1u << 20);
    // Starting at 4 leaves room for the four section digits before the colon, so colon - 4 cannot
    // wrap below zero.
    for (size_t colon = report.find(':', 4); colon != std::string::npos && report.size() < limit;
         colon = report.find(':', colon + 1)) {
        uint64_t section = 0, offset = 0;
        const std::string offsetText = report.substr(colon + 1, 8);
        if (!ParseHex(report.substr(colon - 4, 4), section) || !ParseHex(offsetText, offset))
            continue;
        const Key at{section, offset};
        const auto symbol = findBelow(symbols, at);
        if (symbol == symbols.end())
            continue;
        const uint64_t distance = offset - symbol->first.second;
        std::string text = plat::DemangleSymbol(symbol->second);
        if (distance != 0)
            text += Format("+0x%" PRIX64, distance);
        const auto source = findBelow(lines, at);
        if (source != lines.end())
            text += Format("\r\n    %s line %d +0x%" PRIX64, source->second.first.c_str(), source->second.second,
                           offset - source->first.second);
        report.replace(colon - 4, 5 + offsetText.size(), text);
    }
}

}  // namespace

void LookupMapFileSymbol(std::string& report, const std::string& mapText)
{
    std::istringstream in(mapText);
    AnnotateFromMap(report, in);
}

// Uses the first matching name in listing order and stops there, even if that file does not open.
// The suffix match is case-sensitive, and a file called just ".map" is passed over.
void LookupMapFileSymbol(std::string& report)
{
    std::vector<std::string> names;
    if (!plat::ListFiles(".", names))
        return;
    for (const std::string& name : names) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".map") == 0) {
            std::ifstream file(name, std::ios::binary);
            if (file)
                AnnotateFromMap(report, file);
            return;
        }
    }
}

bool WriteCrashFile(const std::string& report)
{
    // Bytes as they are: the report already ends its lines with CR LF.
    std::FILE* const file = std::fopen("crash.txt", "wb");
    if (file == nullptr)
        return false;
    const bool written =
        std::fwrite(report.data(), 1, report.size(), file) == report.size() && std::fwrite("\r\n", 1, 2, file) == 2;
    // fclose comes first so the file is closed even after a failed write; its result counts too,
    // since buffered bytes may be written only there.
    return std::fclose(file) == 0 && written;
}

// With no crash host the report is still annotated, saved and shown; only the application's text,
// the clipboard copy and the attachment are left out.
void CrashFilter(const plat::CrashContext& context)
{
    // The plain report reaches the disk before anything of the application runs, since that
    // code may fail again in a broken process.
    std::string title;
    std::string report = BuildCrashReport(context, title);
    WriteCrashFile(report);

    CrashHost* const app = GetCrashHost();
    if (app != nullptr) {
        app->OnCrash();
        const std::string info = app->GetCrashInfoText();
        if (!info.empty())
            report += "\r\n" + info;
        // Only a replay leaves the player's clipboard alone.
        if (!app->IsPlayingDemo())
            plat::SetClipboardText(report);
    }
    // Runs after the clipboard copy, so the clipboard keeps the bare addresses while the second
    // crash.txt, which replaces the first, has any names found.
    LookupMapFileSymbol(report);
    WriteCrashFile(report);

    gCrash.errorText = report;
    gCrash.errorTitle = title;
    if (app != nullptr) {
        gCrash.attach = app->IsRecordingDemo();
        if (gCrash.attach)
            gCrash.attachmentPath = app->FinishDemoForCrash();
        // A path supplied by the application wins over the recorded demo and is attached even when
        // nothing was being recorded.
        const std::string attachment = app->GetCrashAttachmentPath();
        if (!attachment.empty()) {
            gCrash.attachmentPath = attachment;
            gCrash.attach = true;
        }
        app->StopDemoForCrash();
    }
    // With no report server the window offers only "Close Now".
    plat::ShowCrashWindow("Fatal Error!", kCrashMessage, report);
}

void InstallCrashCatcher() { plat::InstallCrashSignals(OnCrashSignal); }
void UninstallCrashCatcher() { plat::RestoreCrashSignals(); }

std::string BuildCrashReportRequest(const std::string& host, const CrashReportForm& form)
{
    const std::string boundary = kBoundary;
    std::string body;
    // Each header passed in starts and ends with CR LF; the CR LF added after it makes the blank
    // line that separates a part's headers from its value.
    const auto field = [&](const std::string& header, const std::string& value) {
        body += "--" + boundary + header + "\r\n" + value + "\r\n";
    };
    for (const auto& extra : form.extraFields)
        field("\r\nContent-Disposition: form-data; name=\"" + extra.first + "\"\r\n", extra.second);
    field("\r\nContent-Disposition: form-data; name=\"prod\"\r\n", form.product);
    field("\r\nContent-Disposition: form-data; name=\"version\"\r\n", form.version);
    field("\r\nContent-Disposition: form-data; name=\"usertext\"\r\n", form.userText);
    field("\r\nContent-Disposition: form-data; name=\"errortitle\"\r\n", form.errorTitle);
    field("\r\nContent-Disposition: form-data; name=\"errortext\"\r\n", form.errorText);
    if (form.attach) {
        body += "--" + boundary +
                "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"stormbell.dmo\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\n";
        body.append(form.attachment.begin(), form.attachment.end());
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    // The body is complete here, so its byte count can go into Content-Length. The header gives
    // the boundary without the two dashes that precede it in the body.
    return "POST /orvane_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + boundary +
           "\r\nUser-Agent: Mozilla/4.0 (compatible; stormbell)\r\nHost: " + host +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void PostCrashReport()
{
    CrashHost* const app = GetCrashHost();
    if (app == nullptr || CrashSubmitHost.empty())
        return;
    CrashReportForm form;
    app->AddCrashReportFields(form.extraFields);
    form.product = app->GetProductNameText();
    form.version = app->GetProductVersionText();
    form.userText = gCrash.userText;
    form.errorTitle = gCrash.errorTitle;
    form.errorText = gCrash.errorText;
    // The file is read only when an attachment is wanted; if loading fails, the report is still
    // sent without it.
    form.attach = gCrash.attach && app->LoadFileToBuffer(gCrash.attachmentPath, form.attachment);
    GlobalHTTPTransfer().SendRequest(CrashSubmitHost, BuildCrashReportRequest(CrashSubmitHost, form));
}

}  // namespace Quor
