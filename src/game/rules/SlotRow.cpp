/*
 * Reads a row of reels as the cards on the table: row_targets copies each reel's target into a
 * Hand by position, and targets_distinct checks that no ordinary card appears on two reels.
 */
#include "game/rules/SlotRow.h"

namespace Tolvik {

Hand row_targets(ConstSlotRow row)
{
    Hand cards;
    for (size_t i = 0; i < hand_size; ++i)
        cards[i] = row[i].target();
    return cards;
}

bool targets_distinct(ConstSlotRow row)
{
    for (size_t i = 0; i < row.size(); ++i) {
        const Card& card = row[i].target();
        // Blank and lucky targets may repeat, so they are skipped. Each other card is compared
        // only with the reels after it, which still covers every pair.
        if (card.is_blank() || card.is_lucky())
            continue;
        for (size_t j = i + 1; j < row.size(); ++j)
            if (row[j].target() == card)
                return false;
    }
    return true;
}

} // namespace Tolvik
