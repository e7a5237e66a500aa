#include "app/MainWindow.h"

#include "app/DrawableSize.h"
#include "app/GameManager.h"
#include "app/InputGate.h"
#include "app/PadButtons.h"
#include "appcore/Input.h"
#include "appcore/LocaleManager.h"
#include "appcore/Settings.h"
#include "data/LinkOpener.h"
#include "layout/LayoutHooks.h"
#include "layout/LayoutInputHandler.h"
#include "layout/LayoutTextEditing.h"
#include "layout/LayoutTextInput.h"
#include "core/FileIO.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "data/PlayerFileWriter.h"
#include "render/Image.h"
#include "render/PngDecoder.h"
#include "render/RAL.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>

namespace JX {

namespace {

// Set by the signal handlers, acted on by the loop.
volatile std::sig_atomic_t closeRequested = 0;
volatile std::sig_atomic_t forwardRequested = 0;

void requestClose(int)
{
    closeRequested = 1;
}

void requestForward(int)
{
    forwardRequested = 1;
}

// SDL falls back to drivers that show nothing when no window system answers; the player must
// hear about it rather than face a game nobody can see.
bool hasDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)
        return true;
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        SDL_SetError("the display %s does not answer", display);
    else
        SDL_SetError("no display (DISPLAY is not set)");
    return false;
}

constexpr char enterKey = 13;

// The texts that name a game controller's buttons are the variant "pad" of the others.
constexpr const char* padTexts = "pad";

// A key's meaning: its code, and what it does while a text field is edited.
PlayerInput keyInput(int code, PlayerInput::WhileTyping whileTyping = PlayerInput::WhileTyping::Code, char typed = 0)
{
    PlayerInput input;
    input.code = code;
    input.whileTyping = whileTyping;
    input.typed = typed;
    return input;
}

PlayerInput keyInput(const SDL_KeyboardEvent& key)
{
    using Typing = PlayerInput::WhileTyping;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    PlayerInput input = keyInput(Input::Code_None, Typing::Nothing);
    switch (key.keysym.sym) {
    case SDLK_F11:
        input.kind = PlayerInput::Kind::FullScreen;
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Alt+Enter switches full screen. Enter ends typing into a text field; otherwise it
        // confirms (the focused item or the layout's primary button).
        if (alt)
            input.kind = PlayerInput::Kind::FullScreen;
        else
            input = keyInput(Input::Code_Confirm, Typing::Character, enterKey);
        break;
    case SDLK_ESCAPE:
        input = keyInput(Input::Code_Back);
        break;
    case SDLK_PAUSE:
        input = keyInput(Input::Code_Pause);
        break;
    case SDLK_p:
        // In a text field it is a letter (its typed character follows).
        input = keyInput(Input::Code_PayTable, Typing::Nothing);
        break;
    case SDLK_c:
        // The coach's panel; in a text field a letter, as P is.
        input = keyInput(Input::Code_Coach, Typing::Nothing);
        break;
    case SDLK_SPACE:
        // Space confirms as Enter does, except in a text field, which takes it as typed.
        input = keyInput(Input::Code_Confirm, Typing::Nothing);
        break;
    case SDLK_BACKSPACE:
        // Kept only for a field being edited: a character left pending would keep every
        // layout that waits for idle input from ever taking input.
        input = keyInput(Input::Code_None, Typing::Character, LayoutTextEditing::backspace);
        break;
    // The arrows and Tab move the keyboard focus; Page Up and Page Down go with the arrows, so
    // that a list turns its pages with either.
    case SDLK_UP:
    case SDLK_PAGEUP:
        input = keyInput(Input::Code_WheelForward);
        break;
    case SDLK_DOWN:
    case SDLK_PAGEDOWN:
        input = keyInput(Input::Code_WheelBackward);
        break;
    case SDLK_LEFT:
        input = keyInput(Input::Code_Left);
        break;
    case SDLK_RIGHT:
        input = keyInput(Input::Code_Right);
        break;
    case SDLK_TAB:
        input = keyInput((key.keysym.mod & KMOD_SHIFT) ? Input::Code_FocusPrevious : Input::Code_FocusNext);
        break;
    default:
        break;
    }
    input.repeat = key.repeat != 0;
    return input;
}

// A game controller's button: the code of the key it stands for (A ends typing in a text
// field as Enter does).
PlayerInput padInput(const PadButton& button)
{
    PlayerInput input = button.code == Input::Code_Confirm
        ? keyInput(button.code, PlayerInput::WhileTyping::Character, enterKey)
        : keyInput(button.code);
    input.pad = true;
    return input;
}

