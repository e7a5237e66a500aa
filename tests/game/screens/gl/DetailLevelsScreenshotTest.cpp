// Textures that leave out the mipmap levels a small window never samples, on the screens a
// player meets in such a window: at 960 x 640 the felt, the cards, the table's buttons and the
// title font's atlas hold no finest level, and the main menu with a mode's information, the
// table from its arrival through the spinning reels and the celebration to the win, and the
// card roulette's spinning wheel draw nothing that wants a level left out (the fixture checks
// the count after every test, the other screenshot tests at their shapes too). When the window
// grows, the textures come back at the detail it samples, and the table then looks exactly as
// in a game started at that size; when it shrinks, they let go of the finer levels it no
// longer samples and the table again looks exactly as in a game started at the smaller size.
#include "ScreenshotTest.h"

#include "app/GameState_Layouts.h"
#include "core/NameHash.h"
#include "data/Resources.h"
#include "game/rules/GameplayController.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/menus/MainMenu.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/results/YouWin.h"
#include "game/screens/sidegames/Roulette.h"
#include "layout/Layout.h"
#include "render/Font.h"
#include "render/LevelCheck.h"
#include "render/Texture2D.h"

#include <algorithm>
#include <array>

using namespace screenshot_test;
using namespace Tolvik;

namespace {

constexpr std::array<Card, hand_size> royal_hearts {
    Card {2, 10}, Card {2, 11}, Card {2, 12}, Card {2, 13}, Card {2, 14}};
// Game time on the table before the resized window's shot is compared.
constexpr float table_seconds = 3.0f;

class DetailLevelsScreenshotTest : public ScreenshotTest {
protected:
    void RegisterScreens() override
    {
        manager->RegisterState(new JX::GameState_Layouts(screen_splash, JX::GameState_Layouts::Files {}));
        menu = new MainMenu;
        manager->RegisterState(menu);
        manager->RegisterState(new Poker);
        manager->RegisterState(new Roulette);
    }

    template <typename Object>
    static Object* Loaded(const char* name)
    {
        const JX::Resource* entry = JX::Resources::instance().find(JX::nameHash(name));
        return entry && entry->object() ? static_cast<Object*>(entry->object()) : nullptr;
    }
    static int TextureLevel(const char* name)
    {
        const JX::Texture2D* texture = Loaded<JX::Texture2D>(name);
        return texture ? texture->finestLevel() : -1;
    }
    static int FontLevel(const char* name)
    {
        const JX::Font* font = Loaded<JX::Font>(name);
        return font ? font->atlasFinestLevel() : -1;
    }

    void Enter(int id)
    {
        manager->SwitchTo(id);
        ASSERT_TRUE(RunUntil([&] { return CurrentId() == id && !manager->GetStates().IsSwitching(); }));
    }
    Poker& Table() const { return *static_cast<Poker*>(manager->GetStates().Current()); }
    bool WaitingForTheDeal() const { return TableWaits(Table().rules(), PokerRules::draws_at_deal); }
    // Enters the table and waits for the deal; answers the manager's time when it entered.
    float EnterTheTable()
    {
        manager->SwitchTo(screen_poker);
        EXPECT_TRUE(RunUntil([&] { return CurrentId() == screen_poker; }));
        const float entered = manager->GetTotalTime();
        EXPECT_TRUE(RunUntil([&] { return WaitingForTheDeal(); }));
        return entered;
    }
    void PlayTheTableFrom(float entered)
    {
        ASSERT_TRUE(RunUntil([&] { return manager->GetTotalTime() >= entered + table_seconds; }, 2 * table_seconds));
    }
    // Changes the window's size with the table on and uploads every picture and atlas read again,
    // as the frames' slices would, as soon as the loader has it, but with no frame between: a
    // frame drawn before the last of them came would rightly draw the levels held before, and
    // the game's time stays where it was for the comparison.
    void ResizeAndTakeEverythingReadAgain(const char* size)
    {
        ASSERT_TRUE(window->SelectResolution(size));
        ASSERT_NO_FATAL_FAILURE(SettlePictures());
    }
    // Starts a game afresh at that size, plays the table for as long, shoots it as startedName
    // and compares it with the resized game's shot (shot as resizedName), byte for byte.
    void ExpectTheTableOfAGameStartedAt(const char* size, const std::vector<uint8_t>& resized,
        const std::string& resizedName, const std::string& startedName)
    {
        ScreenshotTest::TearDown();
        ScreenshotTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenWindowAt(size));
        PlayTheTableFrom(EnterTheTable());
        const std::vector<uint8_t> started = Shot(startedName);
        ASSERT_EQ(resized.size(), started.size());
        const auto first = std::mismatch(resized.begin(), resized.end(), started.begin());
        EXPECT_TRUE(first.first == resized.end()) << "the frames differ first at byte " << (first.first - resized.begin())
                                                  << " (see " << resizedName << ".png, " << startedName << ".png)";
    }

    MainMenu* menu = nullptr;
};

