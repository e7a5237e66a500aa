#include "game/rules/PokerLuck.h"

#include "game/rules/GameplayController.h"
#include "game/rules/SlotRow.h"

namespace Tolvik {

namespace {

// Luck checks as (chance, threshold, relief).
struct LuckCheck {
    float chance;
    float threshold;
    float relief;
};

constexpr LuckCheck lucky_deal = {0.3f, 0.7f, 0.5f};
constexpr LuckCheck high_pair_draw = {0.3f, 0.5f, 0.4f};
// Draws of a replacement card before a position is given up.
constexpr int replacement_draws = 20;

bool check(GameplayController& controller, const LuckCheck& luck)
{
    return controller.luck(luck.chance, luck.threshold, luck.relief);
}

bool any_lucky(std::span<const Slot, 5> reels)
{
    for (const Slot& reel : reels)
        if (reel.target().is_lucky())
            return true;
    return false;
}

// The rank of the first target that is a jack, queen, king or ace; 0 when there is none.
int32_t first_high_rank(std::span<const Slot, 5> reels)
{
    for (const Slot& reel : reels) {
        const int32_t rank = reel.target().rank;
        if (rank >= rank_jack && rank <= rank_ace)
            return rank;
    }
    return rank_blank;
}

// Draws cards of the rank into the reel's target until one is unused and
// unique on the table; the last allowed draw is not checked but ends the
// attempt. On failure the target is restored.
bool replace_with_rank(std::span<Slot, 5> reels, size_t position, int32_t rank)
{
    Slot& reel = reels[position];
    const Card remembered = reel.target();
    for (int draw = 1; draw <= replacement_draws; ++draw) {
        draw_random_card(reel.target());
        reel.target().rank = rank;
        if (draw == replacement_draws)
            break;
        if (reel.used(reel.target()) == 0 && targets_distinct(reels))
            return true;
    }
    reel.target() = remembered;
    return false;
}

bool complete_high_pair(std::span<Slot, 5> reels, unsigned held)
{
    const int32_t rank = first_high_rank(reels);
    if (rank == rank_blank)
        return false;
    for (size_t position = 0; position < reels.size(); ++position)
        if (!(held & (1u << position)) && replace_with_rank(reels, position, rank))
            return true;
    return false;
}

} // namespace

bool assist_poker_deal(GameplayController& controller, std::span<Slot, 5> reels, unsigned held,
    unsigned draws_left, bool hand_was_winning)
{
    if (hand_was_winning || any_lucky(reels))
        return false;
    if (draws_left == 2) {
        if (!check(controller, lucky_deal))
            return false;
        // Held cards turn lucky too.
        for (Slot& reel : reels)
            reel.target() = Card::lucky();
        return true;
    }
    if (draws_left == 0)
        return check(controller, high_pair_draw) && complete_high_pair(reels, held);
    return false;
}

} // namespace Tolvik
