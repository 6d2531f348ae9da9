#include "platform/CrashSignals.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace plat {

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

CrashHandler gHandler = nullptr;
struct sigaction gPrevious[kSignalCount];
std::terminate_handler gPreviousTerminate = nullptr;
std::atomic<bool> gCrashing{false};
std::atomic<unsigned long> gCrashingThread{0};
std::vector<char> gAltStack;
bool gInstalled = false;

void FillRegisters(const ucontext_t* uc, CrashContext& ctx)
{
#if defined(__x86_64__)
    const greg_t* const g = uc->uc_mcontext.gregs;
    ctx.hasRegisters = true;
    ctx.rax = g[REG_RAX], ctx.rbx = g[REG_RBX], ctx.rcx = g[REG_RCX], ctx.rdx = g[REG_RDX];
    ctx.rsi = g[REG_RSI], ctx.rdi = g[REG_RDI], ctx.rbp = g[REG_RBP], ctx.rsp = g[REG_RSP];
    ctx.r8 = g[REG_R8], ctx.r9 = g[REG_R9], ctx.r10 = g[REG_R10], ctx.r11 = g[REG_R11];
    ctx.r12 = g[REG_R12], ctx.r13 = g[REG_R13], ctx.r14 = g[REG_R14], ctx.r15 = g[REG_R15];
    ctx.pc = g[REG_RIP];
    ctx.flags = g[REG_EFL];
    // cs, gs, fs and ss share one word, 16 bits each.
    const uint64_t segs = static_cast<uint64_t>(g[REG_CSGSFS]);
    ctx.cs = static_cast<uint16_t>(segs), ctx.gs = static_cast<uint16_t>(segs >> 16);
    ctx.fs = static_cast<uint16_t>(segs >> 32), ctx.ss = static_cast<uint16_t>(segs >> 48);
#else
    (void)uc;
    (void)ctx;
#endif
}

void DieBy(int sig);

constexpr uint32_t kStackOverflowCode = 0xC00000FD;

// Only the first crash is reported. A crash inside the report ends the process at once; any
// other thread that fails meanwhile waits for the process to end.
void EnterCrash(int sig)
{
    const unsigned long self = CurrentThreadId();
    if (!gCrashing.exchange(true)) {
        gCrashingThread = self;
        return;
    }
    if (gCrashingThread.load() == self)
        DieBy(sig);
    for (;;)
        ::pause();
}

void DieBy(int sig)
{
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

// Fills the context's stack from the frame that failed: the one at the failing instruction
// when the unwinder went through the signal frame, else everything past skip frames.
__attribute__((noinline)) void CaptureStack(CrashContext& ctx, int skip)
{
    void* frames[66];
    const int n = ::backtrace(frames, 66);
    int start = n > skip ? skip : n;
    for (int i = 0; i < n; ++i) {
        if (ctx.pc != 0 && reinterpret_cast<uint64_t>(frames[i]) == ctx.pc) {
            start = i;
            break;
        }
    }
    ctx.stackCount = 0;
    for (int i = start; i < n && ctx.stackCount < 64; ++i)
        ctx.stack[ctx.stackCount++] = reinterpret_cast<uint64_t>(frames[i]);
}

void OnSignal(int sig, siginfo_t* info, void* ucontext)
{
    EnterCrash(sig);
    CrashContext ctx;
    ctx.signal = sig;
    ctx.signalCode = info != nullptr ? info->si_code : 0;
    ctx.faultAddress = info != nullptr ? reinterpret_cast<uint64_t>(info->si_addr) : 0;
    ctx.exceptionCode = ExceptionCodeForSignal(sig, ctx.signalCode);
    ctx.threadId = CurrentThreadId();
    if (ucontext != nullptr)
        FillRegisters(static_cast<const ucontext_t*>(ucontext), ctx);
    // A fault just beside the stack pointer is the stack running into its guard page.
    constexpr uint64_t kNearStack = 64 * 1024;
    if (sig == SIGSEGV && ctx.hasRegisters && ctx.faultAddress + kNearStack >= ctx.rsp &&
        ctx.faultAddress <= ctx.rsp + kNearStack)
        ctx.exceptionCode = kStackOverflowCode;
    CaptureStack(ctx, 2);
    if (gHandler != nullptr)
        gHandler(ctx);
    DieBy(sig);
}

void OnTerminate()
{
    EnterCrash(SIGABRT);
    CrashContext ctx;
    ctx.exceptionCode = ExceptionCodeForSignal(0, 0);
    ctx.threadId = CurrentThreadId();
    // getcontext saves only some registers; the others read as 0 rather than as garbage.
    ucontext_t uc;
    std::memset(&uc, 0, sizeof uc);
    if (::getcontext(&uc) == 0)
        FillRegisters(&uc, ctx);
    const uint64_t here = ctx.pc;
    ctx.pc = 0;
    CaptureStack(ctx, 2);  // from the terminate machinery on, down to the throw
    ctx.pc = here;
    if (gHandler != nullptr)
        gHandler(ctx);
    DieBy(SIGABRT);
}

}  // namespace

