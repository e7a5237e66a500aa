// GameplayController: the economy of the game being played (cash, bet and its
// limit, the two win multipliers, frustometer and luck, clocks, end of game),
// the four stored games of the modes and the experience level. One live
// instance per process, created on first use (live()); tests build their own.
// User-interface thread only.
#pragma once

#include "core/TString.h"
#include "game/rules/GameplayRecord.h"
#include "game/rules/GameplayRules.h"

#include <cstdint>

namespace Tolvik {

class GameplayScreens;
class GameplayServices;

class GameplayController {
public:
    // Calendar time in seconds since 1970.
    using Clock = int64_t (*)();

    // Cash is never shown or stored above this.
    static constexpr int64_t max_cash = 1'000'000'000'000'000'000;
    // Players with more cash than this get no help from the luck checks.
    static constexpr int64_t rich_cash = 59'999'999'999;
    // Every this many seconds of play one random number is thrown away.
    static constexpr float luck_timer_period = 0.486f;

    static GameplayController& live();

    // A live controller (mode no_mode) with four stored games, modes 0..3, all finished.
    GameplayController();
    GameplayController(const GameplayController&) = delete;
    GameplayController& operator=(const GameplayController&) = delete;

    // Collaborators; null restores the defaults (nothing recorded, no texts,
    // no hint and no sub-screen showing, the system clock). Not owned.
    void set_services(GameplayServices* services);
    void set_screens(GameplayScreens* screens);
    void set_clock(Clock clock);
    GameplayServices& services() const { return *services_; }

    // The game being played.
    GameplayRecord& game() { return game_; }
    const GameplayRecord& game() const { return game_; }
    // The stored game of a mode; null outside 0..3.
    GameplayRecord* stored(int32_t mode);
    const GameplayRecord* stored(int32_t mode) const;

    // Process-wide values, shared by all modes.
    int32_t current_mode() const { return current_mode_; }
    void set_current_mode(int32_t mode)
    {
        current_mode_ = mode;
        if (mode >= 0 && mode < mode_count)
            last_mode_ = mode;
    }
    // The mode chosen last in this run (leaving the menu forgets the current mode, not this one); the casino before any.
    int32_t last_mode() const { return last_mode_; }
    uint32_t experience() const { return experience_; }
    void set_experience(uint32_t level) { experience_ = level; }
    float total_play_time() const { return total_play_time_; }
    void set_total_play_time(float seconds) { total_play_time_ = seconds; }
    int64_t bet_limit() const { return bet_limit_; }
    // The stored games could not be read: the fresh game each mode starts next keeps the
    // mode's cash history instead of clearing it, since that history was never lost.
    void keep_histories() { histories_kept_ = (1u << mode_count) - 1; }

    // Modes.
    // Continues the stored game of mode (0..3; others are ignored), restarting it
    // when it has finished, and reseeds the random generator.
    void load_mode(int32_t mode, bool keep);
    // Stores the live game into its mode's slot; a timed game whose time ran out
    // enters its score first, whichever screen it ended on.
    void save_mode();
    // Replaces a finished game (or, forced, any game) with a fresh one, whose
    // cash history starts anew from the starting cash (unless kept); with
    // keep the finished flag stays until play begins and no hand is started.
    void restart_if_finished(bool force, bool keep);
    void new_hand();

    // Money.
    void charge_bet();
    // bet × multiplier × multiplier2, wrapping in 64 bits.
    int64_t win_sum() const;
    // The win sum add_multiplier2(n) would leave: what a side game's prize comes to.
    int64_t win_sum_after_adding(int64_t n) const;
    void multiply(int64_t n);
    void set_multiplier2(int64_t n);
    void add_multiplier2(int64_t n);
    void cash_in();
    void cash_in_half();
    void add_cash(int64_t amount);
    void lose();
    // Caps the cash at max_cash and enters it into the mode's score table
    // (always in the open mode; once per game, at its end, in the timed modes).
    void clamp_and_submit();
    // Whether a timed game's time has run out (it then settles, and starts no new round).
    bool time_over() const;

    // Bet.
    void set_bet_factor(float x);
    void step_bet(int direction);
    void update_bet_factor();
    void update_bet_limit();

    // Time and end: tick runs every frame of a screen with the status bar.
    void tick(float dt);
    // Ends the game when its time ran out (false) or it went bankrupt (true).
    bool check_end();

    // Experience.
    bool check_level_up();
    int64_t achievement_reward() const;

    // Notices for the status bar, cleared by reading.
    bool take_frustration_notice();
    bool take_level_up_notice();

    // Frustometer and luck.
    // Updates the losing streak and the frustometer with a win (> 0) or a loss (< 0).
    void record_result(int64_t amount);
    // A luck check: only above the threshold, passing with the chance scaled
    // by the frustometer, which then drops by relief; never passes for the rich.
    bool luck(float chance, float threshold, float relief);
    // A random number in [0, 1) whose range shrinks as the frustometer is
    // relieved and widens with the level.
    float luck_scaled_random();
    // 0 up to level 20, then rising by 0.0125 a level.
    float level_factor() const;
    // The frustometer, or 0 for the rich.
    float frustration() const;
    bool rich() const { return game_.cash > rich_cash; }

    // Texts. The money texts share one string, valid until the next money text.
    const JX::TString& format_money(int64_t value);
    const JX::TString& cash_text() { return format_money(game_.cash); }
    const JX::TString& bet_text() { return format_money(game_.bet); }
    const JX::TString& cash_minus_bet_text();
    const JX::TString& win_text() { return format_money(win_sum()); }
    // The game time as "hh:mm:ss".
    const JX::TString& time_text();
    // Seconds until time_text shows another second as the clock runs (it counts down in a
    // timed mode, up in the free game); 0 when the mode has no running clock or the second
    // turns now.
    float time_text_change_in() const;
    // How a date is written: as the text kept with a score ("yyyy-mm-dd,  hh:mm", two blanks,
    // as scores have always carried it) or as the player reads it (one blank).
    enum class DateUse { score, shown };
    // The local time now or of the game's start; " -" before the start.
    const JX::TString& date_text(bool now, DateUse use = DateUse::score);
    const JX::TString& bet_limit_text();

private:
    // Clamps the bet into [1, bet limit], then to the cash.
    void clamp_bet();
    void add_to_cash(int64_t amount);
    void sample_statistics();
    void unlock_level_achievements(uint32_t up_to_level);

    GameplayRecord game_;
    GameplayRecord stored_[mode_count];
    // Bit m: the next fresh game of mode m keeps its cash history.
    uint32_t histories_kept_ = 0;

    int32_t current_mode_ = no_mode;
    int32_t last_mode_ = 0;
    uint32_t experience_ = 0;
    float total_play_time_ = 0.0f;
    int64_t bet_limit_ = base_bet_limit;
    float luck_timer_ = 0.0f;

    GameplayServices* services_;
    GameplayScreens* screens_;
    Clock clock_;

    JX::TString money_text_;
    JX::TString time_text_;
    JX::TString date_text_;
    JX::TString bet_limit_text_;
};

} // namespace Tolvik
