#include "game/rules/HoldAnalyser.h"

#include "game/rules/HandInfo.h"

#include <algorithm>
#include <new>

namespace Tolvik {

namespace {

constexpr unsigned holds = HoldAdvice::hold_count;
constexpr unsigned all_held = holds - 1;
constexpr CardSet whole_deck = (CardSet {1} << deck_cards) - 1;
constexpr uint32_t hand_sets = choose(deck_cards, hand_size);
// Sets of four cards or fewer: the part of the dense index below the hands.
constexpr uint32_t partial_sets = subset_offsets[hand_size];

// A hand's entry: its pay in the low bits, and whether it ends the hand when a
// draw makes it (a straight or better is paid at once).
constexpr uint8_t pay_bits = 0x0F;
constexpr uint8_t ends_hand = 0x10;
constexpr uint8_t not_rated = 0xFF;

using Five = std::array<unsigned, hand_size>;

// Cards kept by each hold (a count per mask, without a call to the runtime library).
constexpr std::array<uint8_t, holds> kept = [] {
    std::array<uint8_t, holds> counts {};
    for (unsigned hold = 1; hold < holds; ++hold)
        counts[hold] = static_cast<uint8_t>(counts[hold & (hold - 1)] + 1);
    return counts;
}();
using HoldSums = std::array<double, holds>;
using SubsetIndexes = std::array<uint32_t, holds>;

// The dense index of each subset of five ascending cards, by the mask of its places.
// The highest place of a subset holds its largest card, so each index extends the one
// without that place.
void index_subsets(const Five& cards, SubsetIndexes& indexes)
{
    indexes[0] = 0;
    for (unsigned mask = 1; mask < holds; ++mask) {
        const unsigned top = static_cast<unsigned>(std::bit_width(mask)) - 1;
        const unsigned size = kept[mask];
        indexes[mask] = indexes[mask ^ (1u << top)] + choose(deck_cards, size - 1) + choose(cards[top], size);
    }
}

Five ascending_cards(CardSet set)
{
    Five cards {};
    for (unsigned& card : cards) {
        card = static_cast<unsigned>(std::countr_zero(set));
        set &= set - 1;
    }
    return cards;
}

// From sums over the hands containing each subset to sums over the hands containing
// a hold and none of its other cards: inclusion–exclusion over the supersets.
void exclude_supersets(HoldSums& sums)
{
    for (unsigned bit = 1; bit < holds; bit <<= 1)
        for (unsigned mask = 0; mask < holds; ++mask)
            if (!(mask & bit))
                sums[mask] -= sums[mask | bit];
}

// Per hold, one over the number of ways to draw the cards it lets go from a deck.
HoldSums draw_weights(unsigned deck)
{
    HoldSums weights {};
    for (unsigned hold = 0; hold < holds; ++hold)
        weights[hold] = 1.0 / choose(deck, hand_size - kept[hold]);
    return weights;
}

// The best expected return of one draw from the hand sums of a hand's subsets.
double best_draw(HoldSums& sums, const HoldSums& weights)
{
    exclude_supersets(sums);
    double best = 0.0;
    for (unsigned hold = 0; hold < holds; ++hold)
        best = std::max(best, sums[hold] * weights[hold]);
    return best;
}

// Σ (−1)^|Z| table[set ∪ Z] over the subsets Z of others with at most room cards: the
// sum over the hands containing set and none of others.
template <typename Value>
double alternating_sum(const Value* table, CardSet set, const unsigned* others, unsigned other_count, unsigned room)
{
    double sum = static_cast<double>(table[subset_index(set)]);
    if (room == 0)
        return sum;
    for (unsigned i = 0; i < other_count; ++i)
        sum -= alternating_sum(table, set | card_bit(others[i]), others + i + 1, other_count - i - 1, room - 1);
    return sum;
}

// The cards of a set in ascending order; returns their count.
unsigned list_cards(CardSet set, std::array<unsigned, deck_cards>& cards)
{
    unsigned count = 0;
    for (; set != 0; set &= set - 1)
        cards[count++] = static_cast<unsigned>(std::countr_zero(set));
    return count;
}

// Calls visit with every set of `size` cards from the list, each added to base.
template <typename Visit>
void for_each_draw(const unsigned* cards, unsigned count, unsigned size, CardSet base, Visit& visit)
{
    if (size == 0) {
        visit(base);
        return;
    }
    for (unsigned i = 0; i + size <= count; ++i)
        for_each_draw(cards + i + 1, count - i - 1, size - 1, base | card_bit(cards[i]), visit);
}

// Every set of at most `most` cards from the list, each added to base (base first).
template <typename Visit>
void for_each_subset(const unsigned* cards, unsigned count, unsigned most, CardSet base, Visit& visit)
{
    visit(base);
    if (most == 0)
        return;
    for (unsigned i = 0; i < count; ++i)
        for_each_subset(cards + i + 1, count - i - 1, most - 1, base | card_bit(cards[i]), visit);
}

template <typename T> std::unique_ptr<T[]> zeroed(size_t count)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]());
}

