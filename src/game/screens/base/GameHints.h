// GameHints: the casino's tutorial hints (which screen, which item, which text) and the link
// between the gameplay rules and the tutorial overlay. The poker table registers the hints
// when it is built (register_game_hints); screens offer one by its number with
// JX::Tutorials::instance().Offer(number, nullptr), or with their own layout for a hint of an
// overlay such as the status bar. User-interface thread only.
#pragma once

#include "game/rules/GameplayScreens.h"

#include <cstdint>
#include <span>

namespace JX {
class GameManager;
class Tutorials;
} // namespace JX

namespace Tolvik {

struct GameHint {
    int index;
    // The screen it shows on.
    int screen;
    // The layout item its arrow points at; empty for none.
    const char* item;
    // Its text is the text of "tut_" + key in the player's language.
    const char* key;
    // Its item is on the status bar: offered for the bar's layout, so that the arrow finds it.
    bool on_status_bar = false;
};

// Every hint, by rising number (26 and 27 are not used).
std::span<const GameHint> game_hints();
// Whether the hint with that number points at an item of the status bar.
bool hint_on_status_bar(int index);

// Registers every hint with the overlay, once: bound to its screen and item, with the text
// "%tut_" + key, and modal (the screen takes no input while it shows). Hints registered before
// are left alone, so building the table again does not register them twice.
void register_game_hints(JX::Tutorials& tutorials);

// The running screens as the gameplay rules ask about them: whether a hint is showing (the
// overlay) and whether the sub-screen open on the top-level screen stops the game's clock (the
// manager's state stack).
class LiveScreens final : public GameplayScreens {
public:
    LiveScreens(JX::GameManager& manager, JX::Tutorials& tutorials);

    bool tutorial_hint_showing() const override;
    bool clock_paused_by_sub_screen() const override;

private:
    JX::GameManager& manager_;
    JX::Tutorials& tutorials_;
};

} // namespace Tolvik
