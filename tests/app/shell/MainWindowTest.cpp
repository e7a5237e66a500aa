// The main window under Xvfb: its first size, the saved rectangle, full screen, closing,
// the signals, and what the mouse, wheel and keys turn into, driven by SDL events.
#include "ShellTestSupport.h"

#include "appcore/Input.h"
#include "layout/LayoutTextInput.h"
#include "render/RAL.h"

#include <csignal>

using namespace JX;
using shell_test::ShellTest;

namespace {

// Joins the four edges as "left,top,right,bottom" in the same form SettingsRect builds, so a
// window rectangle and a saved one compare as plain strings; {40,30,840,630} gives
// "40,30,840,630".
std::string Rect(const int rect[4])
{
    return std::to_string(rect[0]) + "," + std::to_string(rect[1]) + "," + std::to_string(rect[2]) + ","
        + std::to_string(rect[3]);
}

// Reads the window rectangle back out of the saved settings text by plain string search, one key
// of GameManager::windowKeys after another, and gives "none" as soon as any key is absent.
std::string SettingsRect(const std::string& file)
{
    std::string values;
    for (const char* key : GameManager::windowKeys) {
        // Each key is stored as an element with a quoted value attribute, e.g. <window_left
        // value="40"/>, so the value starts right after this prefix.
        const std::string start = std::string("<") + key + " value=\"";
        // Only the first occurrence of each key is read.
        const size_t at = file.find(start);
        if (at == std::string::npos)
            return "none";
        const size_t from = at + start.size();
        // The value runs up to the next double quote; for <window_left value="40"/> that is "40",
        // and later keys are joined with a comma.
        values += (values.empty() ? "" : ",") + file.substr(from, file.find('"', from) - from);
    }
    return values;
}

TEST_F(ShellTest, TheFirstFrameWithoutASavedRectangleIs960By640)
{
    Open();
    EXPECT_STREQ(SDL_GetWindowTitle(window->GetWindow()), "Tolvik");
    ASSERT_TRUE(window->RunOnce());
    EXPECT_EQ(manager->GetWidth(), 960);
    EXPECT_EQ(manager->GetHeight(), 640);
    EXPECT_EQ(manager->GetScreenMetrics().density, MainWindow::density);
    // After opening and one frame, SDL reports the screen saver as disabled.
    EXPECT_TRUE(SDL_IsScreenSaverEnabled() == SDL_FALSE);
}

TEST_F(ShellTest, TheSavedRectangleIsRestoredOnStart)
{
    // The settings hold edges, not a size: right 840 minus left 40 gives the width of 800, and
    // bottom 630 minus top 30 the height of 600 checked below.
    writeFile(folders.playerData() + Settings::fileName,
        "<settings><window_left value=\"40\"/><window_top value=\"30\"/><window_right value=\"840\"/>"
        "<window_bottom value=\"630\"/></settings>");
    Open();
    window->RunOnce();
    int rect[4];
    window->GetWindowRect(rect);
    EXPECT_EQ(Rect(rect), "40,30,840,630");
    EXPECT_EQ(manager->GetWidth(), 800);
    EXPECT_EQ(manager->GetHeight(), 600);
}

TEST_F(ShellTest, ARectangleOffEveryDisplayIsNotRestored)
{
    // Edges near 9000 pixels lie outside the test server's display, so the window falls back to
    // its first size.
    writeFile(folders.playerData() + Settings::fileName,
        "<settings><window_left value=\"9000\"/><window_top value=\"9000\"/><window_right value=\"9800\"/>"
        "<window_bottom value=\"9600\"/></settings>");
    Open();
    window->RunOnce();
    EXPECT_EQ(manager->GetWidth(), MainWindow::firstWidth);
    EXPECT_EQ(manager->GetHeight(), MainWindow::firstHeight);
}

TEST_F(ShellTest, ATinySavedRectangleIsNotRestoredAndTheWindowKeepsAMinimumSize)
{
    // A 1 by 1 rectangle is too small to restore, so the first size is used as well.
    writeFile(folders.playerData() + Settings::fileName,
        "<settings><window_left value=\"40\"/><window_top value=\"30\"/><window_right value=\"41\"/>"
        "<window_bottom value=\"31\"/></settings>");
    Open();
    window->RunOnce();
    EXPECT_EQ(manager->GetWidth(), MainWindow::firstWidth);
    EXPECT_EQ(manager->GetHeight(), MainWindow::firstHeight);

    // Shrinking the window after start is also held back: one frame later its size is at least the
    // minimum.
    SDL_SetWindowSize(window->GetWindow(), 1, 1);
    window->RunOnce();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->GetWindow(), &width, &height);
    EXPECT_GE(width, MainWindow::minWidth);
    EXPECT_GE(height, MainWindow::minHeight);
}

