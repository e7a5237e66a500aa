// What the idle benchmarks share: the process's share of one core (its user and system time,
// all threads, over the wall time) while a loop runs, the focus moved to a window or away from
// it, a virtual game controller, and an input handed in from another thread while the loop
// sleeps, timed to the present of the frame that shows it. Benchmark thread only.
#pragma once

#include "render/RALDriver.h"

#include <SDL.h>

#include <sys/resource.h>

#include <chrono>
#include <thread>

namespace bench_idle {

// The wall time each share is measured over.
constexpr double measuredSeconds = 10.0;

// The screens measured, each as a counter "NAME" plus a variant's suffix.
constexpr const char* screens[] = {"welcome", "main menu", "mode information", "table waiting for a deal",
    "options over the table", "side game waiting", "win screen waiting"};
struct Variant {
    const char* suffix;
    bool focused;
    bool controller;
};
constexpr Variant variants[] = {{" %", true, false}, {", unfocused %", false, false}, {", controller %", true, true}};

inline double processSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1.0e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs turn() for measuredSeconds of wall time: the process's share of one core, in percent.
template <typename Turn> double shareOfCore(Turn turn)
{
    const auto start = std::chrono::steady_clock::now();
    const double processStart = processSeconds();
    double wall = 0.0;
    while (wall < measuredSeconds) {
        turn();
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return 100.0 * (processSeconds() - processStart) / wall;
}

// Gives the window the keyboard and waits (at most 5 s) until SDL says so.
inline bool focus(SDL_Window* window)
{
    SDL_SetWindowInputFocus(window);
    for (int i = 0; i < 500; ++i) {
        SDL_PumpEvents();
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS)
            return true;
        SDL_Delay(10);
    }
    return false;
}

// A small window in front that takes the keyboard, as another program's would.
class OtherWindow {
public:
    OtherWindow()
        : window_(SDL_CreateWindow("other", 0, 0, 64, 64, SDL_WINDOW_SHOWN))
    {
    }
    ~OtherWindow()
    {
        if (window_)
            SDL_DestroyWindow(window_);
    }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;
    // Takes the focus from the window (false when it could not).
    bool TakeFocusFrom(SDL_Window* window)
    {
        if (!window_ || !focus(window_))
            return false;
        for (int i = 0; i < 500 && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS); ++i) {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
        return !(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS);
    }

private:
    SDL_Window* window_;
};

// A virtual game controller with the standard buttons and axes, plugged in for its lifetime.
class VirtualController {
public:
    VirtualController()
    {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            return;
        started_ = true;
        index_ = SDL_JoystickAttachVirtual(
            SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    }
    ~VirtualController()
    {
        if (index_ >= 0)
            SDL_JoystickDetachVirtual(index_);
        if (started_)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;
    bool plugged() const { return index_ >= 0; }

private:
    bool started_ = false;
    int index_ = -1;
};

// When the last frame was shown: the system's driver table with its swap and its present of
// rectangles timed, for the game's window to draw through (install it before the window opens).
inline std::chrono::steady_clock::time_point lastPresent;
inline const JX::RAL::Driver& presentTimingDriver()
{
    static const JX::RAL::Driver table = [] {
        JX::RAL::Driver d = JX::RAL::systemDriver();
        d.swapWindow = [](SDL_Window* window) {
            JX::RAL::systemDriver().swapWindow(window);
            lastPresent = std::chrono::steady_clock::now();
        };
        d.presentRegion = [](SDL_Window* window, GLint x, GLint y, GLsizei width, GLsizei height) {
            JX::RAL::systemDriver().presentRegion(window, x, y, width, height);
            lastPresent = std::chrono::steady_clock::now();
        };
        return d;
    }();
    return table;
}

// Input while the loop sleeps: a key pushed into SDL's queue from another thread a while after
// the turn has begun (SDL wakes the waiting loop with an event of its own through the window
// system); the time from the push to the present of the frame that shows it (the loop wakes,
// handles it and draws its frame) in milliseconds. turn() must return once it has shown that
// frame, drawing through presentTimingDriver.
template <typename Turn> double inputToFrameMilliseconds(SDL_Keycode key, Turn turn)
{
    std::chrono::steady_clock::time_point pushed;
    std::thread typist([key, &pushed] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        SDL_Event event {};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.timestamp = SDL_GetTicks();
        pushed = std::chrono::steady_clock::now();
        SDL_PushEvent(&event);
    });
    turn();
    typist.join();
    return std::chrono::duration<double, std::milli>(lastPresent - pushed).count();
}

} // namespace bench_idle
