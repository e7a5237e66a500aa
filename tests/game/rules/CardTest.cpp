/*
 * Checks the Card value type and its helpers: default construction, equality, colour by suit, the
 * random draw and the picture-name lookups. The draw tests reseed the shared JX generator so they
 * can predict exactly which outputs a draw reads, and they depend on draw_random_card taking the
 * suit word before the rank word.
 */
#include "game/rules/Card.h"

#include "core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace Tolvik {
namespace {

TEST(CardTest, DefaultCardIsUnmarkedAceOfClubs)
{
    const Card card;
    EXPECT_EQ(card.suit, suit_clubs);
    EXPECT_EQ(card.rank, rank_ace);
    EXPECT_FALSE(card.marked);
}

TEST(CardTest, EqualityIgnoresTheMark)
{
    // The first pair differs only in the marked flag, so it passes only if operator== compares
    // suit and rank and nothing else.
    EXPECT_EQ((Card {suit_hearts, 7, true}), (Card {suit_hearts, 7, false}));
    EXPECT_NE((Card {suit_hearts, 7, false}), (Card {suit_diamonds, 7, false}));
    EXPECT_NE((Card {suit_hearts, 7, false}), (Card {suit_hearts, 8, false}));
}

TEST(CardTest, RedSuitsAreHeartsAndDiamonds)
{
    struct Case {
        int32_t suit;
        bool red;
    } const cases[] = {{suit_clubs, false}, {suit_spades, false}, {suit_hearts, true}, {suit_diamonds, true},
        {suit_lucky, false}};
    // suit_lucky is in the table to show that a suit outside the four dealt suits counts as not
    // red.
    for (const Case& c : cases)
        EXPECT_EQ((Card {c.suit, 5, false}).is_red(), c.red) << "suit " << c.suit;
}

TEST(CardTest, DrawTakesSuitThenRankFromTheGenerator)
{
    // Seeding twice with the same value replays the same sequence, so the three outputs recorded
    // here are the ones the draw will see next.
    JX::seed(1234);
    const uint32_t suit_word_out = JX::random_u32();
    const uint32_t rank_word_out = JX::random_u32();
    const uint32_t following = JX::random_u32();

    JX::seed(1234);
    Card card {suit_lucky, rank_lucky, true};
    draw_random_card(card);
    EXPECT_EQ(card.suit, static_cast<int32_t>(suit_word_out & 3u));
    // Suit is the low two bits of the first word and rank is the second word mod 13 plus 2; for
    // example a rank word of 27 gives 27 % 13 + 2 = 3.
    EXPECT_EQ(card.rank, static_cast<int32_t>(rank_word_out % 13u) + 2);
    EXPECT_FALSE(card.marked);
    EXPECT_EQ(JX::random_u32(), following) << "a draw consumes exactly two outputs";
}

TEST(CardTest, DrawYieldsEveryDealableCardAndNothingElse)
{
    JX::seed(99);
    std::set<std::pair<int32_t, int32_t>> seen;
    // 20000 draws leave ample room for each of the 52 suit and rank pairs to turn up at least
    // once.
    for (int i = 0; i < 20000; ++i) {
        Card card;
        draw_random_card(card);
        ASSERT_GE(card.suit, suit_clubs);
        ASSERT_LE(card.suit, suit_diamonds);
        ASSERT_GE(card.rank, 2) << "never a blank or rank 1";
        ASSERT_LE(card.rank, rank_ace) << "never a lucky card";
        seen.insert({card.suit, card.rank});
    }
    EXPECT_EQ(seen.size(), 52u);
}

TEST(CardTest, PictureNamesOfSuitsAndRanks)
{
    const char* const words[] = {"kreuz", "pik", "herz", "karo", "lucky"};
    for (int32_t suit = 0; suit < suit_count; ++suit)
        EXPECT_STREQ(suit_word(suit), words[suit]);
    // Out-of-range suits on either side give an empty string instead of reading past the table.
    EXPECT_STREQ(suit_word(-1), "");
    EXPECT_STREQ(suit_word(5), "");

    const char letters[] = "1234567890jqkal";
    // letters[rank - 1] maps rank 1 to '1', rank 10 to '0' and ranks 11 to 15 to the letters after
    // it.
    for (int32_t rank = 1; rank < rank_count; ++rank)
        EXPECT_EQ(rank_letter(rank), letters[rank - 1]) << "rank " << rank;
    EXPECT_EQ(rank_letter(0), '\0');
    EXPECT_EQ(rank_letter(16), '\0');
}

} // namespace
} // namespace Tolvik
