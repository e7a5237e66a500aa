// StateWithStatusBar: the base of the playing screens: the shared status bar over them, the
// game clock that runs with every frame, the end of the game (bankrupt, time over), level-ups
// and the sub-screens every playing screen can open (the in-game options among them). Created at start-up and owned by the root
// state stack; user-interface thread only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

namespace Tolvik {

class StatusBar;

class StateWithStatusBar : public StateWithButtons {
public:
    explicit StateWithStatusBar(int id);
    ~StateWithStatusBar() override;

    // The buttons' enter, then the status bar's.
    bool Enter() override;
    // Status bar, game clock, buttons, then the end-of-game checks (see the source).
    void Update() override;
    // The status bar over the main layout (under the sub-screens and transitions).
    void DrawAfterMain() override;
    // Escape opens the in-game options while no sub-screen is open.
    bool HandleEvent(int code) override;
    // The status bar's layout is reloaded with the screen's (new texts after a language change).
    void Relayout() override;

    // The status bar shows the cash left after the bet (while the bet is being set).
    virtual bool shows_cash_minus_bet() const { return false; }
    // Between two hands (always, but for the poker table).
    virtual bool between_hands() const { return true; }
    // The in-game options, when no sub-screen is open and they exist.
    void open_options();
    // Leaves for the main menu; without one the game ends through the quit screen.
    void leave_for_menu();

    StatusBar& status_bar() const { return status_bar_; }

    // Whether earned achievements pop up over the playing screens (they are earned either way);
    // scripts about other things turn it off.
    static void set_achievement_popups(bool on) { achievement_popups_ = on; }

protected:
    // Opens the sub-screen when it is registered; false otherwise.
    bool open_if_registered(int sub_screen);

private:
    // Unlocks the achievements the game has earned and offers the next one to the pop-up.
    void present_achievements();
    void check_end_of_game(bool idle, bool between);

    StatusBar& status_bar_;
    static inline bool achievement_popups_ = true;
};

} // namespace Tolvik
