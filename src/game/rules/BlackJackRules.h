// BlackJackRules: the casino's own simplified blackjack without its screen. The player and
// the dealer take cards from one reel in turns, card by card: after each card of the player
// the dealer draws while below 17; the player hits or stands, and may go on hitting after the
// dealer stands. Beating or tying the dealer raises the second multiplier by two. Owned by
// the game's screen, which answers and follows it through a SideGameView; user-interface
// thread only.
#pragma once

#include "game/rules/BlackJackHand.h"
#include "game/rules/Slot.h"

#include <array>
#include <cstdint>

namespace Tolvik {

class GameplayController;
class SideGameView;
class SlotSounds;

class BlackJackRules {
public:
    enum Phase : int {
        phase_new_game = 0,
        phase_player = 1, // the player's turn: hit or stand
        phase_player_card = 2, // the player's card is coming
        phase_dealer = 3, // the dealer's turn
        phase_dealer_card = 4, // the dealer's card is coming
        phase_won = 5, // the win shows for a moment, then the win screen opens
        phase_lost = 6, // the loss screen is open
    };
    enum Hand : size_t { player = 0, dealer = 1 };

    // Tutorial hints.
    static constexpr int hint_card = 18;
    static constexpr int hint_card2 = 19;
    static constexpr int hint_rest = 20;
    static constexpr int hint_dealer_card = 21;
    static constexpr int hint_dealer_bust = 22;
    static constexpr int hint_player_lower = 23;
    static constexpr int hint_player_bust = 24;
    static constexpr int hint_player_not_lower = 25;
    // Button looks: hidden; "card" active, "rest" active; waiting for the reel; "rest" taken
    // (the player stands); "card" inviting the first cards.
    static constexpr int32_t button_hidden = 0;
    static constexpr int32_t card_active = 1;
    static constexpr int32_t rest_active = 2;
    static constexpr int32_t button_waiting = 3;
    static constexpr int32_t rest_taken = 4;
    static constexpr int32_t card_inviting = 5;
    // Seconds the game rests after a card of the player and after a win.
    static constexpr float pause_seconds = 2.0f;
    // A win adds this to the second multiplier.
    static constexpr int64_t win_step = 2;

    BlackJackRules(GameplayController& controller, SideGameView& view);
    BlackJackRules(const BlackJackRules&) = delete;
    BlackJackRules& operator=(const BlackJackRules&) = delete;

    // Attaches the reel (sounds may be null); the next update starts a game.
    void enter(SlotSounds* sounds);
    // One frame of dt seconds (see the source for the order of its steps).
    void update(float dt);
    // The game rests after a card or a win, or the reel spins: a press would hurry it.
    bool hurryable() const { return wait_ > 0.0f || reel_.is_spinning(); }
    // The player hurries the game: the next update ends the rest and brings the reel to rest
    // at once, on the same card.
    void hurry() { hurry_ = hurryable(); }

    Phase phase() const { return phase_; }
    float wait() const { return wait_; }
    const BlackJackHand& hand(Hand which) const { return hands_[which]; }
    // The hand whose turn it is: the player's before the dealer's turn, then the dealer's.
    Hand turn() const { return phase_ >= phase_dealer ? dealer : player; }
    // The reel; a target changed while it spins is where it stops.
    Slot& reel() { return reel_; }
    const Slot& reel() const { return reel_; }

private:
    void new_game();
    void deal(float dt);
    void card_arrived();
    void player_turn(float dt);
    void dealer_turn(float dt);
    void check_result();
    void set_buttons(int32_t card, int32_t rest);
    int32_t rest_waiting() const;

    GameplayController& controller_;
    SideGameView& view_;
    Slot reel_;
    Phase phase_ = phase_new_game;
    std::array<BlackJackHand, 2> hands_;
    float wait_ = 0.0f;
    bool buttons_set_ = false;
    bool hurry_ = false;
};

} // namespace Tolvik
