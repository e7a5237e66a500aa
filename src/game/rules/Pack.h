// Pack: an ordered ring of cards with a current position. There is no shuffled
// deck in the casino; a pack records which cards the current deal has used and
// gives a reel its sequence of faces. Owns its cards; user-interface thread only.
#pragma once

#include "core/Array.h"
#include "game/rules/Card.h"

#include <cstddef>

namespace Tolvik {

class Pack {
public:
    enum Kind : int {
        full_deck = 0, // 52 cards, rank 2..14, suits in order within each rank
        short_deck = 1, // 32 cards, rank 7..14
        blank_row = 2, // 8 blanks
        reel_deck = 3, // 52 cards in interleaved runs, then the lucky card
        wheel_deck = 4, // 32 cards of rank 7..14 in interleaved runs
    };

    Pack() = default;
    Pack(const Pack&) = delete;
    Pack& operator=(const Pack&) = delete;

    // Appends the cards of one kind; false (with the cards added so far kept)
    // when memory ran out or the kind is unknown.
    bool build(Kind kind);
    // Spreads n blanks evenly from the front: one every (size / n) cards, the
    // rest at the end. False when memory ran out.
    bool insert_blanks(unsigned n);

    // Clamps to the last card (to 0 for an empty pack).
    void set_index(size_t index);
    // Moves the index by delta, wrapping around in both directions.
    void step(long delta);
    size_t index() const { return index_; }
    size_t size() const { return cards_.count(); }

    // The card at the index; null when the index is out of range.
    Card* current() { return at(index_); }
    const Card* current() const { return at(index_); }
    // The card at a position; null when out of range.
    Card* at(size_t position) { return position < cards_.count() ? cards_[position] : nullptr; }
    const Card* at(size_t position) const { return position < cards_.count() ? cards_[position] : nullptr; }

    void clear_marks();
    // Marks and returns the first unmarked card equal to card; null when there is none.
    Card* find_and_mark(const Card& card);
    // Number of marked cards equal to card.
    unsigned count_marked(const Card& card) const;

private:
    bool append(const Card& card);

    size_t index_ = 0;
    JX::Array<Card*, JX::DeletePolicy_Delete> cards_;
};

} // namespace Tolvik
