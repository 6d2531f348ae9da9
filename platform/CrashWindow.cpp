/*
 * Shows a crash message and its report in a fixed-size SDL window painted in software, or writes
 * them to stderr when there is no display or the window cannot be opened. ShowCrashWindow opens a
 * CrashWindowView, which wraps both texts once, then runs its event loop until the user closes it.
 * Input handlers change just the scroll, button and exit state; the loop afterwards repaints the
 * whole picture into a Canvas and copies it to the window.
 */
#include "platform/CrashWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/SystemFontRenderer.h"
#include "platform/TextCodec.h"

namespace plat {

namespace {

struct Box {
    int x, y, w, h;
    // The right and bottom edges lie outside, so two boxes that touch never both claim a pixel.
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The window's client layout, in pixels.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kLeft = 64;
constexpr int kTop = 64;
constexpr Box kMessageBox{8, 8, 384, 84};
constexpr Box kReportBox{8, 92, 384, 168};
constexpr Box kCloseButton{8, 268, 384, 24};
constexpr int kScrollBarWidth = 17;
constexpr int kTextMargin = 2;  // between an edit box's frame and its text

constexpr uint32_t kFace = 0xFFF0F0F0;
constexpr uint32_t kText = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kShadow = 0xFFA0A0A0;
constexpr uint32_t kDarkShadow = 0xFF696969;
constexpr uint32_t kFrame = 0xFF646464;
constexpr uint32_t kTrack = 0xFFE4E4E4;

// Point sizes at 96 pixels per inch, rounded to nearest.
int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

// A 32-bit picture of the client area.
class Canvas {
public:
    // Starts filled with the face colour, so the background needs no painting of its own.
    Canvas() : pixels_(size_t(kWidth) * kHeight, kFace) {}
    uint32_t* Data() { return pixels_.data(); }

