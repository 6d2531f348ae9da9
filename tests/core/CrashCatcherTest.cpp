/*
 * Checks crash reporting from both ends. Real crashes happen in a separate child program, started
 * in a temporary folder, whose crash.txt and standard error are read once it has ended, so the
 * test process itself never crashes. The other tests call the building blocks directly: the first
 * report line, hex parsing, the lookup of addresses in a linker map, and the layout of the HTTP
 * request that carries a report. One test sends such a request to a local server and compares what
 * arrives.
 */
#include "framework/core/CrashCatcher.h"

#include <gtest/gtest.h>

#include "tests/support/FileText.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "framework/core/HTTPTransfer.h"
#include "LoopbackServer.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ReadFileText;

// The outcome of one child process. The two flags must be read together: a child that had to be
// killed has both false.
struct ChildRun {
    bool exited = false;    // ended on its own within the time allowed
    bool signaled = false;  // ended by a signal (the catcher re-raises the original one)
    std::string crashFile, errors;
};

// Runs the crash child in its own folder with no display, bounded in time.
ChildRun RunCrashChild(const std::string& how, const fs::path& folder)
{
    // The folder has to exist before the fork, because the child changes into it and the report
    // lands in its working folder.
    fs::create_directories(folder);
    const pid_t pid = ::fork();
    // The child leaves only through execl or _exit, so it never returns into the test framework or
    // runs the parent's exit handlers. The codes 100 and 101 mark a failed change of folder and a
    // failed start; both count as exited but not signaled.
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(100);
        // Opened after the change of folder, so it lands beside crash.txt. Descriptor 2 is
        // replaced before execl, and the new program inherits it.
        const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::execl(CRASH_CHILD_PATH, CRASH_CHILD_PATH, how.c_str(), static_cast<char*>(nullptr));
        ::_exit(101);
    }
    ChildRun run;
    int status = 0;
    // Polls in steps of 10 ms, 3000 times, so a hung child costs about 30 seconds and cannot block
    // the test run. WNOHANG makes waitpid return 0 while the child still runs.
    for (int waited = 0; waited < 30000; waited += 10) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            run.exited = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After the kill a blocking waitpid collects the child, so that no zombie is left and its
    // files no longer change when they are read.
    if (!run.exited) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    // The test on exited matters: a child killed above also ended by a signal, and that must not
    // pass for a crash.
    run.signaled = run.exited && WIFSIGNALED(status);
    run.crashFile = ReadFileText(folder / "crash.txt");
    run.errors = ReadFileText(folder / "stderr.txt");
    return run;
}

// One way to crash: the argument given to the child, the text the report must begin with, and a
// function name that must appear somewhere in it.
struct CrashCase {
    const char* how;
    const char* firstLine;
    const char* function;
};

class CrashChildTest : public testing::TestWithParam<CrashCase> {};

// Checks the parts of a report that do not depend on the machine: how it begins, the width of the
// address, the section names, the crashing function and the line ends. Register values and module
// addresses vary, so only their headings are looked for.
TEST_P(CrashChildTest, LeavesAReportNamingTheCrashingFunction)
{
    const CrashCase& c = GetParam();
    const testsupport::TempFolder folder;
    const ChildRun run = RunCrashChild(c.how, folder.path());
    ASSERT_TRUE(run.exited) << "the crashed program hung";
    EXPECT_TRUE(run.signaled);
    const std::string& report = run.crashFile;
    ASSERT_FALSE(report.empty()) << run.errors;

    // A search backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(report.rfind(c.firstLine, 0), 0u) << report;
    // The address in the first line, in full 64-bit form.
    const size_t at = report.find(" at address ");
    ASSERT_NE(at, std::string::npos);
    // The searched text is 12 characters long, so the digits start at at + 12. The first character
    // that is no upper-case hex digit must be at at + 28, which leaves exactly 16 digits.
    EXPECT_EQ(report.find_first_not_of("0123456789ABCDEF", at + 12), at + 28) << report.substr(0, 120);
    for (const char* section : {"\r\nModule: ", "\r\nLogical Address: ", "\r\nRIP:", "\r\nFlags:", "\r\nOS Ver: "})
        EXPECT_NE(report.find(section), std::string::npos) << section << "\n" << report;
    EXPECT_NE(report.find(c.function), std::string::npos) << report;
    // Every line ends in exactly one CR LF, the last one too.
    for (size_t i = 0; i < report.size(); ++i) {
        if (report[i] == '\n') {
            // Refuses a lone LF as well as CR CR LF, which a text-mode conversion of finished line
            // ends would produce.
            ASSERT_TRUE(i > 0 && report[i - 1] == '\r' && (i < 2 || report[i - 2] != '\r')) << "at byte " << i;
        }
    }
    EXPECT_EQ(report.substr(report.size() - 2), "\r\n");

    // No display: the window's texts went to standard error.
    EXPECT_NE(run.errors.find("Fatal Error!"), std::string::npos);
    EXPECT_NE(run.errors.find("An unexpected error has occured!"), std::string::npos);
}

