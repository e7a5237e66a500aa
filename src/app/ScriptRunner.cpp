/*
 * Drives the game from a parsed Script. Run takes one frame so the game starts, then runs the
 * commands in order. When a command fails, its line and reason go to stderr and the run ends with
 * failureExitCode; `quit` or the end of the list closes the window. Waits count game time by
 * calling Frame, which runs one window turn and then flushes the player file writer. Input
 * commands build SDL events and hand them straight to the window, and the pointer position and
 * held button carry over between commands. Reports go to stdout, one flushed line each.
 */
#include "app/ScriptRunner.h"

#include "app/GameManager.h"
#include "app/GameState.h"
#include "app/MainWindow.h"
#include "app/PadButtons.h"
#include "app/PlayerNotice.h"
#include "core/FileIO.h"
#include "core/NameHash.h"
#include "data/PlayerFileWriter.h"
#include "layout/Layout.h"
#include "layout/Tutorials.h"
#include "render/PngEncoder.h"
#include "render/RAL.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace JX {

namespace {

// Null until SetGameLineWriter is called; until then `game` fails.
ScriptRunner::GameLineWriter gameLineWriter = nullptr;

// A frame whose step was not measured still counts, so no wait can last for ever.
constexpr double shortestFrame = 0.001;

struct KeyName {
    const char* name;
    SDL_Keycode key;
};

constexpr KeyName keys[] = {
    {"Enter", SDLK_RETURN},
    {"Escape", SDLK_ESCAPE},
    {"Left", SDLK_LEFT},
    {"Right", SDLK_RIGHT},
    {"Up", SDLK_UP},
    {"Down", SDLK_DOWN},
    {"Tab", SDLK_TAB},
    {"Backspace", SDLK_BACKSPACE},
    {"Pause", SDLK_PAUSE},
};

std::string screenName(const GameState* state)
{
    return state ? "screen " + std::to_string(state->Id()) : "no screen";
}

void printLine(const std::string& line)
{
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    // Flushed so each report is visible as soon as it is printed.
    std::fflush(stdout);
}

} // namespace

void ScriptRunner::SetGameLineWriter(GameLineWriter writer)
{
    gameLineWriter = writer;
}

bool ScriptRunner::Load(const char* path, Script& script)
{
    TString text;
    if (!readFileBytes(path, text)) {
        std::fprintf(stderr, "script: line 0: cannot read the script %s\n", path);
        return false;
    }
    if (!script.Parse(std::string(text.c_str(), text.length()))) {
        std::fprintf(stderr, "script: line %d: %s\n", script.ErrorLine(), script.Error().c_str());
        return false;
    }
    return true;
}

ScriptRunner::ScriptRunner(const Script& script, MainWindow& window, GameManager& manager)
    : script_(script)
    , window_(window)
    , manager_(manager)
{
}

int ScriptRunner::Run()
{
    // The game starts (and reads the player's files) before the first line acts on it.
    Frame();
    int result = 0;
    for (const ScriptCommand& command : script_.Commands()) {
        std::string reason;
        // The window is checked first, so even `quit` fails once the game has already quit.
        if (!window_.IsOpen()) {
            reason = "the game has already quit";
        } else if (command.kind == ScriptCommand::Quit) {
            break;
        } else if (Execute(command, reason)) {
            continue;
        }
        std::fprintf(stderr, "script: line %d: %s\n", command.line, reason.c_str());
        result = failureExitCode;
        break;
    }
    // As the player closing the window: the game quits and saves.
    window_.Close();
    return result;
}

bool ScriptRunner::Execute(const ScriptCommand& command, std::string& reason)
{
    switch (command.kind) {
    case ScriptCommand::Wait:
        return Wait(command.seconds, reason);
    case ScriptCommand::Settle:
        return Settle(command.seconds, reason);
    case ScriptCommand::Until:
        return Until(command.screen, command.seconds, reason);
    case ScriptCommand::Click:
    case ScriptCommand::Hold:
    case ScriptCommand::Release:
        return Pointer(command, reason);
    case ScriptCommand::Point:
        return Point(command.x, command.y, reason);
    case ScriptCommand::Key:
        Key(command.name);
        return true;
    case ScriptCommand::Pad:
        Pad(command.name);
        return true;
    case ScriptCommand::Set:
        return SetVariable(command, reason);
    case ScriptCommand::Print:
        return PrintVariable(command, reason);
    case ScriptCommand::Screens:
        PrintScreens();
        return true;
    case ScriptCommand::Game:
        return PrintGame(reason);
    case ScriptCommand::Online:
        PrintOnline();
        return true;
    case ScriptCommand::Hint:
        PrintHint();
        return true;
    case ScriptCommand::Notice:
        PrintNotice();
        return true;
    case ScriptCommand::Title:
        // Prints "title " with nothing after it when there is no window.
        printLine(std::string("title ") + (window_.GetWindow() ? SDL_GetWindowTitle(window_.GetWindow()) : ""));
        return true;
    case ScriptCommand::Shot:
        return Shot(command.name, reason);
    case ScriptCommand::Quit:
        break;
    }
    return true;
}

