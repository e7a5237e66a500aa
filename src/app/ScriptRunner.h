// ScriptRunner: plays the game from a script instead of a person. It runs the window's idle
// turns itself and hands the window the mouse presses and keys a player would make, so the
// layouts hit-test and raise their button events as for a person; it reports screens,
// variables and the game on stdout and saves screenshots. Owned by the program for one run;
// user-interface thread only.
#pragma once

#include "app/Script.h"
#include "core/TString.h"

#include <string>

namespace JX {

class GameManager;
class GameState;
class Layout_AnimationItem;
class MainWindow;

class ScriptRunner {
public:
    // The exit code of a run whose script failed.
    static constexpr int failureExitCode = 3;

    // Writes the `game` line (without its line break) from the game being played. The casino
    // installs it, so that this layer knows nothing of the game.
    using GameLineWriter = void (*)(TString& line);
    static void SetGameLineWriter(GameLineWriter writer);

    // Reads and checks the whole script before the game starts. On failure the error line is
    // on stderr and the answer is false.
    static bool Load(const char* path, Script& script);

    // The script must outlive the runner.
    ScriptRunner(const Script& script, MainWindow& window, GameManager& manager);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Plays the script on the open window, from the game's first frame, and closes the window
    // at the end as the player would (the player's files are saved). 0 when every line ran,
    // failureExitCode after the first line that failed.
    int Run();

private:
    // Runs one line; false with the reason when it failed.
    bool Execute(const ScriptCommand& command, std::string& reason);
    // One idle turn of the window; false once the window has closed.
    bool Frame();
    // Frames for that much game time; false (with the reason) when the game quit first.
    bool Wait(double seconds, std::string& reason);
    // As Wait, then "settled N" on stdout: the frames after which the innermost screen awaited
    // the player to the end of the wait ("settled none" when it did not at the end).
    bool Settle(double seconds, std::string& reason);
    // The innermost screen waits for the player: no screen on its way is switching, and it
    // shows nothing of the last move any more.
    bool AwaitsPlayer() const;
    bool Until(int screen, double seconds, std::string& reason);
    // Presses (and releases) the left button on the centre of the named item.
    bool Pointer(const ScriptCommand& command, std::string& reason);
    // Moves the mouse to that place of the window without pressing and runs one frame.
    bool Point(double x, double y, std::string& reason);
    void Key(const std::string& name);
    // Presses and lets go the game controller's button, then runs one frame.
    void Pad(const std::string& name);
    bool SetVariable(const ScriptCommand& command, std::string& reason);
    bool PrintVariable(const ScriptCommand& command, std::string& reason);
    void PrintScreens();
    // "online link L outbox N waiting M network_wait_ms X": the online scores' link, the scores
    // waiting to be sent, the requests on their way and the longest time the game's thread
    // has waited on the network so far.
    void PrintOnline();
    void PrintHint();
    // "notice TEXT" (its lines joined by '|') while the note about the player's files shows,
    // else "notice none".
    void PrintNotice();
    bool PrintGame(std::string& reason);
    bool Shot(const std::string& path, std::string& reason);

    // The deepest running screen, or null.
    GameState* Innermost() const;
    // The named item of the innermost screen's main layout and its centre in window
    // pixels; null with the reason when it is missing, cannot be clicked or lies off the window.
    Layout_AnimationItem* FindItem(const std::string& name, int& x, int& y, std::string& reason) const;
    void SendButton(bool down, int x, int y);
    void SendMove(int x, int y);

    const Script& script_;
    MainWindow& window_;
    GameManager& manager_;
    // The left button is held by `hold` until `release`.
    bool holding_ = false;
    int pointerX_ = 0;
    int pointerY_ = 0;
};

} // namespace JX