TEST_F(DetailLevelsScreenshotTest, AtNineSixtyBySixFortyNoDrawWantsALevelItsTextureLeftOut)
{
    ASSERT_NO_FATAL_FAILURE(OpenWindowAt("960 x 640"));

    ASSERT_NO_FATAL_FAILURE(Enter(screen_main_menu));
    ASSERT_TRUE(RunUntil([&] { return menu->Children().CurrentId() == screen_welcome; }));
    MainOf(*menu->Children().Current()).SetVariableInt("back_click", 1);
    ASSERT_TRUE(RunUntil([&] { return menu->Children().CurrentOrPending() == nullptr; }));
    MainOf(*menu).SetVariableInt("selected", 1);
    ASSERT_TRUE(RunUntil([&] { return menu->Children().Current() && !menu->Children().IsSwitching(); }));
    RunFor(0.8f);
    Shot("detail_info_960x640");
    EXPECT_EQ(JX::LevelCheck::misses(), 0u) << "the menu and a mode's information";
    EXPECT_EQ(FontLevel("title_font"), 1) << "the title atlas leaves out its finest level";

    EnterTheTable();
    EXPECT_EQ(TextureLevel("table_felt"), 1);
    EXPECT_EQ(TextureLevel("card_back"), 1);
    EXPECT_EQ(TextureLevel("play_deal"), 1);
    EXPECT_EQ(TextureLevel("hold_button"), 1);
    EXPECT_EQ(TextureLevel("reel_frame"), 0) << "a picture without a largest scale keeps every level";
    Table().Children().RegisterState(new YouWin(nullptr));
    JX::Layout& table = MainOf(Table());
    table.SetVariableInt("play_down", 1);
    PokerRules& rules = Table().rules();
    ASSERT_TRUE(RunUntil([&] { return !rules.idle(); }, 2.0f));
    table.SetVariableInt("play_down", 0);
    for (size_t i = 0; i < hand_size; ++i)
        rules.reels()[i].target() = royal_hearts[i];
    RunFor(0.3f);
    Shot("detail_spinning_960x640");
    ASSERT_TRUE(RunUntil([&] { return rules.phase() == PokerRules::phase_celebration; }));
    RunFor(0.7f);
    ASSERT_TRUE(RunUntil([&] { return Table().Children().CurrentId() == screen_poker_won; }));
    RunFor(0.6f);
    Shot("detail_won_960x640");
    EXPECT_EQ(JX::LevelCheck::misses(), 0u) << "the table";

    GameplayController& game = GameplayController::live();
    game.game().bet = 10;
    game.game().multiplier = 3;
    set_gamble_lost(false);
    ASSERT_NO_FATAL_FAILURE(Enter(screen_roulette));
    RunFor(0.8f);
    auto& roulette = *static_cast<Roulette*>(manager->GetStates().Current());
    MainOf(roulette).GetVariable("bet") = "red_1";
    RunFor(0.3f);
    MainOf(roulette).SetVariableInt("start_click", 1);
    ASSERT_TRUE(RunUntil([&] { return roulette.phase() == Roulette::phase_spinning; }, 2.0f));
    RunFor(1.0f);
    Shot("detail_roulette_960x640");
    EXPECT_EQ(JX::LevelCheck::misses(), 0u) << "the card roulette";
}

TEST_F(DetailLevelsScreenshotTest, AGrownWindowGetsTheLevelsItSamplesAndTheTableOfAGameStartedAtItsSize)
{
    ASSERT_NO_FATAL_FAILURE(OpenWindowAt("960 x 640"));
    const float entered = EnterTheTable();
    ASSERT_EQ(TextureLevel("table_felt"), 1);

    ASSERT_NO_FATAL_FAILURE(ResizeAndTakeEverythingReadAgain("1280 x 720"));
    EXPECT_EQ(TextureLevel("table_felt"), 0);
    EXPECT_EQ(TextureLevel("card_back"), 0);
    PlayTheTableFrom(entered);
    const std::vector<uint8_t> grown = Shot("detail_grown_1280x720");
    EXPECT_EQ(JX::LevelCheck::misses(), 0u);
    EXPECT_EQ(FontLevel("title_font"), 1) << "at 1280 x 720 the title atlas still leaves out its finest level";

    ExpectTheTableOfAGameStartedAt("1280 x 720", grown, "detail_grown_1280x720", "detail_started_1280x720");
}

TEST_F(DetailLevelsScreenshotTest, AShrunkWindowLetsGoOfTheLevelsItNoLongerSamplesAndShowsTheTableOfAGameStartedAtItsSize)
{
    ASSERT_NO_FATAL_FAILURE(OpenWindowAt("1920 x 1080"));
    const float entered = EnterTheTable();
    ASSERT_EQ(TextureLevel("table_felt"), 0);
    ASSERT_EQ(FontLevel("title_font"), 0);

    ASSERT_NO_FATAL_FAILURE(ResizeAndTakeEverythingReadAgain("960 x 640"));
    EXPECT_EQ(TextureLevel("table_felt"), 1);
    EXPECT_EQ(TextureLevel("card_back"), 1);
    EXPECT_EQ(TextureLevel("statusbar_back"), 1);
    EXPECT_EQ(FontLevel("title_font"), 1);
    EXPECT_EQ(TextureLevel("reel_frame"), 0) << "a picture without a largest scale keeps every level";
    PlayTheTableFrom(entered);
    const std::vector<uint8_t> shrunk = Shot("detail_shrunk_960x640");
    EXPECT_EQ(JX::LevelCheck::misses(), 0u);

    ExpectTheTableOfAGameStartedAt("960 x 640", shrunk, "detail_shrunk_960x640", "detail_started_960x640");
}

} // namespace
