// Crashes the crash child on a real X server and checks the window it shows in a screenshot taken
// from the server: its title, size and place, the message, the report's first line in its text
// area and the "Close Now" button, each where the window puts them; then clicks the button and
// checks that the crashed process ends. Run under Xvfb by run-under-xvfb.sh.
// Exit codes: 0 all as expected, 1 not, 77 no X display to test on.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/SystemFontRenderer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr uint32_t kFace = 0xF0F0F0;

struct Shot {
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[size_t(y) * kWidth + size_t(x)]; }
};

Window FindWindowNamed(Display* x, const char* name)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(x, children[i], &title) && title != nullptr) {
            if (std::strcmp(title, name) == 0 && XGetWindowAttributes(x, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(title);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

bool TakeShot(Display* x, Window window, Shot& shot)
{
    XImage* const image = XGetImage(x, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (!image)
        return false;
    shot.rgb.resize(size_t(kWidth) * kHeight);
    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px)
            shot.rgb[size_t(py) * kWidth + size_t(px)] = uint32_t(XGetPixel(image, px, py)) & 0xFFFFFF;
    XDestroyImage(image);
    return true;
}

// The text as the window's font draws it, compared with the shot's dark pixels in the box the
// text must fill from (left, baseline): every pixel the glyphs cover at least half is dark, every
// other one light. Returns the number of wrong pixels (-1 without the font).
int TextMismatches(const Shot& shot, const plat::SystemFontDescription& font, const std::string& text, int left,
                   int top, const char* what)
{
    auto renderer = plat::SystemFontRenderer::Create(font);
    if (!renderer)
        return -1;
    const int width = renderer->TextWidth(text);
    const int height = renderer->GetHeight();
    std::vector<uint8_t> coverage(size_t(width) * size_t(height), 0);
    renderer->Render(text, 0, renderer->GetAscent(), coverage.data(), width, height, width);
    int wrong = 0, inked = 0;
    for (int y = 0; y < height; ++y) {
        for (int cx = 0; cx < width; ++cx) {
            const unsigned a = coverage[size_t(y) * size_t(width) + size_t(cx)];
            if (a > 64 && a < 192)
                continue;  // edges may go either way
            const bool dark = (shot.At(left + cx, top + y) & 0xFF) < 0x80;
            inked += a >= 192;
            wrong += dark != (a >= 192);
        }
    }
    std::printf("%s: %d of %d ink pixels, %d wrong\n", what, inked, width * height, wrong);
    return inked > 20 ? wrong : width * height;
}

void SendPointer(Display* x, Window window, int type, int px, int py)
{
    XEvent e;
    std::memset(&e, 0, sizeof e);
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), px, py, &rootX, &rootY, &child);
    if (type == MotionNotify) {
        e.xmotion.type = MotionNotify;
        e.xmotion.window = window;
        e.xmotion.root = DefaultRootWindow(x);
        e.xmotion.x = px, e.xmotion.y = py, e.xmotion.x_root = rootX, e.xmotion.y_root = rootY;
        e.xmotion.same_screen = True;
    } else {
        e.xbutton.type = type;
        e.xbutton.window = window;
        e.xbutton.root = DefaultRootWindow(x);
        e.xbutton.x = px, e.xbutton.y = py, e.xbutton.x_root = rootX, e.xbutton.y_root = rootY;
        e.xbutton.button = Button1;
        e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        e.xbutton.same_screen = True;
    }
    XSendEvent(x, window, False, 0, &e);
    XFlush(x);
}

// With SHOT_DUMP set, the window's picture goes to that file (PPM) to look at.
void DumpShot(const Shot& shot)
{
    const char* const path = std::getenv("SHOT_DUMP");
    FILE* const file = path ? std::fopen(path, "wb") : nullptr;
    if (!file)
        return;
    std::fprintf(file, "P6 %d %d 255\n", kWidth, kHeight);
    for (const uint32_t pixel : shot.rgb) {
        std::fputc(int(pixel >> 16), file);
        std::fputc(int((pixel >> 8) & 0xFF), file);
        std::fputc(int(pixel & 0xFF), file);
    }
    std::fclose(file);
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Windows come and go while the tree is walked; a vanished one is simply not the one searched.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

int main()
{
    XSetErrorHandler(IgnoreXErrors);
    Display* const x = XOpenDisplay(nullptr);
    if (!x) {
        std::printf("no X display\n");
        return 77;
    }
    const fs::path folder = fs::temp_directory_path() / ("brambleway_crash_window_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(100);
        const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        ::execl(CRASH_CHILD_PATH, CRASH_CHILD_PATH, "null-write", static_cast<char*>(nullptr));
        ::_exit(101);
    }

    int result = 1;
    bool ended = false;
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::steady_clock::now() - start; };
    Window window = 0;
    Shot shot;
    while (elapsed() < std::chrono::seconds(15)) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            std::printf("the crashed program ended before its window was closed\n%s\n",
                        ReadFile(folder / "stderr.txt").c_str());
            break;
        }
        window = window != 0 ? window : FindWindowNamed(x, "Fatal Error!");
        // The window is mapped before it is drawn: wait for the button's frame. A window that
        // cannot be read any more was replaced by another of the same title: look for that one.
        if (window != 0 && !TakeShot(x, window, shot))
            window = 0;
        else if (window != 0 && shot.At(8, 280) == 0x000000 && shot.At(2, 2) == kFace)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    if (!ended && window != 0) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(x, window, &attributes);
        int left = 0, top = 0;
        Window child = 0;
        XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
        std::printf("window %dx%d at (%d, %d)\n", attributes.width, attributes.height, left, top);
        bool good = attributes.width == kWidth && attributes.height == kHeight && left == 64 && top == 64;

        // Background, the report's frame and the button's frame.
        good = good && shot.At(2, 2) == kFace && shot.At(397, 297) == kFace && shot.At(4, 150) == kFace;
        good = good && shot.At(8, 150) == 0x646464 && shot.At(391, 150) == 0x646464 && shot.At(200, 92) == 0x646464;
        good = good && shot.At(8, 280) == 0 && shot.At(391, 280) == 0 && shot.At(200, 268) == 0;
        std::printf("frames %s\n", good ? "right" : "wrong");

        const plat::SystemFontDescription bold{"Arial", 12, true, false, false};
        const plat::SystemFontDescription fixed{"Courier New", 11, false, false, false};
        good = TextMismatches(shot, bold, "An unexpected error has occured!", 10, 8, "message") == 0 && good;
        good = TextMismatches(shot, fixed, "Exception: Access Violation", 11, 95, "report") == 0 && good;
        auto label = plat::SystemFontRenderer::Create(bold);
        if (label) {
            const int labelX = 9 + (382 - label->TextWidth("Close Now")) / 2;
            const int labelY = 269 + (22 - label->GetHeight()) / 2;
            good = TextMismatches(shot, bold, "Close Now", labelX, labelY, "button") == 0 && good;
        }

        // "Close Now" ends the crashed process, by its original signal.
        SendPointer(x, window, MotionNotify, 200, 280);
        SendPointer(x, window, ButtonPress, 200, 280);
        SendPointer(x, window, ButtonRelease, 200, 280);
        const auto clicked = std::chrono::steady_clock::now();
        while (!ended && std::chrono::steady_clock::now() - clicked < std::chrono::seconds(10)) {
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::printf("after the click the program %s\n", ended ? "ended" : "still runs");
        good = good && ended && WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV;
        good = good && ReadFile(folder / "crash.txt").rfind("Exception: Access Violation", 0) == 0;
        result = good ? 0 : 1;
        DumpShot(shot);
    } else if (!ended) {
        std::printf("no window titled \"Fatal Error!\" appeared\n");
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    XCloseDisplay(x);
    fs::remove_all(folder);
    return result;
}
