// Achievements: the list of all achievements, earned and not yet earned, a page of six at a
// time ("layout_achievements.xml"); "prev" and "next", the wheel and the up and down keys turn
// the pages, "back" leads to the main menu. Built at start-up, it registers the achievements
// with the leaderboards store and installs the game's condition test and the pop-up presenter
// there. A top-level screen owned by the root state stack; user-interface thread only.
#pragma once

#include "game/rules/AchievementHandler.h"
#include "game/rules/AchievementTable.h"
#include "game/screens/achievements/AchievementPresenter.h"
#include "game/screens/base/StateWithButtons.h"

#include <cstdint>

namespace Tolvik {

class Achievements final : public StateWithButtons {
public:
    static constexpr int id = screen_achievements;
    static constexpr uint32_t per_page = 6;
    static constexpr uint32_t page_count = (achievement_count + per_page - 1) / per_page;
    // Button states of "prev" and "next": dimmed at the first and the last page (they stay in
    // place, so the keyboard focus never rests on a button that is gone).
    static constexpr int page_button_shown = 1;
    static constexpr int page_button_dimmed = 2;

    Achievements();
    ~Achievements() override;

    // Every achievement's title, description and earned flag ("title%u", "desc%u", "got%u"),
    // the count of those earned, and the first page.
    bool Enter() override;
    void Update() override;
    // The wheel and the up and down keys turn the pages; Escape leaves as "back" does.
    bool HandleEvent(int code) override;

    uint32_t page() const { return page_; }
    // One page back (-1) or on (+1); nothing beyond the first or the last.
    void turn_page(int direction);

private:
    void write_achievements();
    void write_page();
    void leave();

    AchievementHandler handler_;
    AchievementPresenter presenter_;
    uint32_t page_ = 0;
};

} // namespace Tolvik