// The gate's form of a pointer, wheel, key, text or controller button event; false for any other.
bool playerInput(const SDL_Event& event, PlayerInput& input)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        input.kind = PlayerInput::Kind::Button;
        input.id = event.button.button == SDL_BUTTON_LEFT ? 1 : 2;
        input.x = event.button.x;
        input.y = event.button.y;
        input.press = event.type == SDL_MOUSEBUTTONDOWN;
        return true;
    case SDL_MOUSEMOTION:
        input.kind = PlayerInput::Kind::Motion;
        input.x = event.motion.x;
        input.y = event.motion.y;
        input.drag = (event.motion.state & SDL_BUTTON_LMASK) != 0;
        return true;
    case SDL_MOUSEWHEEL: {
        input.kind = PlayerInput::Kind::Wheel;
        const int turn = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        input.turn = (turn > 0) - (turn < 0);
        return true;
    }
    case SDL_TEXTINPUT:
        input.kind = PlayerInput::Kind::Text;
        static_assert(sizeof input.text == sizeof event.text.text);
        std::memcpy(input.text.data(), event.text.text, input.text.size());
        input.text.back() = 0;
        return true;
    case SDL_KEYDOWN:
        input = keyInput(event.key);
        return true;
    case SDL_CONTROLLERBUTTONDOWN: {
        const PadButton* button = PadButtons::Of(event.cbutton.button);
        if (!button)
            return false;
        input = padInput(*button);
        return true;
    }
    default:
        return false;
    }
}

// The board pages of the online score service open like the layouts' links.
class DesktopLinks final : public LinkOpener {
public:
    void open(const TString& url) const override { MainWindow::OpenUrl(url); }
};

const DesktopLinks desktopLinks;

} // namespace

MainWindow::MainWindow(GameManager& manager)
    : manager_(manager)
    , gate_(std::make_unique<InputGate>(manager.GetInput(), LayoutTextInput::instance()))
{
    gate_->OnFullScreen([this] { ToggleFullScreen(); });
    gate_->OnDeviceChange([](bool pad) { LocaleManager::instance().setVariant(pad ? padTexts : ""); });
}

