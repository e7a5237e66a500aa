// The casino's hints: registered once with the overlay, each bound to its screen and item
// with its text key, every text present in English and safe to hand to a layout; and the
// rules' view of the running screens (a hint showing, the open sub-screen).
#include "ManagerTestSupport.h"

#include "appcore/Locale.h"
#include "appcore/LocaleFromXML.h"
#include "game/screens/base/GameHints.h"
#include "game/screens/base/ScreenId.h"
#include "layout/Tutorials.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

using namespace JX;
using manager_test::ManagerTest;
using Tolvik::GameHint;

TEST(GameHints, RegisteredOnceEachBoundToItsScreenItemAndText)
{
    Tutorials tutorials;
    Tolvik::register_game_hints(tutorials);
    Tolvik::register_game_hints(tutorials);
    ASSERT_EQ(tutorials.Count(), 38u) << "0..39 without 26 and 27, once each";
    const struct Case {
        int index;
        int screen;
        const char* item;
        const char* text;
    } cases[] = {
        {0, 10, "play", "%tut_startplay"},
        {7, 18, "txt6", "%tut_win"},
        {22, 14, "", "%tut_bj_result1"},
        {28, 10, "exit", "%tut_exit"},
        {39, 10, "pause", "%tut_pause"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const Tutorial_Item* item = tutorials.Find(c.index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->screenId, c.screen);
        EXPECT_EQ(item->target, *c.item ? nameHash(c.item) : 0u);
        EXPECT_STREQ(item->text2.c_str(), c.text);
        EXPECT_TRUE(item->text.empty());
        EXPECT_TRUE(item->modal);
    }
    EXPECT_EQ(tutorials.Find(26), nullptr);
    EXPECT_EQ(tutorials.Find(27), nullptr);
}

namespace {

// Reads the texts of a language of the resource folder; false when its file is missing.
bool loadLanguage(const char* code, Locale& texts)
{
    std::ifstream in(std::string(TOLVIK_SOURCE_RES) + "/locale_" + code + ".xml", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LocaleFromXML reader(texts);
    reader.parse(file.c_str());
    return !file.empty();
}

} // namespace

TEST(GameHints, EveryHintHasAnEnglishTextALayoutShowsAsItIs)
{
    Locale english;
    ASSERT_TRUE(loadLanguage("en", english));
    std::set<std::string> keys;
    for (const GameHint& hint : Tolvik::game_hints()) {
        SCOPED_TRACE(hint.key);
        EXPECT_TRUE(keys.insert(hint.key).second) << "one text per hint";
        const TString& text = english.translate(TString((std::string("%tut_") + hint.key).c_str()));
        ASSERT_FALSE(text.empty());
        // The window's text is assigned through the layout's assignment language, where a
        // leading operator or "$" would change it.
        EXPECT_EQ(std::strchr("=+-*/:%!.<>~?&$", text[0]), nullptr) << text.c_str();
        EXPECT_LT(text.length(), 110u) << "a hint is short";
    }
}

// A hint that tells the player to press a button names it as the button is labelled, in
// every language the game ships.
TEST(GameHints, HintsNameTheirButtonsAsTheButtonsAreLabelled)
{
    const struct Case {
        const char* hint;
        const char* label;
    } cases[] = {
        {"startplay", "poker_deal"},
        {"hold1", "poker_hold"},
        {"play2", "poker_draw"},
        {"play3", "poker_draw"},
        {"cashin", "win_collect"},
        {"risk", "win_gamble"},
        {"risk_riskbtn", "risk_button"},
        {"risk_riskbtn2", "risk_button"},
        {"subgame_cashin", "risk_collect"},
        {"share", "risk_share"},
        {"lh_lower", "hl_lower"},
        {"lh_higher", "hl_higher"},
        {"bj_card", "bj_card"},
        {"bj_rest", "bj_rest"},
        {"risk2_riskbtn", "risk_button"},
        {"risk2_gamble", "risk_play"},
        {"monte_start", "shuffle_start"},
        {"roulette_start", "roulette_start"},
    };
    for (const char* language : {"en", "de"}) {
        Locale texts;
        ASSERT_TRUE(loadLanguage(language, texts)) << language;
        for (const Case& c : cases) {
            const std::string hint = texts.translate(TString((std::string("%tut_") + c.hint).c_str())).c_str();
            const std::string label = texts.translate(TString((std::string("%") + c.label).c_str())).c_str();
            ASSERT_FALSE(label.empty()) << language << " " << c.label;
            EXPECT_NE(hint.find(label), std::string::npos) << language << ": \"" << hint << "\" names no \"" << label << "\"";
        }
    }
}

class LiveScreensTest : public ManagerTest { };

TEST_F(LiveScreensTest, TheRulesSeeAShowingHintAndASubScreenThatStopsTheClock)
{
    Tolvik::LiveScreens screens(*manager, manager->GetTutorials());
    EXPECT_FALSE(screens.clock_paused_by_sub_screen());
    manager_test::TestState* table = Register(Tolvik::screen_poker);
    Frame();
    EXPECT_FALSE(screens.clock_paused_by_sub_screen());
    for (int id : {Tolvik::screen_adjust_bet, Tolvik::screen_winning_table})
        table->Children().RegisterState(new manager_test::TestState(id));
    const struct Case {
        int subScreen;
        bool paused;
    } cases[] = {{Tolvik::screen_adjust_bet, false}, {Tolvik::screen_winning_table, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subScreen);
        table->Children().SwitchTo(c.subScreen);
        Frame();
        EXPECT_EQ(screens.clock_paused_by_sub_screen(), c.paused);
    }
    EXPECT_FALSE(screens.tutorial_hint_showing());
}
