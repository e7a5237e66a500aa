// MainWindow: the desktop window that hosts the game, one SDL window whose whole drawing area
// is the OpenGL surface. It turns mouse, wheel, key, game controller, resize, close and
// full-screen events into calls on the game manager and its input, and runs the main loop. Created by the program
// after the game manager and destroyed before it; main thread only.
#pragma once

#include "appcore/PlayerFolderLock.h"
#include "core/TString.h"

#include <SDL_events.h>

#include <array>
#include <cstddef>
#include <memory>

struct SDL_Window;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace JX {

class GameManager;
class InputGate;
struct PadButton;

class MainWindow {
public:
    static constexpr const char* caption = "Tolvik";
    // The caption once the player's files could not be saved.
    static constexpr const char* unsavedCaption = "Tolvik: your progress cannot be saved";
    // The drawing area on first start, and the window placed when leaving full screen
    // without a saved rectangle.
    static constexpr int firstWidth = 960;
    static constexpr int firstHeight = 640;
    static constexpr int fallbackWidth = 1024;
    static constexpr int fallbackHeight = 768;
    // The smallest drawing area the window can be given (a saved rectangle below it is ignored).
    static constexpr int minWidth = 480;
    static constexpr int minHeight = 320;
    // While the window is minimised or hidden, the game moves on in steps of this length and
    // the loop sleeps in between.
    static constexpr int hiddenStepMilliseconds = 50;
    // A window without focus is drawn at most every this many milliseconds (10 frames a second).
    static constexpr int unfocusedFrameMilliseconds = 100;
    // The window's icon in the resource folder.
    static constexpr const char* iconFile = "icon.png";
    // The pixels-per-inch class reported to the game.
    static constexpr int density = 240;
    // Game controllers: at most this many are open at once; the left stick counts as pushed
    // beyond the first share of its travel and as back once within the second (a direction held
    // repeats as InputGate says).
    static constexpr int controllerCapacity = 4;
    static constexpr int stickPushed = 16000;
    static constexpr int stickBack = 8000;
    // While the loop waits for events with a controller plugged in, the controllers are read
    // this often (a frame's time), so that a press is drawn in the next frame.
    static constexpr int padReadMilliseconds = 16;

    explicit MainWindow(GameManager& manager);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    // Closes the window if it is still open.
    ~MainWindow();

    // First hands the pictures the first frame shows to the picture loader (decoded while the
    // rest opens); then creates the window with its OpenGL context (a driver that cannot run the game is
    // reported to the player, who may quit), reports the drawing area to the game, loads
    // the settings and restores the saved window rectangle. False when no window could be made
    // (no display to show it on, or another copy of the game holding the player's folder, whose
    // window is asked to come forward); SDL_GetError tells why. A player folder that cannot be
    // written is reported by the manager and the game runs on.
    [[nodiscard]] bool Open();
    // One idle turn: the waiting events, then the frame (DispatchEvent, Update, Draw); the turn
    // after the first drawn frame first sets the icon and starts the game controllers. While the
    // window is minimised or hidden nothing is drawn and the turn sleeps until an event or the
    // next step. Once the screen has settled, or while the window has no focus, the turn ends
    // with a wait for the next event, as long as the manager or the unfocused pace allow. The
    // window closes when the game has stopped or the process was asked to end. False once closed.
    bool RunOnce();
    // Idle turns until the window has closed.
    void Run();
    // What closing the window does: keeps the windowed rectangle, quits the game (which saves
    // the player's files) and destroys the context and the window.
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    // Handles one event as the loop would (tests push their own through SDL's queue instead).
    void HandleEvent(const SDL_Event& event);
    // Scripted play: the script is the player. The window counts as focused whatever the
    // desktop says, and the desktop's mouse, wheel and keys are ignored; the script hands
    // its own to HandleEvent (game controllers too).
    void SetScripted(bool scripted) { scripted_ = scripted; }

    // The developer panel's actions (the panel itself is never shown). "W x H" resizes the
    // window so that its drawing area gets that size; "A : B" sets the aspect reported to the
    // game. False when the text is not of that form.
    bool SelectResolution(const char* text);
    bool SelectAspect(const char* text);

    void SetFullScreen(bool on);
    // F11 and Alt+Enter: switches full screen through the "fullscreen" setting, which is kept.
    void ToggleFullScreen();
    bool IsFullScreen() const { return fullScreen_; }
    // Left, top, right and bottom of the drawing area on the desktop.
    void GetWindowRect(int rect[4]) const;
    // The size the window system gives the drawing area (not the size last asked for).
    void GetDrawingSize(int& width, int& height) const;
    float GetAspect() const { return aspect_; }
    SDL_Window* GetWindow() const { return window_; }

    // Opens a link or document with the desktop's handler (never through a shell).
    static void OpenUrl(const TString& url);
    // SIGTERM and SIGINT close the window on the next idle turn as if the player had; SIGUSR1
    // (from a second copy of the game) brings the window forward.
    static void InstallSignalHandlers();

private:
    // The drawing area changed size: the game gets the new size.
    void DrawingAreaResized();
    // Once per frame: a drawing area whose size changed without an event (a switch to full
    // screen that no window manager carried out) is reported too.
    void FollowDrawingSize();
    bool IsActive() const;
    bool IsHidden() const;
    void SetIcon();
    // SDL's text input follows the layouts' text field: on while one is edited, so that a system
    // with a keyboard of its own on the screen shows it (and input methods compose for it).
    void FollowTextInput();
    // What the first frame does not need: the window's icon and the game controllers.
    void FinishOpening();
    // After a frame: waits for the next event while nothing is due (a settled screen, the
    // unfocused pace), at most until a held direction repeats. turnStart: SDL ticks at the
    // frame's start.
    void WaitForNextFrame(unsigned turnStart);
    // Takes the player folder's lock; false (with the reason in SDL_GetError) when another copy has it.
    bool LockPlayerFolder();
    void ComeForward();
    // A pointer, wheel, key or game controller event, which scripted play takes from the script only.
    static bool IsPlayerInput(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    // Player input goes to the gate: to the frame now when it fits, else in order to later frames.
    void OfferInput(const SDL_Event& event);
    // Game controllers as they are plugged in and out.
    void OpenController(int deviceIndex);
    void CloseController(int instance);
    void CloseControllers();
    // Forgets the held pad button and the stick's direction.
    void ReleasePad();
    // The left stick acts as the d-pad: pushed into a new direction, it presses that button.
    void HandleStick(const SDL_Event& event);
    // A button pressed or let go (by the pad, or the stick as the d-pad): a press goes to the
    // gate, a direction held repeats.
    void PadButtonChanged(const PadButton& button, bool down);
    // Places the drawing area at the rectangle when it lies on a display; false otherwise.
    bool PlaceAt(const int rect[4]);
    void DestroyWindow();

    GameManager& manager_;
    PlayerFolderLock lock_;
    SDL_Window* window_ = nullptr;
    bool unsavedShown_ = false;
    bool videoStarted_ = false;
    bool fullScreen_ = false;
    // The drawing area's size last reported to the game.
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
    // The player's input on its way to the frames.
    std::unique_ptr<InputGate> gate_;
    bool scripted_ = false;
    bool textInputOn_ = false;
    bool padsStarted_ = false;
    // FinishOpening is still to come.
    bool openingLeft_ = false;
    std::array<SDL_GameController*, controllerCapacity> controllers_ {};
    // The stick's direction per axis: -1, 0 or 1.
    int stickX_ = 0;
    int stickY_ = 0;
    float aspect_ = 4.0f / 3.0f;
};

} // namespace JX
