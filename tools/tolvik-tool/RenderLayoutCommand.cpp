// tolvik-tool render-layout: plays a layout in a hidden window for a given time with
// scheduled variable writes, touches and keys, then prints variables and writes the
// last frame as a PNG. A previewer for layout authors and a black-box harness for tests.
#include "Commands.h"
#include "ToolScene.h"
#include "ToolWindow.h"

#include "appcore/Input.h"
#include "appcore/Locale.h"
#include "appcore/LocaleManager.h"
#include "appcore/Settings.h"
#include "core/FileIO.h"
#include "core/NameHash.h"
#include "core/Random.h"
#include "data/PathBuilder.h"
#include "data/Resources.h"
#include "data/ScreenMetrics.h"
#include "layout/Layout.h"
#include "layout/LayoutEngineHooks.h"
#include "layout/LayoutFromXML.h"
#include "layout/LayoutInputHandler.h"
#include "render/HiddenWindow.h"
#include "render/RAL.h"
#include "render/RenderResources.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace RAL = JX::RAL;

// Scheduled actions within one frame keep the order of the command line.
struct Action {
    enum class Kind { Set, Touch, Key };
    Kind kind;
    float time = 0.0f;
    std::string variable;
    std::string value;
    float x = 0.0f;
    float y = 0.0f;
    bool down = false;
    int code = 0;
};

struct Options {
    const char* layout = nullptr;
    const char* resources = nullptr;
    // The language of the texts; null: the settings' default.
    const char* language = nullptr;
    int width = 960;
    int height = 640;
    float time = 0.0f;
    float step = 1.0f / 60.0f;
    std::vector<Action> actions;
    std::vector<std::string> printed;
    bool callbacks = false;
    bool overdraw = false;
    const char* out = nullptr;
};

// The most frames one run plays (--time divided by --step).
constexpr double maxFrames = 100000000.0;

// Set by SIGTERM and SIGINT: the run stops after the frame it is in.
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

