// A side game's screen for the rules tests: records what the rules show and presses the
// buttons the test queues, one press per question.
#pragma once

#include "game/rules/SideGameView.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Tolvik::test {

class FakeSideGameView final : public SideGameView {
public:
    bool covered() const override { return covering; }
    bool hint_showing() const override { return false; }
    bool gamble_lost() const override { return lost; }
    void accept_input(bool accepts) override { input = accepts; }
    // The next queued press, when it is for this button.
    bool pressed(const char* button) override
    {
        if (presses.empty() || presses.front() != button)
            return false;
        presses.pop_front();
        return true;
    }
    void release(const char* button) override { released.push_back(button); }
    void set_button_state(const char* button, int32_t state) override { states[button] = state; }
    void offer_hint(int hint) override { hints.push_back(hint); }
    void show_result(bool won) override
    {
        results.push_back(won);
        if (!won)
            lost = true;
    }
    void return_to_table() override { ++returns; }

    bool covering = false;
    bool lost = false;
    bool input = false;
    std::deque<std::string> presses;
    std::vector<std::string> released;
    std::map<std::string, int32_t> states;
    std::vector<int> hints;
    std::vector<bool> results;
    int returns = 0;
};

} // namespace Tolvik::test