MainWindow::~MainWindow()
{
    if (window_)
        Close();
    if (padsStarted_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool MainWindow::Open()
{
    if (window_)
        return true;
    // The first frame's pictures are decoded while SDL, the window and the context start.
    manager_.LoadOpeningPictures();
    if (!videoStarted_ && !RAL::startVideo())
        return false;
    videoStarted_ = true;
    if (!hasDisplay() || !LockPlayerFolder())
        return false;
    // From now on the player's files are written beside the frames.
    PlayerFileWriter::instance().start();
    RAL::requestPixelFormat();
    window_ = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, firstWidth,
        firstHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window_)
        return false;
    SDL_SetWindowMinimumSize(window_, minWidth, minHeight);
    // The icon and the game controllers wait until the first frame is shown.
    openingLeft_ = true;
    // The context comes first so that no OpenGL call of the game ever runs without one.
    RAL::createContext(window_);
    LayoutInputHandler::SetUrlOpener(OpenUrl);
    LayoutTextInput::instance().systemKeyboard = SDL_HasScreenKeyboardSupport() == SDL_TRUE;
    textInputOn_ = SDL_IsTextInputActive() == SDL_TRUE;
    LinkOpener::install(&desktopLinks);
    manager_.SetDensity(density);
    // The developer panel's aspect box starts at its first item.
    SelectAspect("3 : 2");

    manager_.LoadSettings();
    int rect[4];
    if (manager_.LoadWindowRect(rect))
        PlaceAt(rect);
    DrawingAreaResized();
    SDL_ShowWindow(window_);
    // Screen saver and display power saving stay off while the game runs.
    SDL_DisableScreenSaver();
    return true;
}

bool MainWindow::RunOnce()
{
    if (openingLeft_ && window_ && manager_.GetFramesDrawn() > 0)
        FinishOpening();
    SDL_Event event;
    // With the waiting room full, the rest stays in the window system's queue until there is room.
    gate_->SetActive(IsActive());
    while (window_ && gate_->Waiting() < InputGate::waitingRoom && SDL_PollEvent(&event))
        if (!scripted_ || !IsPlayerInput(event))
            HandleEvent(event);
    if (closeRequested) {
        closeRequested = 0;
        Close();
    }
    if (!window_)
        return false;
    if (forwardRequested) {
        forwardRequested = 0;
        ComeForward();
    }
    manager_.TakeSaveOutcome();
    if (manager_.SavesFailing() != unsavedShown_) {
        unsavedShown_ = !unsavedShown_;
        SDL_SetWindowTitle(window_, unsavedShown_ ? unsavedCaption : caption);
    }
    // Nobody sees the frames: the game moves on (music, timers) without drawing. The first
    // frame is drawn anyway, since the player's files load until one has been.
    if (IsHidden() && manager_.GetFramesDrawn() > 0) {
        manager_.Update();
        if (!manager_.IsRunning())
            Close();
        else
            SDL_WaitEventTimeout(nullptr, hiddenStepMilliseconds);
        return window_ != nullptr;
    }
    const unsigned turnStart = SDL_GetTicks();
    FollowDrawingSize();
    gate_->SetActive(IsActive());
    gate_->RepeatPadDirection(manager_.GetTotalTime());
    if (IsActive())
        manager_.DispatchEvent(gate_->TakeFrameCode());
    manager_.Update();
    FollowTextInput();
    manager_.Draw();
    gate_->StartFrame();
    if (!manager_.IsRunning())
        Close();
    else
        WaitForNextFrame(turnStart);
    return window_ != nullptr;
}

void MainWindow::WaitForNextFrame(unsigned turnStart)
{
    // Input that waits for its frame goes on at once.
    if (gate_->Waiting() > 0)
        return;
    int wait = manager_.IdleWaitMilliseconds();
    if (!IsActive())
        wait = std::max(wait, unfocusedFrameMilliseconds - static_cast<int>(SDL_GetTicks() - turnStart));
    const double untilRepeat = gate_->UntilPadRepeat(manager_.GetTotalTime());
    if (untilRepeat >= 0.0)
        wait = std::min(wait, static_cast<int>(std::ceil(untilRepeat * 1000.0)));
    if (wait <= 0)
        return;
    manager_.AllowWait(wait);
    if (!padsStarted_ || SDL_NumJoysticks() == 0) {
        SDL_WaitEventTimeout(nullptr, wait);
        return;
    }
    // With a controller plugged in SDL would read it, and so look for events, every millisecond
    // of the wait. Instead the wait reads the controllers (and finds those plugged in or out)
    // as often as a frame could show a press, and sleeps in between.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    const unsigned end = SDL_GetTicks() + static_cast<unsigned>(wait);
    for (int left = wait; left > 0; left = static_cast<int>(end - SDL_GetTicks())) {
        if (SDL_WaitEventTimeout(nullptr, std::min(left, padReadMilliseconds)) == 1)
            break;
        SDL_GameControllerUpdate();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            break;
    }
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "1");
}

