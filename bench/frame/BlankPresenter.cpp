// The floor the game's frames are measured against: a blank SDL window that does only what the
// game's present does (an 800 x 600 picture uploaded to a streaming texture and shown scaled to
// fit the window, full screen by default) at a fixed rate, and reports the same figures as the
// frame probe. Arguments: [seconds] [rate in Hz] [--windowed].
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "FrameClock.h"

// The options are read first, then SDL's window, renderer and texture are made, each from the one
// before. The loop draws, presents and stamps the time of each frame, then sleeps until the next
// deadline. Once the set time has passed, the stamps become gaps between frames, and one line of
// figures is printed.
int main(int argc, char** argv)
{
    double seconds = 8.0;
    double rate = 60.0;
    bool windowed = false;
    int number = 0;
    for (int i = 1; i < argc; ++i) {
        // Only the other arguments are counted, so the flag may stand anywhere; text that is not a
        // number reads as 0 and is raised to 1.
        if (std::strcmp(argv[i], "--windowed") == 0)
            windowed = true;
        else if (number++ == 0)
            seconds = std::max(1.0, std::atof(argv[i]));
        else
            rate = std::max(1.0, std::atof(argv[i]));
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "blank presenter: no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("blank", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                         SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL | (windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP));
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 800, 600)
                 : nullptr;
    // A failed window or renderer leaves the texture null too, so this one test covers all three.
    if (!texture) {
        std::fprintf(stderr, "blank presenter: no window: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<uint32_t> pixels(800 * 600);
    std::vector<double> presents;
    const double period = 1000.0 / rate;
    const double start = FrameNowMs();
    const double startCpu = FrameProcessCpuMs();
    double next = start;
    for (int frame = 0; FrameNowMs() - start < seconds * 1000.0; ++frame) {
        SDL_Event event;
        // Events are drained and dropped, so a close request does not end the run; only the clock
        // does.
        while (SDL_PollEvent(&event)) {
        }
        std::fill(pixels.begin(), pixels.end(), 0xFF000000u | uint32_t(frame & 0xFF));
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 800 * 4);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        SDL_Rect dest{0, 0, outW, outH};
        // Cross-multiplying compares the aspect ratios in whole numbers. At 1920 x 1080, 1152000 >
        // 864000, so the picture is 1440 wide with bars of 240 at each side.
        if (outW * 600 > outH * 800) {
            dest.w = outH * 800 / 600;
            dest.x = (outW - dest.w) / 2;
        } else {
            dest.h = outW * 600 / 800;
            dest.y = (outH - dest.h) / 2;
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &dest);
        SDL_RenderPresent(renderer);
        presents.push_back(FrameNowMs());
        // Deadlines advance by whole periods, so a sleep that overruns does not slow the average
        // rate. A late frame restarts the schedule from now instead of causing a burst to catch
        // up.
        next += period;
        const double wait = next - FrameNowMs();
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
        else
            next = FrameNowMs();
    }
    const double elapsed = FrameNowMs() - start;
    const double cpu = FrameProcessCpuMs() - startCpu;
    std::vector<double> gaps;
    for (size_t i = 1; i < presents.size(); ++i)
        gaps.push_back(presents[i] - presents[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    std::printf("%-20s  draws/s %6.1f  median gap %5.1f ms  worst gap %6.1f ms  cpu %5.1f %%\n", "blank SDL window",
                double(presents.size()) * 1000.0 / elapsed, gaps.empty() ? 0.0 : gaps[gaps.size() / 2],
                gaps.empty() ? 0.0 : gaps.back(), cpu * 100.0 / elapsed);
    // The texture goes before its renderer, because destroying the renderer frees its textures as
    // well.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