// The table's cards as a set, with each position's card; false when they are no
// five distinct dealt cards clear of the dead ones.
bool table_cards(const Hand& cards, CardSet dead, std::array<CardSet, hand_size>& positions, CardSet& set)
{
    set = 0;
    for (size_t i = 0; i < hand_size; ++i) {
        const int number = card_number(cards[i]);
        if (number < 0)
            return false;
        positions[i] = card_bit(static_cast<unsigned>(number));
        set |= positions[i];
    }
    return set_size(set) == hand_size && (set & dead) == 0 && (dead & ~whole_deck) == 0
        && deck_cards - hand_size - set_size(dead) >= hand_size;
}

CardSet held_cards(const std::array<CardSet, hand_size>& positions, unsigned hold)
{
    CardSet held = 0;
    for (unsigned i = 0; i < hand_size; ++i)
        held |= hold & (1u << i) ? positions[i] : 0;
    return held;
}

void rank_holds(HoldAdvice& advice)
{
    for (unsigned hold = 0; hold < holds; ++hold)
        advice.ranking[hold] = static_cast<uint8_t>(hold);
    std::stable_sort(advice.ranking.begin(), advice.ranking.end(), [&](uint8_t a, uint8_t b) {
        if (advice.values[a] != advice.values[b])
            return advice.values[a] > advice.values[b];
        return kept[a] < kept[b];
    });
    advice.valid = true;
}

} // namespace

struct HoldAnalyser::Tables {
    // By hand (its dense index less the offset of the hands): pay and ends_hand.
    std::unique_ptr<uint8_t[]> hands = zeroed<uint8_t>(hand_sets);
    // By set of at most five cards: the pays of all hands containing it, summed.
    std::unique_ptr<uint32_t[]> pays = zeroed<uint32_t>(subset_count);
    // Likewise the value of each hand as the first draw leaves it: its pay when it
    // ends the hand, else the best last draw with every other card live.
    std::unique_ptr<double[]> returns = zeroed<double>(subset_count);

    bool allocated() const { return hands && pays && returns; }
    void rate_hands();
    void sum_pays();
    void sum_returns();
    uint8_t entry(uint32_t index) const { return hands[index - subset_offsets[hand_size]]; }
};

namespace {

// Every hand of five cards in ascending colexicographic order, which is the order
// of their dense index.
template <typename Visit> void for_each_hand(Visit visit)
{
    Five c {};
    for (c[4] = 4; c[4] < deck_cards; ++c[4])
        for (c[3] = 3; c[3] < c[4]; ++c[3])
            for (c[2] = 2; c[2] < c[3]; ++c[2])
                for (c[1] = 1; c[1] < c[2]; ++c[1])
                    for (c[0] = 0; c[0] < c[1]; ++c[0])
                        visit(c);
}

uint8_t rate(const Five& cards)
{
    Hand hand;
    for (size_t i = 0; i < hand_size; ++i)
        hand[i] = numbered_card(cards[i]);
    HandEvaluation evaluation;
    const bool winning = evaluation.evaluate(hand, false, nullptr);
    const unsigned pay = winning ? hand_info(evaluation.rank).pay_multiplier : 0;
    const bool ends = evaluation.rank >= hand_straight;
    return static_cast<uint8_t>((pay & pay_bits) | (ends ? ends_hand : 0));
}

} // namespace

