// The floor the game's figures are put beside: a bare SDL2 + OpenGL window (no engine) doing
// the least each figure needs, measured in the same run. Its first frame; a frame of three
// full-window textured layers blended over each other (an overdraw of 3); and the peak
// memory of the window with one 1024 x 1024 texture. They need a display (xvfb-run -a).
#include "BenchWindow.h"
#include "IdleShare.h"
#include "PeakMemory.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int textureSide = 1024;
constexpr int layers = 3;

// A window with an OpenGL context, its pixels mapped 1:1, y down.
class BareWindow {
public:
    BareWindow(int width, int height, Uint32 shown)
        : width_(width)
        , height_(height)
    {
        failure_ = prepareDisplay();
        if (failure_)
            return;
        failure_ = "no window with OpenGL could be opened";
        // SDL's start of the video, as the game's (tried again when a busy display does not
        // answer at once), and nothing else of the render layer.
        if (!JX::RAL::startVideo())
            return;
        videoStarted_ = true;
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
            SDL_WINDOW_OPENGL | shown);
        if (!window_)
            return;
        context_ = SDL_GL_CreateContext(window_);
        if (!context_)
            return;
        if (glewInit() != GLEW_OK) {
            failure_ = "OpenGL's functions could not be loaded";
            return;
        }
        failure_ = nullptr;
        SDL_GL_SetSwapInterval(0);
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    ~BareWindow()
    {
        if (texture_)
            glDeleteTextures(1, &texture_);
        if (context_)
            SDL_GL_DeleteContext(context_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (videoStarted_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;

    // Null when the window is ready to draw, else the reason it is not.
    const char* failure() const { return failure_; }
    int width() const { return width_; }
    SDL_Window* window() const { return window_; }
    int height() const { return height_; }

    // Uploads a picture with an alpha ramp, keeping no copy of its pixels.
    void UploadTexture()
    {
        std::vector<uint8_t> rgba(size_t(textureSide) * textureSide * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            const size_t pixel = i / 4;
            rgba[i] = uint8_t(pixel % textureSide / 4);
            rgba[i + 1] = uint8_t(pixel / textureSide / 4);
            rgba[i + 2] = 128;
            rgba[i + 3] = uint8_t(255 - pixel / textureSide / 8);
        }
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureSide, textureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    // Clears and draws the texture over the whole window that many times, blended.
    void DrawLayers(int count) const
    {
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const float w = float(width_);
        const float h = float(height_);
        for (int i = 0; i < count; ++i) {
            glBegin(GL_QUADS);
            glTexCoord2f(0.0f, 0.0f);
            glVertex2f(0.0f, 0.0f);
            glTexCoord2f(1.0f, 0.0f);
            glVertex2f(w, 0.0f);
            glTexCoord2f(1.0f, 1.0f);
            glVertex2f(w, h);
            glTexCoord2f(0.0f, 1.0f);
            glVertex2f(0.0f, h);
            glEnd();
        }
    }
    // Presents the frame and waits until the driver has finished it.
    void Present() const
    {
        SDL_GL_SwapWindow(window_);
        uint8_t pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    const char* failure_ = nullptr;
    GLuint texture_ = 0;
    int width_;
    int height_;
    bool videoStarted_ = false;
};

// From starting the video to the first cleared frame presented, in a shown window as the
// game's.
void BM_FloorFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        {
            BareWindow window(960, 640, SDL_WINDOW_SHOWN);
            if (window.failure()) {
                state.SkipWithError(window.failure());
                return;
            }
            window.DrawLayers(0);
            window.Present();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FloorFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// What every frame of a screen with three full-window layers costs on this machine.
void BM_FloorThreeLayersFrame(benchmark::State& state)
{
    BareWindow window(int(state.range(0)), int(state.range(1)), SDL_WINDOW_HIDDEN);
    if (window.failure()) {
        state.SkipWithError(window.failure());
        return;
    }
    window.UploadTexture();
    for (auto _ : state) {
        window.DrawLayers(layers);
        window.Present();
    }
    // Every layer covers the window once.
    state.counters["overdraw"] = layers;
    state.counters["filled"] = layers;
}
BENCHMARK(BM_FloorThreeLayersFrame)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The least an idle window costs: a bare window that shows one cleared frame and then waits
// for events, handling each (and drawing a cleared frame for a key), focused, with another
// window in front, and with a virtual game controller plugged in; the counters carry the names
// of the game's idle screens (IdleBench.cpp) so that each figure stands beside its floor.
void BM_FloorIdle(benchmark::State& state)
{
    for (auto _ : state) {
        BareWindow window(960, 640, SDL_WINDOW_SHOWN);
        if (window.failure() || !bench_idle::focus(window.window())) {
            state.SkipWithError(window.failure() ? window.failure() : "the window did not get the keyboard");
            return;
        }
        window.DrawLayers(0);
        window.Present();
        const auto turn = [&window] {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, 1000) == 1 && event.type == SDL_KEYDOWN) {
                window.DrawLayers(0);
                window.Present();
                bench_idle::lastPresent = std::chrono::steady_clock::now();
            }
        };
        for (const bench_idle::Variant& variant : bench_idle::variants) {
            std::unique_ptr<bench_idle::OtherWindow> other;
            if (!variant.focused) {
                other = std::make_unique<bench_idle::OtherWindow>();
                other->TakeFocusFrom(window.window());
            }
            std::unique_ptr<bench_idle::VirtualController> pad;
            if (variant.controller)
                pad = std::make_unique<bench_idle::VirtualController>();
            const double share = bench_idle::shareOfCore(turn);
            for (const char* screen : bench_idle::screens)
                state.counters[std::string(screen) + variant.suffix] = share;
            pad.reset();
            other.reset();
            bench_idle::focus(window.window());
        }
        constexpr int presses = 10;
        double sum = 0.0;
        for (int i = 0; i < presses; ++i)
            sum += bench_idle::inputToFrameMilliseconds(SDLK_RIGHT, turn);
        state.counters["latency ms"] = sum / presses;
    }
}
BENCHMARK(BM_FloorIdle)->Unit(benchmark::kMillisecond)->Iterations(1);

bool floorWithTexture()
{
    BareWindow window(960, 640, SDL_WINDOW_HIDDEN);
    if (window.failure())
        return false;
    window.UploadTexture();
    window.DrawLayers(1);
    window.Present();
    return true;
}
[[maybe_unused]] const bool floorWithTextureAdded = bench_memory::addCase("floor-texture", floorWithTexture);

void BM_FloorPeakMemory(benchmark::State& state)
{
    bench_memory::measurePeak(
        state, "floor-texture", "the bare window with its texture did not run (a display is needed)");
}
BENCHMARK(BM_FloorPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
