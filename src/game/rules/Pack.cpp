/*
 * Builds each reel's ring of cards by appending heap copies in a fixed order, either rank by rank
 * or as interleaved runs, and optionally threads blanks through it. Afterwards the index moves
 * with wrap-around or clamping. Mark flags on the cards let the deal claim the first unmarked copy
 * of a card and count claimed copies.
 */
#include "game/rules/Pack.h"

#include <algorithm>
#include <new>

namespace Tolvik {

namespace {

// The interleaved order of the reel and wheel decks: four runs of `length`
// ranks starting at `low`, two climbing and two falling, offset by one.
template <typename Append> bool build_runs(int32_t low, int32_t length, Append append)
{
    // Trace for low 2, length 13 (high 14): i=0 gives spades 2, diamonds 14, clubs 3, hearts 13.
    // At i=12 next wraps to 0, giving spades 14, diamonds 2, clubs 2, hearts 14. Each suit gets
    // every rank once, so there are 4 * length cards.
    const int32_t high = low + length - 1;
    for (int32_t i = 0; i < length; ++i) {
        const int32_t next = (i + 1) % length;
        if (!append(Card {suit_spades, low + i, false}) || !append(Card {suit_diamonds, high - i, false})
            || !append(Card {suit_clubs, low + next, false})
            || !append(Card {suit_hearts, high - next, false}))
            return false;
    }
    return true;
}

template <typename Append> bool build_sorted(int32_t low_rank, Append append)
{
    for (int32_t rank = low_rank; rank <= rank_ace; ++rank)
        for (int32_t suit = suit_clubs; suit <= suit_diamonds; ++suit)
            if (!append(Card {suit, rank, false}))
                return false;
    return true;
}

} // namespace

bool Pack::append(const Card& card)
{
    // On success cards_ owns the copy and deletes it. If the copy or the append fails, the copy is
    // deleted here (a no-op for null) and nothing is added.
    Card* copy = new (std::nothrow) Card(card);
    if (copy && cards_.append(copy))
        return true;
    delete copy;
    return false;
}

bool Pack::build(Kind kind)
{
    auto add = [this](const Card& card) { return append(card); };
    switch (kind) {
    case full_deck:
        return build_sorted(2, add);
    case short_deck:
        return build_sorted(7, add);
    case blank_row:
        for (int i = 0; i < 8; ++i)
            if (!append(Card::blank()))
                return false;
        return true;
    case reel_deck:
        return build_runs(2, 13, add) && append(Card::lucky());
    case wheel_deck:
        return build_runs(7, 8, add);
    }
    return false;
}

bool Pack::insert_blanks(unsigned n)
{
    if (n == 0)
        return true;
    // The step is taken from the size before any blank is added. With 52 cards and n = 4 the step
    // is 13: each blank is appended, then rotated to positions 0, 13, 26 and 39. An empty pack
    // gets every blank from the tail loop.
    const size_t step = cards_.count() / n;
    for (size_t position = 0; n > 0 && position < cards_.count(); position += step) {
        if (!append(Card::blank()))
            return false;
        std::rotate(cards_.begin() + position, cards_.end() - 1, cards_.end());
        --n;
    }
    for (; n > 0; --n)
        if (!append(Card::blank()))
            return false;
    return true;
}

void Pack::set_index(size_t index)
{
    const size_t count = cards_.count();
    index_ = count == 0 ? 0 : std::min(index, count - 1);
}

void Pack::step(long delta)
{
    const long count = static_cast<long>(cards_.count());
    if (count == 0)
        return;
    // % keeps the sign of delta, so adding count makes the sum non-negative. With index 0, count 8
    // and delta -17: -17 % 8 = -1, plus 8 is 7, so the index becomes 7.
    const long moved = (static_cast<long>(index_) + delta % count + count) % count;
    index_ = static_cast<size_t>(moved);
}

void Pack::clear_marks()
{
    for (Card* card : cards_)
        card->marked = false;
}

Card* Pack::find_and_mark(const Card& card)
{
    for (Card* candidate : cards_) {
        if (!candidate->marked && *candidate == card) {
            candidate->marked = true;
            return candidate;
        }
    }
    return nullptr;
}

unsigned Pack::count_marked(const Card& card) const
{
    unsigned count = 0;
    for (const Card* candidate : cards_)
        count += candidate->marked && *candidate == card ? 1u : 0u;
    return count;
}

} // namespace Tolvik
