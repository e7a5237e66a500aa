/*
 * Fills the mode information screen. Enter reads the stored time span, loads the chosen mode's
 * saved game and writes its title, description, value lines and local score rows once. Update then
 * refills the online rows each frame while their tab shows, keeps the time-span and board buttons
 * in step with that tab, and acts on the buttons. The score rows go through the leaderboard tables
 * as layout variables numbered from 0. Leave drops pending online replies.
 */
#include "game/screens/menus/GameInfo.h"

#include "app/GameManager.h"
#include "appcore/LocaleManager.h"
#include "appcore/Settings.h"
#include "core/NameHash.h"
#include "data/Resources.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameplayController.h"
#include "game/screens/menus/OnlineSignIn.h"
#include "layout/Layout.h"
#include "layout/Layout_Item.h"
#include "online/Leaderboards.h"
#include "render/Font.h"

namespace Tolvik {

namespace {

constexpr uint32_t selected_tab = JX::nameHash("seltab");
constexpr uint32_t stats = JX::nameHash("stats");
// The value of "seltab" that selects the online rows.
constexpr int online_tab = 2;
// The name of each mode as the main menu's cards show it.
constexpr const char* mode_names[] = {"menu_casino", "menu_10min", "menu_30min", "menu_marathon"};

enum TextBit : unsigned {
    bit_duration = 0x01,
    bit_time = 0x02,
    bit_time_remaining = 0x04,
    bit_score = 0x08,
    bit_start_date = 0x10,
    bit_unlimited = 0x20,
    bit_ten_minutes = 0x40,
    bit_thirty_minutes = 0x80,
    bit_day = 0x100,
};

} // namespace

GameInfo::GameInfo()
    : StateWithButtons(id)
{
    flags |= Flag_Modal;
    settings->registerKey(time_span_setting, "1");
}

// Worked from the bits above: mode 0 (0x3b) gives start date, duration "unlimited", elapsed time
// and score. Modes 1 to 3 (0x5d, 0x9d, 0x11d) give start date, a duration of 10 or 30 minutes or
// 24 hours, remaining time and score. Any other mode gives only the start date and duration bits.
unsigned GameInfo::text_bits(int32_t mode)
{
    switch (mode) {
    case 0:
        return 0x3b;
    case 1:
        return 0x5d;
    case 2:
        return 0x9d;
    case 3:
        return 0x11d;
    default:
        return 0x11;
    }
}

bool GameInfo::Enter()
{
    const int stored = static_cast<int>(settings->get(time_span_setting).toInt());
    // Only 2 and 3 are kept; the default "1", or any other stored value, means 1.
    time_span_ = stored >= 2 && stored <= 3 ? stored : 1;
    const bool loaded = LoadLayouts("layout_enter_sub.xml", "layout_gameinfo.xml", "layout_exit_sub.xml", nullptr, nullptr);
    const int32_t mode = controller().current_mode();
    // A finished game shows the fresh game it becomes, but stays finished until play begins.
    controller().load_mode(mode, true);
    // For example, mode 1 names the picture "card_header1".
    variable_.format("card_header%u", static_cast<unsigned>(mode));
    set_text("titlepic", variable_.c_str());
    // Only modes with a card have a title text; the description below handles an unknown mode by
    // showing nothing.
    if (mode >= 0 && mode < mode_count)
        set_text("titletxt", locale->textOf(mode_names[mode]).c_str());
    const GameMode* chosen = game_mode(mode);
    set_text("modedesc", chosen ? locale->textOf(chosen->description_key).c_str() : "");
    write_mode_texts(mode);
    write_time_span_text();
    const bool entered = StateWithButtons::Enter() && loaded;
    // A snapshot of the sign-in attempts, which show_online_state compares against later.
    seen_sign_in_ = leaderboards->signInAttempts();
    // The local rows are written once here; the online rows are rewritten by Update.
    fill_score_rows(mode, false);
    return entered;
}

void GameInfo::write_mode_texts(int32_t mode)
{
    const unsigned bits = text_bits(mode);
    desc_.clear();
    values_.clear();
    const auto line = [this](const char* key) { desc_.appendFormat("%s\n", locale->textOf(key).c_str()); };
    if (bits & bit_start_date) {
        line("desc_startdate");
        values_.appendFormat("%s\n", controller().date_text(false, GameplayController::DateUse::shown).c_str());
    }
    if (bits & bit_duration) {
        line("desc_duration");
        if (bits & bit_unlimited)
            values_.appendFormat("%s\n", locale->textOf("unlimited").c_str());
        else if (bits & bit_ten_minutes)
            values_.appendFormat("10 %s\n", locale->textOf("minutes").c_str());
        else if (bits & bit_thirty_minutes)
            values_.appendFormat("30 %s\n", locale->textOf("minutes").c_str());
        else if (bits & bit_day)
            values_.appendFormat("24 %s\n", locale->textOf("hours").c_str());
    }
    // Which label appears follows the bit set: elapsed time for the open casino, time remaining
    // for the timed modes.
    if (bits & (bit_time | bit_time_remaining)) {
        line(bits & bit_time ? "desc_time" : "desc_time_remaining");
        values_.appendFormat("%s\n", controller().time_text().c_str());
    }
    if (bits & bit_score) {
        line("desc_score");
        // The values line up at the left: without the money text's leading blank.
        const char* cash = controller().cash_text().c_str();
        values_.appendFormat("%s\n", cash[0] == ' ' ? cash + 1 : cash);
    }
    set_text("desc", desc_.c_str());
    set_text("values", values_.c_str());
}

void GameInfo::write_time_span_text()
{
    const char* key = time_span_ == 2 ? "online_weekly" : time_span_ == 3 ? "online_daily" : "online_alltime";
    set_text("timespantxt", locale->textOf(key).c_str());
}

void GameInfo::Update()
{
    StateWithButtons::Update();
    // Nothing acts while this screen or its parent stack is switching, so a press during a
    // transition is not acted on.
    if (switching_screens())
        return;
    if (const GameState* parent = Parent(); parent && parent->Children().IsSwitching())
        return;
    const int32_t mode = controller().current_mode();
    const bool online_rows = variable_int(selected_tab) == online_tab;
    // The time span and the board belong to the online rows; the board's page only while the
    // server is reached.
    const bool board = online_rows && boards_reachable(*manager);
    // Both buttons turn off as soon as the tab leaves the online rows.
    set_button_state("timespan", online_rows ? 1 : 0);
    set_button_state("showboard", board ? 1 : 0);
    if (online_rows) {
        fill_score_rows(mode, true);
        if (JX::Layout* layout = main_layout())
            show_online_state(*layout, *manager, seen_sign_in_);
    }
    // Each button is reset before it acts, so one press acts once.
    if (clicked("showboard")) {
        reset_button("showboard", false);
        if (board)
            leaderboards->ShowOnlineTable(mode);
    }
    if (clicked("timespan")) {
        reset_button("timespan", false);
        next_time_span();
    }
    // Only one of back, play and new acts in a frame, in that order.
    if (clicked("back")) {
        reset_button("back", false);
        close();
    } else if (clicked("play")) {
        reset_button("play", false);
        manager->SwitchTo(screen_poker);
    } else if (clicked("new")) {
        reset_button("new", false);
        // A new game restarts the saved one only if it has finished, then goes to the table.
        controller().restart_if_finished(true, false);
        manager->SwitchTo(screen_poker);
    }
}

void GameInfo::next_time_span()
{
    // The time span cycles 1, 2, 3, 1, and each step is saved and relabelled.
    time_span_ = time_span_ >= 3 ? 1 : time_span_ + 1;
    settings->setInt(time_span_setting, time_span_);
    write_time_span_text();
}

float GameInfo::RowFont::width(const char* text)
{
    // Without the font every width is 0, so no space is taken off for the score.
    if (!font)
        return 0.0f;
    float widest = 0.0f;
    // The width comes from the font's text routine through its out-parameter.
    font->drawText(text, 0.0f, true, &widest, 0.0f);
    return widest;
}

void GameInfo::fill_score_rows(int32_t mode, bool online)
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    // While not registered online, the rows always use the local range, whatever time span was
    // chosen.
    leaderboards->SetTimeRange(leaderboards->IsRegistered() ? time_span_ : JX::Leaderboards::TimeRange_Local);
    row_font_.font = resources->acquire<JX::Font>(JX::nameHash("font3"));
    JX::Leaderboard_Table* table = leaderboards->FindTable(mode);
    const char* prefix = online ? "online" : "local";
    // A notice replaces every online row; local rows never have one.
    const char* notice = online ? online_notice(table) : nullptr;
    // Ranks run 1 to 10 while the variables run from 0: rank 1 fills "localscore0" and
    // "localname0".
    for (unsigned rank = 1; rank <= score_rows; ++rank) {
        JX::TString& score = layout->GetVariable(variable_.format("%sscore%u", prefix, rank - 1).c_str());
        // Both texts are cleared first, so a rank without an entry shows an empty row.
        score.truncateAt(0);
        name_.truncateAt(0);
        const JX::Leaderboard_TableEntry* entry = notice ? nullptr : leaderboards->EntryAt(table, rank, !online);
        // The notice text goes into the first row only; the other rows stay empty.
        if (notice && rank == 1)
            name_ = locale->textOf(notice);
        // A filler entry shows the no-entry text without a score; only scores above 0 get a row
        // with money and a name.
        if (entry && entry->filler) {
            name_ = locale->textOf("hiscore_noentry");
        } else if (entry && entry->score.asS64() > 0) {
            score = controller().format_money(entry->score.asS64());
            // A local entry keeps the date of its game as its name: the row names the player
            // and the day.
            if (online)
                name_.format("%u.\t%s", rank, entry->name.c_str());
            else
                name_.format("%u.\t%s, %.10s", rank, local_player_name(), entry->name.c_str());
            // The name is shortened to fit next to the score, measured with the same font the rows
            // draw with.
            cut_name_to_fit(name_, row_font_.width(score.c_str()), row_font_, cut_scratch_);
        }
        layout->GetVariable(variable_.format("%sname%u", prefix, rank - 1).c_str()) = name_;
    }
}

