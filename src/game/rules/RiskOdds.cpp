/*
 * Pure odds of both risk ladders: the needle's saw tooth and its sound indices, the press decision
 * and its exact win chance, each ladder's head start and the rung multipliers. Every random choice
 * goes through a RiskDraws in a fixed order, so a fixed source replays a decision exactly.
 */
#include "game/rules/RiskOdds.h"

#include "core/Random.h"

#include <algorithm>
#include <array>

namespace Tolvik {

namespace {

class EngineDraws final : public RiskDraws {
public:
    float next_float() override { return JX::random_float(); }
    uint32_t next_u32() override { return JX::random_u32(); }
};

// A sure win of the sweet zone, unless a veto turns it back into a coin toss.
bool in_sweet_zone(float needle, const RiskOdds& odds, RiskDraws& draws)
{
    if (needle <= needle_middle)
        return false;
    // The centre is drawn afresh each press, from 0.87 at r = 0 down towards 0.63; frustration 0.4
    // gives a half width of 0.1, so a centre of 0.75 makes the zone 0.65..0.85.
    const float centre = sweet_centre_spread - draws.next_float() * 2.0f * sweet_centre_spread + sweet_centre;
    const float half = odds.frustration * sweet_zone_per_frustration;
    if (needle < centre - half || needle > centre + half)
        return false;
    if (draws.next_float() < level_veto_per_factor * odds.level_factor)
        return false;
    // With 2 shares a draw of 0 or 1 mod 6 vetoes; with no shares nothing does.
    return draws.next_u32() % share_veto_sides >= odds.shares;
}

unsigned all_or_nothing_start(const RiskOdds& odds, RiskDraws& draws)
{
    // frustration + 0.1 must beat a draw scaled into 0.65..0.65 + 0.35 × level factor, or there is
    // no head start.
    const float x = draws.next_float() * 0.35f * odds.level_factor + 0.65f;
    if (odds.frustration + 0.1f <= draws.next_float() * x)
        return risk_first_rung;
    const float first = draws.next_float() * 0.6f * odds.level_factor;
    const float y = first + draws.next_float();
    // With level factor 0, y is uniform in [0, 1): rung 4 in 20%, rung 3 in 30%, rung 2 in 50%; a
    // higher level factor pushes towards rung 2.
    if (y < 0.2f)
        return 4;
    if (y < 0.5f)
        return 3;
    return 2;
}

unsigned time_to_gamble_start(const RiskOdds& odds, RiskDraws& draws)
{
    unsigned rung = risk_first_rung;
    if (odds.frustration + 0.1f > draws.next_float() * 0.75f)
        rung = draws.next_u32() % 3 + 2;
    // This ladder never starts below its first side game.
    return std::max(rung, 2u);
}

} // namespace

RiskDraws& engine_draws()
{
    static EngineDraws draws;
    return draws;
}

NeedleStep step_needle(float needle, float dt)
{
    const float old = needle;
    // Wraps before falling: -0.3 becomes 0.7, then dt 0.1 leaves 0.5; the sound checks use the
    // unwrapped old value.
    while (needle <= 0.0f)
        needle += 1.0f;
    needle -= needle_sweeps_per_second * dt;
    NeedleSound sound = NeedleSound::none;
    if (old <= 0.0f)
        sound = NeedleSound::sweep_start;
    else if (old > needle_middle && needle <= needle_middle)
        sound = NeedleSound::middle;
    return {needle, sound};
}

int needle_sound_index(unsigned rung, NeedleSound sound)
{
    if (sound == NeedleSound::none)
        return -1;
    // Rung 2's middle sound is 5; rung 5 gives 10 or 11, hence -1.
    const unsigned index = 2 * rung + (sound == NeedleSound::middle ? 1 : 0);
    return index < risk_sound_count ? static_cast<int>(index) : -1;
}

bool decide_press(float needle, const RiskOdds& odds, bool share, RiskDraws& draws)
{
    // Drawn before the share check, so a press takes the same draws either way.
    const bool sure = in_sweet_zone(needle, odds, draws);
    if (share)
        return true;
    return sure || (draws.next_u32() & 1u) != 0;
}

double press_win_chance(float needle, const RiskOdds& odds)
{
    double zone = 0.0;
    if (needle > needle_middle) {
        const double half = static_cast<double>(odds.frustration) * sweet_zone_per_frustration;
        const double low = std::max(static_cast<double>(needle) - half, double {sweet_centre - sweet_centre_spread});
        const double high = std::min(static_cast<double>(needle) + half, double {sweet_centre + sweet_centre_spread});
        // The share of uniform centres lying within half of the needle: needle 0.75 with
        // frustration 0.4 overlaps 0.65..0.85, giving zone 0.2 / 0.24 ≈ 0.83 and, with no vetoes,
        // a chance ≈ 0.92.
        zone = std::max(high - low, 0.0) / (2.0 * sweet_centre_spread);
    }
    const double level_keep = 1.0 - std::min(double {level_veto_per_factor} * odds.level_factor, 1.0);
    const double share_keep = 1.0 - std::min<double>(odds.shares, share_veto_sides) / share_veto_sides;
    const double sure = zone * level_keep * share_keep;
    return sure + (1.0 - sure) * 0.5;
}

unsigned head_start(RiskLadderKind kind, const RiskOdds& odds, RiskDraws& draws)
{
    return kind == RiskLadderKind::all_or_nothing ? all_or_nothing_start(odds, draws)
                                                  : time_to_gamble_start(odds, draws);
}

int64_t rung_multiplier(unsigned rung)
{
    constexpr std::array<int64_t, risk_top_rung + 1> multipliers = {1, 1, 2, 4, 5, 5};
    // Rungs above the top clamp to it; rung 0 reads 1.
    return multipliers[std::min(rung, risk_top_rung)];
}

} // namespace Tolvik
