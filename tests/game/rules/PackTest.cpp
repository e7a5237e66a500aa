/*
 * Checks Pack: the card order of each kind it builds, that build appends, how insert_blanks spaces
 * blanks, how the index is clamped and stepped with wrap-around, what an empty pack returns, and
 * how marking picks out copies of a card. The helpers cards_of and blank_positions read the pack
 * through at(i), so the checks compare plain vectors of cards or positions.
 */
#include "game/rules/Pack.h"

#include "CardNotation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Tolvik {
namespace {

using test::card;

// Indices stay below size(), so at() never returns the null it gives for an empty pack.
std::vector<Card> cards_of(const Pack& pack)
{
    std::vector<Card> cards;
    for (size_t i = 0; i < pack.size(); ++i)
        cards.push_back(*pack.at(i));
    return cards;
}

// Full and short decks go up by rank, each rank in suit order c, s, h, d. The reel and wheel decks
// alternate between rising and falling ranks, and the reel deck ends with the single lucky card,
// making 53 cards.
TEST(PackTest, KindsHaveTheirSizeOrderAndNoRepeatedCard)
{
    struct Case {
        const char* name;
        Pack::Kind kind;
        size_t size;
        std::vector<const char*> first;
        std::vector<const char*> last;
        // Only the blank row opts out, since its eight cards are all blanks and equal to each
        // other.
        bool distinct;
    } const cases[] = {
        {"full deck", Pack::full_deck, 52, {"2c", "2s", "2h", "2d", "3c"}, {"Ac", "As", "Ah", "Ad"}, true},
        {"short deck", Pack::short_deck, 32, {"7c", "7s", "7h", "7d", "8c"}, {"Ac", "As", "Ah", "Ad"}, true},
        {"blank row", Pack::blank_row, 8, {"--", "--"}, {"--"}, false},
        {"reel deck", Pack::reel_deck, 53, {"2s", "Ad", "3c", "Kh", "3s", "Kd", "4c", "Qh"},
            {"As", "2d", "2c", "Ah", "L*"}, true},
        {"wheel deck", Pack::wheel_deck, 32, {"7s", "Ad", "8c", "Kh", "8s", "Kd"}, {"As", "7d", "7c", "Ah"},
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pack pack;
        ASSERT_TRUE(pack.build(c.kind));
        const std::vector<Card> cards = cards_of(pack);
        ASSERT_EQ(cards.size(), c.size);
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(cards[i], card(c.first[i])) << "position " << i;
        for (size_t i = 0; i < c.last.size(); ++i)
            EXPECT_EQ(cards[c.size - c.last.size() + i], card(c.last[i])) << "from the end " << i;
        if (c.distinct) {
            // Cards count as repeated on equal (suit, rank), so a lucky card counts only once.
            std::set<std::pair<int32_t, int32_t>> unique;
            for (const Card& k : cards)
                unique.insert({k.suit, k.rank});
            EXPECT_EQ(unique.size(), c.size);
        }
    }
}

// The eight blanks come first, so the short deck's first card, 7c, sits at index 8 of the 40
// cards.
TEST(PackTest, BuildAppendsToTheCardsAlreadyThere)
{
    Pack pack;
    pack.build(Pack::blank_row);
    pack.build(Pack::short_deck);
    EXPECT_EQ(pack.size(), 40u);
    EXPECT_EQ(*pack.at(8), card("7c"));
}

std::vector<size_t> blank_positions(const Pack& pack)
{
    std::vector<size_t> positions;
    for (size_t i = 0; i < pack.size(); ++i)
        if (pack.at(i)->is_blank())
            positions.push_back(i);
    return positions;
}

// The expected positions follow a step of card count ÷ blanks, rounded down, starting at index 0:
// 53 / 13 gives every 4th place, and 32 / 4 gives every 8th. With 40 blanks among 32 cards the
// step is 0.
TEST(PackTest, InsertBlanksSpreadsThemFromTheFront)
{
    struct Case {
        const char* name;
        Pack::Kind kind;
        unsigned blanks;
        std::vector<size_t> positions;
    } const cases[] = {
        {"reel deck with 13", Pack::reel_deck, 13, {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48}},
        {"short deck with 4", Pack::short_deck, 4, {0, 8, 16, 24}},
        {"none", Pack::short_deck, 0, {}},
        // Step 0: every blank goes to the front.
        {"more blanks than cards", Pack::wheel_deck, 40,
            [] {
                std::vector<size_t> front(40);
                for (size_t i = 0; i < front.size(); ++i)
                    front[i] = i;
                return front;
            }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pack pack;
        pack.build(c.kind);
        const std::vector<Card> before = cards_of(pack);
        ASSERT_TRUE(pack.insert_blanks(c.blanks));
        EXPECT_EQ(pack.size(), before.size() + c.blanks);
        EXPECT_EQ(blank_positions(pack), c.positions);

        // Once the blanks are removed, the original cards must still be in their first order.
        std::vector<Card> others;
        for (const Card& k : cards_of(pack))
            if (!k.is_blank())
                others.push_back(k);
        EXPECT_EQ(others, before) << "the cards keep their order";
    }
}

// An empty pack has no cards to spread the blanks between, so they simply fill indices 0 to 2.
TEST(PackTest, InsertBlanksIntoAnEmptyPackAppendsThem)
{
    Pack pack;
    ASSERT_TRUE(pack.insert_blanks(3));
    EXPECT_EQ(blank_positions(pack), (std::vector<size_t> {0, 1, 2}));
}

// Steps wrap modulo the pack size of 32. For example 5 + 67 = 72 lands on 8, and 5 − 102 = −97
// lands on 31. A start index of 1000 is clamped to the last index, 31, before stepping.
TEST(PackTest, IndexIsClampedAndStepsWrapBothWays)
{
    Pack pack;
    pack.build(Pack::short_deck);
    struct Case {
        const char* name;
        size_t start;
        long delta;
        size_t expected;
    } const cases[] = {
        {"back from the first card", 0, -1, 31},
        {"forward from the last card", 31, 1, 0},
        {"more than a full turn forward", 5, 32 * 2 + 3, 8},
        {"more than a full turn back", 5, -(32 * 3 + 6), 31},
        {"start past the end is clamped", 1000, 0, 31},
    };
    for (const Case& c : cases) {
        pack.set_index(c.start);
        pack.step(c.delta);
        EXPECT_EQ(pack.index(), c.expected) << c.name;
        EXPECT_EQ(pack.current(), pack.at(c.expected)) << c.name;
    }
}

// With no cards, set_index and step both leave the index at 0, and current() and at(0) return
// nullptr.
TEST(PackTest, EmptyPackHasNoCurrentCard)
{
    Pack pack;
    pack.set_index(7);
    pack.step(-3);
    EXPECT_EQ(pack.index(), 0u);
    EXPECT_EQ(pack.current(), nullptr);
    EXPECT_EQ(pack.at(0), nullptr);
}

// One blank row and two full decks hold exactly two Qh. Each find_and_mark takes the next copy not
// yet marked and returns nullptr once both are marked. count_marked counts only marked copies of
// the exact card.
TEST(PackTest, MarksRecordUsedCards)
{
    Pack pack;
    pack.build(Pack::blank_row);
    pack.build(Pack::full_deck);
    pack.build(Pack::full_deck);

    Card* first = pack.find_and_mark(card("Qh"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->marked);
    EXPECT_EQ(*first, card("Qh"));
    EXPECT_EQ(pack.count_marked(card("Qh")), 1u);

    Card* second = pack.find_and_mark(card("Qh"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the next unmarked copy is taken";
    EXPECT_EQ(pack.find_and_mark(card("Qh")), nullptr) << "both copies are used";
    EXPECT_EQ(pack.count_marked(card("Qh")), 2u);
    EXPECT_EQ(pack.count_marked(card("Qd")), 0u);
    EXPECT_EQ(pack.find_and_mark(card("L*")), nullptr) << "no lucky card in these decks";

    // Clearing the marks makes both copies available to find_and_mark again.
    pack.clear_marks();
    EXPECT_EQ(pack.count_marked(card("Qh")), 0u);
}

} // namespace
} // namespace Tolvik
