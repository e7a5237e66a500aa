// StatusBar: the bar over every playing screen: cash, game time, frustometer, level, the
// pause button and the menu exit ("layout_statusbar.xml"). One object shared by the playing
// screens by reference count: the first one creates it, the last one destroyed deletes it.
// It is not on a state stack: its host screen enters, updates and draws it. User-interface
// thread only.
#pragma once

#include "app/GameState.h"
#include "game/screens/base/ScreenId.h"

namespace Tolvik {

class StateWithStatusBar;

class StatusBar final : public JX::GameState {
public:
    static constexpr int id = screen_status_bar;
    static constexpr const char* layout_file = "layout_statusbar.xml";
    // Tutorial hints offered on the bar.
    static constexpr int pause_hint = 39;
    static constexpr int frustration_hint = 29;
    static constexpr int level_up_hint = 38;

    // Takes a reference to the shared bar, creating it for the first one.
    static StatusBar& acquire();
    // Drops a reference; the last one deletes the bar.
    static void release();

    // Loads the layout on the first enter (later enters start it again from its defaults).
    void enter();
    // One frame with the host's step; true when the player asked for the menu through the bar.
    bool update(StateWithStatusBar& host);
    // Draws the bar and names when its clock's text next changes.
    void draw();

    JX::Layout* layout() const { return GetLayout(Slot_Main); }

private:
    StatusBar();

    bool entered_ = false;
    // Seconds until the clock's text changes, as of the last update (0: not running).
    float clock_change_in_ = 0.0f;
};

} // namespace Tolvik