// ---- Time ----

bool ScriptRunner::Frame()
{
    const bool open = window_.RunOnce();
    // What a frame saved is on disk before the next one, as if written on the game's thread:
    // a script sees the same outcome on every run, and a hand it has seen is a kept hand.
    PlayerFileWriter::instance().flush();
    return open;
}

bool ScriptRunner::Wait(double seconds, std::string& reason)
{
    double elapsed = 0.0;
    // A little slack keeps float steps from adding one frame too many.
    while (elapsed + 1e-6 < seconds) {
        if (!Frame()) {
            reason = "the game quit while waiting";
            return false;
        }
        elapsed += std::max(static_cast<double>(manager_.GetLastStep()), shortestFrame);
    }
    return true;
}

bool ScriptRunner::Settle(double seconds, std::string& reason)
{
    double elapsed = 0.0;
    long frames = 0;
    // -1 means not awaiting the player; 0 means it already awaited before the first frame.
    long settledAt = AwaitsPlayer() ? 0 : -1;
    while (elapsed + 1e-6 < seconds) {
        if (!Frame()) {
            reason = "the game quit while waiting";
            return false;
        }
        ++frames;
        elapsed += std::max(static_cast<double>(manager_.GetLastStep()), shortestFrame);
        // Any frame that is not awaiting resets the count. Example: awaiting at frames 3–4, not at
        // 5, again from 7 to the end gives "settled 7".
        if (!AwaitsPlayer())
            settledAt = -1;
        else if (settledAt < 0)
            settledAt = frames;
    }
    printLine(settledAt < 0 ? std::string("settled none") : "settled " + std::to_string(settledAt));
    return true;
}

bool ScriptRunner::AwaitsPlayer() const
{
    GameState* innermost = Innermost();
    // Any switch, on the top stack or in a child stack on the way up, counts as still moving.
    if (!innermost || manager_.GetStates().IsSwitching())
        return false;
    for (GameState* state = innermost; state; state = state->Parent())
        if (state->Children().IsSwitching())
            return false;
    return innermost->AwaitsPlayer();
}

bool ScriptRunner::Until(int screen, double seconds, std::string& reason)
{
    double elapsed = 0.0;
    for (;;) {
        const GameState* innermost = Innermost();
        // Checked before the time-out, so a screen that is already open succeeds without a frame.
        if (innermost && innermost->Id() == screen)
            return true;
        if (elapsed + 1e-6 >= seconds) {
            char text[160];
            std::snprintf(text, sizeof text, "time-out: screen %d did not open within %g s (innermost: %s)",
                screen, seconds, screenName(innermost).c_str());
            reason = text;
            return false;
        }
        if (!Frame()) {
            reason = "the game quit before screen " + std::to_string(screen) + " opened";
            return false;
        }
        elapsed += std::max(static_cast<double>(manager_.GetLastStep()), shortestFrame);
    }
}

// ---- The player's hands ----

bool ScriptRunner::Pointer(const ScriptCommand& command, std::string& reason)
{
    const bool press = command.kind != ScriptCommand::Release;
    // A `click` or `hold` while holding fails, as does a `release` without a hold.
    if (press && holding_) {
        reason = "the pointer is held; release it first";
        return false;
    }
    if (!press && !holding_) {
        reason = "release without a hold before it";
        return false;
    }
    int x = 0;
    int y = 0;
    // A release also needs the item to be found; when it is not, the button stays held.
    if (!FindItem(command.name, x, y, reason))
        return false;
    if (press) {
        SendMove(x, y);
        SendButton(true, x, y);
        holding_ = true;
        // `hold` stops after the press and one frame; `click` falls through to the release and a
        // second frame. When the window closed during the frame, the next command fails.
        if (!Frame() || command.kind == ScriptCommand::Hold)
            return true;
    } else if (x != pointerX_ || y != pointerY_) {
        SendMove(x, y);
    }
    SendButton(false, x, y);
    holding_ = false;
    Frame();
    return true;
}

bool ScriptRunner::Point(double x, double y, std::string& reason)
{
    if (holding_) {
        reason = "the pointer is held; release it first";
        return false;
    }
    const int width = manager_.GetWidth();
    const int height = manager_.GetHeight();
    // Clamped to stay inside the window. Example, width 1280: x 1.0 rounds to 1280 and becomes
    // 1279; x 0.5 gives 640.
    SendMove(std::min(static_cast<int>(std::lround(x * width)), width - 1),
        std::min(static_cast<int>(std::lround(y * height)), height - 1));
    Frame();
    return true;
}

