// The card roulette's rules: the bet each text names, what each bet pays and which cards win it,
// the card under the pointer at every stop index, and whole spins from the start to the card
// that decides.
#include "game/rules/RouletteBets.h"
#include "game/rules/RouletteWheel.h"

#include "CardNotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Tolvik {
namespace {

using test::card;

// A text starting with 'r' names a red bet and anything else a black one. The number read from the
// fifth character on picks the bet: 1 is the colour, 2 and 3 the suits, 4 the faces and 5 the
// numbers. A number that is missing, not a digit, outside 1 to 5 or too long to read gives no bet,
// while text after a single valid digit is ignored.
TEST(RouletteBetsTest, TheBetTextNamesAColourAndANumber)
{
    struct Case {
        const char* text;
        int bet;
    } const cases[] = {
        {"red_1", roulette_red},
        {"red_2", roulette_diamonds},
        {"red_3", roulette_hearts},
        {"red_4", roulette_red_faces},
        {"red_5", roulette_red_numbers},
        {"blk_1", roulette_black},
        {"blk_2", roulette_spades},
        {"blk_3", roulette_clubs},
        {"blk_4", roulette_black_faces},
        {"blk_5", roulette_black_numbers},
        // Only the first character and the number count.
        {"rXYZ3", roulette_hearts},
        {"xxxx4", roulette_black_faces},
        {"red_5 and more", roulette_red_numbers},
        // No bet.
        {"", roulette_no_bet},
        {"red", roulette_no_bet},
        {"red_", roulette_no_bet},
        {"red_0", roulette_no_bet},
        {"red_6", roulette_no_bet},
        {"red_12", roulette_no_bet},
        {"red_99999999999999999999", roulette_no_bet},
        {"red_-1", roulette_no_bet},
        {"red_x", roulette_no_bet},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roulette_bet(c.text), c.bet) << '"' << c.text << '"';
    // A null text also gives no bet.
    EXPECT_EQ(roulette_bet(nullptr), roulette_no_bet);
}

// Colour bets pay 1 on 16 of the 32 wheel cards, and suit, face and number bets pay 2 on 8. The
// cases show that faces run from jack to ace and numbers from seven to ten: As wins black faces,
// and Ah loses red numbers.
TEST(RouletteBetsTest, EveryBetPaysItsPayoutOnItsCardsOfTheWheel)
{
    struct Case {
        int bet;
        int64_t payout;
        // Cards of the wheel deck that win, and a winner and a loser for the message.
        int winners;
        const char* wins;
        const char* loses;
    } const cases[] = {
        {roulette_red, 1, 16, "7h", "Ac"},
        {roulette_diamonds, 2, 8, "Td", "Th"},
        {roulette_hearts, 2, 8, "Jh", "Jd"},
        {roulette_red_faces, 2, 8, "Jd", "Td"},
        {roulette_red_numbers, 2, 8, "7d", "Ah"},
        {roulette_black, 1, 16, "7c", "Kd"},
        {roulette_spades, 2, 8, "Qs", "Qc"},
        {roulette_clubs, 2, 8, "9c", "9s"},
        {roulette_black_faces, 2, 8, "As", "Ts"},
        {roulette_black_numbers, 2, 8, "8c", "Qc"},
    };
    const RouletteWheel wheel;
    // Stops the test before indexing if the deck does not hold one card per sector.
    ASSERT_EQ(wheel.pack().size(), RouletteWheel::sectors);
    for (const Case& c : cases) {
        EXPECT_EQ(roulette_payout(c.bet), c.payout) << "bet " << c.bet;
        int winners = 0;
        for (size_t i = 0; i < wheel.pack().size(); ++i)
            winners += roulette_wins(c.bet, *wheel.pack().at(i)) ? 1 : 0;
        EXPECT_EQ(winners, c.winners) << "bet " << c.bet;
        EXPECT_TRUE(roulette_wins(c.bet, card(c.wins))) << "bet " << c.bet << " with " << c.wins;
        EXPECT_FALSE(roulette_wins(c.bet, card(c.loses))) << "bet " << c.bet << " with " << c.loses;
    }
    // Without a bet nothing wins or pays; neither do numbers outside the table.
    for (const int bet : {int(roulette_no_bet), -1, 11}) {
        EXPECT_EQ(roulette_payout(bet), 0) << "bet " << bet;
        EXPECT_FALSE(roulette_wins(bet, card("Ah"))) << "bet " << bet;
        EXPECT_FALSE(roulette_wins(bet, card("7c"))) << "bet " << bet;
    }
    // Lucky cards and blanks are neither red nor black.
    EXPECT_FALSE(roulette_wins(roulette_black, Card::lucky()));
    EXPECT_FALSE(roulette_wins(roulette_black, Card::blank()));
}

// Checks both card_at_stop and what shown() draws after the wheel rests at stop * sector_degrees.
// With 32 sectors in 360 degrees, a sector is 11.25 degrees, and stop 32, a full turn, must show
// Kh again as stop 0 does.
TEST(RouletteWheelTest, TheCardUnderThePointerAtEveryStopIndex)
{
    // Stop index i shows the card at position i + 3 of the wheel deck; 32 is a full turn.
    const char* const expected[] = {"Kh", "8s", "Kd", "9c", "Qh", "9s", "Qd", "Tc", "Jh", "Ts", "Jd", "Jc",
        "Th", "Js", "Td", "Qc", "9h", "Qs", "9d", "Kc", "8h", "Ks", "8d", "Ac", "7h", "As", "7d", "7c", "Ah",
        "7s", "Ad", "8c", "Kh"};
    RouletteWheel wheel;
    for (unsigned stop = 0; stop <= RouletteWheel::sectors; ++stop) {
        EXPECT_EQ(wheel.card_at_stop(stop), card(expected[stop])) << "stop index " << stop;
        // Resting there, that card is the one drawn upright under the pointer.
        wheel.rest_at(RouletteWheel::sector_degrees * static_cast<float>(stop));
        std::array<RouletteWheel::ShownCard, RouletteWheel::shown_cards> shown;
        wheel.shown(shown);
        int upright = 0;
        for (const RouletteWheel::ShownCard& c : shown) {
            // A rotation within 1e-3 of zero counts as upright, and exactly one shown card may be
            // upright.
            if (std::fabs(c.rotation) < 1e-3f) {
                EXPECT_EQ(*c.card, card(expected[stop])) << "stop index " << stop;
                ++upright;
            }
        }
        EXPECT_EQ(upright, 1) << "stop index " << stop;
    }
}

// Each spin must last speed / deceleration seconds and cover speed² / (2 * deceleration) degrees,
// as under a constant deceleration. It must give one tick per sector boundary crossed, then settle
// on a whole sector whose card is the result. The start 348.75 is the last sector, 31 * 11.25.
TEST(RouletteWheelTest, ASpinSlowsEvenlySettlesOnAWholeSectorAndTicksAtEverySector)
{
    struct Case {
        float start;
        float speed;
    } const cases[] = {
        {0.0f, RouletteWheel::spin_speed(0.0f)},
        {90.0f, 140.0f},
        {348.75f, RouletteWheel::spin_speed(0.9999f)},
    };
    constexpr float dt = 1.0f / 60.0f;
    for (const Case& c : cases) {
        RouletteWheel wheel;
        wheel.rest_at(c.start);
        wheel.spin(c.speed);
        float seconds = 0.0f;
        float travelled = 0.0f;
        float last = wheel.angle();
        int ticks = 0;
        // The 20-second cap keeps a wheel that never stops from hanging the test.
        while (wheel.motion() == RouletteWheel::Motion::spinning && seconds < 20.0f) {
            wheel.update(dt);
            seconds += dt;
            // Adding 360 before fmod keeps the step positive when the angle wraps past 360 back to
            // 0.
            travelled += std::fmod(wheel.angle() - last + 360.0f, 360.0f);
            last = wheel.angle();
            ticks += wheel.take_tick() ? 1 : 0;
        }
        const std::string name = "speed " + std::to_string(c.speed);
        EXPECT_NEAR(seconds, c.speed / RouletteWheel::deceleration, 2 * dt) << name;
        // The allowed error is one frame's travel at full speed, because the loop samples only
        // once a frame.
        EXPECT_NEAR(travelled, c.speed * c.speed / (2 * RouletteWheel::deceleration), c.speed * dt) << name;
        // One tick a sector boundary passed.
        const int boundaries = static_cast<int>(std::floor((c.start + travelled) / RouletteWheel::sector_degrees))
            - static_cast<int>(std::floor(c.start / RouletteWheel::sector_degrees));
        EXPECT_NEAR(ticks, boundaries, 1) << name;

        bool settled = false;
        // update returns true on the frame the wheel settles, and up to 600 more frames are
        // allowed for that.
        for (int frame = 0; frame < 600 && !settled; ++frame)
            settled = wheel.update(dt);
        ASSERT_TRUE(settled) << name;
        EXPECT_EQ(wheel.motion(), RouletteWheel::Motion::resting);
        EXPECT_FLOAT_EQ(wheel.angle(), RouletteWheel::sector_degrees * static_cast<float>(wheel.stop_index())) << name;
        EXPECT_EQ(wheel.result(), wheel.card_at_stop(wheel.stop_index())) << name;
    }
}

// From 355 degrees, between sector 31 at 348.75 and the full turn, a tiny push settles at stop
// index 32 with angle 360, not 0, yet the card is the same as at stop 0.
TEST(RouletteWheelTest, AStopPastTheLastSectorSettlesOnAFullTurn)
{
    RouletteWheel wheel;
    wheel.rest_at(355.0f);
    wheel.spin(0.001f);
    bool settled = false;
    for (int frame = 0; frame < 600 && !settled; ++frame)
        settled = wheel.update(1.0f / 60.0f);
    ASSERT_TRUE(settled);
    EXPECT_EQ(wheel.stop_index(), RouletteWheel::sectors);
    EXPECT_FLOAT_EQ(wheel.angle(), 360.0f);
    EXPECT_EQ(wheel.result(), card("Kh")) << "position (32 + 3) mod 32 = 3";
}

// A hurried wheel, from any point of its spin, rests at once on the stop index it would
// have reached frame by frame.
TEST(RouletteWheelTest, AHurriedSpinRestsAtOnceOnTheSameSector)
{
    constexpr float dt = 1.0f / 60.0f;
    // Tests the slowest speed, a middle speed and nearly the fastest, each hurried at the start,
    // after half a second and after five seconds.
    for (const float speed : {RouletteWheel::spin_speed(0.0f), 140.0f, RouletteWheel::spin_speed(0.9999f)}) {
        for (const int frames_before : {0, 30, 300}) {
            RouletteWheel patient;
            RouletteWheel hurried;
            // Both wheels start and run the same up to the point of hurrying, so any difference in
            // where they stop comes from finish.
            for (RouletteWheel* wheel : {&patient, &hurried}) {
                wheel->rest_at(33.75f);
                wheel->spin(speed);
                for (int frame = 0; frame < frames_before; ++frame)
                    wheel->update(dt);
            }
            bool settled = false;
            for (int frame = 0; frame < 60 * 20 && !settled; ++frame)
                settled = patient.update(dt);
            ASSERT_TRUE(settled);
            const std::string name = "speed " + std::to_string(speed) + " after " + std::to_string(frames_before);
            EXPECT_TRUE(hurried.finish(dt)) << name;
            EXPECT_EQ(hurried.motion(), RouletteWheel::Motion::resting) << name;
            EXPECT_EQ(hurried.stop_index(), patient.stop_index()) << name;
            EXPECT_FALSE(hurried.finish(dt)) << "a resting wheel has nothing to finish";
        }
    }
}

TEST(RouletteWheelTest, AStartIsAlwaysAWholeSector)
{
    // whole_sector maps r in [0, 1) to a multiple of the sector size within one turn, and
    // spin_speed runs from 93 at 0 to nearly 183 as r nears 1.
    for (const float r : {0.0f, 0.031f, 0.5f, 0.99999f}) {
        const float angle = RouletteWheel::whole_sector(r);
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
        EXPECT_FLOAT_EQ(std::fmod(angle, RouletteWheel::sector_degrees), 0.0f) << r;
    }
    EXPECT_FLOAT_EQ(RouletteWheel::spin_speed(0.0f), 93.0f);
    EXPECT_NEAR(RouletteWheel::spin_speed(0.99999f), 183.0f, 1e-3f);
}

} // namespace
} // namespace Tolvik