// The codes and names are in the Windows style although the child ends by a POSIX signal. Codes
// without a name of their own fall under the unknown exception wording.
INSTANTIATE_TEST_SUITE_P(
    Crashes, CrashChildTest,
    testing::Values(
        CrashCase{"null-write", "Exception: Access Violation (code 0xc0000005) at address ", "CrashByNullWrite"},
        CrashCase{"abort", "Unknown exception: (code 0x40000015) at address ", "CrashByAbort"},
        CrashCase{"throw", "Unknown exception: (code 0xe06d7363) at address ", "CrashByUncaughtException"},
        CrashCase{"thread-overflow", "Exception: Stack Overflow (code 0xc00000fd) at address ", "CrashByStackOverflow"},
        CrashCase{"divide", "Exception: Integer Divide by Zero (code 0xc0000094) at address ", "CrashByDivideByZero"}),
    [](const testing::TestParamInfo<CrashCase>& info) {
        // Test names may not contain hyphens, so null-write becomes nullwrite.
        std::string name = info.param.how;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

// The report must keep the code and function of the first crash, the abort, and the child must
// still end by a signal instead of looping in its own handler.
TEST(CrashCatcher, ACrashInsideTheApplicationsCrashHandlingStillLeavesTheReport)
{
    const testsupport::TempFolder folder;
    const ChildRun run = RunCrashChild("abort-then-app-crashes", folder.path());
    ASSERT_TRUE(run.exited) << "the crashed program hung";
    EXPECT_TRUE(run.signaled);
    EXPECT_EQ(run.crashFile.rfind("Unknown exception: (code 0x40000015)", 0), 0u) << run.crashFile;
    EXPECT_NE(run.crashFile.find("CrashByAbort"), std::string::npos);
}

// Here the crash comes from a command line switch, and the report must also carry the product line
// that the application supplies.
TEST(CrashCatcher, TheCrashSwitchIsReportedWithTheApplicationsTexts)
{
    const testsupport::TempFolder folder;
    const ChildRun run = RunCrashChild("command-line-crash", folder.path());
    ASSERT_TRUE(run.exited) << "the crashed program hung";
    EXPECT_TRUE(run.signaled);
    EXPECT_EQ(run.crashFile.rfind("Exception: Access Violation (code 0xc0000005)", 0), 0u) << run.crashFile;
    EXPECT_NE(run.crashFile.find("\r\nProduct: Switchboard\r\n"), std::string::npos) << run.crashFile;
    // The switch is read by ReadCommandLine, SplitCommandLine or HandleCommandLineSwitch (as inlined).
    EXPECT_NE(run.crashFile.find("CommandLine"), std::string::npos) << run.crashFile;
}

TEST(CrashCatcher, FirstLine)
{
    // The code is printed in lower-case hex, the address in upper case padded to 16 digits, and
    // the thread in upper-case hex without padding, so 0x1F appears as 1F.
    EXPECT_EQ(Quor::CrashReportFirstLine(0xC0000005, 0x401A2B, 0x1F),
              "Exception: Access Violation (code 0xc0000005) at address 0000000000401A2B in thread 1F\r\n");
    EXPECT_EQ(Quor::CrashReportFirstLine(0x12345678, 0xFFFF800000000000ull, 7),
              "Unknown exception: (code 0x12345678) at address FFFF800000000000 in thread 7\r\n");
}

TEST(CrashCatcher, HexAndFileNames)
{
    uint64_t value = 0;
    // Both letter cases and leading zeros are accepted. The whole text must be digits, so an empty
    // text, a space or a 0x prefix fails.
    EXPECT_TRUE(Quor::ParseHex("0aF9", value));
    EXPECT_EQ(value, 0xAF9u);
    for (const char* bad : {"", "12G", " 1", "0x1"})
        EXPECT_FALSE(Quor::ParseHex(bad, value)) << bad;
    EXPECT_EQ(Quor::GetFileNamePart("C:\\games\\x/y\\Brambleway.exe"), "Brambleway.exe");
    EXPECT_EQ(Quor::GetFileNamePart("/a/b/c"), "c");
    EXPECT_EQ(Quor::GetFileNamePart("plain"), "plain");
}

// A linker map in the classic layout: public symbols, then a line-number block.
const char kMap[] =
    " Brambleway\r\n"
    "  Address         Publics by Value              Rva+Base     Lib:Object\r\n"
    " 0001:00000000       _main                      00401000 f   main.obj\r\n"
    " 0001:00000100       ?Draw@Board@@QAEXXZ        00401100 f   board.obj\r\n"
    " 0002:00000010       _gTable                    00405010     data.obj\r\n"
    "Line numbers for .\\Release\\board.obj(C:\\src\\board.cpp) segment .text\r\n"
    "    12 0001:00000100    13 0001:00000108    14 0001:00000120    15 0001:00000130\r\n";

TEST(CrashCatcher, MapFileAnnotatesLogicalAddresses)
{
    struct Case {
        std::string report, annotated;
    };
    const Case cases[] = {
        {"Logical Address: 0001:00000124\r\n",
         "Logical Address: ?Draw@Board@@QAEXXZ+0x24\r\n    C:\\src\\board.cpp line 14 +0x4\r\n"},
        {"at 0001:00000000 x", "at _main x"},
        {"0002:00000010", "_gTable"},
        {"no colon in here", "no colon in here"},
        {"0003:00000000 beyond every section", "0003:00000000 beyond every section"},
        {"zz01:00000000 not hex", "zz01:00000000 not hex"},
        {"0001:0000", "_main"},
    };
    for (const Case& c : cases) {
        std::string report = c.report;
        Quor::LookupMapFileSymbol(report, kMap);
        EXPECT_EQ(report, c.annotated);
    }
}

TEST(CrashCatcher, TheMapFileIsTakenFromTheWorkingFolder)
{
    const testsupport::TempFolder folder;
    fs::create_directory(folder.Path("backup.map"));  // a folder, not a map: passed over
    folder.Write("Brambleway.map", kMap);
    // The working folder belongs to the whole process, so it is saved here and put back before the
    // result is checked.
    const fs::path previous = fs::current_path();
    ASSERT_EQ(::chdir(folder.path().c_str()), 0);
    std::string report = "at 0001:00000000 x";
    Quor::LookupMapFileSymbol(report);
    fs::current_path(previous);
    EXPECT_EQ(report, "at _main x");
}

// The symbol name itself contains the address it stands for, so each replacement creates a new
// match. The lookup must still end, with a text below 3 MiB.
TEST(CrashCatcher, MapNameThatLooksLikeAnAddressEnds)
{
    std::string report = "0001:00000000";
    Quor::LookupMapFileSymbol(report, " 0001:00000000       x0001:00000000  00401000 f   a.obj\n");
    EXPECT_LT(report.size(), 3u << 20);
}

// The values are chosen to strain the layout: extra fields out of order, an error text that ends
// in its own line break, and an attachment with a zero byte in the middle.
Quor::CrashReportForm SampleForm()
{
    Quor::CrashReportForm form;
    form.extraFields = {{"zeta", "z"}, {"alpha", "a"}};
    form.product = "Brambleway";
    form.version = "0.1";
    form.userText = "it broke";
    form.errorTitle = "Exception at 0001:00000010";
    form.errorText = "report\r\n";
    form.attach = true;
    form.attachment = {'D', 0, 'M'};
    return form;
}

TEST(CrashCatcher, ReportRequestLayout)
{
    const std::string b = "---------------------------7d3e1f30eec";
    // The delimiter in the body is the boundary with two more dashes in front, and the last one
    // has two behind it as well. The extra fields come first, sorted by name, so alpha precedes
    // zeta. The attachment is built with an explicit length, because its zero byte would otherwise
    // end the string.
    const std::string body = "--" + b +
                             "\r\nContent-Disposition: form-data; name=\"alpha\"\r\n\r\na\r\n"
                             "--" +
                             b +
                             "\r\nContent-Disposition: form-data; name=\"zeta\"\r\n\r\nz\r\n"
                             "--" +
                             b +
                             "\r\nContent-Disposition: form-data; name=\"prod\"\r\n\r\nBrambleway\r\n"
                             "--" +
                             b +
                             "\r\nContent-Disposition: form-data; name=\"version\"\r\n\r\n0.1\r\n"
                             "--" +
                             b +
                             "\r\nContent-Disposition: form-data; name=\"usertext\"\r\n\r\nit broke\r\n"
                             "--" +
                             b +
                             "\r\nContent-Disposition: form-data; name=\"errortitle\"\r\n\r\n"
                             "Exception at 0001:00000010\r\n"
                             "--" +
                             b +
                             "\r\nContent-Disposition: form-data; name=\"errortext\"\r\n\r\nreport\r\n\r\n"
                             "--" +
                             b +
                             "\r\nContent-Disposition: form-data; name=\"demofile\"; "
                             "filename=\"stormbell.dmo\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
                             std::string("D\0M", 3) + "\r\n--" + b + "--\r\n";
    // Content-Length counts the body only, from the first delimiter to the final line break.
    const std::string expected = "POST /orvane_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + b +
                                 "\r\nUser-Agent: Mozilla/4.0 (compatible; stormbell)\r\nHost: reports.example:81\r\n"
                                 "Content-Length: " +
                                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    EXPECT_EQ(Quor::BuildCrashReportRequest("reports.example:81", SampleForm()), expected);
}

TEST(CrashCatcher, ReportRequestReachesAServer)
{
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", LoopbackServer::Then::Hold);
    // The server must receive the request byte for byte, the zero byte in the attachment included.
    const std::string request = Quor::BuildCrashReportRequest(server.Url(), SampleForm());
    Quor::HTTPTransfer transfer;
    transfer.SendRequest(server.Url(), request);
    transfer.WaitUntilDone();
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_SUCCESS);
    EXPECT_EQ(server.Request(), request);
}

TEST(CrashCatcher, NoReportServerIsConfigured) { EXPECT_TRUE(Quor::CrashSubmitHost.empty()); }

}  // namespace
