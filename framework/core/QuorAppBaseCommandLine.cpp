// The command line: name or name=value switches, one to an argument (or, from a text, tokens with
// double quotes keeping blanks), and the switches that start a demo recording or playback, crash
// on purpose, or set the screen-saver mode.
#include <csignal>
#include <cstdio>
#include <set>

#include "framework/core/ParseUtils.h"
#include "framework/core/PathUtils.h"
#include "framework/core/QuorAppBase.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace Quor {

namespace {

// Demo files live in the application data folder unless named with a full path.
std::string InDataFolder(const std::string& name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    return GetAppDataPath() + name;
}

}  // namespace

void QuorAppBase::ReadCommandLine()
{
    mCommandLineRead = true;
    std::vector<uint8_t> bytes;
    if (mCommandLine.empty() && plat::ReadWholeFile("/proc/self/cmdline", bytes)) {
        std::string current;
        bool first = true;
        for (const uint8_t byte : bytes) {
            if (byte != 0) {
                current += char(byte);
                continue;
            }
            if (!first)
                mCommandLine.push_back(current);
            first = false;
            current.clear();
        }
    }
    // Never joined into one text and split again: a quote inside an argument would turn the rest
    // of it into switches of their own.
    for (const std::string& argument : mCommandLine) {
        if (mShutdown)
            return;
        HandleCommandLineArgument(argument);
    }
}

void QuorAppBase::HandleCommandLineArgument(const std::string& argument)
{
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    if (!name.empty())
        HandleCommandLineSwitch(name, equals == std::string::npos ? std::string() : argument.substr(equals + 1));
}

void QuorAppBase::SplitCommandLine(const std::string& text)
{
    std::string name;
    std::string value;
    bool inValue = false;
    bool quoted = false;
    const auto endToken = [&] {
        if (!name.empty())
            HandleCommandLineSwitch(name, value);
        name.clear();
        value.clear();
        inValue = false;
    };
    for (const char c : text) {
        if (mShutdown)
            return;
        if (c == '"') {
            quoted = !quoted;
            if (!quoted)
                endToken();
        } else if (c == '=') {
            inValue = true;
        } else if (c == ' ' && !quoted) {
            endToken();
        } else if (inValue) {
            value += c;
        } else {
            name += c;
        }
    }
    endToken();
}

void QuorAppBase::HandleCommandLineSwitch(const std::string& name, const std::string& value)
{
    if (name == "-play") {
        mPlayingDemo = true;
        mRecordingDemo = false;
    } else if (name == "-record") {
        mRecordingDemo = true;
        mPlayingDemo = false;
    } else if (name == "-demofile") {
        mDemoFileName = InDataFolder(value);
        mDemoNumbersToKeep = 0;
    } else if (name == "-recnum") {
        int keep = CommandLineCount(name, value);
        if (keep <= 0)
            keep = 5;
        // The oldest goes only once the recording begins: a start that hands over to a running
        // copy, or refuses its demo file, must leave every demo where it was.
        const int last = NextDemoNumber(mDemoFilePrefix, keep, false);
        mDemoNumbersToKeep = keep;
        mDemoFileName = InDataFolder(mDemoFilePrefix + std::to_string(last + 1) + ".dmo");
        mRecordingDemo = true;
        mPlayingDemo = false;
    } else if (name == "-playnum") {
        const int back = std::max(CommandLineCount(name, value) - 1, 0);
        const int last = NextDemoNumber(mDemoFilePrefix, back, false);
        // Going back past the oldest numbered demo would name one that never was.
        if (last > 0 && back >= last)
            RefuseCommandLineSwitch(name, value);
        mDemoFileName = InDataFolder(mDemoFilePrefix + std::to_string(last - back) + ".dmo");
        mPlayingDemo = true;
        mRecordingDemo = false;
    } else if (name == "-crash") {
        // Reported by the crash catcher like any other fault.
        std::raise(SIGSEGV);
    } else if (name == "-screensaver") {
        mScreenSaverMode = true;
    } else if (name == "-changedir") {
        mStartFolder = value;
    } else {
        ShowErrorPopup(LookupString("INVALID_COMMANDLINE_PARAM") + plat::SystemTextForMessage(name));
        ExitWithCode(1);
    }
}

int QuorAppBase::CommandLineCount(const std::string& name, const std::string& value)
{
    if (value.empty())
        return 0;
    int64_t count = 0;
    if (!ParseDecimalInRange(value, -kMaxDemoNumber, kMaxDemoNumber, count))
        RefuseCommandLineSwitch(name, value);
    return static_cast<int>(count);
}

void QuorAppBase::RefuseCommandLineSwitch(const std::string& name, const std::string& value)
{
    ShowErrorPopup(LookupString("INVALID_COMMANDLINE_PARAM") + plat::SystemTextForMessage(name + "=" + value));
    ExitWithCode(1);
}

int QuorAppBase::NextDemoNumber(const std::string& prefix, const int keep, const bool deleteOldest)
{
    std::vector<std::string> names;
    if (!plat::ListFiles(GetAppDataPath().empty() ? "." : GetAppDataPath(), names))
        return 0;
    std::set<int> numbers;
    for (const std::string& name : names) {
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".dmo") != 0)
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        int64_t number = 0;
        if (digits.find_first_not_of("0123456789") != std::string::npos ||
            !ParseDecimalInRange(digits, 0, kMaxDemoNumber, number))
            continue;
        numbers.insert(static_cast<int>(number));
    }
    if (numbers.empty())
        return 0;
    if (deleteOldest && keep - 1 < int(numbers.size()))
        std::remove(InDataFolder(prefix + std::to_string(*numbers.begin()) + ".dmo").c_str());
    return *numbers.rbegin();
}

}  // namespace Quor