void ScriptRunner::Key(const std::string& name)
{
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window_.GetWindow() ? SDL_GetWindowID(window_.GetWindow()) : 0;
    event.key.state = SDL_PRESSED;
    // One character is sent as its own character code; a longer name starts as unknown and is
    // replaced by its entry in the key table.
    event.key.keysym.sym = name.size() == 1 ? static_cast<SDL_Keycode>(name[0]) : SDLK_UNKNOWN;
    for (const KeyName& key : keys)
        if (name == key.name)
            event.key.keysym.sym = key.key;
    // Only a key-down event is sent for the key.
    window_.HandleEvent(event);
    // A printable key also types its character, as the desktop sends it.
    if (name.size() == 1) {
        SDL_Event typed {};
        typed.type = SDL_TEXTINPUT;
        typed.text.windowID = event.key.windowID;
        // The zeroed event leaves the byte after the character as the text's terminator.
        typed.text.text[0] = name[0];
        window_.HandleEvent(typed);
    }
    Frame();
}

void ScriptRunner::Pad(const std::string& name)
{
    const PadButton* button = PadButtons::Named(name);
    if (!button)
        return;
    SDL_Event event {};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<Uint8>(button->button);
    event.cbutton.state = SDL_PRESSED;
    // Down and up are sent together, before the single frame.
    window_.HandleEvent(event);
    event.type = SDL_CONTROLLERBUTTONUP;
    event.cbutton.state = SDL_RELEASED;
    window_.HandleEvent(event);
    Frame();
}

