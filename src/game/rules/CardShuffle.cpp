/*
 * Runs the find-the-queen shuffle. begin puts each record on its home. Each update lowers a timer
 * by (speed + jitter) × dt; when it reaches 0, the pair that was moving trades homes, a new pair
 * is drawn and the timer restarts at 1, so each swap lasts about 1/speed seconds. move_pair eases
 * the moving pair's x between the two homes every frame. The static helpers pick a game's speed
 * and swap count before begin is called.
 */
#include "game/rules/CardShuffle.h"

#include "core/Random.h"
#include "game/rules/Hurry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tolvik {

float CardShuffle::first_game_speed(float luck_random)
{
    // A luck value of 0.5 gives 2.5 + 0.5 × 3.5 = 4.25 swaps a second.
    return min_speed + luck_random * (max_speed - min_speed);
}

float CardShuffle::next_game_speed(float speed, float level_factor)
{
    return std::fmin(speed + level_factor, max_speed);
}

unsigned CardShuffle::swap_count(uint32_t random, float level_factor)
{
    // Gives 15..24 swaps. With swaps 20 and a level factor of 0.4: 0.4 × 12.5 + 20 = 25, the cap.
    const unsigned swaps = random % swap_spread + base_swaps;
    const auto more = static_cast<unsigned>(std::trunc(level_factor * 0.5f * static_cast<float>(max_swaps)
        + static_cast<float>(swaps)));
    return std::min(more, max_swaps);
}

void CardShuffle::begin(const std::array<std::array<float, 2>, card_count>& homes, float speed, unsigned swaps)
{
    for (int i = 0; i < card_count; ++i) {
        Record& record = records_[i];
        record.home_x = homes[i][0];
        record.home_y = homes[i][1];
        record.home_z = 0.0f;
        record.x = record.home_x;
        record.y = record.home_y;
        record.z = record.home_z;
        record.place = i;
    }
    speed_ = speed;
    swaps_left_ = swaps;
    timer_ = 0.0f;
    jitter_ = 0.0f;
    // A pair of {0, 0} means nothing is moving; finish_swap and move_pair skip it, and the first
    // update starts at once because the timer is 0.
    pair_ = {};
    pair_started_ = false;
}

bool CardShuffle::update(float dt)
{
    pair_started_ = false;
    bool done = false;
    timer_ -= (speed_ + jitter_) * dt;
    if (timer_ <= 0.0f && swaps_left_ > 0) {
        // The jitter is the generator's float × 0.5 − 0.25; it holds for the whole swap.
        jitter_ = JX::random_float() * 2.0f * jitter_range - jitter_range;
        finish_swap();
        timer_ = 1.0f;
        draw_pair();
        pair_started_ = true;
        --swaps_left_;
        // Done is reported in the frame the count reaches 0.
        done = swaps_left_ == 0;
    }
    move_pair();
    return done;
}

bool CardShuffle::finish(float dt)
{
    return swaps_left_ > 0 && dt > 0.0f && hurry_to_end([&] { return update(dt); });
}

int CardShuffle::record_at(int place) const
{
    // −1 when no record holds the place.
    for (int i = 0; i < card_count; ++i)
        if (records_[i].place == place)
            return i;
    return -1;
}

// The pair that was moving has arrived: each card takes the other's home.
void CardShuffle::finish_swap()
{
    if (pair_.a == pair_.b)
        return;
    Record& a = records_[pair_.a];
    Record& b = records_[pair_.b];
    std::swap(a.home_x, b.home_x);
    std::swap(a.home_y, b.home_y);
    std::swap(a.home_z, b.home_z);
    std::swap(a.place, b.place);
    // Both cards snap exactly onto their new homes, which removes any drift left by the easing.
    for (Record* record : {&a, &b}) {
        record->x = record->home_x;
        record->y = record->home_y;
        record->z = record->home_z;
    }
}

// Any two cards but the pair that just moved (in either order).
void CardShuffle::draw_pair()
{
    const Pair previous = pair_;
    Pair next;
    // Rejection draw: it repeats until the pair has two different cards and differs from the last
    // pair in either order.
    do {
        next.a = static_cast<int>(JX::random_u32() % card_count);
        next.b = static_cast<int>(JX::random_u32() % card_count);
    } while (next.a == next.b || (next.a == previous.a && next.b == previous.b)
        || (next.a == previous.b && next.b == previous.a));
    pair_ = next;
}

// Along x the two cards ease out of their homes and into each other's; y stays.
void CardShuffle::move_pair()
{
    if (pair_.a == pair_.b)
        return;
    Record& a = records_[pair_.a];
    Record& b = records_[pair_.b];
    // The timer runs from 1 to 0, so progress runs from 0 to 1; at a timer of 0.5 the eased value
    // is 0.5.
    const float progress = std::fmax(0.0f, std::fmin(1.0f - timer_, 1.0f));
    const float eased = (1.0f - std::cos(std::numbers::pi_v<float> * progress)) / 2.0f;
    const float ax = a.home_x;
    const float bx = b.home_x;
    a.x = ax + (bx - ax) * eased;
    b.x = bx + (ax - bx) * eased;
}

} // namespace Tolvik
