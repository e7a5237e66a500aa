/*
 * Drives the card wheel frame by frame: spin sets a speed that update lowers evenly to zero, then
 * the nearest sector becomes the stop index and the angle eases onto it until the wheel rests.
 * Every update, in any motion, compares the sector under the pointer with the last one seen and
 * raises a tick that take_tick hands out once. The cards shown and the result are read from the
 * pack relative to the angle or stop index.
 */
#include "game/rules/RouletteWheel.h"

#include "game/rules/Hurry.h"

#include <cmath>

namespace Tolvik {

RouletteWheel::RouletteWheel()
{
    pack_.build(Pack::wheel_deck);
}

float RouletteWheel::whole_sector(float r)
{
    // Drops the fraction of a sector: r 0.49 gives 176.4°, which is 15.68 sectors, so 168.75°.
    return std::trunc(r * 360.0f / sector_degrees) * sector_degrees;
}

float RouletteWheel::spin_speed(float r)
{
    // r = 0 gives 93, r near 1 almost 183.
    return r * speed_range + min_speed;
}

void RouletteWheel::rest_at(float angle)
{
    motion_ = Motion::resting;
    angle_ = angle;
    speed_ = 0.0f;
    last_sector_ = -1;
    tick_ = false;
}

void RouletteWheel::spin(float speed)
{
    motion_ = Motion::spinning;
    speed_ = speed;
    last_sector_ = -1;
    tick_ = false;
}

bool RouletteWheel::update(float dt)
{
    bool settled = false;
    switch (motion_) {
    case Motion::resting:
        break;
    case Motion::spinning:
        angle_ += dt * speed_;
        speed_ -= dt * deceleration;
        while (angle_ >= 360.0f)
            angle_ -= 360.0f;
        if (speed_ <= 0.0f) {
            speed_ = 0.0f;
            // Rounds to the nearest sector: angle 355 gives 32, so the wheel settles at 360, which
            // sector() % 32 reads as 0.
            stop_index_ = static_cast<unsigned>(angle_ / sector_degrees + 0.5f);
            motion_ = Motion::settling;
        }
        break;
    case Motion::settling: {
        const float target = sector_degrees * static_cast<float>(stop_index_);
        // A long frame brings the wheel to its sector, never past it.
        angle_ += (target - angle_) * std::fmin(dt * settle_rate, 1.0f);
        if (std::fabs(angle_ - target) < settle_tolerance) {
            angle_ = target;
            motion_ = Motion::resting;
            settled = true;
        }
        break;
    }
    }
    const int now = static_cast<int>(sector() % sectors);
    if (now != last_sector_) {
        // A last sector of -1 after spin or rest_at swallows the first change.
        if (last_sector_ >= 0)
            tick_ = true;
        last_sector_ = now;
    }
    return settled;
}

bool RouletteWheel::finish(float dt)
{
    return motion_ != Motion::resting && dt > 0.0f && hurry_to_end([&] { return update(dt); });
}

bool RouletteWheel::take_tick()
{
    const bool tick = tick_;
    tick_ = false;
    return tick;
}

unsigned RouletteWheel::sector() const
{
    return static_cast<unsigned>(angle_ / sector_degrees);
}

const Card& RouletteWheel::card_at_stop(unsigned stop_index) const
{
    static constexpr Card none = Card::blank();
    const Card* card = pack_.at((stop_index + pointer_offset) % sectors);
    return card ? *card : none;
}

void RouletteWheel::shown(std::array<ShownCard, shown_cards>& cards) const
{
    const unsigned s = sector();
    const float f = angle_ - sector_degrees * static_cast<float>(s);
    static constexpr Card none = Card::blank();
    for (unsigned i = 0; i < shown_cards; ++i) {
        // Card i sits s + 6 - i; its turn f - 33.75 + 11.25 × i is just f at i = 3, the card
        // pointer_offset on from s.
        const Card* card = pack_.at((s + shown_cards - i) % sectors);
        cards[i].card = card ? card : &none;
        cards[i].rotation = f + first_card_turn + sector_degrees * static_cast<float>(i);
    }
}

} // namespace Tolvik