void ScriptRunner::SendButton(bool down, int x, int y)
{
    SDL_Event event {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window_.GetWindow() ? SDL_GetWindowID(window_.GetWindow()) : 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    window_.HandleEvent(event);
}

void ScriptRunner::SendMove(int x, int y)
{
    SDL_Event event {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window_.GetWindow() ? SDL_GetWindowID(window_.GetWindow()) : 0;
    // The left-button mask is set while holding, so a move during a hold reads as a drag.
    event.motion.state = holding_ ? SDL_BUTTON_LMASK : 0;
    event.motion.x = x;
    event.motion.y = y;
    // Relative to the last position sent; both start at 0.
    event.motion.xrel = x - pointerX_;
    event.motion.yrel = y - pointerY_;
    window_.HandleEvent(event);
    pointerX_ = x;
    pointerY_ = y;
}

// ---- Screens and layouts ----

GameState* ScriptRunner::Innermost() const
{
    // Follows the current state of each children stack down from the top stack.
    GameState* state = manager_.GetStates().Current();
    while (state && state->Children().Current())
        state = state->Children().Current();
    return state;
}

Layout_AnimationItem* ScriptRunner::FindItem(const std::string& name, int& x, int& y, std::string& reason) const
{
    GameState* screen = Innermost();
    Layout* layout = screen ? screen->GetLayout(GameState::Slot_Main) : nullptr;
    Layout_Animation* animation = layout ? layout->current : nullptr;
    if (!animation) {
        reason = "no item " + name + ": " + screenName(screen) + " shows no main layout";
        return nullptr;
    }
    Layout_AnimationItem* item = animation->FindItem(nameHash(name.c_str()));
    if (!item || !item->item) {
        reason = "no item " + name + " on " + screenName(screen);
        return nullptr;
    }
    // Zero or negative alpha counts as hidden.
    if (!item->hittable || item->current.alpha.value <= 0.0f) {
        reason = "item " + name + " on " + screenName(screen) + " is not hit-testable (hidden or not hittable)";
        return nullptr;
    }
    // A visible, hittable item always reports its rectangle.
    float rect[4];
    item->HitTest(0.0f, 0.0f, rect);
    // Middle of the reported rectangle; e.g. {100, 50, 300, 90} gives (200, 70).
    const float centre[2] = {(rect[0] + rect[2]) * 0.5f, (rect[1] + rect[3]) * 0.5f};
    // A disabled button is pressed as a person would press it, and does nothing.
    if (item->HitTest(centre[0], centre[1], nullptr) < 0 && !item->IsDisabled()) {
        reason = "item " + name + " on " + screenName(screen) + " takes no clicks";
        return nullptr;
    }
    // A person's press lands on whatever is drawn on top there.
    const auto& order = animation->drawOrder;
    // Walks from the last drawn item back, so the first one hit at the centre is the one on top.
    // Items without an item, or whose HitTest gives 0 there, are passed over.
    for (size_t k = order.count(); k-- > 0;) {
        if (!order[k]->item || order[k]->HitTest(centre[0], centre[1], nullptr) == 0)
            continue;
        if (order[k] != item) {
            reason = "item " + name + " on " + screenName(screen) + " is covered by another item at its centre";
            return nullptr;
        }
        break;
    }
    const float* view = layout->viewport;
    // The centre as a 0–1 fraction of the layout's viewport, which viewportToWindow turns into
    // window pixels; e.g. 960 in a 0–1920 viewport gives 0.5. A viewport of zero size maps to 0.
    float wx = view[2] != view[0] ? (centre[0] - view[0]) / (view[2] - view[0]) : 0.0f;
    float wy = view[3] != view[1] ? (centre[1] - view[1]) / (view[3] - view[1]) : 0.0f;
    RAL::viewportToWindow(wx, wy);
    x = static_cast<int>(std::lround(wx));
    y = static_cast<int>(std::lround(wy));
    if (x < 0 || y < 0 || x >= manager_.GetWidth() || y >= manager_.GetHeight()) {
        reason = "item " + name + " on " + screenName(screen) + " lies outside the window";
        return nullptr;
    }
    return item;
}

bool ScriptRunner::SetVariable(const ScriptCommand& command, std::string& reason)
{
    GameState* screen = Innermost();
    Layout* layout = screen ? screen->GetLayout(GameState::Slot_Main) : nullptr;
    if (!layout) {
        reason = "cannot set " + command.name + ": " + screenName(screen) + " shows no main layout";
        return false;
    }
    layout->GetVariable(command.name.c_str()) = command.value.c_str();
    return true;
}

bool ScriptRunner::PrintVariable(const ScriptCommand& command, std::string& reason)
{
    GameState* screen = Innermost();
    Layout* layout = screen ? screen->GetLayout(GameState::Slot_Main) : nullptr;
    if (!layout) {
        reason = "cannot print " + command.name + ": " + screenName(screen) + " shows no main layout";
        return false;
    }
    const uint32_t hash = nameHash(command.name.c_str());
    // A missing variable prints as "name=", the same as an empty value.
    printLine(command.name + "=" + (layout->HasVariable(hash) ? layout->GetVariable(hash).c_str() : ""));
    return true;
}

void ScriptRunner::PrintScreens()
{
    std::string line = "screens";
    // Ids from the top stack down to the innermost screen, e.g. "screens 1 4 7".
    for (GameState* state = manager_.GetStates().Current(); state; state = state->Children().Current()) {
        line += ' ';
        line += std::to_string(state->Id());
    }
    printLine(line);
}

void ScriptRunner::PrintOnline()
{
    // Indexed by the link value, in the order offline, signing_in, online.
    static constexpr const char* links[] = {"offline", "signing_in", "online"};
    const OnlineScoreService& online = manager_.GetOnlineScores();
    char line[160];
    // Also prints the count of blocking requests, and the longest network wait converted from
    // seconds to milliseconds.
    std::snprintf(line, sizeof line, "online link %s outbox %zu waiting %zu network_wait_ms %.3f blocking_requests %llu",
        links[static_cast<int>(online.link(manager_.GetLeaderboards()))], online.outbox().size(), online.inFlight(),
        online.longestNetworkWait() * 1000.0, static_cast<unsigned long long>(online.blockingRequests()));
    printLine(line);
}

void ScriptRunner::PrintNotice()
{
    const PlayerNotice* notice = manager_.GetPlayerNotice();
    if (!notice || !notice->Showing()) {
        printLine("notice none");
        return;
    }
    std::string text = notice->Text().c_str();
    // Line breaks become '|', so the whole notice prints as one stdout line.
    std::replace(text.begin(), text.end(), '\n', '|');
    printLine("notice " + text);
}

void ScriptRunner::PrintHint()
{
    const Tutorials& tutorials = Tutorials::instance();
    const Tutorial_Item* item = tutorials.ShowingItem();
    Layout* window = tutorials.Window();
    if (!item || !window) {
        printLine("hint none");
        return;
    }
    // The arrow counts only when the variable exists and is non-zero.
    const bool arrow = window->HasVariable("tut_arrow_visible") && window->GetVariable("tut_arrow_visible").toInt() != 0;
    printLine("hint " + std::to_string(item->id) + " arrow " + (arrow ? "1" : "0"));
}

bool ScriptRunner::PrintGame(std::string& reason)
{
    if (!gameLineWriter) {
        reason = "this program reports no game";
        return false;
    }
    TString line;
    gameLineWriter(line);
    printLine(line.c_str());
    return true;
}

bool ScriptRunner::Shot(const std::string& path, std::string& reason)
{
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    // The whole current frame is captured as RGBA and written as one PNG to the path given.
    if (!manager_.CaptureFrame(rgba, width, height)) {
        reason = "cannot read the frame for " + path;
        return false;
    }
    if (!writePng(path.c_str(), rgba.data(), width, height)) {
        reason = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace JX
