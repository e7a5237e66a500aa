// GameplayScreens: what the gameplay controller needs to know about the
// running screens. The screen layer installs an implementation that outlives
// the controller's use of it; user-interface thread only.
#pragma once

#include <cstdint>

namespace Tolvik {

class GameplayScreens {
public:
    // The value of open_sub_screen when the top screen has no sub-screen open.
    static constexpr int32_t no_sub_screen = -1;

    virtual ~GameplayScreens() = default;

    virtual bool tutorial_hint_showing() const = 0;
    // The id of the sub-screen open on the top screen, or no_sub_screen.
    virtual int32_t open_sub_screen() const = 0;
};

} // namespace Tolvik
