// CardShuffle: the find-the-queen shuffle: three face-down cards (record 1 is the red queen)
// that trade places in pairs along an eased path, faster and longer with the experience level
// and over the games of one visit, never the same pair twice in a row. Owned by the
// find-the-queen screen (or a test); user-interface thread only.
#pragma once

#include <array>
#include <cstdint>

namespace Tolvik {

class CardShuffle {
public:
    static constexpr int card_count = 3;
    // The record of the red queen, wherever it ends up.
    static constexpr int queen = 1;
    // Swaps a second: a visit's first game starts between these; later games speed up by the
    // level factor, never beyond the top.
    static constexpr float min_speed = 2.5f;
    static constexpr float max_speed = 6.0f;
    // Swaps a game: base_swaps plus a random 0..swap_spread − 1, more with the level factor,
    // at most max_swaps.
    static constexpr unsigned base_swaps = 15;
    static constexpr unsigned swap_spread = 10;
    static constexpr unsigned max_swaps = 25;
    // Each swap the speed varies by up to this much either way.
    static constexpr float jitter_range = 0.25f;

    // One card: where it is, its home (the place it rests on) and which place that is.
    struct Record {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float home_x = 0.0f;
        float home_y = 0.0f;
        float home_z = 0.0f;
        int place = 0;
    };
    struct Pair {
        int a = 0;
        int b = 0;
    };

    // The speed of a visit's first game, from a luck-scaled random number in [0, 1).
    static float first_game_speed(float luck_random);
    // The speed of a later game of the visit.
    static float next_game_speed(float speed, float level_factor);
    // The swaps of a game from a random word and the level factor.
    static unsigned swap_count(uint32_t random, float level_factor);

    // Every record at the home of its own place (x, y; z 0), waiting for its first swap.
    void begin(const std::array<std::array<float, 2>, card_count>& homes, float speed, unsigned swaps);
    // One frame of dt seconds; true in the frame the last swap ends. pair_started() then says
    // whether a new pair set off in this frame.
    bool update(float dt);
    // The player hurries the shuffle: its swaps run in steps of dt seconds, as update would
    // run them, to the end of the last; true when it ended.
    bool finish(float dt);
    bool pair_started() const { return pair_started_; }

    const Record& record(int index) const { return records_[index]; }
    // The record resting on a place; −1 for a place outside 0..2.
    int record_at(int place) const;
    // The pair moving now.
    Pair moving() const { return pair_; }
    unsigned swaps_left() const { return swaps_left_; }
    float speed() const { return speed_; }
    float jitter() const { return jitter_; }

private:
    void finish_swap();
    void draw_pair();
    void move_pair();

    std::array<Record, card_count> records_ {};
    Pair pair_;
    float timer_ = 0.0f;
    float speed_ = min_speed;
    float jitter_ = 0.0f;
    unsigned swaps_left_ = 0;
    bool pair_started_ = false;
};

} // namespace Tolvik