// The table's own rating, asked once per pattern of ranks and suitedness.
void HoldAnalyser::Tables::rate_hands()
{
    constexpr size_t patterns = 13 * 13 * 13 * 13 * 13 * 2;
    std::unique_ptr<uint8_t[]> memo(new (std::nothrow) uint8_t[patterns]);
    uint32_t index = 0;
    if (memo)
        std::fill_n(memo.get(), patterns, not_rated);
    for_each_hand([&](const Five& cards) {
        size_t key = 0;
        unsigned suits = 0;
        for (unsigned card : cards) {
            key = key * 13 + card / 4;
            suits |= 1u << (card % 4);
        }
        key = key * 2 + (std::popcount(suits) == 1 ? 1 : 0);
        if (!memo) {
            hands[index++] = rate(cards);
            return;
        }
        if (memo[key] == not_rated)
            memo[key] = rate(cards);
        hands[index++] = memo[key];
    });
}

void HoldAnalyser::Tables::sum_pays()
{
    uint32_t index = 0;
    SubsetIndexes subsets;
    for_each_hand([&](const Five& cards) {
        const uint32_t pay = hands[index++] & pay_bits;
        if (pay == 0)
            return;
        index_subsets(cards, subsets);
        for (uint32_t subset : subsets)
            pays[subset] += pay;
    });
}

namespace {

// Hands with the same ranks whose suits match once renamed in order of appearance
// are the same hand with the suits swapped, and so worth the same.
constexpr uint32_t rank_patterns = choose(13 + hand_size - 1, hand_size);
constexpr uint32_t suit_patterns = 1u << (2 * (hand_size - 1));

uint32_t suit_swap_key(const Five& cards)
{
    uint32_t ranks = 0;
    uint32_t suits = 0;
    std::array<int, 4> names {-1, -1, -1, -1};
    int named = 0;
    for (unsigned i = 0; i < hand_size; ++i) {
        // Ascending ranks with repeats, as distinct numbers 0..16 in colexicographic order.
        ranks += choose(cards[i] / 4 + i, i + 1);
        int& name = names[cards[i] % 4];
        if (name < 0)
            name = named++;
        if (i > 0)
            suits = suits * 4 + static_cast<uint32_t>(name);
    }
    return ranks * suit_patterns + suits;
}

} // namespace

void HoldAnalyser::Tables::sum_returns()
{
    constexpr size_t keys = size_t {rank_patterns} * suit_patterns;
    std::unique_ptr<double[]> memo(new (std::nothrow) double[keys]);
    if (memo)
        std::fill_n(memo.get(), keys, -1.0);
    const auto weights = draw_weights(deck_cards - hand_size);
    uint32_t index = 0;
    SubsetIndexes subsets;
    HoldSums sums;
    for_each_hand([&](const Five& cards) {
        const uint8_t hand = hands[index++];
        index_subsets(cards, subsets);
        double value = hand & pay_bits;
        if (!(hand & ends_hand)) {
            double* known = memo ? &memo[suit_swap_key(cards)] : nullptr;
            if (known && *known >= 0.0) {
                value = *known;
            } else {
                for (unsigned mask = 0; mask < holds; ++mask)
                    sums[mask] = pays[subsets[mask]];
                value = best_draw(sums, weights);
                if (known)
                    *known = value;
            }
        }
        for (uint32_t subset : subsets)
            returns[subset] += value;
    });
}

std::unique_ptr<HoldAnalyser> HoldAnalyser::build()
{
    std::unique_ptr<Tables> tables(new (std::nothrow) Tables);
    if (!tables || !tables->allocated())
        return nullptr;
    tables->rate_hands();
    tables->sum_pays();
    tables->sum_returns();
    return std::unique_ptr<HoldAnalyser>(new (std::nothrow) HoldAnalyser(std::move(tables)));
}

