/*
 * Runs the money, bet, luck and clock rules on one live GameplayRecord, which load_mode copies in
 * from a per-mode slot and save_mode copies back. Scores, achievements, cash samples and texts go
 * out through a GameplayServices, and screen state comes in through a GameplayScreens. Both have
 * do-nothing defaults, so the controller works before start-up installs the real ones. A hand runs
 * new_hand, then charge_bet, then multiplier changes, then cash_in or lose. Each of those
 * settlement paths ends by asking the services to settle.
 */
#include "game/rules/GameplayController.h"

#include "core/Random.h"
#include "core/Saturating.h"
#include "game/rules/GameplayScreens.h"
#include "game/rules/GameplayServices.h"
#include "game/rules/TextFormat.h"
#include "online/OnlineQuery.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iterator>
#include <limits>
#include <utility>

namespace Tolvik {

namespace {

// The most one loss can raise the frustometer.
constexpr double loss_step_cap = 0.4;

// Installed whenever null is set: it records nothing, reports no achievement earned, reports a
// successful save and hands out empty texts.
class NoServices final : public GameplayServices {
public:
    void submit_score(int32_t, int64_t, const char*, uint32_t) override { }
    bool achievement_earned(uint32_t) const override { return false; }
    void unlock_achievement(uint32_t) override { }
    void sample_statistics(int32_t, int64_t) override { }
    void clear_statistics(int32_t) override { }
    bool save_records() override { return true; }
    const JX::TString& locale_text(const char*) override { return JX::TString::emptyString(); }
};

class NoScreens final : public GameplayScreens {
public:
    bool tutorial_hint_showing() const override { return false; }
    bool clock_paused_by_sub_screen() const override { return false; }
};

NoServices no_services;
NoScreens no_screens;

int64_t system_clock()
{
    return static_cast<int64_t>(std::time(nullptr));
}

// Zero marks a game that has no salt yet (load_mode checks for it), so zero is drawn again until
// another value comes.
uint32_t fresh_score_salt()
{
    uint32_t salt = 0;
    while (salt == 0)
        salt = JX::freshPackageSalt();
    return salt;
}

// The multipliers wrap in 64 bits, as the win sum does.
int64_t wrapping_multiply(int64_t a, int64_t b)
{
    // Multiplying as unsigned wraps modulo 2^64 instead of overflowing signed arithmetic, which is
    // undefined behaviour.
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

int64_t wrapping_add(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

} // namespace

GameplayController& GameplayController::live()
{
    // A function-local static: built on the first call and shared by every later call.
    static GameplayController controller;
    return controller;
}

GameplayController::GameplayController()
    : services_(&no_services)
    , screens_(&no_screens)
    , clock_(system_clock)
{
    for (int32_t mode = 0; mode < mode_count; ++mode)
        stored_[mode].mode = mode;
}

void GameplayController::set_services(GameplayServices* services)
{
    services_ = services ? services : &no_services;
}

void GameplayController::set_screens(GameplayScreens* screens)
{
    screens_ = screens ? screens : &no_screens;
}

void GameplayController::set_clock(Clock clock)
{
    clock_ = clock ? clock : system_clock;
}

GameplayRecord* GameplayController::stored(int32_t mode)
{
    return mode >= 0 && mode < mode_count ? &stored_[mode] : nullptr;
}

const GameplayRecord* GameplayController::stored(int32_t mode) const
{
    return mode >= 0 && mode < mode_count ? &stored_[mode] : nullptr;
}

void GameplayController::load_mode(int32_t mode, bool keep)
{
    const GameplayRecord* record = stored(mode);
    if (!record)
        return;
    // The slot is copied, so play changes only the live game until save_mode copies it back.
    game_ = *record;
    restart_if_finished(false, keep);
    // A game saved before games kept their salt gets one now.
    if (game_.score_salt == 0)
        game_.score_salt = fresh_score_salt();
    JX::seedFromClock();
}

void GameplayController::save_mode()
{
    if (time_over())
        clamp_and_submit();
    if (GameplayRecord* record = stored(game_.mode))
        *record = game_;
}

void GameplayController::restart_if_finished(bool force, bool keep)
{
    game_.bankrupt = false;
    if (game_.game_finished || force) {
        bool new_history = false;
        if (stored(game_.mode)) {
            // stored() has just checked that the mode is 0..3, so the shift stays inside the
            // 32-bit mask.
            const uint32_t mode_bit = 1u << game_.mode;
            new_history = (histories_kept_ & mode_bit) == 0;
            if (new_history)
                services_->clear_statistics(game_.mode);
            // The kept bit is cleared whether or not it was set, so keep_histories spares a
            // history for one fresh game only.
            histories_kept_ &= ~mode_bit;
        }
        if (force || !keep)
            game_.game_finished = false;
        game_.frustometer = GameplayRecord::starting_frustometer;
        game_.cash = GameplayRecord::starting_cash;
        game_.bet = 1;
        game_.bet_factor = 0.0f;
        game_.lost_cash_in_a_row = 0;
        game_.lost_games_in_a_row = 0;
        game_.poker_hands_count = 0;
        game_.score_entered = false;
        // Every fresh game gets its own nonzero salt, which goes out with its timed score.
        game_.score_salt = fresh_score_salt();
        game_.start_date = 0;
        game_.current_play_time = 0.0f;
        const GameMode* mode = game_mode(game_.mode);
        game_.game_time = mode ? mode->time_limit : 0.0f;
        // A new history starts from the starting cash, so that its chart shows where the game
        // went from the first hand on (a game lost in one hand falls from it to nothing).
        if (new_history)
            services_->sample_statistics(game_.mode, game_.cash);
        // The fresh game is written to its slot at once, so leaving now does not bring back the
        // finished one.
        save_mode();
    }
    if (!keep)
        new_hand(); // which updates the bet limit too
}

void GameplayController::new_hand()
{
    // A start date of 0 means not started yet; the first hand stamps it, and date_text shows " -"
    // until then.
    if (game_.start_date == 0)
        game_.start_date = static_cast<int32_t>(clock_());
    update_bet_limit();
    game_.last_win = 0;
    game_.multiplier = 1;
    game_.multiplier2 = 1;
}

void GameplayController::charge_bet()
{
    add_to_cash(JX::saturatingNegate(game_.bet));
    ++game_.poker_hands_count;
}

int64_t GameplayController::win_sum() const
{
    // For example, bet 10, multiplier 4 and multiplier2 3 give 120.
    return wrapping_multiply(wrapping_multiply(game_.bet, game_.multiplier), game_.multiplier2);
}

int64_t GameplayController::win_sum_after_adding(int64_t n) const
{
    // With bet 10, multiplier 4, multiplier2 3 and n = 2, the result is 10 × 4 × 5 = 200.
    return wrapping_multiply(wrapping_multiply(game_.bet, game_.multiplier), wrapping_add(game_.multiplier2, n));
}

void GameplayController::multiply(int64_t n)
{
    // last_win keeps the sum from before the change.
    game_.last_win = win_sum();
    game_.multiplier = wrapping_multiply(game_.multiplier, n);
}

void GameplayController::set_multiplier2(int64_t n)
{
    game_.last_win = win_sum();
    game_.multiplier2 = n;
}

void GameplayController::add_multiplier2(int64_t n)
{
    game_.last_win = win_sum();
    game_.multiplier2 = wrapping_add(game_.multiplier2, n);
}

void GameplayController::cash_in()
{
    // A multiplier of zero or less leaves nothing to cash: there is no sample, no new hand and no
    // settling.
    if (game_.multiplier <= 0)
        return;
    const int64_t win = win_sum();
    record_result(win);
    add_to_cash(win);
    sample_statistics();
    clamp_and_submit();
    new_hand();
    services_->settled();
}

void GameplayController::cash_in_half()
{
    // Integer division truncates toward zero, so 121 gives 60. Unlike cash_in, no sample is taken
    // and no new hand starts.
    const int64_t half = win_sum() / 2;
    record_result(half);
    add_to_cash(half);
    clamp_and_submit();
    services_->settled();
}

void GameplayController::add_cash(int64_t amount)
{
    if (amount == 0)
        return;
    add_to_cash(amount);
    clamp_and_submit();
    services_->settled();
}

void GameplayController::lose()
{
    record_result(JX::saturatingNegate(game_.bet));
    // Cash at or below zero ends in bankruptcy with the cash reset to 0, and check_end then
    // finishes the game.
    if (game_.cash <= 0) {
        game_.bankrupt = true;
        game_.cash = 0;
    }
    sample_statistics();
    new_hand();
    services_->settled();
}

void GameplayController::clamp_and_submit()
{
    if (game_.cash >= max_cash)
        game_.cash = max_cash;
    // The open mode submits on every call, stamped with the current date and salt 0. A timed mode
    // submits only once its game has finished, guarded by score_entered.
    if (game_.mode == 0)
        services_->submit_score(game_.mode, game_.cash, date_text(true).c_str(), 0);
    else if (is_timed_mode(game_.mode) && game_.game_finished && !game_.score_entered) {
        game_.score_entered = true;
        services_->submit_score(game_.mode, game_.cash, date_text(false).c_str(), game_.score_salt);
        // The score waits in the outbox now; the game's end is saved at once, so that no
        // later start plays the end again and sends the score a second time.
        services_->settled();
    }
}

bool GameplayController::time_over() const
{
    return is_timed_mode(game_.mode) && game_.game_finished && game_.game_time <= 0.0f;
}

void GameplayController::add_to_cash(int64_t amount)
{
    game_.cash = JX::saturatingAdd(game_.cash, amount);
}

void GameplayController::sample_statistics()
{
    // Samples go to the chosen mode, not game_.mode, and nothing is sampled while no mode is
    // chosen.
    if (current_mode_ >= 0 && current_mode_ < mode_count)
        services_->sample_statistics(current_mode_, game_.cash);
}

void GameplayController::set_bet_factor(float x)
{
    // Comparisons with NaN are false, so NaN falls through to 0.
    game_.bet_factor = x > 1.0f ? 1.0f : (x > 0.0f ? x : 0.0f); // NaN counts as 0
    const int64_t ceiling = std::clamp<int64_t>(game_.cash, 1, bet_limit_);
    // Rounds to the nearest bet in [1, ceiling]. With cash 500 and limit 100, factor 0.5 gives 99
    // × 0.5 + 1.5 = 51, factor 0 gives 1 and factor 1 gives 100.
    game_.bet = static_cast<int64_t>(static_cast<double>(ceiling - 1) * game_.bet_factor + 0.5 + 1.0);
    clamp_bet();
}

void GameplayController::step_bet(int direction)
{
    const int64_t step = bet_step(game_.bet);
    const int64_t moved = JX::saturatingAdd(game_.bet, step * direction);
    // The bet is rounded down to a multiple of the step. With bet 37 and step 10, up gives 47 → 40
    // and down gives 27 → 20.
    game_.bet = moved / step * step;
    clamp_bet();
    update_bet_factor();
}

void GameplayController::clamp_bet()
{
    if (game_.bet <= 1)
        game_.bet = 1;
    else if (game_.bet > bet_limit_)
        game_.bet = bet_limit_;
    // The cash cap comes last, so the bet drops below 1 when the cash is below 1.
    if (game_.bet > game_.cash)
        game_.bet = game_.cash;
}

void GameplayController::update_bet_factor()
{
    if (game_.bet > game_.cash)
        game_.bet = game_.cash;
    // Cash of 1 or less gives factor 0, which avoids dividing by zero. With cash 500, limit 100
    // and bet 51, the factor is 50/99 ≈ 0.505.
    if (game_.cash > 1) {
        const int64_t ceiling = std::min(game_.cash, bet_limit_);
        game_.bet_factor
            = static_cast<float>(JX::saturatingAdd(game_.bet, -1)) / static_cast<float>(ceiling - 1);
    } else {
        game_.bet_factor = 0.0f;
    }
}

void GameplayController::update_bet_limit()
{
    bet_limit_ = base_bet_limit;
    // The limit of the last earned entry in the list wins. Experience rises to the highest earned
    // level and is never lowered here.
    for (const LevelAchievement& entry : level_achievements()) {
        if (!services_->achievement_earned(entry.achievement))
            continue;
        experience_ = std::max(experience_, entry.level);
        bet_limit_ = entry.bet_limit;
    }
    update_bet_factor();
}

void GameplayController::tick(float dt)
{
    // A finished game stops every clock and the luck timer.
    if (game_.game_finished)
        return;
    game_.current_play_time += dt;

    luck_timer_ -= dt;
    if (luck_timer_ <= 0.0f) {
        luck_timer_ = luck_timer_period;
        JX::random_u32(); // so that the cards dealt depend on the timing of play
    }

    // While a hint shows, the game's own play time and the luck timer still run, but the total
    // play time and the game clock stop.
    if (screens_->tutorial_hint_showing())
        return;
    const bool paused = screens_->clock_paused_by_sub_screen();
    total_play_time_ += dt;
    // A timed clock counts down to 0 and pauses under a sub-screen. The open mode's clock counts
    // up even while paused.
    if (is_timed_mode(game_.mode)) {
        if (!paused)
            game_.game_time = std::max(game_.game_time - dt, 0.0f);
    } else if (game_.mode == 0) {
        game_.game_time += dt;
    }
}

bool GameplayController::check_end()
{
    // The time check comes first, so a timed game that is out of time and bankrupt returns false.
    if (is_timed_mode(game_.mode) && game_.game_time <= 0.0f) {
        game_.game_finished = true;
        return false;
    }
    if (game_.bankrupt) {
        game_.game_finished = true;
        return true;
    }
    return false;
}

bool GameplayController::check_level_up()
{
    if (experience_ >= max_level) {
        // At the top level, all level achievements are unlocked again and the limit recomputed,
        // until the top limit is reached.
        if (bet_limit_ != top_bet_limit)
            unlock_level_achievements(max_level);
        return false;
    }
    bool leveled = false;
    // One call can climb several levels when the cash passes several thresholds, and each level
    // sets the notice and unlocks its achievements.
    while (experience_ < max_level && game_.cash >= level_threshold(experience_ + 1)) {
        game_.level_up_notice = true;
        ++experience_;
        leveled = true;
        unlock_level_achievements(experience_);
    }
    return leveled;
}

void GameplayController::unlock_level_achievements(uint32_t up_to_level)
{
    for (const LevelAchievement& entry : level_achievements())
        if (entry.level <= up_to_level)
            services_->unlock_achievement(entry.achievement);
    // Unlocking can raise the bet limit, so the limit and the bet factor are recomputed.
    update_bet_limit();
}

int64_t GameplayController::achievement_reward() const
{
    return Tolvik::achievement_reward(game_.cash);
}

bool GameplayController::take_frustration_notice()
{
    // Returns the flag and clears it in one step, so each notice is read once.
    return std::exchange(game_.frustration_notice, false);
}

bool GameplayController::take_level_up_notice()
{
    return std::exchange(game_.level_up_notice, false);
}

void GameplayController::record_result(int64_t amount)
{
    // A zero result leaves the streak and the frustometer as they were.
    if (amount == 0)
        return;
    const bool loss = amount < 0;
    if (loss) {
        game_.lost_cash_in_a_row = JX::saturatingAdd(game_.lost_cash_in_a_row, JX::saturatingNegate(amount));
        if (game_.lost_games_in_a_row < std::numeric_limits<uint32_t>::max())
            ++game_.lost_games_in_a_row;
    } else {
        game_.lost_cash_in_a_row = 0;
        game_.lost_games_in_a_row = 0;
    }

    double ratio = 1.0;
    if (game_.cash != 0) {
        // A loss weighs the streak's average loss and a win weighs its own amount, both against
        // the cash. With cash 1000 and losses of 100 and 300, the change is 200 and the ratio 0.2.
        // Cash of 0 gives ratio 1.
        const int64_t change = loss ? game_.lost_cash_in_a_row / game_.lost_games_in_a_row : amount;
        ratio = static_cast<double>(change) / static_cast<double>(game_.cash);
    }

    if (loss) {
        // A streak whose average loss rounds to nothing changes nothing.
        if (ratio <= 0.0)
            return;
        game_.frustometer
            = static_cast<float>(std::min(game_.frustometer + std::min(ratio, loss_step_cap), 1.0));
        game_.frustration_notice = true;
    } else {
        // A win lowers the frustometer by half its ratio, floored at 0. Winning 200 with cash 1000
        // takes off 0.1.
        game_.frustometer = static_cast<float>(std::max(game_.frustometer - ratio * 0.5, 0.0));
    }
}

bool GameplayController::luck(float chance, float threshold, float relief)
{
    // Written negated, so a NaN frustometer fails the check.
    if (!(game_.frustometer > threshold))
        return false;
    // Passes only when a random float falls below frustometer × chance. Relief applies even for
    // the rich, who still get false.
    if (game_.frustometer * chance <= JX::random_float())
        return false;
    game_.frustometer *= 1.0f - relief;
    return !rich();
}

float GameplayController::luck_scaled_random()
{
    // With frustometer 0.5 and a random 0.4, relief is 0.8 and the frustometer drops to 0.4.
    const float relief = std::clamp(1.0f - JX::random_float() * game_.frustometer, 0.0f, 1.0f);
    game_.frustometer *= relief;
    const float level = level_factor();
    const float spread = JX::random_float();
    const float value = JX::random_float();
    if (rich())
        return value;
    // With relief 0.8, level factor 0.25 and spread 0.4, the value is scaled by min(0.9, 1) = 0.9.
    return value * std::min(relief + level * spread, 1.0f);
}

float GameplayController::level_factor() const
{
    // Level 40 gives 20 × 0.0125 = 0.25. Past level 100, the float just below 1 is returned.
    const int64_t above = static_cast<int64_t>(experience_) - 20;
    if (above <= 0)
        return 0.0f;
    if (above > 80)
        return 0.99999994f;
    return static_cast<float>(above) * 0.0125f;
}

float GameplayController::frustration() const
{
    return rich() ? 0.0f : game_.frustometer;
}

const JX::TString& GameplayController::format_money(int64_t value)
{
    money_text_.clear();
    append_money(money_text_, value);
    return money_text_;
}

const JX::TString& GameplayController::cash_minus_bet_text()
{
    return format_money(JX::saturatingAdd(game_.cash, JX::saturatingNegate(game_.bet)));
}

const JX::TString& GameplayController::time_text()
{
    // Whole seconds; a saved game's clock is not trusted to fit the text.
    constexpr float longest = 2'000'000'000.0f;
    // A NaN or negative clock shows as 0, and the cap keeps the int conversion in range.
    const float clock = game_.game_time > 0.0f ? std::min(game_.game_time, longest) : 0.0f;
    const int seconds = static_cast<int>(clock);
    // Hours do not wrap, so 3725 seconds gives "01:02:05".
    time_text_.format("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return time_text_;
}

float GameplayController::time_text_change_in() const
{
    const float clock = game_.game_time;
    if (is_timed_mode(game_.mode))
        return clock > 0.0f ? clock - std::floor(clock) : 0.0f;
    if (game_.mode == 0)
        return std::floor(clock) + 1.0f - clock;
    return 0.0f;
}

const JX::TString& GameplayController::date_text(bool now, DateUse use)
{
    const time_t when = now ? static_cast<time_t>(clock_()) : static_cast<time_t>(game_.start_date);
    std::tm local;
    // A local time that cannot be computed also gives " -".
    if ((!now && game_.start_date == 0) || !localtime_r(&when, &local)) {
        date_text_ = " -";
        return date_text_;
    }
    const char* format = use == DateUse::score ? "%04d-%02d-%02d,  %02d:%02d" : "%04d-%02d-%02d, %02d:%02d";
    date_text_.format(format, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
        local.tm_hour, local.tm_min);
    return date_text_;
}

const JX::TString& GameplayController::bet_limit_text()
{
    if (bet_limit_ == top_bet_limit) {
        // At the top limit a fixed text is used. Otherwise the limit is formatted through
        // format_money, which overwrites the shared money text.
        bet_limit_text_ = services_->locale_text("aid_exp_99");
        return bet_limit_text_;
    }
    format_with_argument(
        bet_limit_text_, services_->locale_text("info_bet_limit").c_str(), format_money(bet_limit_).c_str());
    return bet_limit_text_;
}

} // namespace Tolvik