void MainWindow::FollowTextInput()
{
    // Without a system keyboard text input stays on, so no typed character is ever dropped;
    // with one, it is asked for only while a field is edited.
    const bool editing = LayoutTextInput::instance().active || !LayoutTextInput::instance().systemKeyboard;
    if (editing == textInputOn_)
        return;
    textInputOn_ = editing;
    if (editing)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void MainWindow::FinishOpening()
{
    openingLeft_ = false;
    SetIcon();
    // Without the subsystem the game plays on with the keyboard and mouse. The controllers
    // already plugged in come as device events, as those plugged in later do.
    if (!padsStarted_)
        padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void MainWindow::Run()
{
    while (RunOnce()) { }
}

void MainWindow::Close()
{
    if (!window_)
        return;
    if (!fullScreen_) {
        int rect[4];
        GetWindowRect(rect);
        manager_.SaveWindowRect(rect);
    }
    if (manager_.IsRunning())
        manager_.Quit();
    else
        // The game quit from its own menu and saved already: keep the rectangle too.
        manager_.GetSettings().save();
    // Everything saved is on disk before the folder is let go.
    PlayerFileWriter::instance().finish();
    manager_.TakeSaveOutcome();
    RAL::destroyContext();
    RAL::setCursorMode(RAL::CursorMode::Visible);
    DestroyWindow();
    lock_.release();
}

bool MainWindow::LockPlayerFolder()
{
    const TString& folder = PathBuilder::instance().directory(PathBuilder::Slot_PlayerData);
    switch (lock_.acquire(folder.c_str())) {
    case PlayerFolderLock::Result::Locked:
        // A save killed half-way left its temporary file; no copy of the game writes here now.
        removeStaleTemporaries(folder.c_str());
        return true;
    case PlayerFolderLock::Result::Unwritable:
        manager_.ReportSaveFailure(lock_.errorNumber());
        return true;
    case PlayerFolderLock::Result::HeldByOther:
        break;
    case PlayerFolderLock::Result::Refused:
        SDL_SetError("the player's files in %s cannot be locked: %s%s: %s. Another copy of the game may be using "
                     "them; when none is running, remove %s%s and start the game again",
            folder.c_str(), folder.c_str(), PlayerFolderLock::fileName, std::strerror(lock_.errorNumber()),
            folder.c_str(), PlayerFolderLock::fileName);
        return false;
    }
    if (lock_.askOtherToComeForward())
        SDL_SetError("the game is already running (process %ld) with the player's files in %s; its window "
                     "was brought forward",
            static_cast<long>(lock_.otherProcess()), folder.c_str());
    else
        SDL_SetError("the game is already running with the player's files in %s", folder.c_str());
    return false;
}

void MainWindow::ComeForward()
{
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

void MainWindow::DestroyWindow()
{
    if (&LinkOpener::current() == &desktopLinks)
        LinkOpener::install(nullptr);
    SDL_EnableScreenSaver();
    CloseControllers();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    fullScreen_ = false;
}

// ---- Events ----

void MainWindow::HandleEvent(const SDL_Event& event)
{
    if (event.type == RAL::fullscreenEventType()) {
        SetFullScreen(event.user.code != 0);
        return;
    }
    switch (event.type) {
    case SDL_QUIT:
        Close();
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_TEXTINPUT:
    case SDL_KEYDOWN:
        OfferInput(event);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        OpenController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const PadButton* button = PadButtons::Of(event.cbutton.button))
            PadButtonChanged(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        HandleStick(event);
        break;
    default:
        break;
    }
}

// ---- Game controllers ----

void MainWindow::OpenController(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex))
        return;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    SDL_GameController** free = nullptr;
    for (SDL_GameController*& controller : controllers_) {
        if (controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == instance)
            return;
        if (!controller && !free)
            free = &controller;
    }
    if (free)
        *free = SDL_GameControllerOpen(deviceIndex);
}

void MainWindow::CloseController(int instance)
{
    for (SDL_GameController*& controller : controllers_) {
        if (controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == instance) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
    }
    // What it held is let go.
    ReleasePad();
}

void MainWindow::CloseControllers()
{
    for (SDL_GameController*& controller : controllers_) {
        if (controller)
            SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    ReleasePad();
}

void MainWindow::ReleasePad()
{
    gate_->ReleasePad();
    stickX_ = 0;
    stickY_ = 0;
}

void MainWindow::HandleStick(const SDL_Event& event)
{
    const bool across = event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!across && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
        return;
    int& direction = across ? stickX_ : stickY_;
    const int value = event.caxis.value;
    int next = direction;
    if (value >= stickPushed)
        next = 1;
    else if (value <= -stickPushed)
        next = -1;
    else if (value >= -stickBack && value <= stickBack)
        next = 0;
    if (next == direction)
        return;
    // The stick's button: up or down before left or right.
    const auto stickButton = [this]() -> int {
        if (stickY_ != 0)
            return stickY_ < 0 ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        if (stickX_ != 0)
            return stickX_ < 0 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        return -1;
    };
    const int before = stickButton();
    direction = next;
    const int after = stickButton();
    if (after == before)
        return;
    if (before >= 0)
        PadButtonChanged(*PadButtons::Of(before), false);
    if (after >= 0)
        PadButtonChanged(*PadButtons::Of(after), true);
}

void MainWindow::PadButtonChanged(const PadButton& button, bool down)
{
    if (button.direction)
        gate_->PadDirection(button.code, down, manager_.GetTotalTime());
    if (down)
        gate_->Offer(padInput(button));
}

void MainWindow::OfferInput(const SDL_Event& event)
{
    PlayerInput input;
    if (playerInput(event, input))
        gate_->Offer(input);
}

void MainWindow::HandleWindowEvent(const SDL_Event& event)
{
    if (!window_ || event.window.windowID != SDL_GetWindowID(window_))
        return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        DrawingAreaResized();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Close();
        break;
    case SDL_WINDOWEVENT_LEAVE:
        manager_.GetInput().clearHover();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        manager_.SetWindowFocused(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // What was covered must be shown again, though a settled screen presents nothing.
        manager_.RedrawWhole();
        break;
    default:
        break;
    }
}

bool MainWindow::IsActive() const
{
    return window_ && (scripted_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0);
}

bool MainWindow::IsPlayerInput(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        return true;
    default:
        return false;
    }
}

bool MainWindow::IsHidden() const
{
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void MainWindow::SetIcon()
{
    const TString path = PathBuilder::instance().resolve(iconFile, PathBuilder::Slot_Resources);
    TString bytes;
    Image icon;
    if (!readFileBytes(path.c_str(), bytes)
        || !decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.length(), icon))
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.pixels.get(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

// ---- Size and placement ----

void MainWindow::DrawingAreaResized()
{
    GetDrawingSize(drawnWidth_, drawnHeight_);
    manager_.SetScreen(drawnWidth_, drawnHeight_, aspect_, 1.0f, 1.0f);
}

void MainWindow::FollowDrawingSize()
{
    int width = 0;
    int height = 0;
    GetDrawingSize(width, height);
    if (width != drawnWidth_ || height != drawnHeight_)
        DrawingAreaResized();
}

bool MainWindow::SelectResolution(const char* text)
{
    int width = 0;
    int height = 0;
    if (!text || std::sscanf(text, "%d x %d", &width, &height) != 2 || width <= 0 || height <= 0)
        return false;
    if (window_) {
        SDL_SetWindowSize(window_, width, height);
        DrawingAreaResized();
    }
    return true;
}

bool MainWindow::SelectAspect(const char* text)
{
    int a = 0;
    int b = 0;
    if (!text || std::sscanf(text, "%d : %d", &a, &b) != 2 || a < 1 || b < 1)
        return false;
    aspect_ = static_cast<float>(a) / static_cast<float>(b);
    DrawingAreaResized();
    return true;
}

void MainWindow::ToggleFullScreen()
{
    // The setting's effect asks for the switch; without the setting the window switches itself.
    if (!manager_.GetSettings().setBool("fullscreen", !fullScreen_))
        SetFullScreen(!fullScreen_);
}

void MainWindow::SetFullScreen(bool on)
{
    if (!window_ || on == fullScreen_)
        return;
    if (on) {
        int rect[4];
        GetWindowRect(rect);
        manager_.SaveWindowRect(rect);
        // Covers the display the window is on.
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        fullScreen_ = true;
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        fullScreen_ = false;
        int rect[4];
        if (!manager_.LoadWindowRect(rect) || !PlaceAt(rect)) {
            SDL_Rect display {0, 0, fallbackWidth, fallbackHeight};
            SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display);
            SDL_SetWindowSize(window_, fallbackWidth, fallbackHeight);
            SDL_SetWindowPosition(window_, display.x, display.y);
        }
    }
    DrawingAreaResized();
}

bool MainWindow::PlaceAt(const int rect[4])
{
    const SDL_Rect wanted {rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]};
    if (wanted.w < minWidth || wanted.h < minHeight)
        return false;
    // A rectangle on a display that is no longer there would hide the window.
    bool visible = false;
    for (int i = 0; i < SDL_GetNumVideoDisplays() && !visible; ++i) {
        SDL_Rect display;
        visible = SDL_GetDisplayBounds(i, &display) == 0 && SDL_HasIntersection(&wanted, &display);
    }
    if (!visible)
        return false;
    SDL_SetWindowSize(window_, wanted.w, wanted.h);
    SDL_SetWindowPosition(window_, wanted.x, wanted.y);
    return true;
}

void MainWindow::GetWindowRect(int rect[4]) const
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    if (window_) {
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &width, &height);
    }
    rect[0] = x;
    rect[1] = y;
    rect[2] = x + width;
    rect[3] = y + height;
}

void MainWindow::GetDrawingSize(int& width, int& height) const
{
    width = firstWidth;
    height = firstHeight;
    if (window_)
        drawableSize(window_, width, height);
}

// ---- Services ----

void MainWindow::OpenUrl(const TString& url)
{
    const LayoutHooks& hooks = GetLayoutHooks();
    if (url.empty() || (hooks.internetReachable && !hooks.internetReachable()))
        return;
    SDL_OpenURL(url.c_str());
}

void MainWindow::InstallSignalHandlers()
{
    struct sigaction action { };
    action.sa_handler = requestClose;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = requestForward;
    sigaction(SIGUSR1, &action, nullptr);
}

} // namespace JX
