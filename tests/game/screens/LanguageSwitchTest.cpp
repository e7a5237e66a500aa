// Texts as the player meets them: every key the casino's tables name (hands, achievements,
// modes, hints) has a text in every language, and switching the language setting reaches
// the running screens on the next frame: the layouts' own texts and the texts the screens
// wrote into them.
#include "ScreenTestSupport.h"

#include "appcore/Locale.h"
#include "appcore/LocaleFromXML.h"
#include "appcore/LocaleManager.h"
#include "appcore/Settings.h"
#include "core/NameHash.h"
#include "game/rules/AchievementTable.h"
#include "game/rules/AllStatistics.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameRecords.h"
#include "game/rules/HandInfo.h"
#include "game/screens/base/GameHints.h"
#include "game/screens/poker/AdjustBet.h"
#include "game/screens/poker/WinningTable.h"
#include "layout/Layout_Item.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using screen_test::ScreenTest;
using namespace Tolvik;

namespace {

// Both tests walk this list: the key check reads each language's file, and SetUp writes each one
// where the running game loads its texts.
const char* const languages[] = {"en", "de"};

// Reads the file from the source resource folder in binary; a file that cannot be opened gives an
// empty string, which the reader's parse then rejects.
std::string resourceFile(const std::string& name)
{
    std::ifstream in(std::string(TOLVIK_SOURCE_RES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every text key the rules and the hint table hand to the text table.
std::vector<std::string> keysNamedByTheGame()
{
    std::vector<std::string> keys;
    // Hand ranks below hand_one_pair are skipped, so only the ranks from hand_one_pair up to
    // hand_rank_count need a text.
    for (int32_t rank = hand_one_pair; rank < hand_rank_count; ++rank)
        keys.push_back(hand_info(rank).locale_key);
    for (uint32_t number = 0; number < achievement_count; ++number) {
        // Each achievement adds two keys, its title and its description.
        keys.push_back(achievement_title_key(number).c_str());
        keys.push_back(achievement_description_key(number).c_str());
    }
    for (int32_t mode = 0; mode < mode_count; ++mode) {
        keys.push_back(game_mode(mode)->title_key);
        keys.push_back(game_mode(mode)->description_key);
    }
    for (const GameHint& hint : game_hints())
        keys.push_back(std::string("tut_") + hint.key);
    // Keys that screens and rules name directly rather than through a table.
    for (const char* key : {"betx", "info_bet_limit", "exp_share", "exp_reached", "exp_congrats",
             "fb_app_desc", "fb_finished_challenge", "unlimited", "minutes", "hours", "online_alltime",
             "online_weekly", "online_daily", "hiscore_noentry"})
        keys.push_back(key);
    return keys;
}

TEST(Texts, EveryKeyTheGameNamesHasATextInEveryLanguage)
{
    const std::vector<std::string> keys = keysNamedByTheGame();
    for (const char* code : languages) {
        JX::Locale texts;
        JX::LocaleFromXML reader(texts);
        // The check is only meaningful on a parsed file, so a parse failure stops this language at
        // once.
        ASSERT_TRUE(reader.parse(resourceFile(std::string("locale_") + code + ".xml").c_str()));
        // Every empty text is collected first, so one failure lists all the missing keys of a
        // language.
        std::string missing;
        for (const std::string& key : keys)
            if (texts.textOf(key.c_str()).empty())
                missing += " " + key;
        EXPECT_EQ(missing, "") << "keys without a text in locale_" << code << ".xml";
    }
}

class LanguageSwitchTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        for (const char* code : languages) {
            const std::string name = std::string("locale_") + code + ".xml";
            // The real locale files go where the running game loads its texts, so a language
            // switch can find the German file.
            WriteResource(name, resourceFile(name));
        }
        // The rules reach the leaderboards, statistics and texts through the records; they are
        // wired in before any screen runs.
        records = std::make_unique<GameRecords>(
            manager->GetLeaderboards(), AllStatistics::instance(), JX::LocaleManager::instance());
        Game().set_services(records.get());
        parent = Register(screen_poker);
        parent->layoutFiles[JX::GameState::Slot_Main] = "layout_poker.xml";
        // One frame loads layout_poker.xml for the parent before the open mode is loaded.
        Frame();
        Game().load_mode(open_mode, false);
    }
    void TearDown() override
    {
        // Settings is a process-wide instance, so the language goes back to English; otherwise
        // later tests would start in German.
        JX::Settings::instance().set("language", "en");
        // Unhooks the records before the fixture destroys them, so the game keeps no pointer to
        // them.
        Game().set_services(nullptr);
        ScreenTest::TearDown();
    }

    template <typename Screen> Screen* Open(Screen* screen)
    {
        // The screen runs as a child of the poker parent, and one frame opens it.
        parent->Children().RegisterState(screen);
        parent->Children().SwitchTo(screen->Id());
        Frame();
        return screen;
    }

    // The text an item of the screen's main layout shows.
    static std::string ItemText(JX::GameState& state, const char* item)
    {
        const JX::Layout_Item* found = Main(state).FindItem(JX::nameHash(item));
        // A missing item yields "(no item)", so a comparison fails with readable text instead of
        // crashing.
        return found ? found->text.c_str() : "(no item)";
    }

    static std::string Translated(const char* key)
    {
        return JX::LocaleManager::instance().textOf(key).c_str();
    }

    // The texts of the running game reach the rules through these, as in the game.
    std::unique_ptr<GameRecords> records;
    manager_test::TestState* parent = nullptr;
};

TEST_F(LanguageSwitchTest, ThePayTableShowsGermanOnTheNextFrame)
{
    auto* table = Open(new WinningTable);
    EXPECT_EQ(ItemText(*table, "title"), "Pay table");
    // "multi9" is a variable the screen writes itself, and a number with no words, so it must read
    // the same in both languages.
    EXPECT_EQ(Text(*table, "multi9"), "× 10");
    JX::Settings::instance().set("language", "de");
    Frame();
    EXPECT_EQ(ItemText(*table, "title"), "Gewinnplan");
    EXPECT_EQ(Text(*table, "multi9"), "× 10");
    JX::Settings::instance().set("language", "en");
    Frame();
    EXPECT_EQ(ItemText(*table, "title"), "Pay table") << "and back";
}

TEST_F(LanguageSwitchTest, TheBetScreenRewritesItsLimitInTheNewLanguage)
{
    // Enough cash that the bet limit the screen shows is a sizeable sum.
    Game().game().cash = 1'000'000;
    Game().update_bet_limit();
    auto* bet = Open(new AdjustBet);
    // The money text is formatted once, while the language is English, and the German expectation
    // reuses it.
    const std::string money = Game().format_money(Game().bet_limit()).c_str();
    EXPECT_EQ(Text(*bet, "limitxt"), "Highest bet at your level:" + money);
    EXPECT_EQ(ItemText(*bet, "okay_label"), "OK");
    JX::Settings::instance().set("language", "de");
    Frame();
    // The money keeps the game's one format (dots between thousands, the sign after).
    EXPECT_EQ(Text(*bet, "limitxt"), "Höchsteinsatz für dein Level:" + money);
    EXPECT_EQ(ItemText(*bet, "title"), "Dein Einsatz");
    EXPECT_EQ(Translated("poker_bet_caption"), "Einsatz:");
}

} // namespace
