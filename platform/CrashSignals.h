// Fatal-signal catching for the crash report: SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT are
// handled on an alternate stack (so a stack overflow can still be reported), and an uncaught
// C++ exception arrives through the terminate handler. Also the look-ups a report needs: the
// call stack, the module and segment of an address, symbol names, system information.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// Where and how the program died, with the registers in their 64-bit form.
struct CrashContext {
    int signal = 0;              // 0 for an uncaught C++ exception
    int signalCode = 0;          // si_code
    uint32_t exceptionCode = 0;  // the failure as an exception code (see ExceptionCodeForSignal)
    uint64_t faultAddress = 0;   // si_addr
    uint64_t pc = 0;             // the instruction that failed
    bool hasRegisters = false;
    uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0, rbp = 0, rsp = 0;
    uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
    uint64_t flags = 0;
    uint16_t cs = 0, ss = 0, fs = 0, gs = 0;
    unsigned long threadId = 0;
    // The failing thread's return addresses, innermost first, starting at the failure (the
    // catcher's own frames left out). Empty when the stack could not be unwound.
    uint64_t stack[64] = {};
    int stackCount = 0;
};

// The exception code the crash report names a failure by: access violation 0xC0000005,
// divide by zero 0xC0000094, ...; 0x40000015 for abort and 0xE06D7363 for an uncaught C++
// exception (signal 0), the codes those failures have always carried.
uint32_t ExceptionCodeForSignal(int signal, int signalCode);

using CrashHandler = void (*)(const CrashContext&);

// Installs the handler for the fatal signals and uncaught exceptions. It runs once, on the
// failing thread; when it returns the process ends by the original signal (abort for an
// exception), without running static destructors. A second crash while it runs ends the
// process at once.
void InstallCrashSignals(CrashHandler handler);
// Puts the previous handlers back.
void RestoreCrashSignals();

// An alternate signal stack for the calling thread while the object lives, so that a stack
// overflow on that thread still reaches the crash handler (the stack is per thread; the one
// InstallCrashSignals sets up serves only the thread that installed it). Every thread started
// through plat::Thread has one.
class ThreadCrashStack {
public:
    ThreadCrashStack();
    ~ThreadCrashStack();
    ThreadCrashStack(const ThreadCrashStack&) = delete;
    ThreadCrashStack& operator=(const ThreadCrashStack&) = delete;
    bool IsInstalled() const { return memory_ != nullptr; }

private:
    void* memory_ = nullptr;
    size_t size_ = 0;
    bool hadPrevious_ = false;
    void* previousStack_ = nullptr;
    size_t previousSize_ = 0;
    int previousFlags_ = 0;
};

// True when size bytes at address can be read without faulting.
bool IsReadableMemory(uint64_t address, size_t size);

// The module holding an address: its path, the number of its loadable segment (from 1) and
// the offset in that segment. False when the address is in no module.
bool GetModuleAddress(uint64_t address, std::string& modulePath, int& segment, uint64_t& offset);
// The exported symbol covering an address, demangled, and the distance from its start.
bool GetSymbolName(uint64_t address, std::string& name, uint64_t& displacement);

// A mangled C++ name in readable form; the name itself when it is not mangled.
std::string DemangleSymbol(const std::string& name);

// "Linux 6.1.0-18-amd64 #1 SMP ..." from uname.
std::string SystemVersionText();
unsigned long CurrentThreadId();

}  // namespace plat
