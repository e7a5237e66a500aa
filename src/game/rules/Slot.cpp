#include "game/rules/Slot.h"

#include "core/Random.h"
#include "core/TString.h"
#include "game/rules/Hurry.h"
#include "game/rules/SlotSounds.h"

#include <algorithm>

namespace Tolvik {

Slot::Slot()
{
    pack_.build(Pack::reel_deck);
    pack_.insert_blanks(13);
    stop_index_ = pack_.size();
}

void Slot::attach(unsigned reel_index, SlotSounds* sounds)
{
    reel_index_ = reel_index;
    sounds_ = sounds;
    sound_id_ = 0;
    if (sounds_) {
        JX::TString name;
        name.format("shuffle%u", reel_index);
        sound_id_ = sounds_->registerSound(name.c_str());
    }
    reset();
}

void Slot::reset()
{
    speed_ = 20.0f + 6.0f * JX::random_float();
    spinning_ = false;
    target_ = Card::blank();
    pack_.clear_marks();
    start();
}

void Slot::start()
{
    // The reels of a row start their sound one after another.
    sound_delay_ = static_cast<float>(reel_index_) * 0.2f * 0.17f;
    passes_left_ = 1;
    stop_index_ = pack_.size();
    spinning_ = true;
    steps_ = 0;
}

// The reel shows the card under the integer part of its position and flips to
// the next one as the position passes it. Each card passed counts as a step and
// is checked against the target, however long the frame was; one update moves
// at most one full turn.
void Slot::update(float dt)
{
    const size_t count = pack_.size();
    const size_t index = static_cast<size_t>(position_);
    pack_.set_index(index);
    if (!spinning_ || count == 0)
        return;

    if (sound_delay_ >= 0.0f) {
        sound_delay_ -= dt;
        if (sound_delay_ < 0.0f && sounds_)
            sounds_->play(sound_id_);
    }
    if (!(dt > 0.0f))
        return;

    const float size = static_cast<float>(count);
    const float advanced = position_ + std::min(dt * speed_, size);
    const size_t passed = static_cast<size_t>(advanced) - index;
    for (size_t k = 1; k <= passed; ++k) {
        if (arrive((index + k) % count))
            return;
    }
    position_ = advanced < size ? advanced : advanced - size;
}

void Slot::finish(float dt)
{
    if (!(dt > 0.0f))
        return;
    hurry_to_end([&] {
        update(dt);
        return !spinning_;
    });
}

bool Slot::arrive(size_t index)
{
    ++steps_;
    pack_.set_index(index);
    if (!(*pack_.current() == target_))
        return false;
    // A blank may be taken at once; a card only after the minimum turn, so
    // that every reel visibly spins.
    if (!target_.is_blank() && steps_ < minimum_steps) {
        if (passes_left_ > 1)
            --passes_left_;
        return false;
    }
    if (stop_index_ == pack_.size())
        stop_index_ = index;
    if (index != stop_index_ || passes_left_ == 0)
        return false;
    if (--passes_left_ != 0)
        return false;
    stop(index);
    return true;
}

void Slot::stop(size_t index)
{
    position_ = static_cast<float>(index);
    if (sounds_)
        sounds_->stopSound(sound_id_);
    spinning_ = false;
}

} // namespace Tolvik
