// GameplayScreens: what the gameplay controller needs to know about the
// running screens. The screen layer installs an implementation that outlives
// the controller's use of it; user-interface thread only.
#pragma once

#include <cstdint>

namespace Tolvik {

class GameplayScreens {
public:
    virtual ~GameplayScreens() = default;

    virtual bool tutorial_hint_showing() const = 0;
    // A sub-screen that stops the clock of a timed game is open on the top screen.
    virtual bool clock_paused_by_sub_screen() const = 0;
};

} // namespace Tolvik