const char* GameInfo::local_player_name() const
{
    const JX::TString& name = settings->get(username_setting);
    // A stored name that the leaderboard does not accept as a player name gives way to the
    // localized default.
    return JX::Leaderboards::IsPlayerName(name.c_str()) ? name.c_str() : locale->textOf("local_player").c_str();
}

const char* GameInfo::online_notice(JX::Leaderboard_Table* table)
{
    // Without online scores there is no online list to show: say how to get one.
    if (!leaderboards->IsRegistered())
        return "online_notice_signed_out";
    // The first look asks for the rows.
    leaderboards->EntryAt(table, 1, false);
    // A missing table, or one that already has online entries, needs no notice.
    if (!table || !table->onlineEntries().empty())
        return nullptr;
    switch (table->onlineStatus()) {
    case JX::Leaderboard_Table::Online_Loading:
        return "online_loading";
    case JX::Leaderboard_Table::Online_Failed:
        return "online_offline_notice";
    case JX::Leaderboard_Table::Online_Loaded:
        return "online_notice_empty";
    default:
        return nullptr;
    }
}

void GameInfo::Leave()
{
    // Pending online replies are dropped before the buttons' own leave runs.
    leaderboards->ForgetOnline();
    StateWithButtons::Leave();
}

void GameInfo::draw_item(JX::Layout_Item& item, const char*)
{
    // The chart fades with its item and with the whole layout.
    if (item.name == stats)
        draw_chart(item, item.current.alpha.value * main_layout()->GetFade());
}

} // namespace Tolvik
