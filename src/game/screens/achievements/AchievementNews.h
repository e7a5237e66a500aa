// AchievementNews: the achievements one pop-up tells of, in the order they were earned, each
// once, and their lines in the pop-up's list. A small value with room for every achievement
// (no allocation); user-interface thread (the lines come from the text table).
#pragma once

#include "core/TString.h"
#include "game/rules/AchievementTable.h"

#include <array>
#include <cstdint>

namespace JX {
class Facebook;
}

namespace Tolvik {

class AchievementNews {
public:
    void clear() { count_ = 0; }
    // Adds a known achievement not yet in the news; others are left out.
    void add(uint32_t achievement);
    bool contains(uint32_t achievement) const;

    uint32_t count() const { return count_; }
    uint32_t at(uint32_t index) const { return index < count_ ? items_[index] : no_achievement; }
    // The first achievement, no_achievement when there is none.
    uint32_t first() const { return at(0); }

    // out = one line per achievement: the language file's text line_format with the
    // achievement's title for its "%s"; with descriptions, ": " and the description follow.
    void write_lines(JX::TString& out, const char* line_format, bool descriptions) const;

    // Hands each achievement, its title and description translated, to the sharing service.
    void share(JX::Facebook& sharing) const;

private:
    std::array<uint32_t, achievement_count> items_ {};
    uint32_t count_ = 0;
};

} // namespace Tolvik
