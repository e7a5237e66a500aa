// RouletteWheel: the card roulette's wheel: the 32 cards of the wheel deck on its rim, a spin
// that slows down evenly and then settles on a whole sector, the card under the pointer, the
// six cards that show, and a tick each time a sector boundary passes the pointer. Owned by the
// roulette screen (or a test); user-interface thread only.
#pragma once

#include "game/rules/Card.h"
#include "game/rules/Pack.h"

#include <array>

namespace Tolvik {

class RouletteWheel {
public:
    static constexpr unsigned sectors = 32;
    static constexpr float sector_degrees = 360.0f / sectors;
    // The card under the pointer sits this many sectors on from the stop index.
    static constexpr unsigned pointer_offset = 3;
    // A spin starts at min_speed + random × speed_range degrees a second and loses
    // deceleration degrees a second, every second.
    static constexpr float min_speed = 93.0f;
    static constexpr float speed_range = 90.0f;
    static constexpr float deceleration = 20.0f;
    // Once stopped, the wheel closes this share of its distance to the sector a second, and
    // rests within settle_tolerance degrees.
    static constexpr float settle_rate = 10.0f;
    static constexpr float settle_tolerance = 0.01f;
    // The cards that show, and the turn of the first one (the others follow a sector apart).
    static constexpr unsigned shown_cards = 6;
    static constexpr float first_card_turn = -33.75f;

    enum class Motion { resting, spinning, settling };

    // A card that shows and its turn about the wheel's centre in degrees (0: upright, under
    // the pointer).
    struct ShownCard {
        const Card* card = nullptr;
        float rotation = 0.0f;
    };

    RouletteWheel();
    RouletteWheel(const RouletteWheel&) = delete;
    RouletteWheel& operator=(const RouletteWheel&) = delete;

    // The angle of a whole sector chosen by r in [0, 1).
    static float whole_sector(float r);
    // The speed of a spin chosen by r in [0, 1).
    static float spin_speed(float r);

    // Resting at the angle; the next sector seen does not tick.
    void rest_at(float angle);
    // Starts spinning at speed degrees a second; the first sector seen does not tick.
    void spin(float speed);
    // One frame of dt seconds; true in the frame the wheel comes to rest on its stop index.
    bool update(float dt);
    // The player hurries the wheel: it turns in steps of dt seconds, as update would, until it
    // rests on the same stop index; true when it came to rest.
    bool finish(float dt);
    // True once when the sector at the pointer has changed since the last call (not for the
    // first sector after rest_at or spin).
    bool take_tick();

    Motion motion() const { return motion_; }
    float angle() const { return angle_; }
    float speed() const { return speed_; }
    // The sector the wheel settles on (valid from settling on); 32 means a full turn (0).
    unsigned stop_index() const { return stop_index_; }
    // The sector at the top: the whole sectors in the angle.
    unsigned sector() const;
    // The card under the pointer when the wheel rests on this stop index.
    const Card& card_at_stop(unsigned stop_index) const;
    // The card that decides: the one under the pointer at the stop index.
    const Card& result() const { return card_at_stop(stop_index_); }
    // The six cards that show, from the left; the one at turn 0 is under the pointer.
    void shown(std::array<ShownCard, shown_cards>& cards) const;
    const Pack& pack() const { return pack_; }

private:
    Pack pack_;
    Motion motion_ = Motion::resting;
    float angle_ = 0.0f;
    float speed_ = 0.0f;
    unsigned stop_index_ = 0;
    int last_sector_ = -1;
    bool tick_ = false;
};

} // namespace Tolvik
