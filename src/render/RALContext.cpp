/*
 * Opens the OpenGL context on a window, judges whether the driver can run the game, and puts the
 * state cache into a known default before any drawing. openContext creates and checks the context;
 * createContext and tryCreateContext then either call setDefaultState or tear everything down
 * again. When the driver is judged unusable, createContext shows a warning and, if the player
 * agrees, carries on anyway; otherwise it exits the process. The other functions send swaps, swap
 * interval, fullscreen requests and cursor visibility through the active driver table. Each of
 * those sends only when a context exists or when the stored value actually changes.
 */
#include "core/TString.h"
#include "render/RALDriver.h"
#include "render/RALState.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace JX::RAL {

namespace {

constexpr const char* warningTitle = "Sorry, fatal error";
constexpr const char* noAccelerationText
    = "Your graphic-card's driver (or the hardware itself)\nis not properly installed or too old.\n"
      "OpenGL hardware acceleration is not available.\nMinimum game requirements not met.\n"
      "Please (re)install the coresponding drivers, then try again.";
constexpr const char* tryAnywayText
    = "\n\nTry running the game anyway although it will most likely run very slowly and probably also with "
      "corrupt graphics output?\n(Hint: use Alt+F4 at any time to exit)";

// The oldest OpenGL that runs the game.
constexpr int minimumMajor = 1;
// A version text that parses as 1.5 or higher passes, so "1.4.0" fails and "2.1 Mesa" passes.
constexpr int minimumMinor = 5;

// The outcome of opening a context: whether the game can run on it, plus the renderer lines that
// are added to the warning text.
struct ContextCheck {
    bool usable = false;
    TString info;
};

const char* glText(GLenum name)
{
    return reinterpret_cast<const char*>(driver().getString(name));
}

bool versionIsEnough(const char* version)
{
    int major = 0;
    int minor = 0;
    // Only the leading "major.minor" is read. A null text or one that does not start with two
    // numbers counts as too old.
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2)
        return false;
    return major > minimumMajor || (major == minimumMajor && minor >= minimumMinor);
}

// 2.2 first, then 2.0, then whatever the driver gives by default.
void* createFirstContext(SDL_Window* window)
{
    const int versions[][2] = {{2, 2}, {2, 0}, {0, 0}};
    // The {0, 0} entry comes last, so the driver's default context is taken only when neither 2.2
    // nor 2.0 can be created.
    for (const auto& version : versions) {
        if (void* context = driver().createContext(window, version[0], version[1]))
            return context;
    }
    return nullptr;
}

ContextCheck openContext(SDL_Window* window)
{
    State& s = state();
    const Driver& d = driver();
    ContextCheck check;
    // The window is recorded even when no context results, so destroyContext and the present calls
    // still see it.
    s.window = window;
    s.context = window != nullptr ? createFirstContext(window) : nullptr;
    // On failure check.usable stays false. s.context may still hold a context that could not be
    // made current; createContext reads that to decide whether to offer "try anyway".
    if (s.context == nullptr || !d.makeCurrent(window, s.context))
        return check;
    const char* renderer = glText(GL_RENDERER);
    const char* vendor = glText(GL_VENDOR);
    const char* version = glText(GL_VERSION);
    // The info text is added only when all three strings could be read; otherwise the warning goes
    // out without it.
    if (renderer != nullptr && vendor != nullptr && version != nullptr)
        check.info.format(
            "\n\nOpenGL Info:\nRenderer: %s\nVendor: %s\nVersion: %s", renderer, vendor, version);
    const bool extensions = d.loadExtensions();
    // A generic software fallback that names itself so cannot run the game.
    const bool generic = renderer != nullptr && std::strstr(renderer, "GDI Generic") != nullptr;
    check.usable = extensions && versionIsEnough(version) && !generic;
    return check;
}

void setDefaultState()
{
    const Driver& d = driver();
    // The cache is reset first, so every request below is recorded against a clean cache rather
    // than compared with values from an earlier context.
    resetCache();
    enable(Capability::Texture2D);
    for (Capability capability : {Capability::Blend, Capability::ScissorTest, Capability::Lighting,
             Capability::Light0, Capability::CullFace, Capability::Multisample, Capability::Normalize,
             Capability::Dither, Capability::DepthTest, Capability::ColorMaterial, Capability::ColorLogicOp})
        disable(capability);
    // Forgetting the applied pointers makes the next draw send every client array pointer again
    // for this context.
    for (ArraySlot& slot : state().slots)
        slot.applied = nullptr;
    for (ClientArray array :
        {ClientArray::Vertex, ClientArray::TexCoord, ClientArray::Color, ClientArray::Normal})
        disableClientArray(array);
    enableClientArray(ClientArray::Vertex);
    setBlendFunc(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha);
    setShadingMode(ShadingMode::Flat);
    setDepthMask(false);
    d.fogi(GL_FOG_MODE, GL_LINEAR);
    d.fogf(GL_FOG_DENSITY, 0.3f);
    d.fogf(GL_FOG_START, 17.0f);
    d.fogf(GL_FOG_END, 34.0f);
    d.hint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
    d.hint(GL_FOG_HINT, GL_FASTEST);
    d.hint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
    d.hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    d.hint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    d.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
    setTexEnvMode(TexEnvMode::Modulate);
    // Makes every applied capability bit the opposite of the requested one, masked to the
    // capability count. The next flush then finds a difference in each capability and sends it.
    state().appliedCapabilities = ~state().requestedCapabilities & ((1u << capabilityCount) - 1);
    state().appliedBlend = 0;
    setClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // The clear is sent at once, so the first frame starts from black buffers with a zero alpha.
    clear(ClearAllBuffers);
    setTexEnvMode(TexEnvMode::Modulate);
    resetState();
    setSwapInterval(true);
}

