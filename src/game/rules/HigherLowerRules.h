// HigherLowerRules: the higher-or-lower side game without its screen: one reel shows a card,
// the player says whether the next one is higher or lower, and a right guess raises the
// second multiplier by one. The next card never has the rank of the card shown, so there is
// no tie. Owned by the game's screen, which answers and follows it through a SideGameView;
// user-interface thread only.
#pragma once

#include "game/rules/Card.h"
#include "game/rules/Slot.h"

#include <cstdint>

namespace Tolvik {

class GameplayController;
class SideGameView;
class SlotSounds;

class HigherLowerRules {
public:
    enum Choice : int { higher = 0, lower = 1, none = 2 };

    // Tutorial hints: the game, the lower and the higher button.
    static constexpr int hint_general = 15;
    static constexpr int hint_lower = 16;
    static constexpr int hint_higher = 17;
    // Button looks: hidden, active, chosen (lit, takes no press).
    static constexpr int32_t button_hidden = 0;
    static constexpr int32_t button_active = 1;
    static constexpr int32_t button_chosen = 3;
    // A right guess adds this to the second multiplier.
    static constexpr int64_t win_step = 1;

    HigherLowerRules(GameplayController& controller, SideGameView& view);
    HigherLowerRules(const HigherLowerRules&) = delete;
    HigherLowerRules& operator=(const HigherLowerRules&) = delete;

    // Attaches the reel (sounds may be null) and spins it to a first random card.
    void enter(SlotSounds* sounds);
    // One frame of dt seconds: the reel, the result of a guess, a new guess.
    void update(float dt);
    // The reel spins: a press would hurry it.
    bool hurryable() const { return reel_.is_spinning(); }
    // The player hurries the game: the next update brings the reel to rest at once, on the
    // same card.
    void hurry() { hurry_ = hurryable(); }

    // Whether a guess of choice is lost when next follows previous (ranks).
    static bool guess_lost(Choice choice, int32_t previous, int32_t next);
    // A random card into target whose rank differs from previous.
    static void draw_next_card(Card& target, int32_t previous);

    Choice choice() const { return choice_; }
    int32_t previous_rank() const { return previous_rank_; }
    // The reel; a target changed while it spins is where it stops.
    Slot& reel() { return reel_; }
    const Slot& reel() const { return reel_; }

private:
    void settle_guess();
    void take_guess();

    GameplayController& controller_;
    SideGameView& view_;
    Slot reel_;
    Choice choice_ = none;
    int32_t previous_rank_ = 0;
    bool hurry_ = false;
};

} // namespace Tolvik
