// PokerSimulation: an automatic player at the video-poker table. It plays
// hands through a gameplay controller of its own, the table's hand flow and
// the luck assistance, frame by frame at 60 frames a second of game time;
// holds what the rating suggests (or nothing), collects every win, and starts
// a fresh game after a bankruptcy or the end of a timed game. It keeps the
// achievements in memory and writes no file. For the simulate command, tests
// and benchmarks; user-interface thread only, one simulation playing at a time
// (it seeds and draws from the engine's process-wide random generator).
#pragma once

#include "game/rules/AchievementTable.h"
#include "game/rules/GameplayController.h"
#include "game/rules/GameplayServices.h"
#include "game/rules/HandEvaluation.h"
#include "game/rules/HandInfo.h"
#include "game/rules/PokerRules.h"
#include "game/rules/PokerTableView.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

namespace Tolvik {

class HoldAnalyser;

struct SimulationOptions {
    // What the player keeps at a draw: the rating's suggestion, nothing, or the hold
    // analyser's best hold (which needs the analyser).
    enum class Hold { suggested, none, best };
    // The bet value that means as high as the cash and the bet limit allow.
    static constexpr int64_t max_bet = 0;

    // Seeds the random generator once the game is loaded.
    uint32_t seed = 1;
    // 0..3.
    int32_t mode = 0;
    Hold hold = Hold::suggested;
    // For Hold::best; must outlive the simulation.
    const HoldAnalyser* analyser = nullptr;
    // The bet wanted for every deal (lowered to the cash and the bet limit), or max_bet.
    int64_t bet = 1;
};

// One hand as the simulation played it.
struct SimulatedHand {
    static constexpr size_t most_dealt = 3 * hand_size;

    // The cash before the bet was taken, the bet and the bet limit then.
    int64_t cash_before = 0;
    int64_t bet = 0;
    int64_t bet_limit = 0;
    // The win collected; 0 for a lost hand.
    int64_t paid = 0;
    int32_t rank = hand_nothing;
    // The cards the reels were sent to at the deal and the draws, in order.
    std::array<Card, most_dealt> dealt {};
    size_t dealt_count = 0;
};

struct SimulationReport {
    uint64_t hands = 0;
    // Sums of the bets taken and the wins collected (they stop at the int64 limits).
    int64_t total_bet = 0;
    int64_t total_paid = 0;
    // Hands by their final rank.
    std::array<uint64_t, hand_rank_count> ranks {};
    // What the luck assistance gave: five lucky cards at the deal, a high pair at the last draw.
    uint64_t lucky_deals = 0;
    uint64_t completed_pairs = 0;
    uint64_t bankruptcies = 0;
    uint64_t timed_out_games = 0;

    // Each hand's win over its bet, summed and squared and summed.
    double hand_returns = 0.0;
    double hand_return_squares = 0.0;

    // The wins collected as a percentage of the bets taken; 0 before any bet.
    double return_to_player() const;
    // The mean and the standard deviation of a hand's win over its bet; 0 before any hand.
    double hand_return_mean() const;
    double hand_return_deviation() const;
};

class PokerSimulation final : private PokerTableView {
public:
    // A table gives up on a hand that has not ended after this many frames.
    static constexpr uint32_t frames_per_hand_limit = 60 * 60 * 10;

    // Starts a fresh game of the options' mode and seeds the random generator.
    explicit PokerSimulation(const SimulationOptions& options);
    PokerSimulation(const PokerSimulation&) = delete;
    PokerSimulation& operator=(const PokerSimulation&) = delete;

    // Plays until the next hand is over (and a game that ended is restarted);
    // the hand stays valid until the next call; null when the table stalled.
    const SimulatedHand* play_hand();
    // Plays that many hands; false when the table stalled.
    bool play(uint64_t hands);

    const SimulationReport& report() const { return report_; }
    const GameplayController& controller() const { return controller_; }
    const PokerRules& rules() const { return rules_; }

private:
    // Keeps the achievements (they raise the bet limit) and drops every other record.
    class KeptAchievements final : public GameplayServices {
    public:
        void submit_score(int32_t, int64_t, const char*, uint32_t) override { }
        bool achievement_earned(uint32_t achievement) const override;
        void unlock_achievement(uint32_t achievement) override;
        void sample_statistics(int32_t, int64_t) override { }
        void clear_statistics(int32_t) override { }
        bool save_records() override { return true; }
        const JX::TString& locale_text(const char*) override { return JX::TString::emptyString(); }

    private:
        std::bitset<achievement_count> earned_;
    };

    // The table's view: a steady player who never opens another screen.
    bool switching_screens() const override { return false; }
    bool covered() const override { return false; }
    bool play_down() override;
    unsigned held_mask() const override { return held_; }
    bool autohold_enabled() const override { return false; }
    void press_holds(unsigned) override { }
    void refresh_buttons(const ButtonRefresh&) override { }
    void drawing(unsigned) override { }
    void offer_hint(uint32_t) override { }
    void show_result(bool won) override;
    void celebrate(unsigned, float) override { }

    void frame();
    unsigned choose_holds() const;
    void place_bet();
    void record_deal();
    void end_game_if_over();
    void restart_game();

    SimulationOptions options_;
    KeptAchievements records_;
    GameplayController controller_;
    PokerRules rules_;
    SimulatedHand hand_;
    SimulationReport report_;
    unsigned held_ = 0;
    bool dealt_ = false;
    bool waited_between_hands_ = false;
    bool hand_over_ = false;
};

} // namespace Tolvik