HoldAnalyser::HoldAnalyser(std::unique_ptr<Tables> tables)
    : tables_(std::move(tables))
{
}

HoldAnalyser::~HoldAnalyser() = default;

unsigned HoldAnalyser::pay(CardSet hand) const
{
    if (set_size(hand) != hand_size || (hand & ~whole_deck) != 0)
        return 0;
    return tables_->entry(subset_index(hand)) & pay_bits;
}

HoldAdvice HoldAnalyser::advise(const Hand& cards, unsigned draws, CardSet dead) const
{
    HoldAdvice advice;
    std::array<CardSet, hand_size> positions {};
    CardSet table = 0;
    if (draws < 1 || draws > 2 || !table_cards(cards, dead, positions, table))
        return advice;

    std::array<unsigned, deck_cards> dead_cards {};
    const unsigned dead_count = list_cards(dead, dead_cards);
    for (unsigned hold = 0; hold < holds; ++hold) {
        const CardSet held = held_cards(positions, hold);
        const unsigned room = hand_size - set_size(held);
        advice.values[hold] = draws == 1
            ? alternating_sum(tables_->pays.get(), held, dead_cards.data(), dead_count, room)
            : alternating_sum(tables_->returns.get(), held, dead_cards.data(), dead_count, room);
    }
    exclude_supersets(advice.values);
    const unsigned deck = deck_cards - hand_size - dead_count;
    for (unsigned hold = 0; hold < holds; ++hold)
        advice.values[hold] /= choose(deck, hand_size - kept[hold]);
    // Holding all five ends the hand whatever the draws left.
    advice.values[all_held] = pay(table);
    rank_holds(advice);
    return advice;
}

HoldAdvice HoldAnalyser::exact_first_draw(const Hand& cards, CardSet dead) const
{
    HoldAdvice advice;
    std::array<CardSet, hand_size> positions {};
    CardSet table = 0;
    if (!table_cards(cards, dead, positions, table))
        return advice;
    // Per first hold: the pay sums of the sets of four cards or fewer over the hands
    // that avoid the cards it leaves dead.
    std::unique_ptr<double[]> live_sums = zeroed<double>(partial_sets);
    if (!live_sums)
        return advice;

    std::array<unsigned, deck_cards> deck {};
    const unsigned deck_count = list_cards(whole_deck & ~table & ~dead, deck);
    for (unsigned hold = 0; hold < all_held; ++hold) {
        const CardSet held = held_cards(positions, hold);
        const CardSet gone = (table & ~held) | dead;
        std::array<unsigned, deck_cards> gone_cards {};
        const unsigned gone_count = list_cards(gone, gone_cards);
        std::array<unsigned, deck_cards> live {};
        const unsigned live_count = list_cards(whole_deck & ~gone, live);
        auto sum_live = [&](CardSet set) {
            live_sums[subset_index(set)]
                = alternating_sum(tables_->pays.get(), set, gone_cards.data(), gone_count, hand_size - set_size(set));
        };
        for_each_subset(live.data(), live_count, hand_size - 1, CardSet {0}, sum_live);

        const auto weights = draw_weights(deck_cards - hand_size - gone_count);
        SubsetIndexes subsets;
        HoldSums sums;
        double total = 0.0;
        auto add_draw = [&](CardSet hand) {
            index_subsets(ascending_cards(hand), subsets);
            const uint8_t entry = tables_->entry(subsets[all_held]);
            if (entry & ends_hand) {
                total += entry & pay_bits;
                return;
            }
            for (unsigned mask = 0; mask < all_held; ++mask)
                sums[mask] = live_sums[subsets[mask]];
            sums[all_held] = entry & pay_bits;
            total += best_draw(sums, weights);
        };
        const unsigned drawn = hand_size - set_size(held);
        for_each_draw(deck.data(), deck_count, drawn, held, add_draw);
        advice.values[hold] = total / choose(deck_count, drawn);
    }
    advice.values[all_held] = pay(table);
    rank_holds(advice);
    return advice;
}

} // namespace Tolvik
