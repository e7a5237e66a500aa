// Shared pieces of the risk ladder tests: random numbers given in advance (so a table can say
// what each draw is) and a ladder screen that records what the rules tell it.
#pragma once

#include "game/rules/RiskLadderView.h"
#include "game/rules/RiskOdds.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace Tolvik::test {

// Hands out the given numbers in order; when they run out, 0.5 and 0 (and counts the excess).
class ScriptedDraws final : public RiskDraws {
public:
    ScriptedDraws() = default;
    ScriptedDraws(std::vector<float> floats, std::vector<uint32_t> words)
        : floats_(floats.begin(), floats.end())
        , words_(words.begin(), words.end())
    {
    }

    void add_floats(std::initializer_list<float> values) { floats_.insert(floats_.end(), values); }
    void add_words(std::initializer_list<uint32_t> values) { words_.insert(words_.end(), values); }

    float next_float() override
    {
        ++floats_taken;
        if (floats_.empty())
            return 0.5f;
        const float value = floats_.front();
        floats_.pop_front();
        return value;
    }
    uint32_t next_u32() override
    {
        ++words_taken;
        if (words_.empty())
            return 0;
        const uint32_t value = words_.front();
        words_.pop_front();
        return value;
    }

    size_t floats_left() const { return floats_.size(); }
    size_t words_left() const { return words_.size(); }
    int floats_taken = 0;
    int words_taken = 0;

private:
    std::deque<float> floats_;
    std::deque<uint32_t> words_;
};

// The ladder screen as the rules see it: presses and clicks set by the test, everything the
// rules tell it recorded.
class FakeLadderView final : public RiskLadderView {
public:
    bool intro_done() override { return intro_finished; }
    bool pressed(Button button) override
    {
        if (button == risk)
            return std::exchange(risk_click, false) || risk_down;
        return std::exchange(share_click, false) || share_down;
    }
    bool cashin_clicked() override { return std::exchange(cashin_click, false); }
    void set_button_state(Button button, int32_t state) override { states[button] = state; }
    void play_sound(unsigned index) override { sounds.push_back(index); }
    void start_intro_music() override { ++music_starts; }
    void stop_intro_music() override { ++music_stops; }
    void offer_hint(uint32_t hint) override { hints.push_back(hint); }
    void show_loss() override { ++losses_shown; }
    bool can_leave_to(RiskExit exit) const override { return !missing || exit != *missing; }
    void leave_to(RiskExit exit) override { exits.push_back(exit); }

    bool intro_finished = true;
    bool risk_down = false;
    bool share_down = false;
    bool risk_click = false;
    bool share_click = false;
    bool cashin_click = false;
    // A screen this game lacks (none by default).
    std::optional<RiskExit> missing;

    int32_t states[3] = {-1, -1, -1};
    std::vector<unsigned> sounds;
    std::vector<uint32_t> hints;
    std::vector<RiskExit> exits;
    int music_starts = 0;
    int music_stops = 0;
    int losses_shown = 0;
};

} // namespace Tolvik::test