void installStopHandlers()
{
    // SDL would otherwise turn the signals into a quit event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The frames a run of that time and step plays; 0 when there would be too many.
int frameCount(float time, float step)
{
    const double frames = std::floor(static_cast<double>(time) / static_cast<double>(step) + 1.0e-4) + 1.0;
    return frames < maxFrames ? static_cast<int>(frames) : 0;
}

struct KeyName {
    const char* name;
    int code;
};

constexpr KeyName keyNames[] = {
    {"pause", JX::Input::Code_Pause},
    {"back", JX::Input::Code_Back},
    {"confirm", JX::Input::Code_Confirm},
    {"wheel-forward", JX::Input::Code_WheelForward},
    {"wheel-backward", JX::Input::Code_WheelBackward},
    {"left", JX::Input::Code_Left},
    {"right", JX::Input::Code_Right},
};

bool parseFloat(const char* text, float& out)
{
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool parseSize(const char* text, int& width, int& height)
{
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || w < 1 || h < 1 || w > 8192 || h > 8192)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool parseKey(const char* text, int& code)
{
    for (const KeyName& key : keyNames)
        if (std::strcmp(text, key.name) == 0) {
            code = key.code;
            return true;
        }
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < JX::Input::Code_None || n > JX::Input::Code_Right)
        return false;
    code = static_cast<int>(n);
    return true;
}

// "VAR=VALUE" into a set action.
bool parseAssignment(const char* text, float time, Action& out)
{
    const char* equals = std::strchr(text, '=');
    if (!equals || equals == text)
        return false;
    out.kind = Action::Kind::Set;
    out.time = time;
    out.variable.assign(text, static_cast<size_t>(equals - text));
    out.value = equals + 1;
    return true;
}

// The values each option takes, for the message when they are missing.
struct OptionValues {
    const char* name;
    int count;
    const char* wanted;
};

constexpr OptionValues optionValues[] = {
    {"--res", 1, "a folder"},
    {"--lang", 1, "a language code such as de"},
    {"--size", 1, "WxH"},
    {"--time", 1, "a number of seconds"},
    {"--step", 1, "a number of seconds"},
    {"--set", 1, "VAR=VALUE"},
    {"--at", 2, "T VAR=VALUE"},
    {"--touch", 4, "T X Y down|up"},
    {"--key", 2, "T CODE"},
    {"--print", 1, "a variable name"},
    {"--out", 1, "a file name"},
};

// The option's values when some are missing at position i; null when all are there.
const OptionValues* missingValues(int argc, char** argv, int i)
{
    for (const OptionValues& option : optionValues)
        if (std::strcmp(argv[i], option.name) == 0)
            return i + option.count < argc ? nullptr : &option;
    return nullptr;
}

// Reads the options; on a bad command line prints the failure and answers 1, else 0.
int parseOptions(int argc, char** argv, Options& options)
{
    using ToolCommands::fail;
    auto has = [&](int i, int n) { return i + n < argc; };
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (const OptionValues* missing = missingValues(argc, argv, i))
            return fail("render-layout: %s needs %s", arg, missing->wanted);
        if (std::strncmp(arg, "--", 2) != 0) {
            if (options.layout)
                return fail("render-layout: give exactly one layout");
            options.layout = arg;
        } else if (std::strcmp(arg, "--res") == 0 && has(i, 1)) {
            options.resources = argv[++i];
        } else if (std::strcmp(arg, "--lang") == 0 && has(i, 1)) {
            JX::TString file;
            if (!JX::Locale::fileNameFor(JX::LocaleManager::baseName, argv[++i], file))
                return fail("render-layout: --lang needs a language code such as de, not %s", argv[i]);
            options.language = argv[i];
        } else if (std::strcmp(arg, "--size") == 0 && has(i, 1)) {
            if (!parseSize(argv[++i], options.width, options.height))
                return fail("render-layout: --size needs WxH (1 to 8192 each), not %s", argv[i]);
        } else if (std::strcmp(arg, "--time") == 0 && has(i, 1)) {
            if (!parseFloat(argv[++i], options.time) || options.time < 0.0f)
                return fail("render-layout: --time needs a number of seconds >= 0, not %s", argv[i]);
        } else if (std::strcmp(arg, "--step") == 0 && has(i, 1)) {
            if (!parseFloat(argv[++i], options.step) || options.step <= 0.0f)
                return fail("render-layout: --step needs a number of seconds > 0, not %s", argv[i]);
        } else if (std::strcmp(arg, "--set") == 0 && has(i, 1)) {
            Action action;
            if (!parseAssignment(argv[++i], 0.0f, action))
                return fail("render-layout: --set needs VAR=VALUE, not %s", argv[i]);
            options.actions.push_back(action);
        } else if (std::strcmp(arg, "--at") == 0 && has(i, 2)) {
            float time = 0.0f;
            Action action;
            if (!parseFloat(argv[i + 1], time) || !parseAssignment(argv[i + 2], time, action))
                return fail("render-layout: --at needs T VAR=VALUE, not %s %s", argv[i + 1], argv[i + 2]);
            options.actions.push_back(action);
            i += 2;
        } else if (std::strcmp(arg, "--touch") == 0 && has(i, 4)) {
            Action action;
            action.kind = Action::Kind::Touch;
            const char* state = argv[i + 4];
            action.down = std::strcmp(state, "down") == 0;
            if (!parseFloat(argv[i + 1], action.time) || !parseFloat(argv[i + 2], action.x)
                || !parseFloat(argv[i + 3], action.y) || (!action.down && std::strcmp(state, "up") != 0))
                return fail("render-layout: --touch needs T X Y down|up");
            options.actions.push_back(action);
            i += 4;
        } else if (std::strcmp(arg, "--key") == 0 && has(i, 2)) {
            Action action;
            action.kind = Action::Kind::Key;
            if (!parseFloat(argv[i + 1], action.time) || !parseKey(argv[i + 2], action.code))
                return fail("render-layout: --key needs T CODE (0 to 7 or a key name), not %s %s",
                    argv[i + 1], argv[i + 2]);
            options.actions.push_back(action);
            i += 2;
        } else if (std::strcmp(arg, "--print") == 0 && has(i, 1)) {
            options.printed.emplace_back(argv[++i]);
        } else if (std::strcmp(arg, "--callbacks") == 0) {
            options.callbacks = true;
        } else if (std::strcmp(arg, "--overdraw") == 0) {
            options.overdraw = true;
        } else if (std::strcmp(arg, "--out") == 0 && has(i, 1)) {
            options.out = argv[++i];
        } else {
            return fail("render-layout: unknown option %s", arg);
        }
    }
    if (!options.layout)
        return fail("render-layout: no layout given");
    if (frameCount(options.time, options.step) == 0)
        return fail("render-layout: --time %g with --step %g gives too many frames (at most %.0f)",
            static_cast<double>(options.time), static_cast<double>(options.step), maxFrames - 1.0);
    std::stable_sort(options.actions.begin(), options.actions.end(),
        [](const Action& a, const Action& b) { return a.time < b.time; });
    return 0;
}

