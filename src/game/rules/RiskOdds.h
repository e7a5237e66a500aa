// RiskOdds: the chance of the two risk ladders without any screen: the needle's saw tooth and
// the sounds it strikes, the decision of a press (sweet zone, level and share vetoes, coin
// toss), the head start, the second multiplier of a rung, and the exact chance of a press
// for tables and statistics. Pure functions over a source of random numbers; any thread, as
// long as the source is used by one thread only.
#pragma once

#include <cstdint>

namespace Tolvik {

// The random numbers a decision or head start takes, in the order it takes them.
class RiskDraws {
public:
    virtual ~RiskDraws() = default;
    // Uniform in [0, 1).
    virtual float next_float() = 0;
    virtual uint32_t next_u32() = 0;
};

// The engine's random generator (its process-wide sequence).
RiskDraws& engine_draws();

enum class RiskLadderKind { all_or_nothing, time_to_gamble };

// Rungs run from 1 (the start) to 5 (the top).
constexpr unsigned risk_first_rung = 1;
constexpr unsigned risk_top_rung = 5;
// The needle falls from 1 to 0 this many times a second, then starts over at 1.
constexpr float needle_sweeps_per_second = 2.0f;
// Above this the needle points at the next rung, at or below it at the loss.
constexpr float needle_middle = 0.5f;

// The sound a step of the needle strikes: its "a" sound as it starts a sweep, its "b" sound
// as it passes the middle.
enum class NeedleSound { none, sweep_start, middle };

struct NeedleStep {
    float needle;
    NeedleSound sound;
};

// One frame of dt seconds of the saw tooth: a needle at or below 0 first wraps up by whole
// sweeps, then falls by 2 × dt.
NeedleStep step_needle(float needle, float dt);

// The ladder's sound list holds "won" twice, then "risiko1a", "risiko1b" … "risiko4b": the
// index of a needle sound on a rung (2 × rung, plus 1 for the middle), or -1 for none and
// for a rung without sounds of its own.
int needle_sound_index(unsigned rung, NeedleSound sound);
constexpr unsigned risk_sound_count = 10;
constexpr unsigned risk_won_sound = 0;

// What tilts a press: the frustometer (0 for the rich), the level factor and how often the
// player took half on this visit.
struct RiskOdds {
    float frustration = 0.0f;
    float level_factor = 0.0f;
    unsigned shares = 0;
};

// The sweet zone's centre is uniform in 0.63..0.87; its half width is frustration × 0.25.
constexpr float sweet_centre = 0.75f;
constexpr float sweet_centre_spread = 0.12f;
constexpr float sweet_zone_per_frustration = 0.25f;
// A sure win is turned back into a coin toss with 0.15 × the level factor, and with
// shares in 6 (from six shares on, always).
constexpr float level_veto_per_factor = 0.15f;
constexpr uint32_t share_veto_sides = 6;

// The decision of a press at needle: in the sweet zone (needle above the middle) a sure win
// unless vetoed; "share" (only where it is offered) always wins; otherwise a coin toss.
bool decide_press(float needle, const RiskOdds& odds, bool share, RiskDraws& draws);
// The exact chance that decide_press (without share) wins at needle.
double press_win_chance(float needle, const RiskOdds& odds);

// The rung a ladder starts on: the stake ladder 1..4 (a frustrated player more often higher),
// the side-game ladder 2..4.
unsigned head_start(RiskLadderKind kind, const RiskOdds& odds, RiskDraws& draws);

// The second multiplier a rung of the stake ladder sets: 1, 2, 4, 5, 5 for the rungs 1..5.
int64_t rung_multiplier(unsigned rung);

} // namespace Tolvik
