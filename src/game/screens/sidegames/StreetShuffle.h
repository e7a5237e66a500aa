// StreetShuffle: find the queen ("layout_streetshuffle.xml"): three face-down cards, one the
// red queen, trade places in pairs while the player watches; then the player picks a card by
// the bet button under its place or by clicking it. The queen adds 1 to the second multiplier
// (the side-game win screen, then perhaps another game); any other card loses everything (the
// loss screen, then the poker table). The cards are the layout items "card0".."card2", moved
// through "posx0".."posy2". Created at start-up and owned by the root state stack;
// user-interface thread only.
#pragma once

#include "game/rules/CardShuffle.h"
#include "game/screens/sidegames/SideGameScreen.h"

namespace Tolvik {

class StreetShuffle final : public SideGameScreen {
public:
    static constexpr int id = screen_street_shuffle;
    static constexpr const char* layout_file = "layout_streetshuffle.xml";
    // The layout sets this variable to started when the player starts a game.
    static constexpr const char* start_trigger = "shuffle_go";
    static constexpr int started = 2;
    // The cards are turned over this many seconds before the result shows.
    static constexpr float reveal_seconds = 3.0f;

    enum Phase : int {
        phase_ready = 0,
        phase_choose = 1,
        phase_reveal = 2,
        phase_shuffling = 3,
        phase_lost = 4,
        phase_won = 5,
    };
    // Button looks: hidden, shown, the chosen bet held down, and "start" ready.
    static constexpr int button_hidden = 0;
    static constexpr int button_shown = 1;
    static constexpr int button_chosen = 3;
    static constexpr int start_ready = 6;

    StreetShuffle();

    // The pictures, the layouts, a fresh visit (no game played yet).
    bool Enter() override;
    // The bases first; then the game's phases (see the source).
    void Update() override;

    Phase phase() const { return phase_; }
    unsigned games() const { return games_; }
    int selected() const { return selected_; }
    const CardShuffle& shuffle() const { return shuffle_; }

private:
    void wait_for_start();
    void start_game();
    // hurry (here and in reveal): the player pressed, and the shuffle or the reveal ends at once.
    void shuffle_step(bool hurry);
    void focus_middle_bet();
    void write_positions();
    void choose();
    void reveal(bool hurry);
    void release_bets(int state);

    CardShuffle shuffle_;
    Phase phase_ = phase_ready;
    float timer_ = 0.0f;
    unsigned games_ = 0;
    int selected_ = -1;
};

} // namespace Tolvik
