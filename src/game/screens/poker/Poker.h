// Poker: the video-poker table ("layout_poker.xml"): five split-flap reels, the play and hold
// buttons, the win lamps and effects, the bet screen and the result screens. The hand itself
// runs in PokerRules; this screen answers its questions from the layout and shows what it
// decides. Created at start-up and owned by the root state stack; user-interface thread only.
#pragma once

#include "game/rules/CoachMode.h"
#include "game/rules/HoldAnalyserWorker.h"
#include "game/rules/PokerRules.h"
#include "game/rules/PokerTableView.h"
#include "game/rules/StrategyCoach.h"
#include "game/screens/base/CardStopSounds.h"
#include "game/screens/base/ReelSounds.h"
#include "game/screens/base/StateWithStatusBar.h"

namespace Tolvik {

class Poker final : public StateWithStatusBar, private PokerTableView {
public:
    static constexpr int id = screen_poker;
    static constexpr const char* layout_file = "layout_poker.xml";

    Poker();
    // Destroys the card renderer with the table.
    ~Poker() override;

    // Continues the mode's game when entered from a menu; loads the layouts; starts a hand.
    bool Enter() override;
    // The hand (reels, phases, input, results), the lamps and the bet button; then the bases.
    void Update() override;
    // Also the reels must have stopped and the table take the player's next press.
    bool AwaitsPlayer() override { return StateWithStatusBar::AwaitsPlayer() && rules_.accepts_input(); }

    bool shows_cash_minus_bet() const override;
    bool between_hands() const override { return rules_.between_hands(); }

    // The strategy coach; a test may give it an advisor of its own before turning it on.
    StrategyCoach& coach() { return coach_; }
    // With on, the coach waits for its tables when it first needs them instead of showing
    // nothing until they come: scripted play with a fixed step sees the same on every run.
    static void set_coach_waits_for_tables(bool on) { coach_waits_for_tables_ = on; }

    // The hand; tests and scripts may set the reels' targets while they spin.
    PokerRules& rules() { return rules_; }
    const PokerRules& rules() const { return rules_; }

protected:
    void write_texts() override;
    void draw_card(int digit, const CardTransform& transform, JX::Layout_Item& item) override;

private:
    // PokerTableView
    bool switching_screens() const override { return StateWithButtons::switching_screens(); }
    bool covered() const override;
    bool play_down() override;
    unsigned held_mask() const override;
    bool autohold_enabled() const override;
    void press_holds(unsigned mask) override;
    void refresh_buttons(const ButtonRefresh& refresh) override;
    void drawing(unsigned held) override;
    void offer_hint(uint32_t hint) override;
    void show_result(bool won) override;
    void celebrate(unsigned position, float strength) override;

    void update_bet_button();
    // The feedback request after every 50th hand of an open-casino game, until the player has
    // answered it.
    void offer_feedback();
    void show_lamps();

    // The coach (see CoachMode): its setting, its tables, the decision on the table, the panel's
    // key and what the layout shows of it.
    void update_coach();
    void read_coach_mode();
    void take_coach_tables();
    void take_coach_key();
    void show_coach();
    void write_coach_panel();
    void write_coach_note();
    void write_coach_tally();
    void format_bets(double bets);

    ReelSounds reel_sounds_;
    // The reels' sounds with the card-stop sound as each reel comes to rest.
    CardStopSounds table_sounds_;
    PokerRules rules_;
    // The press of "play" that the table has taken; its click is not a second press.
    bool press_taken_ = false;
    // The hand count of the game at which the feedback request was last offered.
    uint32_t feedback_offered_at_ = 0;

    static inline bool coach_waits_for_tables_ = false;
    HoldAnalyserWorker coach_tables_;
    StrategyCoach coach_;
    CoachMode coach_mode_ = CoachMode::off;
    uint32_t coach_settings_seen_ = 0;
    bool coach_mode_read_ = false;
    bool coach_panel_open_ = false;
    // The advice the panel's texts were written for.
    uint32_t coach_panel_written_ = 0;
    // The latest draw that was not the best, shown in the trainer's note until the next deal.
    CoachVerdict coach_verdict_;
    Hand coach_verdict_cards_ {};
    bool coach_note_ = false;
    // Scratch texts of the coach, kept so that writing them again needs no new memory.
    JX::TString coach_cards_;
    JX::TString coach_number_;
    JX::TString coach_line_;
};

} // namespace Tolvik
