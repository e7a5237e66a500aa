// GameInfo: the information screen of a game mode, opened by the main menu
// ("layout_gameinfo.xml"): the mode's card and what the mode is ("modedesc"), its saved game
// (start, duration, time, cash), its cash history, the local and online score rows, and the ways on (play, a new game, back).
// Created by the main menu and owned by its child stack; user-interface thread only.
#pragma once

#include "core/TString.h"
#include "game/screens/base/StateWithButtons.h"
#include "game/screens/menus/ScoreNameCut.h"

#include <array>

namespace JX {
class Font;
class Leaderboard_Table;
}

namespace Tolvik {

class GameInfo final : public StateWithButtons {
public:
    static constexpr int id = screen_game_info;
    static constexpr int score_rows = 10;
    static constexpr const char* time_span_setting = "timespan";

    // Modal; registers the setting "timespan".
    GameInfo();

    // Shows the chosen mode's saved game (a finished game as the fresh one it becomes).
    bool Enter() override;
    // The online rows while their tab shows, the board page, the time span and the ways on.
    void Update() override;
    // Replies to the fetches this screen asked for that are still on their way are dropped.
    void Leave() override;

    int time_span() const { return time_span_; }

    // The "desc" and "values" lines of a mode, by the mode's bit set.
    static unsigned text_bits(int32_t mode);

protected:
    // The "stats" item shows the chart at the alpha the layout gives the item.
    void draw_item(JX::Layout_Item& item, const char* text) override;

private:
    // Measures with "font3", as the rows draw.
    class RowFont final : public TextWidth {
    public:
        float width(const char* text) override;
        JX::Font* font = nullptr;
    };

    void write_mode_texts(int32_t mode);
    void write_time_span_text();
    void fill_score_rows(int32_t mode, bool online);
    // The text key of what the online rows show instead of rows, in the first row: how to
    // sign in while signed out, "loading" while the fetch runs, "offline" when it failed, "no
    // scores yet" when the board came back empty; null when rows show.
    const char* online_notice(JX::Leaderboard_Table* table);
    // The player's name for the local rows: the name given for the online scores, else "You".
    const char* local_player_name() const;
    void next_time_span();

    int time_span_ = 1;
    RowFont row_font_;
    JX::TString desc_;
    JX::TString values_;
    JX::TString name_;
    JX::TString cut_scratch_;
    JX::TString variable_;
    unsigned seen_sign_in_ = 0;
};

} // namespace Tolvik
