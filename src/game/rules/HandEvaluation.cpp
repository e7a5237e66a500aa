/*
 * Rates five cards on a copy sorted by rank. It counts the ranks and suits, then takes the rank
 * from a flush check, then from the groups of equal ranks, then from the five-rank window holding
 * most of the cards. The marks are found on the sorted copy and mapped back to reel positions.
 * After that, flushes and lucky cards light more positions, and five lucky cards override the
 * rank.
 */
#include "game/rules/HandEvaluation.h"

#include "game/rules/AchievementUnlocker.h"

#include <algorithm>

namespace Tolvik {

namespace {

// by_rank is indexed by the card's rank value itself, and the lucky rank has its own slot.
struct Counts {
    std::array<unsigned, rank_count> by_rank {};
    std::array<unsigned, suit_count> by_suit {};
    // Over the ranks 0..14: lucky cards never form pairs.
    unsigned pairs = 0;
    unsigned trips = 0;
    unsigned quads = 0;
};

Counts count_cards(const Hand& cards)
{
    Counts counts;
    for (const Card& card : cards) {
        ++counts.by_rank[static_cast<size_t>(card.rank)];
        ++counts.by_suit[static_cast<size_t>(card.suit)];
    }
    for (int32_t rank = 0; rank < rank_lucky; ++rank) {
        const unsigned n = counts.by_rank[static_cast<size_t>(rank)];
        counts.pairs += n == 2;
        counts.trips += n == 3;
        counts.quads += n == 4;
    }
    return counts;
}

bool is_flush(const Counts& counts)
{
    for (int32_t suit = suit_clubs; suit <= suit_diamonds; ++suit)
        if (counts.by_suit[static_cast<size_t>(suit)] == hand_size)
            return true;
    return false;
}

// Rank of a hand that is no flush, from its groups of equal ranks.
int32_t rank_by_groups(const Counts& counts, bool& high_pair)
{
    // Four of a kind is checked first, so its four cards are never read as a pair. Three of a kind
    // together with a pair makes a full house.
    if (counts.quads > 0)
        return hand_four_of_a_kind;
    if (counts.trips > 0)
        return counts.pairs > 0 ? hand_full_house : hand_three_of_a_kind;
    if (counts.pairs >= 2)
        return hand_two_pairs;
    // The high_pair flag is only ever set here, and only when the one pair's rank lies from
    // rank_jack to rank_ace.
    if (counts.pairs == 1) {
        for (int32_t rank = rank_jack; rank <= rank_ace; ++rank)
            high_pair = high_pair || counts.by_rank[static_cast<size_t>(rank)] >= 2;
        return hand_one_pair;
    }
    return hand_nothing;
}

// The ace plays low and high: windows of five consecutive entries are the straights.
constexpr int32_t straight_ranks[] = {14, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr size_t straight_length = 5;
// Fourteen entries give ten windows. Window 0 is the ace-to-five straight and window 9 is ten to
// ace.
constexpr size_t window_count = std::size(straight_ranks) - straight_length + 1;

bool in_window(size_t start, int32_t rank)
{
    const int32_t* first = straight_ranks + start;
    return std::find(first, first + straight_length, rank) != first + straight_length;
}

struct Window {
    size_t start = 0;
    unsigned count = 0;
};

// The window holding most of the hand's ranks; the later one on a tie.
// Ranks are counted once, so that a repeated card cannot fill a straight.
Window best_straight_window(const Counts& counts)
{
    // The test is ">=", so a later window replaces an earlier one with the same count. A full
    // window ends the search, since nothing can beat it.
    Window best;
    for (size_t start = 0; start < window_count; ++start) {
        unsigned count = 0;
        for (size_t i = 0; i < straight_length; ++i)
            count += counts.by_rank[static_cast<size_t>(straight_ranks[start + i])] > 0;
        if (count >= best.count)
            best = Window {start, count};
        if (count == straight_length)
            break;
    }
    return best;
}

bool is_flush_rank(int32_t rank)
{
    return rank == hand_flush || rank == hand_straight_flush || rank == hand_royal_flush;
}

} // namespace

bool HandEvaluation::evaluate(const Hand& cards, bool suggest, AchievementUnlocker* achievements)
{
    // The result is cleared before anything else, so a hand with a blank or invalid card returns
    // false with rank nothing and no marks.
    clear();
    Hand sorted = cards;
    std::sort(sorted.begin(), sorted.end(), [](const Card& a, const Card& b) { return a.rank < b.rank; });
    const auto no_card = [](const Card& card) { return card.is_blank() || !card.is_valid(); };
    if (std::any_of(sorted.begin(), sorted.end(), no_card))
        return false;

    const Counts counts = count_cards(sorted);
    bool high_pair = false;
    const bool flush = is_flush(counts);
    rank = flush ? hand_flush : rank_by_groups(counts, high_pair);

    std::array<bool, hand_size> sorted_marks {};
    // Any pair or larger group leaves fewer than five distinct ranks, so only nothing or a flush
    // can still be a straight.
    if (rank == hand_nothing || rank == hand_flush) {
        const Window window = best_straight_window(counts);
        for (size_t i = 0; i < hand_size; ++i)
            sorted_marks[i] = suggest && in_window(window.start, sorted[i].rank);
        if (window.count == straight_length) {
            sorted_marks.fill(true);
            // The sorted copy is ascending, so a straight flush whose lowest card is a 10 is the
            // ten-to-ace window, the royal flush. A suited ace-to-five starts at 2 and stays a
            // straight flush.
            if (!flush)
                rank = hand_straight;
            else
                rank = sorted[0].rank == 10 ? hand_royal_flush : hand_straight_flush;
        }
    } else {
        // In a hand with a group, only the non-lucky cards whose rank occurs more than once are
        // marked.
        for (size_t i = 0; i < hand_size; ++i)
            sorted_marks[i]
                = sorted[i].rank < rank_lucky && counts.by_rank[static_cast<size_t>(sorted[i].rank)] > 1;
    }

    // Back to the reel positions: each marked card lights the first position
    // showing that card which is not lit yet.
    for (size_t i = 0; i < hand_size; ++i) {
        if (!sorted_marks[i])
            continue;
        // If the same card stands in two positions, each marked sorted copy lights a different one
        // of them.
        for (size_t position = 0; position < hand_size; ++position) {
            if (!marks[position] && cards[position] == sorted[i]) {
                marks[position] = true;
                break;
            }
        }
    }
    if (is_flush_rank(rank))
        marks.fill(true);
    for (size_t position = 0; position < hand_size; ++position)
        marks[position] = marks[position] || cards[position].is_lucky();
    // Five lucky cards override whatever rank the groups or straights gave.
    if (counts.by_rank[rank_lucky] == hand_size)
        rank = hand_lucky;

    // Four aces unlock the achievement whether or not the hand pays.
    if (achievements && counts.by_rank[rank_ace] >= 4)
        achievements->unlock_achievement(four_aces_achievement);

    // Five lucky cards also win, because hand_lucky ranks above two pairs.
    winning = rank >= hand_two_pairs || high_pair;
    return winning;
}

unsigned lucky_count(const Hand& cards)
{
    return static_cast<unsigned>(
        std::count_if(cards.begin(), cards.end(), [](const Card& c) { return c.is_lucky(); }));
}

} // namespace Tolvik
