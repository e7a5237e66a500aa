// A recording stand-in for the screens and record keepers around the
// gameplay controller: tests set what the screens show and read what the
// controller reported.
#pragma once

#include "core/TString.h"
#include "game/rules/GameplayScreens.h"
#include "game/rules/GameplayServices.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Tolvik::test {

// One recorded submit_score call; text is copied into a std::string, so the record outlives the
// caller's buffer.
struct SubmittedScore {
    int32_t mode;
    int64_t cash;
    std::string text;
    uint32_t salt;
};

// One recorded statistics call; a clear has no cash argument, so it is stored as 0.
struct StatisticsCall {
    std::string what; // "sample" or "clear"
    int32_t mode;
    int64_t cash;
};

// Implements both the services and the screens interfaces, so the same object can be handed to
// set_services and set_screens.
class FakeGameplayHost final : public GameplayServices, public GameplayScreens {
public:
    void submit_score(int32_t mode, int64_t cash, const char* text, uint32_t salt) override
    {
        scores.push_back({mode, cash, text, salt});
    }
    // Answers from earned, which tests preload; unlock_achievement also inserts there, so a later
    // query for the same number returns true.
    bool achievement_earned(uint32_t achievement) const override { return earned.count(achievement) != 0; }
    void unlock_achievement(uint32_t achievement) override
    {
        earned.insert(achievement);
        // unlocks keeps the order and any repeats of unlock calls, while earned is a set.
        unlocks.push_back(achievement);
    }
    void sample_statistics(int32_t mode, int64_t cash) override
    {
        statistics.push_back({"sample", mode, cash});
    }
    void clear_statistics(int32_t mode) override { statistics.push_back({"clear", mode, 0}); }
    bool save_records() override
    {
        ++records_saved;
        // Always reports success, so the controller never takes a failed-save path in these tests.
        return true;
    }
    void settled() override { ++settles; }
    const JX::TString& locale_text(const char* key) override
    {
        const auto found = texts.find(key);
        // Unknown keys return the library's shared empty string, so the returned reference stays
        // valid after the call.
        return found == texts.end() ? JX::TString::emptyString() : found->second;
    }

    bool tutorial_hint_showing() const override { return hint_showing; }
    bool clock_paused_by_sub_screen() const override { return clock_paused; }

    // Reported by the controller.
    std::vector<SubmittedScore> scores;
    std::vector<uint32_t> unlocks;
    std::vector<StatisticsCall> statistics;
    int records_saved = 0;
    int settles = 0;

    // Set by the tests.
    std::set<uint32_t> earned;
    std::map<std::string, JX::TString> texts;
    bool hint_showing = false;
    bool clock_paused = false;
};

} // namespace Tolvik::test