const char* versionText()
{
    const char* version = glText(GL_VERSION);
    return version != nullptr ? version : "";
}

} // namespace

// Returns true on the first successful start. After three failures, each followed by a 50 ms
// pause, it returns false.
bool startVideo()
{
    // SDL's own SIGINT and SIGTERM handlers only queue a quit event, which a program drawing
    // without an event loop (a tool, a benchmark) never reads: the signals would be lost. The
    // game's window installs handlers of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    constexpr int attempts = 3;
    for (int i = 0; i < attempts; ++i) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        SDL_Delay(50);
    }
    return false;
}

void requestPixelFormat()
{
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

const char* createContext(SDL_Window* window)
{
    // The warning asks Yes/No only when a context exists. With no context at all, an OK box is
    // shown and the process exits.
    const Driver& d = driver();
    const ContextCheck check = openContext(window);
    if (check.usable) {
        setDefaultState();
        return versionText();
    }
    TString message(noAccelerationText);
    message.append(check.info);
    bool carryOn = false;
    if (state().context != nullptr) {
        message.append(tryAnywayText);
        carryOn = d.showWarning(warningTitle, message.c_str(), true);
    } else {
        d.showWarning(warningTitle, message.c_str(), false);
    }
    if (carryOn) {
        setDefaultState();
        return versionText();
    }
    destroyContext();
    d.exitProcess(-1);
    // Reached only when exitProcess returns, as a recorded driver table may do.
    return "";
}

bool tryCreateContext(SDL_Window* window)
{
    if (!openContext(window).usable) {
        destroyContext();
        return false;
    }
    setDefaultState();
    return true;
}

void destroyContext()
{
    State& s = state();
    const Driver& d = driver();
    if (s.context != nullptr) {
        d.makeCurrent(s.window, nullptr);
        d.deleteContext(s.context);
    }
    s.context = nullptr;
    s.window = nullptr;
    // The probe and interval sentinels are reset so that the next context probes and sends again
    // instead of trusting values from this one.
    s.nonPowerOfTwoProbe = notYet;
    // The next context starts with the driver's own interval.
    s.swapInterval = notYet;
}

bool hasContext()
{
    return state().context != nullptr;
}

void swapBuffers()
{
    if (state().context != nullptr)
        driver().swapWindow(state().window);
}

bool canPresentRegions()
{
    return state().context != nullptr && driver().canPresentRegions();
}

void presentRegion(int x, int y, int width, int height)
{
    if (state().context != nullptr)
        driver().presentRegion(state().window, x, y, width, height);
}

void setSwapInterval(bool on)
{
    State& s = state();
    const int interval = on ? 1 : 0;
    // The stored interval is compared before any context check. A value set while no context
    // exists is recorded but never sent, and a later identical request is skipped.
    if (interval == s.swapInterval)
        return;
    s.swapInterval = interval;
    if (s.context != nullptr)
        driver().setSwapInterval(interval);
}

uint32_t fullscreenEventType()
{
    // Registers one event type on first use and keeps it for the program's lifetime. When SDL has
    // no user event types left, the plain SDL_USEREVENT is used.
    static const uint32_t type = [] {
        const uint32_t registered = SDL_RegisterEvents(1);
        return registered != static_cast<uint32_t>(-1) ? registered : static_cast<uint32_t>(SDL_USEREVENT);
    }();
    return type;
}

void setFullscreen(bool on)
{
    State& s = state();
    const int value = on ? 1 : 0;
    if (value == s.fullscreen)
        return;
    s.fullscreen = value;
    driver().postUserEvent(fullscreenEventType(), value);
}

bool isFullscreen()
{
    return state().fullscreen == 1;
}

void setCursorMode(CursorMode mode)
{
    State& s = state();
    if (mode == s.cursorMode)
        return;
    // Reapply is never stored. It resends the visibility of the mode already stored, and both
    // hidden modes hide the pointer.
    if (mode != CursorMode::Reapply)
        s.cursorMode = mode;
    driver().showCursor(s.cursorMode == CursorMode::Visible);
}

CursorMode getCursorMode()
{
    return state().cursorMode;
}

} // namespace JX::RAL
