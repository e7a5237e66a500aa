// YouWin: the win screen. After a winning poker hand (18, "layout_you_win.xml", or
// "layout_you_win2.xml" for a straight or better) the player collects the win or gambles it
// on a risk ladder; after a won side game (23, "layout_subgame_win.xml") the win counts up and
// the player collects it or plays on. The gamble is offered only once its ladder exists.
// Registered with and owned by its parent screen; user-interface thread only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

namespace Tolvik {

class Poker;

class YouWin final : public StateWithButtons {
public:
    // The win counts up over this many seconds after a side game.
    static constexpr float count_up_seconds = 2.2f;
    enum Decision : int { undecided = 0, collect = 1, gamble = -1 };
    // The button states shown while the player decides.
    static constexpr int cashin_look = 6;
    static constexpr int risk_look = 5;

    // With the poker table: screen 18; without (a side game): 23.
    explicit YouWin(Poker* table);

    bool Enter() override;
    void Update() override;
    // After a side game, also the win must have counted up.
    bool AwaitsPlayer() override
    {
        return StateWithButtons::AwaitsPlayer() && (table_ || count_up_timer_ <= 0.0f);
    }
    // After a side game a collected win is paid when the screen goes.
    void Leave() override;

    Decision decision() const { return decision_; }

private:
    // The hand's name ("title") after a poker hand.
    void write_texts() override;
    void count_up();
    bool collect_chosen();
    void decide_after_hand();
    void decide_after_side_game();
    // The ladder "risk" leads to; 0 when it does not exist (the button stays hidden).
    int gamble_target() const;

    Poker* table_;
    bool straight_or_better_ = false;
    Decision decision_ = undecided;
    float count_up_timer_ = 0.0f;
};

} // namespace Tolvik