void mapWindowToViewport(float& x, float& y)
{
    RAL::windowToViewport(x, y, false);
}

// Prints the layout's calls into the game as they happen, with the time of the frame.
class CallbackPrinter {
public:
    static void setFrameTime(float time) { frameTime_ = time; }

    void called(JX::Layout_Object* object, const JX::StringDyn& text)
    {
        const bool isItem = dynamic_cast<JX::Layout_Item*>(object) != nullptr;
        std::printf("callback %.4f %s %08x %s\n", static_cast<double>(frameTime_),
            isItem ? "item" : "animation_item", object ? object->name : 0u, text.c_str());
    }

    static void openUrl(const JX::TString& url)
    {
        std::printf("url %.4f %s\n", static_cast<double>(frameTime_), url.c_str());
    }

private:
    static float frameTime_;
};

float CallbackPrinter::frameTime_ = 0.0f;

// Plays the layout frame by frame up to the options' time.
class Player {
public:
    Player(JX::Layout& layout, const Options& options)
        : layout_(layout)
        , options_(options)
    {
        input_.setViewportMapper(mapWindowToViewport);
    }

    // Plays every frame; false when a signal stopped the run.
    bool run()
    {
        const int frames = frameCount(options_.time, options_.step);
        for (int n = 0; n < frames; ++n) {
            if (stopRequested)
                return false;
            const bool last = n + 1 == frames;
            const bool counted = last && options_.overdraw && RAL::beginPixelCount();
            playFrame(static_cast<float>(n) * options_.step);
            if (counted)
                overdraw_ = static_cast<double>(RAL::endPixelCount())
                    / (static_cast<double>(options_.width) * static_cast<double>(options_.height));
            // A frame that is never shown would keep its drawing commands queued in the driver;
            // the last one stays in the back buffer to be read.
            if (!last)
                RAL::swapBuffers();
        }
        return true;
    }
    // The last frame's pixels filled per window pixel, when --overdraw asked for it (-1: the
    // driver cannot count them).
    double overdraw() const { return overdraw_; }

private:
    void playFrame(float t)
    {
        CallbackPrinter::setFrameTime(t);
        input_.takeCode(applyActionsUntil(t));
        input_.beginFrame();
        layout_.Update(options_.step, &input_);
        RAL::setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        RAL::clear(RAL::ClearAllBuffers);
        layout_.Draw();
    }

    // Applies the actions due by time t; answers the code of the frame (0: none).
    int applyActionsUntil(float t)
    {
        int code = JX::Input::Code_None;
        for (; next_ < options_.actions.size() && options_.actions[next_].time <= t + 1.0e-4f; ++next_) {
            const Action& action = options_.actions[next_];
            switch (action.kind) {
            case Action::Kind::Set:
                layout_.GetVariable(action.variable.c_str()) = action.value.c_str();
                break;
            case Action::Kind::Touch:
                touch(action);
                break;
            case Action::Kind::Key:
                code = action.code;
                break;
            }
        }
        return code;
    }

