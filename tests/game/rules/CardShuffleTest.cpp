// The find-the-queen shuffle: its speed and number of swaps by level and by the games of one
// visit, and whole shuffles: every swap a fresh pair, the cards moving along x only between
// the homes, and each card resting on a place of its own at the end.
#include "game/rules/CardShuffle.h"

#include "core/Random.h"
#include "game/rules/GameplayController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Tolvik {
namespace {

TEST(CardShuffleTest, SwapsByRandomWordAndLevel)
{
    struct Case {
        uint32_t random;
        uint32_t level;
        unsigned swaps;
    } const cases[] = {
        {0, 0, 15},
        {9, 0, 24},
        {10, 20, 15},
        {12345, 20, 20},
        // Level 40: 0.25 × 0.5 × 25 = 3.125 more.
        {0, 40, 18},
        {6, 40, 24},
        {7, 40, 25},
        // Level 60: 6.25 more, capped at 25.
        {3, 60, 24},
        {9, 60, 25},
        {0, 99, 25},
    };
    GameplayController controller;
    for (const Case& c : cases) {
        controller.set_experience(c.level);
        EXPECT_EQ(CardShuffle::swap_count(c.random, controller.level_factor()), c.swaps)
            << "random " << c.random << ", level " << c.level;
    }
}

TEST(CardShuffleTest, SpeedByLevelAndByTheGamesOfOneVisit)
{
    struct Case {
        uint32_t level;
        float luck_random;
        // Swaps a second in the first four games of a visit.
        std::vector<float> speeds;
    } const cases[] = {
        {0, 0.0f, {2.5f, 2.5f, 2.5f, 2.5f}},
        {20, 0.5f, {4.25f, 4.25f, 4.25f, 4.25f}},
        {40, 0.0f, {2.5f, 2.75f, 3.0f, 3.25f}},
        {60, 0.2f, {3.2f, 3.7f, 4.2f, 4.7f}},
        {99, 0.6f, {4.6f, 5.5875f, 6.0f, 6.0f}},
    };
    GameplayController controller;
    for (const Case& c : cases) {
        controller.set_experience(c.level);
        float speed = CardShuffle::first_game_speed(c.luck_random);
        for (size_t game = 0; game < c.speeds.size(); ++game) {
            if (game > 0)
                speed = CardShuffle::next_game_speed(speed, controller.level_factor());
            EXPECT_NEAR(speed, c.speeds[game], 1e-4f) << "level " << c.level << ", game " << game + 1;
            EXPECT_LE(speed, CardShuffle::max_speed);
        }
    }
}

// A hurried shuffle, from any swap, ends at once with every card on the place it would have
// reached frame by frame (the same random draws, in the same order).
TEST(CardShuffleTest, AHurriedShuffleEndsAtOnceWithTheCardsWhereTheyWouldHaveBeen)
{
    const std::array<std::array<float, 2>, CardShuffle::card_count> homes {{{390, 330}, {640, 330}, {890, 330}}};
    constexpr float dt = 1.0f / 60.0f;
    for (const int frames_before : {0, 100}) {
        std::array<int, CardShuffle::card_count> places {};
        for (const bool hurry : {false, true}) {
            JX::seed(7);
            CardShuffle shuffle;
            shuffle.begin(homes, CardShuffle::min_speed, CardShuffle::max_swaps);
            for (int frame = 0; frame < frames_before; ++frame)
                ASSERT_FALSE(shuffle.update(dt));
            bool done = hurry && shuffle.finish(dt);
            for (int frame = 0; frame < 60 * 30 && !done; ++frame) {
                ASSERT_FALSE(hurry) << "the hurried shuffle ended at once";
                done = shuffle.update(dt);
            }
            ASSERT_TRUE(done);
            EXPECT_EQ(shuffle.swaps_left(), 0u);
            for (int i = 0; i < CardShuffle::card_count; ++i) {
                if (hurry) {
                    EXPECT_EQ(shuffle.record(i).place, places[i]) << "card " << i << " after " << frames_before;
                }
                places[i] = shuffle.record(i).place;
            }
            EXPECT_FALSE(shuffle.finish(dt)) << "an ended shuffle has nothing to finish";
        }
    }
}

TEST(CardShuffleTest, AShuffleSwapsFreshPairsAlongXAndEndsWithTheCardsOnTheirPlaces)
{
    const std::array<std::array<float, 2>, CardShuffle::card_count> homes {{{390, 330}, {640, 330}, {890, 330}}};
    for (const uint32_t seed : {1u, 7u, 2024u}) {
        for (const unsigned swaps : {CardShuffle::base_swaps, CardShuffle::max_swaps}) {
            JX::seed(seed);
            CardShuffle shuffle;
            shuffle.begin(homes, CardShuffle::max_speed, swaps);
            std::vector<CardShuffle::Pair> pairs;
            bool done = false;
            int frames = 0;
            while (!done && frames < 60 * 30) {
                done = shuffle.update(1.0f / 60.0f);
                ++frames;
                if (shuffle.pair_started())
                    pairs.push_back(shuffle.moving());
                for (int i = 0; i < CardShuffle::card_count; ++i) {
                    const CardShuffle::Record& record = shuffle.record(i);
                    ASSERT_GE(record.x, 390.0f - 1e-3f);
                    ASSERT_LE(record.x, 890.0f + 1e-3f);
                    ASSERT_FLOAT_EQ(record.y, 330.0f);
                }
                ASSERT_LE(shuffle.speed() + shuffle.jitter(), CardShuffle::max_speed + CardShuffle::jitter_range);
            }
            const std::string name = "seed " + std::to_string(seed) + ", " + std::to_string(swaps) + " swaps";
            ASSERT_TRUE(done) << name;
            EXPECT_EQ(pairs.size(), swaps) << name;
            for (size_t i = 0; i < pairs.size(); ++i) {
                EXPECT_NE(pairs[i].a, pairs[i].b) << name;
                if (i == 0)
                    continue;
                const std::set<int> now {pairs[i].a, pairs[i].b};
                const std::set<int> before {pairs[i - 1].a, pairs[i - 1].b};
                EXPECT_NE(now, before) << name << ": swap " << i;
            }
            // Every card rests at the home of its place; each place holds one card.
            std::set<int> places;
            for (int i = 0; i < CardShuffle::card_count; ++i) {
                const CardShuffle::Record& record = shuffle.record(i);
                EXPECT_FLOAT_EQ(record.x, homes[record.place][0]) << name;
                EXPECT_EQ(shuffle.record_at(record.place), i) << name;
                places.insert(record.place);
            }
            EXPECT_EQ(places.size(), 3u) << name;
        }
    }
    EXPECT_EQ(CardShuffle().record_at(3), -1);
}

} // namespace
} // namespace Tolvik