TEST_F(ShellTest, F11AndAltEnterToggleFullScreenAndKeepTheSetting)
{
    Open();
    window->RunOnce();
    // The cases run in order on one window, and each toggle starts from the state the previous one
    // left.
    const struct Case {
        const char* name;
        SDL_Keycode key;
        Uint16 modifiers;
        bool fullScreen;
    } cases[] = {
        {"F11 on", SDLK_F11, KMOD_NONE, true},
        {"F11 off", SDLK_F11, KMOD_NONE, false},
        {"Alt+Enter on", SDLK_RETURN, KMOD_LALT, true},
        {"Alt+Enter off", SDLK_RETURN, KMOD_LALT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->codes.clear();
        SDL_Event event = WindowEvent(SDL_KEYDOWN);
        event.key.keysym.sym = c.key;
        event.key.keysym.mod = c.modifiers;
        // The key goes straight to the window's handler rather than through SDL's queue, so it is
        // handled before the frame runs.
        window->HandleEvent(event);
        window->RunOnce();
        EXPECT_EQ(window->IsFullScreen(), c.fullScreen);
        EXPECT_EQ(Settings::instance().get("fullscreen"), c.fullScreen ? "1" : "0");
        // The message prints only when the screens did get a code, which would mean the shortcut
        // leaked through to them.
        EXPECT_TRUE(log->codes.empty()) << "the screens saw the key";
    }
}

TEST_F(ShellTest, AHiddenWindowDrawsNothingWhileTheGameMovesOn)
{
    Open();
    window->RunOnce();
    // The drawn-frame count and the game's clock are taken before hiding, so the loop can show the
    // clock moving while nothing is drawn.
    const unsigned drawn = manager->GetFramesDrawn();
    const float time = manager->GetTotalTime();
    SDL_HideWindow(window->GetWindow());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(window->RunOnce());
    EXPECT_EQ(manager->GetFramesDrawn(), drawn);
    EXPECT_GT(manager->GetTotalTime(), time);
    SDL_ShowWindow(window->GetWindow());
    window->RunOnce();
    EXPECT_GT(manager->GetFramesDrawn(), drawn);
}

TEST_F(ShellTest, ClosingKeepsTheRectangleQuitsAndSaves)
{
    const struct Case {
        const char* name;
        Uint32 type;
    } cases[] = {
        {"quit event", SDL_QUIT},
        {"window close event", SDL_WINDOWEVENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh manager and window, because the previous case closed its
        // own.
        TearDown();
        SetUp();
        Open();
        window->RunOnce();
        SDL_SetWindowPosition(window->GetWindow(), 70, 60);
        window->RunOnce();
        int rect[4];
        // The rectangle is taken after the move to 70,60 and before the close, so the saved one
        // must match where the window last stood.
        window->GetWindowRect(rect);
        // For the quit case the window sub-event is set as well; only the event type differs
        // between the cases.
        SDL_Event event = WindowEvent(c.type);
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        Push(event);
        // Closing shows in the very frame that takes the event: RunOnce returns false, the window
        // is closed and the game no longer runs.
        EXPECT_FALSE(window->RunOnce());
        EXPECT_FALSE(window->IsOpen());
        EXPECT_FALSE(manager->IsRunning());
        EXPECT_EQ(SettingsRect(SavedSettings()), Rect(rect));
    }
}

TEST_F(ShellTest, TheGameQuittingClosesTheWindowAndTheRectangleIsStillKept)
{
    Open();
    window->RunOnce();
    int rect[4];
    window->GetWindowRect(rect);
    // Quitting from the game's side, with no window event, still ends the loop and writes the
    // rectangle.
    manager->Quit();
    EXPECT_FALSE(window->RunOnce());
    EXPECT_EQ(SettingsRect(SavedSettings()), Rect(rect));
}

TEST_F(ShellTest, FullScreenWithoutAWindowManagerDrawsAtTheRealWindowSizeAndClosingKeepsTheRectangle)
{
    Open();
    window->RunOnce();
    int windowed[4];
    window->GetWindowRect(windowed);

    // No window manager runs on the test server: the window keeps its size although SDL
    // reports the display's, and the frame must fit the window rather than be cropped.
    ASSERT_TRUE(Settings::instance().set("fullscreen", "1"));
    for (int i = 0; i < 3; ++i)
        window->RunOnce();
    EXPECT_TRUE(window->IsFullScreen());
    // The game's size stays the window's real one, not the display size SDL reports.
    EXPECT_EQ(manager->GetWidth(), MainWindow::firstWidth);
    EXPECT_EQ(manager->GetHeight(), MainWindow::firstHeight);

    Push(WindowEvent(SDL_QUIT));
    EXPECT_FALSE(window->RunOnce());
    // What is saved is the windowed rectangle from before full screen, not a full-screen one.
    EXPECT_EQ(SettingsRect(SavedSettings()), Rect(windowed));
    // Settings::instance() is shared by the whole process, so the window mode is put back for what
    // runs after.
    Settings::instance().set("fullscreen", "0");
}

TEST_F(ShellTest, LeavingFullScreenRestoresTheWindowedRectangle)
{
    Open();
    // The window is moved before its first frame, so the rectangle read after that frame already
    // includes the move.
    SDL_SetWindowPosition(window->GetWindow(), 50, 40);
    window->RunOnce();
    int windowed[4];
    window->GetWindowRect(windowed);
    window->SetFullScreen(true);
    window->RunOnce();
    window->SetFullScreen(false);
    window->RunOnce();
    int restored[4];
    window->GetWindowRect(restored);
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ(Rect(restored), Rect(windowed));
    // The game's width follows the restored rectangle: right edge minus left edge.
    EXPECT_EQ(manager->GetWidth(), windowed[2] - windowed[0]);
}

TEST_F(ShellTest, ASignalClosesTheWindowAsThePlayerWould)
{
    // Each signal gets a fresh fixture; the handlers are installed before the window opens, and
    // raising the signal must end the next frame as a quit would.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TearDown();
        SetUp();
        MainWindow::InstallSignalHandlers();
        Open();
        window->RunOnce();
        std::raise(signal);
        EXPECT_FALSE(window->RunOnce());
        EXPECT_FALSE(manager->IsRunning());
        // Anything but "none" means every rectangle key was written to the settings file.
        EXPECT_NE(SettingsRect(SavedSettings()), "none");
    }
}

// Several wheel turns before one frame give a single code, whose direction is that of the last
// turn pushed.
TEST_F(ShellTest, TwoWheelTurnsBeforeAFrameGiveOneCodeOfTheLaterTurn)
{
    Open();
    window->RunOnce();
    const struct Case {
        const char* name;
        std::vector<int> turns;
        std::vector<int> codes;
    } cases[] = {
        {"forward then backward", {1, -1}, {Input::Code_WheelBackward}},
        {"backward then forward", {-2, 3}, {Input::Code_WheelForward}},
        {"no turn", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->codes.clear();
        for (int turn : c.turns) {
            SDL_Event event = WindowEvent(SDL_MOUSEWHEEL);
            event.wheel.y = turn;
            event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            Push(event);
        }
        window->RunOnce();
        EXPECT_EQ(log->codes, c.codes);
    }
}

TEST_F(ShellTest, PointerEventsComeFromButtonsAndFromMovesWithTheLeftButtonHeld)
{
    Open();
    window->RunOnce();
    const struct Case {
        const char* name;
        Uint32 buttonsHeld;
        int moves;
        int events;
    } cases[] = {
        {"moves without a button", 0, 2, 0},
        {"moves with the right button", SDL_BUTTON_RMASK, 2, 0},
        {"drag with the left button", SDL_BUTTON_LMASK, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.moves; ++i) {
            SDL_Event event = WindowEvent(SDL_MOUSEMOTION);
            event.motion.x = 100 + 10 * i;
            event.motion.y = 200;
            event.motion.state = c.buttonsHeld;
            Push(event);
        }
        window->RunOnce();
        // The count covers only the frame just run, so each case sees its own moves alone.
        EXPECT_EQ(manager->GetInput().eventsLastFrame(), c.events);
    }

    // A press of each button: the left one is pointer 1, any other pointer 2.
    for (Uint8 button : {Uint8(SDL_BUTTON_LEFT), Uint8(SDL_BUTTON_RIGHT)}) {
        SDL_Event event = WindowEvent(SDL_MOUSEBUTTONDOWN);
        event.button.button = button;
        event.button.x = 480;
        event.button.y = 320;
        Push(event);
    }
    window->RunOnce();
    ASSERT_NE(manager->GetInput().recordOfPointer(1), nullptr);
    ASSERT_NE(manager->GetInput().recordOfPointer(2), nullptr);
    EXPECT_TRUE(manager->GetInput().recordOfPointer(1)->active);
    // Pointer positions are fractions of the window: x 480 in a 960-wide window gives 0.5.
    EXPECT_NEAR(manager->GetInput().recordOfPointer(1)->x, 0.5f, 0.01f);
}

TEST_F(ShellTest, KeysIncludingSpaceReachTheStatesAsTheNextFramesCodeAndTypedCharactersTheTextFields)
{
    Open();
    window->RunOnce();
    const struct Case {
        const char* name;
        SDL_Keycode key;
        Uint16 modifiers;
        bool typing;
        std::vector<int> codes;
        char typed;
    } cases[] = {
        {"Enter", SDLK_RETURN, KMOD_NONE, false, {Input::Code_Confirm}, 0},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, false, {Input::Code_Confirm}, 0},
        {"Enter in a text field", SDLK_RETURN, KMOD_NONE, true, {}, 13},
        {"Escape", SDLK_ESCAPE, KMOD_NONE, false, {Input::Code_Back}, 0},
        {"Space", SDLK_SPACE, KMOD_NONE, false, {Input::Code_Confirm}, 0},
        {"Backspace", SDLK_BACKSPACE, KMOD_NONE, true, {}, 8},
        {"Backspace outside a text field", SDLK_BACKSPACE, KMOD_NONE, false, {}, 0},
        {"Pause", SDLK_PAUSE, KMOD_NONE, false, {Input::Code_Pause}, 0},
        {"P", SDLK_p, KMOD_NONE, false, {Input::Code_PayTable}, 0},
        {"P in a text field is a letter only", SDLK_p, KMOD_NONE, true, {}, 0},
        {"Up", SDLK_UP, KMOD_NONE, false, {Input::Code_WheelForward}, 0},
        {"Down", SDLK_DOWN, KMOD_NONE, false, {Input::Code_WheelBackward}, 0},
        {"Page Up", SDLK_PAGEUP, KMOD_NONE, false, {Input::Code_WheelForward}, 0},
        {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, false, {Input::Code_WheelBackward}, 0},
        {"Left", SDLK_LEFT, KMOD_NONE, false, {Input::Code_Left}, 0},
        {"Right", SDLK_RIGHT, KMOD_NONE, false, {Input::Code_Right}, 0},
        {"Tab", SDLK_TAB, KMOD_NONE, false, {Input::Code_FocusNext}, 0},
        {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, false, {Input::Code_FocusPrevious}, 0},
    };
    LayoutTextInput& textInput = LayoutTextInput::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->codes.clear();
        // The text field is switched on or off by hand, so one key can be checked both as a typed
        // character and as a code.
        textInput.active = c.typing;
        // Cleared so the check below sees only what this key typed: 13 for Enter, 8 for Backspace,
        // and 0 for keys that type nothing here.
        textInput.pending = 0;
        SDL_Event event = WindowEvent(SDL_KEYDOWN);
        event.key.keysym.sym = c.key;
        event.key.keysym.mod = c.modifiers;
        window->HandleEvent(event);
        EXPECT_EQ(textInput.pending, c.typed);
        // Codes are handed out by the next frame, never while the event is being handled.
        EXPECT_TRUE(log->codes.empty()) << "not before the frame";
        window->RunOnce();
        EXPECT_EQ(log->codes, c.codes);
        // The same key on the very next frame would read as held; the next case waits one.
        window->RunOnce();
    }
    // The field is switched off so it does not stay on for the checks that follow.
    textInput.active = false;

    // In a text field Space is a typed character only.
    textInput.Begin("");
    log->codes.clear();
    SDL_Event space = WindowEvent(SDL_KEYDOWN);
    space.key.keysym.sym = SDLK_SPACE;
    window->HandleEvent(space);
    window->RunOnce();
    EXPECT_TRUE(log->codes.empty());
    textInput.End();

    // Typed characters go to a text field being edited, and nowhere otherwise: one left
    // pending would keep new layouts waiting for idle input for ever.
    SDL_Event typed = WindowEvent(SDL_TEXTINPUT);
    // The text holds 'a' followed by more bytes; only the first character is expected to be taken.
    SDL_strlcpy(typed.text.text, "a\xC3\xA9", sizeof(typed.text.text));
    window->HandleEvent(typed);
    // With no field being edited the text is dropped and nothing is left pending.
    EXPECT_EQ(textInput.pending, 0);
    textInput.Begin("");
    window->HandleEvent(typed);
    EXPECT_EQ(textInput.pending, 'a');
    textInput.End();
}