    void touch(const Action& action)
    {
        JX::PointerEvent event;
        event.x = action.x;
        event.y = action.y;
        event.id = 1;
        event.kind = !action.down ? JX::PointerEvent::Release
            : pressed_            ? JX::PointerEvent::Drag
                                  : JX::PointerEvent::Press;
        pressed_ = action.down;
        input_.addPointerEvent(event);
    }

    JX::Layout& layout_;
    const Options& options_;
    JX::Input input_;
    size_t next_ = 0;
    bool pressed_ = false;
    double overdraw_ = -1.0;
};

void useResourceFolder(const char* folder)
{
    JX::TString slot(folder);
    slot.appendUnlessEndsWith('/');
    JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, slot.c_str());
}

// Loads the resources and the layout, plays it and reports; answers the exit code.
int play(const Options& options, const JX::HiddenWindow& window)
{
    using ToolCommands::fail;
    RAL::setScreenMetrics(
        JX::ScreenMetrics::forWindow(options.width, options.height, 240), static_cast<float>(options.width));
    RAL::fitViewport(RAL::designAspect, false);

    JX::registerRenderResources();
    JX::Resources& registry = JX::Resources::instance();
    int viewportWidth = 0;
    int viewportHeight = 0;
    RAL::getViewportSize(viewportWidth, viewportHeight);
    if (!registry.loadDefinitions(viewportWidth, viewportHeight))
        return fail("render-layout: cannot read %sres.xml",
            JX::PathBuilder::instance().directory(JX::PathBuilder::Slot_Resources).c_str());
    // The game's settings keys with their defaults; the player's settings are not read.
    JX::Settings::instance().registerCoreKeys();
    if (options.language)
        JX::Settings::instance().set("language", options.language);
    JX::LocaleManager::instance().Load();
    JX::InstallLayoutEngineHooks();
    // Particle effects and "?r" draw random numbers: a fixed seed keeps every run's picture the same.
    JX::seed(1);

    JX::Layout layout(nullptr, nullptr, nullptr);
    if (!JX::LayoutFromXML::Load(layout, options.layout, true))
        return fail("render-layout: cannot load %s", options.layout);
    // As a game state starts a layout it has loaded.
    layout.Activate();
    RAL::fitViewport(RAL::designAspect, layout.fullWindow);
    CallbackPrinter printer;
    if (options.callbacks) {
        layout.SetEventSink(JX::Layout::EventSink(&printer, &CallbackPrinter::called));
        JX::LayoutInputHandler::SetUrlOpener(CallbackPrinter::openUrl);
    }
    Player player(layout, options);
    if (!player.run())
        return fail("render-layout: stopped by a signal");
    for (const std::string& name : options.printed)
        std::printf("%s=%s\n", name.c_str(), layout.GetVariable(name.c_str()).c_str());
    if (options.overdraw)
        std::printf("overdraw=%.3f\n", player.overdraw());
    if (options.out && !ToolCommands::writeFrame(window, options.out))
        return fail("render-layout: cannot write %s", options.out);
    return 0;
}

} // namespace

int ToolCommands::renderLayout(int argc, char** argv)
{
    Options options;
    if (parseOptions(argc, argv, options) != 0)
        return 1;
    if (options.resources)
        useResourceFolder(options.resources);
    installStopHandlers();
    int result = 0;
    {
        JX::HiddenWindow window;
        result = openToolWindow(window, options.width, options.height, "render-layout")
            ? play(options, window)
            : 1;
        // The objects hold OpenGL names, which go with the window's context.
        JX::Resources::instance().clear();
    }
    SDL_Quit();
    if (std::fflush(stdout) != 0)
        result = fail("render-layout: cannot write the output");
    return result;
}
