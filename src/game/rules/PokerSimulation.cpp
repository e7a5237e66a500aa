/*
 * Plays the video-poker table as an automatic player, one frame of game time at a time, and adds
 * up what it bets and collects. play_hand runs frames until show_result marks the hand over or the
 * frame limit is reached. In each frame the rules update first, and may call back into play_down
 * and show_result through the view. Then the deal just made is recorded, the controller's clock
 * ticks, a level-up is checked between hands, and a finished or bankrupt game is restarted. The
 * flags dealt_, held_, waited_between_hands_ and hand_over_ carry state from these callbacks to
 * the frame that follows.
 */
#include "game/rules/PokerSimulation.h"

#include "core/Random.h"
#include "core/Saturating.h"
#include "game/rules/HoldAnalyser.h"
#include "game/rules/SlotRow.h"

#include <algorithm>
#include <cmath>

namespace Tolvik {

namespace {

// Each frame lasts exactly one reel step, 1/60 s of game time.
constexpr float frame_time = PokerRules::reel_step;

} // namespace

double SimulationReport::return_to_player() const
{
    // Example: bets of 200 and wins of 190 give 95.0.
    return total_bet > 0 ? 100.0 * static_cast<double>(total_paid) / static_cast<double>(total_bet) : 0.0;
}

double SimulationReport::hand_return_mean() const
{
    return hands > 0 ? hand_returns / static_cast<double>(hands) : 0.0;
}

double SimulationReport::hand_return_deviation() const
{
    if (hands == 0)
        return 0.0;
    const double mean = hand_return_mean();
    // The variance is the mean of the squares minus the squared mean, and max(0, …) keeps a small
    // negative rounding error away from sqrt. Example: returns of 0 and 2 give 2 − 1 = 1, so the
    // deviation is 1.
    return std::sqrt(std::max(0.0, hand_return_squares / static_cast<double>(hands) - mean * mean));
}

bool PokerSimulation::KeptAchievements::achievement_earned(uint32_t achievement) const
{
    // Checking the size first keeps an unknown id from reaching bitset::test, which throws
    // std::out_of_range; such an id reads as not earned.
    return achievement < earned_.size() && earned_.test(achievement);
}

void PokerSimulation::KeptAchievements::unlock_achievement(uint32_t achievement)
{
    if (achievement < earned_.size())
        earned_.set(achievement);
}

// Members are built in declaration order, so controller_ exists before rules_ takes a reference to
// it and to this view.
PokerSimulation::PokerSimulation(const SimulationOptions& options)
    : options_(options)
    , rules_(controller_, *this)
{
    // The controller's records go to KeptAchievements, so achievements last only for this object's
    // life.
    controller_.set_services(&records_);
    controller_.set_current_mode(options_.mode);
    controller_.load_mode(options_.mode, false);
    // Loading a game seeds from the clock; the simulation replays from its own seed.
    JX::seed(options_.seed);
    // Null sounds: the reels run silently. A hand then starts from phase 0.
    rules_.enter(nullptr);
}

const SimulatedHand* PokerSimulation::play_hand()
{
    // show_result sets this flag during some frame's update.
    hand_over_ = false;
    // The limit is 36000 frames, which is 600 seconds of game time.
    for (uint32_t frames = 0; frames < frames_per_hand_limit; ++frames) {
        frame();
        if (hand_over_)
            return &hand_;
    }
    // A stalled hand returns null, and hand_ keeps whatever it had recorded so far.
    return nullptr;
}

bool PokerSimulation::play(uint64_t hands)
{
    for (uint64_t i = 0; i < hands; ++i)
        if (!play_hand())
            return false;
    return true;
}

// One frame as the table's screen runs it: the table, then the status bar's
// clock, level-up and end-of-game checks.
void PokerSimulation::frame()
{
    rules_.update(frame_time);
    if (dealt_)
        record_deal();
    controller_.tick(frame_time);
    // This is computed after the tick and read by the next frame's play_down, so a deal always
    // comes at least one frame after the table starts waiting.
    waited_between_hands_ = rules_.accepts_input() && rules_.between_hands();
    if (waited_between_hands_)
        controller_.check_level_up();
    end_game_if_over();
}

bool PokerSimulation::play_down()
{
    if (rules_.phase() != PokerRules::phase_waiting || !rules_.accepts_input())
        return false;
    // Two draws left means the deal, and fewer means a draw.
    if (rules_.draws_left() == PokerRules::draws_at_deal) {
        // The deal waits for one frame between hands, in which the status bar looks for a level-up.
        if (!waited_between_hands_)
            return false;
        place_bet();
        // Nothing is held at the deal, so all five positions get new cards.
        held_ = 0;
    } else {
        held_ = choose_holds();
    }
    // The rules deal inside this same update, so frame() records the new targets right after it.
    dealt_ = true;
    return true;
}

unsigned PokerSimulation::choose_holds() const
{
    switch (options_.hold) {
    case SimulationOptions::Hold::none:
        return 0;
    case SimulationOptions::Hold::suggested:
        return rules_.suggested_holds();
    case SimulationOptions::Hold::best:
        break;
    }
    // Every card dealt in this hand and no longer on the table is dead.
    const Hand table = row_targets(rules_.reels());
    // Example: 5 cards dealt plus 2 drawn to replace positions 1 and 3 gives 7 dealt cards, 5 of
    // them on the table and 2 dead. Cards whose number is negative are left out.
    CardSet dead = 0;
    for (size_t i = 0; i < hand_.dealt_count; ++i)
        if (const int number = card_number(hand_.dealt[i]); number >= 0)
            dead |= card_bit(static_cast<unsigned>(number));
    for (const Card& card : table)
        if (const int number = card_number(card); number >= 0)
            dead &= ~card_bit(static_cast<unsigned>(number));
    const HoldAdvice advice = options_.analyser
        ? options_.analyser->advise(table, rules_.draws_left() + 1, dead)
        : HoldAdvice();
    // When there is no analyser or its advice is invalid, the hold falls back to the rating's
    // suggestion.
    return advice.valid ? advice.best() : rules_.suggested_holds();
}

// Sets the bet as the bet screen would, before the table takes it.
void PokerSimulation::place_bet()
{
    GameplayRecord& game = controller_.game();
    const int64_t wanted
        = options_.bet == SimulationOptions::max_bet ? controller_.bet_limit() : options_.bet;
    // Example: with a limit of 20, a wanted bet of 50 becomes 20, and max_bet becomes 20 as well.
    game.bet = std::clamp<int64_t>(wanted, 1, controller_.bet_limit());
    controller_.update_bet_factor();

    // The hand's record starts at the deal, with the cash read before the table takes the bet.
    hand_ = SimulatedHand();
    hand_.cash_before = game.cash;
    hand_.bet = game.bet;
    hand_.bet_limit = controller_.bet_limit();
    report_.total_bet = JX::saturatingAdd(report_.total_bet, game.bet);
}

void PokerSimulation::record_deal()
{
    dealt_ = false;
    // Only positions not held get new targets. They are appended in position order and stop at the
    // 15-card capacity.
    for (size_t i = 0; i < hand_size; ++i)
        if (!(held_ & (1u << i)) && hand_.dealt_count < hand_.dealt.size())
            hand_.dealt[hand_.dealt_count++] = rules_.reels()[i].target();
    held_ = 0;
    switch (rules_.last_assistance()) {
    case PokerRules::Assistance::lucky_deal:
        ++report_.lucky_deals;
        break;
    case PokerRules::Assistance::completed_pair:
        ++report_.completed_pairs;
        break;
    case PokerRules::Assistance::none:
        break;
    }
}

// The result screens: a win is collected at once, a loss booked.
void PokerSimulation::show_result(bool won)
{
    hand_.rank = rules_.hand().rank;
    if (won) {
        // The win sum is read before cash_in is called. A zero multiplier counts as 0 paid.
        hand_.paid = controller_.game().multiplier > 0 ? controller_.win_sum() : 0;
        controller_.cash_in();
    } else {
        controller_.lose();
    }
    ++report_.hands;
    report_.total_paid = JX::saturatingAdd(report_.total_paid, hand_.paid);
    // A zero bet gives a return of 0 rather than dividing by zero.
    const double hand_return = hand_.bet > 0 ? static_cast<double>(hand_.paid) / static_cast<double>(hand_.bet) : 0.0;
    report_.hand_returns += hand_return;
    report_.hand_return_squares += hand_return * hand_return;
    ++report_.ranks[static_cast<size_t>(hand_.rank)];
    hand_over_ = true;
}

void PokerSimulation::end_game_if_over()
{
    // Bankruptcy is checked first. A finished timed game restarts only once the table is idle
    // between hands, so no hand is cut short.
    if (controller_.check_end()) {
        ++report_.bankruptcies;
        restart_game();
    } else if (controller_.game().game_finished && rules_.idle() && rules_.between_hands()) {
        controller_.clamp_and_submit();
        ++report_.timed_out_games;
        restart_game();
    }
}

// The player starts the mode again, as the game-over screens lead back to the table.
void PokerSimulation::restart_game()
{
    controller_.restart_if_finished(true, false);
    // After the restart, a new hand starts from phase 0.
    rules_.enter(nullptr);
}

} // namespace Tolvik