TEST_F(ShellTest, AScriptedWindowIgnoresTheDesktopsInputAndCountsAsFocused)
{
    // The window is opened without Open's wait for the keyboard focus, so it may never hold the
    // focus.
    ASSERT_TRUE(window->Open()) << SDL_GetError();
    window->SetScripted(true);
    window->RunOnce();
    SDL_Event press = WindowEvent(SDL_MOUSEBUTTONDOWN);
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 480;
    press.button.y = 320;
    Push(press);
    window->RunOnce();
    // In scripted mode a press pushed through the desktop's queue gives no pointer event.
    EXPECT_EQ(manager->GetInput().eventsLastFrame(), 0) << "a press from the desktop";

    // The script's own keys are taken even without the keyboard focus.
    log->codes.clear();
    SDL_Event key = WindowEvent(SDL_KEYDOWN);
    key.key.keysym.sym = SDLK_ESCAPE;
    // Handed to the window directly, as the script's own keys are, the key still reaches the
    // screens.
    window->HandleEvent(key);
    window->RunOnce();
    EXPECT_EQ(log->codes, std::vector<int> {Input::Code_Back});
}

TEST_F(ShellTest, TheDeveloperPanelsActionsResizeAndSetTheAspect)
{
    Open();
    window->RunOnce();
    // The resolution is written as width, spaced "x", height; after the next frame the game has
    // that size.
    EXPECT_TRUE(window->SelectResolution("800 x 600"));
    window->RunOnce();
    EXPECT_EQ(manager->GetWidth(), 800);
    EXPECT_EQ(manager->GetHeight(), 600);

    EXPECT_TRUE(window->SelectAspect("16 : 9"));
    EXPECT_FLOAT_EQ(window->GetAspect(), 16.0f / 9.0f);
    // A missing height, a zero side, text that is not a size, and an empty string are all refused.
    for (const char* bad : {"800x", "0 x 600", "abc", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(window->SelectResolution(bad));
    }
    for (const char* bad : {"0 : 9", "16 / 9", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(window->SelectAspect(bad));
    }
    // Refused input leaves the aspect set before unchanged.
    EXPECT_FLOAT_EQ(window->GetAspect(), 16.0f / 9.0f);
}

} // namespace