    void Fill(const Box& b, uint32_t colour)
    {
        // Limits the loops to the picture, so a box may lie partly or wholly outside it.
        for (int y = std::max(0, b.y); y < std::min(kHeight, b.y + b.h); ++y)
            for (int x = std::max(0, b.x); x < std::min(kWidth, b.x + b.w); ++x)
                pixels_[size_t(y) * kWidth + size_t(x)] = colour;
    }
    // The bottom and right edges are drawn last and so own the two corners they share with the top
    // and left. A light topLeft with a dark bottomRight looks raised.
    void Frame(const Box& b, uint32_t topLeft, uint32_t bottomRight)
    {
        Fill({b.x, b.y, b.w, 1}, topLeft);
        Fill({b.x, b.y, 1, b.h}, topLeft);
        Fill({b.x, b.y + b.h - 1, b.w, 1}, bottomRight);
        Fill({b.x + b.w - 1, b.y, 1, b.h}, bottomRight);
    }
    // Text in the colour with its pen at (x, baseline), cut to the clip box.
    void Text(SystemFontRenderer& font, const std::string& text, int x, int baseline, const Box& clip, uint32_t colour)
    {
        // The coverage map is as large as the clip box and cleared for each call; the pen is moved
        // to be relative to the box's corner.
        coverage_.assign(size_t(clip.w) * size_t(clip.h), 0);
        font.Render(text, x - clip.x, baseline - clip.y, coverage_.data(), clip.w, clip.h, clip.w);
        for (int y = 0; y < clip.h; ++y) {
            for (int cx = 0; cx < clip.w; ++cx) {
                const unsigned a = coverage_[size_t(y) * size_t(clip.w) + size_t(cx)];
                const int px = clip.x + cx, py = clip.y + y;
                if (a == 0 || px < 0 || py < 0 || px >= kWidth || py >= kHeight)
                    continue;
                uint32_t& dst = pixels_[size_t(py) * kWidth + size_t(px)];
                uint32_t out = 0xFF000000;
                for (int shift = 0; shift < 24; shift += 8) {
                    const unsigned d = (dst >> shift) & 0xFF, s = (colour >> shift) & 0xFF;
                    // Blends each channel by coverage, with 127 added to round to nearest. Black
                    // over 240 at coverage 128 gives (240 * 127 + 127) / 255 = 120; coverage 255
                    // gives exactly the text colour.
                    out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
                }
                dst = out;
            }
        }
    }

private:
    std::vector<uint32_t> pixels_;
    std::vector<uint8_t> coverage_;
};

// Breaks text into lines at CR LF or LF, then wraps each at blanks to fit the width, the way a
// multi-line edit box without horizontal scrolling does; a word wider than a line is cut.
std::vector<std::string> WrapLines(SystemFontRenderer& font, const std::string& text, int width)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets an empty text through once, so the result always has at least one line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        std::replace(paragraph.begin(), paragraph.end(), '\t', ' ');
        while (font.TextWidth(paragraph) > width) {
            // Starting at one character makes every pass shorten the paragraph, even when a single
            // character is wider than the line.
            size_t fit = 1;
            while (fit < paragraph.size() && font.TextWidth(paragraph.substr(0, fit + 1)) <= width)
                ++fit;
            // The search includes the character just after the fitting part. With room for five
            // characters, "hello world" has fit = 5, finds the blank at 5 and keeps "hello" whole.
            // A blank at position 0 is refused, as it would produce an empty line.
            const size_t blank = paragraph.rfind(' ', fit);
            const size_t cut = blank != std::string::npos && blank > 0 ? blank : fit;
            lines.push_back(paragraph.substr(0, cut));
            // The blanks at the break are dropped rather than indenting the next line.
            const size_t next = paragraph.find_first_not_of(' ', cut);
            paragraph = next == std::string::npos ? std::string() : paragraph.substr(next);
        }
        lines.push_back(paragraph);
        if (end == text.size())
            break;
        start = end + 1;
    }
    // A report ends in a line break; that makes no line of its own.
    while (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

// Run, and the drawing and scrolling below it, use the window and fonts unchecked, so Run may be
// called only after Open returned true. The destructor also cleans up after an Open that stopped
// halfway.
class CrashWindowView {
public:
    bool Open(const std::string& title, const std::string& message, const std::string& report)
    {
        // Rounded to whole pixels, 9 points become (864 + 36) / 72 = 12 and 8 points become 11.
        SystemFontDescription bold{"Arial", PointsToPixels(9), true, false, false};
        SystemFontDescription fixed{"Courier New", PointsToPixels(8), false, false, false};
        messageFont_ = SystemFontRenderer::Create(bold);
        reportFont_ = SystemFontRenderer::Create(fixed);
        if (!messageFont_ || !reportFont_)
            return false;
        messageLines_ = WrapLines(*messageFont_, message, kMessageBox.w - 2 * kTextMargin);
        reportLines_ = WrapLines(*reportFont_, report, ReportText().w);

        // The program may already have video running; this records whether the destructor has to
        // shut it down.
        ownsVideo_ = SDL_WasInit(SDL_INIT_VIDEO) == 0;
        if (ownsVideo_ && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        window_ = SDL_CreateWindow(Cp1252ToUtf8(title).c_str(), kLeft, kTop, kWidth, kHeight, SDL_WINDOW_SHOWN);
        if (window_ == nullptr)
            return false;
        SDL_RaiseWindow(window_);
        return true;
    }

    ~CrashWindowView()
    {
        if (window_ != nullptr)
            SDL_DestroyWindow(window_);
        if (ownsVideo_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Until "Close Now" or the window's close box.
    void Run()
    {
        // Events for the program's other windows can arrive in the same queue; the ID tells them
        // apart.
        const Uint32 id = SDL_GetWindowID(window_);
        bool dirty = true;
        while (!exit_) {
            if (dirty) {
                Draw();
                dirty = false;
            }
            SDL_Event e;
            // On a timeout nothing has changed, so the picture is not drawn again.
            if (SDL_WaitEventTimeout(&e, 100) == 0)
                continue;
            // Any event leads to a repaint, so an uncovered window is refreshed and the handlers
            // need not report what they changed.
            dirty = true;
            switch (e.type) {
            case SDL_QUIT:
                exit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE)
                    exit_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT)
                    MouseDown(e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT)
                    MouseUp(e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.windowID == id)
                    MouseMove(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEWHEEL:
                // SDL counts a wheel turn away from the user as positive, while scrolling up means
                // a smaller top line, hence the minus sign. One notch moves three lines.
                if (e.wheel.windowID == id)
                    ScrollBy(-3 * e.wheel.y);
                break;
            case SDL_KEYDOWN:
                if (e.key.windowID == id)
                    Key(e.key.keysym.sym);
                break;
            default:
                break;
            }
        }
    }

private:
    // The area inside the frame, the margins and the scroll bar: 384 - 2 - 4 - 17 = 361 pixels
    // wide and 162 high. Open wraps the report to this same width, so the wrapped lines match what
    // Draw shows.
    static Box ReportText()
    {
        return {kReportBox.x + 1 + kTextMargin, kReportBox.y + 1 + kTextMargin,
                kReportBox.w - 2 - 2 * kTextMargin - kScrollBarWidth, kReportBox.h - 2 - 2 * kTextMargin};
    }
    static Box ScrollBar()
    {
        return {kReportBox.x + kReportBox.w - 1 - kScrollBarWidth, kReportBox.y + 1, kScrollBarWidth, kReportBox.h - 2};
    }
    static Box UpArrow()
    {
        const Box s = ScrollBar();
        return {s.x, s.y, s.w, kScrollBarWidth};
    }
    static Box DownArrow()
    {
        const Box s = ScrollBar();
        return {s.x, s.y + s.h - kScrollBarWidth, s.w, kScrollBarWidth};
    }

    // Counts whole lines only, and at least one so that paging always moves.
    int VisibleLines() const { return std::max(1, ReportText().h / reportFont_->GetHeight()); }
    // The top line at which the last report line sits at the bottom of the box; 0 when everything
    // fits.
    int MaxTop() const { return std::max(0, int(reportLines_.size()) - VisibleLines()); }
    void ScrollBy(int lines) { topLine_ = std::clamp(topLine_ + lines, 0, MaxTop()); }

    // The thumb's place in the track between the arrows.
    Box Thumb() const
    {
        const Box s = ScrollBar();
        const int track = s.h - 2 * kScrollBarWidth;
        const int total = std::max(1, int(reportLines_.size()));
        const int length = std::clamp(track * VisibleLines() / total, 8, track);
        const int top = MaxTop() == 0 ? 0 : (track - length) * topLine_ / MaxTop();
        return {s.x, s.y + kScrollBarWidth + top, s.w, length};
    }

    // The order of the tests matters: the scroll bar's box also covers the arrows and the thumb,
    // so it comes last and then means the bare track.
    void MouseDown(int x, int y)
    {
        if (kCloseButton.Contains(x, y)) {
            pressed_ = hover_ = true;
        } else if (UpArrow().Contains(x, y)) {
            ScrollBy(-1);
        } else if (DownArrow().Contains(x, y)) {
            ScrollBy(1);
        } else if (Thumb().Contains(x, y)) {
            // The drag keeps its starting point, and MouseMove works from there instead of adding
            // small steps, so rounding errors do not pile up.
            dragFrom_ = y;
            dragTop_ = topLine_;
        } else if (ScrollBar().Contains(x, y)) {
            // A press on the bare track moves one page towards the pointer.
            ScrollBy(y < Thumb().y ? -VisibleLines() : VisibleLines());
        }
    }
    void MouseMove(int x, int y)
    {
        // While the button is held, it pops up when the pointer leaves it and sinks again when the
        // pointer returns.
        if (pressed_)
            hover_ = kCloseButton.Contains(x, y);
        if (dragFrom_ >= 0) {
            const Box thumb = Thumb();
            // The pixels the thumb can travel, the inverse of the sum in Thumb. With 99 pixels of
            // room and a largest top line of 36, dragging 11 pixels moves 4 lines. When the whole
            // report fits the room is 0, and the check avoids dividing by it.
            const int room = ScrollBar().h - 2 * kScrollBarWidth - thumb.h;
            if (room > 0)
                topLine_ = std::clamp(dragTop_ + (y - dragFrom_) * MaxTop() / room, 0, MaxTop());
        }
    }
    void MouseUp(int x, int y)
    {
        // A push button acts when released over itself.
        if (pressed_ && kCloseButton.Contains(x, y))
            exit_ = true;
        // Any left release ends both the press and the drag, so letting go away from the button
        // cancels the click.
        pressed_ = hover_ = false;
        dragFrom_ = -1;
    }
    void Key(SDL_Keycode key)
    {
        switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
        case SDLK_ESCAPE:
            exit_ = true;  // the default button
            break;
        case SDLK_UP:
            ScrollBy(-1);
            break;
        case SDLK_DOWN:
            ScrollBy(1);
            break;
        case SDLK_PAGEUP:
            ScrollBy(-VisibleLines());
            break;
        case SDLK_PAGEDOWN:
            ScrollBy(VisibleLines());
            break;
        case SDLK_HOME:
            topLine_ = 0;
            break;
        case SDLK_END:
            topLine_ = MaxTop();
            break;
        default:
            break;
        }
    }

    // The rows are 1, 3, 5 and 7 pixels wide, starting at the tip. The up arrow's tip is at cy - 2
    // with rows going down, the down arrow's at cy + 1 with rows going up.
    void DrawArrow(Canvas& canvas, const Box& b, bool up)
    {
        canvas.Fill(b, kFace);
        canvas.Frame(b, kWhite, kDarkShadow);
        const int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
        for (int row = 0; row < 4; ++row) {
            const int y = up ? cy - 2 + row : cy + 1 - row;
            canvas.Fill({cx - row, y, 2 * row + 1, 1}, kText);
        }
    }

    // Paints from back to front, since each step simply overwrites what lies below it.
    void Draw()
    {
        Canvas canvas;
        // The message: a read-only edit box without a frame.
        const Box messageText{kMessageBox.x + kTextMargin, kMessageBox.y, kMessageBox.w - 2 * kTextMargin,
                              kMessageBox.h};
        for (size_t i = 0; i < messageLines_.size(); ++i)
            canvas.Text(*messageFont_, messageLines_[i], messageText.x,
                        messageText.y + int(i) * messageFont_->GetHeight() + messageFont_->GetAscent(), messageText,
                        kText);

        // The report: framed, with its vertical scroll bar.
        canvas.Frame(kReportBox, kFrame, kFrame);
        const Box text = ReportText();
        const int lineHeight = reportFont_->GetHeight();
        // One row more than fits whole is tried, so a partly visible last line is drawn and cut
        // off by the clip box.
        for (int row = 0; row < VisibleLines() + 1 && topLine_ + row < int(reportLines_.size()); ++row)
            canvas.Text(*reportFont_, reportLines_[size_t(topLine_ + row)], text.x,
                        text.y + row * lineHeight + reportFont_->GetAscent(), text, kText);
        // The track goes first; the arrows and the thumb are painted over it.
        canvas.Fill(ScrollBar(), kTrack);
        DrawArrow(canvas, UpArrow(), true);
        DrawArrow(canvas, DownArrow(), false);
        const Box thumb = Thumb();
        canvas.Fill(thumb, kFace);
        canvas.Frame(thumb, kWhite, kDarkShadow);

        // "Close Now", the default push button: a dark outer frame, then raised or sunken.
        const bool down = pressed_ && hover_;
        canvas.Frame(kCloseButton, kText, kText);
        // Lies one pixel inside the outer frame, and also serves as the clip box for the label.
        const Box inner{kCloseButton.x + 1, kCloseButton.y + 1, kCloseButton.w - 2, kCloseButton.h - 2};
        if (down)
            canvas.Frame(inner, kShadow, kShadow);
        else
            canvas.Frame(inner, kWhite, kDarkShadow);
        const std::string label = "Close Now";
        // Centred, then shifted one pixel right and down while pressed so that the label moves
        // with the button.
        const int labelX = inner.x + (inner.w - messageFont_->TextWidth(label)) / 2 + (down ? 1 : 0);
        const int labelY =
            inner.y + (inner.h - messageFont_->GetHeight()) / 2 + messageFont_->GetAscent() + (down ? 1 : 0);
        canvas.Text(*messageFont_, label, labelX, labelY, inner, kText);

        Present(canvas);
    }

    void Present(Canvas& canvas)
    {
        // Fetched anew for each repaint, because SDL invalidates the window's surface when the
        // window is resized.
        SDL_Surface* const target = SDL_GetWindowSurface(window_);
        if (target == nullptr)
            return;
        // Wraps the canvas's pixels without copying them, so the canvas must outlive this surface.
        // The blit converts to whatever format the window uses.
        SDL_Surface* const source = SDL_CreateRGBSurfaceWithFormatFrom(canvas.Data(), kWidth, kHeight, 32, kWidth * 4,
                                                                       SDL_PIXELFORMAT_ARGB8888);
        if (source == nullptr)
            return;
        SDL_BlitSurface(source, nullptr, target, nullptr);
        // Frees just the wrapper; the pixels stay with the canvas.
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurface(window_);
    }

    SDL_Window* window_ = nullptr;
    bool ownsVideo_ = false;
    std::unique_ptr<SystemFontRenderer> messageFont_;
    std::unique_ptr<SystemFontRenderer> reportFont_;
    std::vector<std::string> messageLines_;
    std::vector<std::string> reportLines_;
    // The first report line shown, kept within 0 and MaxTop().
    int topLine_ = 0;
    bool exit_ = false;
    // Set from a press on "Close Now" until the release; hover_ says whether the pointer is still
    // over it. The button looks sunken only when both are set.
    bool pressed_ = false;
    bool hover_ = false;
    // The pointer's y where the thumb drag began, or -1 when there is none; a drag starts inside
    // the thumb, so a real value is never negative.
    int dragFrom_ = -1;
    int dragTop_ = 0;
};

}  // namespace

// Judges by the environment alone, without connecting, so opening a window can still fail after
// this returns true.
bool HasDisplay()
{
    const char* const driver = std::getenv("SDL_VIDEODRIVER");
    // These drivers show nothing on a screen, so a window there would wait for a click nobody can
    // make.
    if (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0 ||
                              std::strcmp(driver, "none") == 0))
        return false;
    const char* const x11 = std::getenv("DISPLAY");
    const char* const wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as not set.
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

void ShowCrashWindow(const std::string& title, const std::string& message, const std::string& report)
{
    if (HasDisplay()) {
        CrashWindowView view;
        // A failed Open falls through to stderr, so the report still appears somewhere.
        if (view.Open(title, message, report)) {
            view.Run();
            return;
        }
    }
    std::fprintf(stderr, "%s\n%s\n\n%s\n", title.c_str(), message.c_str(), report.c_str());
    std::fflush(stderr);
}

std::string MediaLibraryVersionText()
{
    SDL_version v;
    // Asks the library loaded at run time, which can differ from the headers the program was built
    // with.
    SDL_GetVersion(&v);
    char text[64];
    std::snprintf(text, sizeof text, "SDL Ver: %d.%d.%d", v.major, v.minor, v.patch);
    return text;
}

}  // namespace plat