uint32_t ExceptionCodeForSignal(int signal, int signalCode)
{
    constexpr uint32_t kAccessViolation = 0xC0000005;
    switch (signal) {
    case 0:
        return 0xE06D7363;
    case SIGABRT:
        return 0x40000015;
    case SIGBUS:
        return signalCode == BUS_ADRALN ? 0x80000002 : kAccessViolation;
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV:
            return 0xC0000094;
        case FPE_INTOVF:
            return 0xC0000095;
        case FPE_FLTDIV:
            return 0xC000008E;
        case FPE_FLTOVF:
            return 0xC0000091;
        case FPE_FLTUND:
            return 0xC0000093;
        case FPE_FLTRES:
            return 0xC000008F;
        case FPE_FLTSUB:
            return 0xC000008C;
        default:
            return 0xC0000090;
        }
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    default:
        return kAccessViolation;
    }
}

void InstallCrashSignals(CrashHandler handler)
{
    gHandler = handler;
    if (gInstalled)
        return;
    gInstalled = true;

    // Room for the report to be built even when the thread's own stack is exhausted.
    gAltStack.resize(1 << 20);
    stack_t ss{};
    ss.ss_sp = gAltStack.data();
    ss.ss_size = gAltStack.size();
    ::sigaltstack(&ss, nullptr);

    // The unwinder loads its library on first use; do that now rather than inside a crash.
    void* warm[4];
    ::backtrace(warm, 4);

    struct sigaction sa {};
    sa.sa_sigaction = OnSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &sa, &gPrevious[i]);
    gPreviousTerminate = std::set_terminate(OnTerminate);
}

void RestoreCrashSignals()
{
    if (!gInstalled)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    std::set_terminate(gPreviousTerminate);
    gInstalled = false;
}

// The report, and the crash window after it, run on this stack: room for the window's fonts
// and the display library. Pages are only committed when touched.
constexpr size_t kThreadCrashStackSize = size_t(1) << 20;

ThreadCrashStack::ThreadCrashStack()
{
    void* const memory = ::mmap(nullptr, kThreadCrashStackSize, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t ss{};
    ss.ss_sp = memory;
    ss.ss_size = kThreadCrashStackSize;
    stack_t old{};
    if (::sigaltstack(&ss, &old) != 0) {
        ::munmap(memory, kThreadCrashStackSize);
        return;
    }
    memory_ = memory;
    size_ = kThreadCrashStackSize;
    hadPrevious_ = (old.ss_flags & SS_DISABLE) == 0;
    previousStack_ = old.ss_sp;
    previousSize_ = old.ss_size;
    previousFlags_ = old.ss_flags & ~SS_ONSTACK;
}

ThreadCrashStack::~ThreadCrashStack()
{
    if (memory_ == nullptr)
        return;
    // Whatever the thread had before (a sanitizer's own stack, say) comes back.
    stack_t ss{};
    if (hadPrevious_) {
        ss.ss_sp = previousStack_;
        ss.ss_size = previousSize_;
        ss.ss_flags = previousFlags_;
    } else {
        ss.ss_flags = SS_DISABLE;
    }
    ::sigaltstack(&ss, nullptr);
    ::munmap(memory_, size_);
}

bool IsReadableMemory(uint64_t address, size_t size)
{
    // Reading our own memory through the kernel reports a bad address instead of faulting.
    std::vector<char> sink(size);
    iovec local{sink.data(), size};
    iovec remote{reinterpret_cast<void*>(address), size};
    return ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

namespace {

struct SegmentSearch {
    uint64_t address;
    std::string path;
    int segment = 0;
    uint64_t offset = 0;
    bool found = false;
};

int FindSegment(dl_phdr_info* info, size_t, void* data)
{
    SegmentSearch& search = *static_cast<SegmentSearch*>(data);
    int number = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD)
            continue;
        ++number;
        const uint64_t start = info->dlpi_addr + ph.p_vaddr;
        if (search.address >= start && search.address < start + ph.p_memsz) {
            search.path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            search.segment = number;
            search.offset = search.address - start;
            search.found = true;
            return 1;
        }
    }
    return 0;
}

}  // namespace

bool GetModuleAddress(uint64_t address, std::string& modulePath, int& segment, uint64_t& offset)
{
    SegmentSearch search;
    search.address = address;
    ::dl_iterate_phdr(FindSegment, &search);
    if (!search.found)
        return false;
    if (search.path.empty()) {
        // The program itself has no name in the list.
        char exe[4096];
        const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
        search.path = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
    }
    modulePath = search.path;
    segment = search.segment;
    offset = search.offset;
    return true;
}

bool GetSymbolName(uint64_t address, std::string& name, uint64_t& displacement)
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_sname == nullptr)
        return false;
    name = DemangleSymbol(info.dli_sname);
    displacement = address - reinterpret_cast<uint64_t>(info.dli_saddr);
    return true;
}

std::string DemangleSymbol(const std::string& name)
{
    int status = -1;
    char* const demangled = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    std::string result = status == 0 && demangled != nullptr ? std::string(demangled) : name;
    std::free(demangled);
    return result;
}

std::string SystemVersionText()
{
    utsname u{};
    if (::uname(&u) != 0)
        return "unknown";
    return std::string(u.sysname) + " " + u.release + " " + u.version;
}

unsigned long CurrentThreadId() { return static_cast<unsigned long>(::syscall(SYS_gettid)); }

}  // namespace plat
