// Slot: one card position shown as a split-flap reel that spins through its
// own pack until it shows its target card. Owned by the card screen that uses
// it (a row of up to five); user-interface thread only.
#pragma once

#include "game/rules/Card.h"
#include "game/rules/Pack.h"

#include <cstddef>
#include <cstdint>

namespace Tolvik {

class SlotSounds;

class Slot {
public:
    // A reel turns at least this many cards before it may stop on a card target.
    static constexpr unsigned minimum_steps = 5;

    // Builds the reel's pack (the reel deck with 13 blanks); the reel is stopped.
    Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    // Places the reel in its row and looks up its sound "shuffle<index>"; then reset.
    // sounds may be null (a silent reel) and must outlive the reel otherwise.
    void attach(unsigned reel_index, SlotSounds* sounds);
    // A new random speed, the blank as target, all marks cleared; then start.
    void reset();
    // Spins towards the current target with one pass left.
    void start();
    // Makes the reel turn once more past its target before it stops.
    void add_pass() { ++passes_left_; }

    // Advances the reel by dt seconds and stops it on its target (see Slot.cpp).
    void update(float dt);
    // The player hurries the reel: it comes to rest at once on its target, turned in steps of
    // dt seconds as update would have turned it.
    void finish(float dt);

    bool is_spinning() const { return spinning_; }
    Card& target() { return target_; }
    const Card& target() const { return target_; }
    // How often this card was already used in the current deal.
    unsigned used(const Card& card) const { return pack_.count_marked(card); }
    // Records one more use of the card; null when every copy is already used.
    Card* mark(const Card& card) { return pack_.find_and_mark(card); }
    // Forgets the uses of the current deal.
    void clear_marks() { pack_.clear_marks(); }

    // What the reel shows: the pack index is the card, the fraction the flap.
    float position() const { return position_; }
    float speed() const { return speed_; }
    unsigned reel_index() const { return reel_index_; }
    const Pack& pack() const { return pack_; }

private:
    // One card further; true when the reel stopped on it.
    bool arrive(size_t index);
    void stop(size_t index);

    Pack pack_;
    float position_ = 0.0f;
    float speed_ = 10.0f;
    bool spinning_ = false;
    SlotSounds* sounds_ = nullptr;
    unsigned reel_index_ = 0;
    float sound_delay_ = 0.0f;
    uint32_t sound_id_ = 0;
    int passes_left_ = 0;
    size_t stop_index_ = 0;
    unsigned steps_ = 0;
    Card target_ = Card::blank();
};

} // namespace Tolvik
