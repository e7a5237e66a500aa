// MainMenu: the casino's first screen after the splash ("layout_mainmenu.xml"): the four game
// modes, the options, the achievements and the way out. A mode opens its information screen;
// coming back from a game saves it. Created at start-up and owned by the root state stack;
// user-interface thread only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

namespace Tolvik {

class MainMenu final : public StateWithButtons {
public:
    static constexpr int id = screen_main_menu;
    static constexpr const char* layout_file = "layout_mainmenu.xml";

    // What the layout's integer "selected" asks for.
    enum Selection : int {
        select_none = 0,
        // 1..4: the game modes 0..3.
        select_options = 100,
        select_achievements = 101,
        select_quit_now = 102,
        select_rules = 103,
    };

    // Registers the menu's sub-screens.
    MainMenu();

    // The enter transition by the screen before; saves the games when coming back from one.
    bool Enter() override;
    // Reads and resets "selected"; the main layout's end leads through the quit screen.
    void Update() override;
    // Leaving for the quit screen fades out; any other target as every screen does.
    bool PrepareLeave(int target) override;
    // Escape asks whether to quit (the question is a sub-screen) rather than quitting at once.
    bool HandleEvent(int code) override;

    bool first_show() const { return first_show_; }

private:
    // The enter transition and whether the games are written after entering.
    struct Arrival {
        const char* enter_layout;
        bool save;
        bool music_fade;
        bool release_songs;
    };
    static Arrival arrival_from(int previous);

    void select(int selection);
    // Opens the sub-screen when it is registered (some arrive with other parts of the game).
    void open_if_registered(int sub_screen);

    bool first_show_ = true;
};

} // namespace Tolvik
