#include "game/rules/AchievementTable.h"

#include "online/Leaderboards.h"

namespace Tolvik {

namespace {

constexpr AchievementRow rows[achievement_count] = {
    {"vulture", "AID_VULTURE"},
    {"enter_one_mini_game", "AID_ENTERMINIGAME"},
    {"play_5_poker_hands", "AID_5POKERHANDS"},
    {"play_30_min_challenge", "AID_30MINCHALLENGE"},
    {"play_10_min_challenge", "AID_10MINCHALLENGE"},
    {"cash_in_risk_x4", "AID_RISKX4"},
    {"cash_in_risk_x5", "AID_RISKX5"},
    {"one_pair", "AID_ONEPAIR"},
    {"two_pairs", "AID_TWOPAIRS"},
    {"three_of_a_kind", "AID_THREEOFAKIND"},
    {"full_house", "AID_FULLHOUSE"},
    {"straight", "AID_STRAIGHT"},
    {"four_of_a_kind", "AID_FOUROFAKIND"},
    {"4_aces", "AID_4ACES"},
    {"flush", "AID_FLUSH"},
    {"royal_flush", "AID_ROYALFLUSH"},
    {"lucky_cards", "AID_LUCKYCARDS"},
    {"play_45_min_dorur_evarar", "AID_PLAY45MINRC"},
    {"play_4_hours_in_total", "AID_4HOURSTOTAL"},
    {"make_15000_at_10_min_challenge", "AID_MAKE15K10MC"},
    {"make_20000_at_dorur_evarar", "AID_MAKE20KRC"},
    {"make_100000", "AID_100K"},
    {"make_250000", "AID_250K"},
    {"make_1000000", "AID_1000K"},
    {"roulette", "AID_ROULETTE"},
    {"blackjack", "AID_BLACKJACK"},
    {"higherlower", "AID_HIGHERLOWER"},
    {"streetshuffle", "AID_STREETSHUFFLE"},
    {"exp_10", "AID_EXP10"},
    {"exp_15", "AID_EXP15"},
    {"exp_20", "AID_EXP20"},
    {"exp_30", "AID_EXP30"},
    {"exp_40", "AID_EXP40"},
    {"exp_50", "AID_EXP50"},
    {"exp_75", "AID_EXP75"},
    {"exp_99", "AID_EXP99"},
};

JX::TString text_key(uint32_t number, bool description)
{
    JX::TString key;
    if (const AchievementRow* row = achievement_row(number))
        key.format(description ? "aid_%s_desc" : "aid_%s", row->name);
    return key;
}

} // namespace

const AchievementRow* achievement_row(uint32_t number)
{
    return number < achievement_count ? &rows[number] : nullptr;
}

JX::TString achievement_title_key(uint32_t number)
{
    return text_key(number, false);
}

JX::TString achievement_description_key(uint32_t number)
{
    return text_key(number, true);
}

void register_achievements(JX::Leaderboards& store)
{
    for (uint32_t number = 0; number < achievement_count; ++number)
        store.AddAchievement(number, achievement_title_key(number).c_str(),
            achievement_description_key(number).c_str(), rows[number].identifier);
}

} // namespace Tolvik
