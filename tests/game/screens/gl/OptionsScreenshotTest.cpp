// The options, welcome and sign-in screens as the player sees them: the real window, the
// build's resource folder and Mesa's software renderer. The options from the menu and over the
// poker table, the welcome screen and the sign-in screen are each kept as a screenshot at 16:9
// and 4:3, in English and in German, and checked at a few known places.
#include "ScreenshotTest.h"

#include "app/GameState_Layouts.h"
#include "appcore/Settings.h"
#include "game/rules/GameModes.h"
#include "game/screens/menus/Options.h"
#include "game/screens/menus/Welcome.h"
#include "game/screens/poker/Poker.h"
#include "layout/Layout.h"
#include "layout/LayoutTextInput.h"

#include <string>
#include <vector>

using namespace screenshot_test;
using namespace Tolvik;

namespace {

constexpr const char* languages[] = {"en", "de"};

class OptionsScreenshotTest : public ScreenshotTest {
protected:
    void TearDown() override
    {
        JX::LayoutTextInput::instance().End();
        ScreenshotTest::TearDown();
    }

    void RegisterScreens() override
    {
        JX::GameState_Layouts::Files files;
        files.main = "layout_quorvane.xml";
        menu = new JX::GameState_Layouts(screen_main_menu, files);
        manager->RegisterState(menu);
        menu->Children().RegisterState(new Options(false));
        menu->Children().RegisterState(new Welcome);
        manager->RegisterState(new Poker);
    }

    void OpenAt(const char* size)
    {
        ASSERT_NO_FATAL_FAILURE(OpenWindowAt(size));
        ASSERT_TRUE(RunUntil([&] { return manager->GetStates().Current() == menu; }));
        // No score service answers here, should anything try to sign in.
        manager->GetSettings().set("online_score_host", "127.0.0.1:1");
        RunFor(2.5f);
    }
    void SetLanguage(const char* code)
    {
        manager->GetSettings().set("language", code);
        RunFor(0.1f);
    }

    // Frames until the screens have moved on by that much game time, counted on the manager's
    // clock: the screen in front stands still while a sub-screen that pauses it is open.
    void RunFor(float seconds)
    {
        float played = 0.0f;
        while (played < seconds && window->RunOnce())
            played += manager->GetLastStep();
    }
    // Opens the sub-screen over the parent and lets it settle.
    JX::GameState* OpenOver(JX::GameState& parent, int id)
    {
        parent.Children().SwitchTo(id);
        EXPECT_TRUE(RunUntil([&] { return parent.Children().Current() && parent.Children().CurrentId() == id; }));
        RunFor(0.8f);
        return parent.Children().Current();
    }
    bool CloseOver(JX::GameState& parent)
    {
        parent.Children().SwitchTo(screen_close);
        return RunUntil([&] { return parent.Children().Current() == nullptr; });
    }

    // Some pixel on the line from (x0, y0) to (x1, y1) is gold (a rim crossed by the line).
    bool GoldOnLine(const std::vector<uint8_t>& rgba, float x0, float y0, float x1, float y1) const
    {
        for (int i = 0; i <= 40; ++i) {
            const float t = static_cast<float>(i) / 40.0f;
            if (Gold(At(rgba, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)))
                return true;
        }
        return false;
    }
    static int Brightness(const Pixel& p) { return p[0] + p[1] + p[2]; }
    static bool Gold(const Pixel& p) { return p[0] > 150 && p[1] > 110 && p[2] < p[1] && p[0] > p[2] + 60; }
    static bool Green(const Pixel& p) { return p[1] > p[0] + 30 && p[1] > p[2]; }
    static bool Red(const Pixel& p) { return p[0] > p[1] + 50 && p[0] > p[2] + 50; }

    std::string Name(const char* screen, const char* language) const
    {
        return std::string(GetParam().name) + "-" + screen + "-" + language;
    }

    JX::GameState* menu = nullptr;
};

TEST_P(OptionsScreenshotTest, TheMenuOptionsWelcomeAndSignInScreensInBothLanguages)
{
    OpenAt(GetParam().size);
    const std::vector<uint8_t> behind = Shot(Name("menu-behind", "en"));
    for (const char* language : languages) {
        SCOPED_TRACE(language);
        SetLanguage(language);
        JX::GameState* options = OpenOver(*menu, screen_options);
        ASSERT_NE(options, nullptr);
        JX::Layout& layout = *options->GetLayout(JX::GameState::Slot_Main);
        layout.SetVariableInt("autohold", 1);
        RunFor(0.3f);
        const std::vector<uint8_t> shown = Shot(Name("options-menu", language));
        EXPECT_LT(Brightness(At(shown, 60, 360)), Brightness(At(behind, 60, 360)))
            << "the screen behind is dimmed";
        EXPECT_TRUE(GoldOnLine(shown, 640, 70, 640, 92)) << "the panel's gold rim";
        EXPECT_TRUE(Green(At(shown, 1052, 228))) << "the automatic hold switched on";
        EXPECT_FALSE(Green(At(shown, 1052, 284))) << "full screen switched off";
        EXPECT_TRUE(Red(At(shown, language[0] == 'e' ? 330 : 550, 434))) << "the chip of the language is lit";

        // Online scores on: the sign-in screen over the options, showing the player's name.
        manager->GetSettings().set("username", "Alice");
        manager->GetSettings().set("online_score_mail", "alice@example.org");
        layout.SetVariableInt("useonlinescores", 1);
        ASSERT_TRUE(RunUntil([&] { return options->Children().CurrentId() == screen_login; }));
        RunFor(0.8f);
        const std::vector<uint8_t> signIn = Shot(Name("login", language));
        EXPECT_TRUE(GoldOnLine(signIn, 640, 130, 640, 160)) << "the panel's gold rim";
        EXPECT_TRUE(GoldOnLine(signIn, 700, 325, 700, 350)) << "the name field's rim with the focus glow";
        EXPECT_TRUE(Red(At(signIn, 560, 540))) << "the button's red face";
        EXPECT_STREQ(options->Children().Current()->GetLayout(JX::GameState::Slot_Main)->GetVariable("username").c_str(),
            "Alice");
        // Off again before the sign-in screen closes, so that nothing signs in.
        layout.SetVariableInt("useonlinescores", 0);
        manager->GetSettings().setInt("useonlinescores", 0);
        ASSERT_TRUE(CloseOver(*options));
        ASSERT_TRUE(CloseOver(*menu));

        JX::GameState* welcome = OpenOver(*menu, screen_welcome);
        ASSERT_NE(welcome, nullptr);
        const std::vector<uint8_t> greeting = Shot(Name("welcome", language));
        EXPECT_TRUE(GoldOnLine(greeting, 640, 70, 640, 92)) << "the panel's gold rim";
        EXPECT_TRUE(Red(At(greeting, 640, 625))) << "the button's red face";
        ASSERT_TRUE(CloseOver(*menu));
    }
}

TEST_P(OptionsScreenshotTest, TheInGameOptionsOverThePokerTableInBothLanguages)
{
    OpenAt(GetParam().size);
    manager->SwitchTo(screen_poker);
    ASSERT_TRUE(RunUntil([&] { return manager->GetStates().Current() && manager->GetStates().CurrentId() == screen_poker; }));
    RunFor(2.0f);
    auto* table = static_cast<Poker*>(manager->GetStates().Current());
    const std::vector<uint8_t> behind = Shot(Name("table-behind", "en"));
    for (const char* language : languages) {
        SCOPED_TRACE(language);
        SetLanguage(language);
        table->open_options();
        ASSERT_TRUE(RunUntil([&] { return table->Children().CurrentId() == screen_options; }));
        RunFor(0.8f);
        const std::vector<uint8_t> shown = Shot(Name("options-ingame", language));
        EXPECT_LT(Brightness(At(shown, 60, 600)), Brightness(At(behind, 60, 600))) << "the table is dimmed";
        EXPECT_TRUE(Red(At(shown, 360, 616))) << "the main menu button";
        EXPECT_TRUE(Red(At(shown, 920, 616))) << "the continue button";
        EXPECT_TRUE(Gold(At(shown, 440, 248))) << "the music slider's knob sits at full volume";
        ASSERT_TRUE(CloseOver(*table));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, OptionsScreenshotTest, testing::ValuesIn(shapes),
    [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name) == "16x9" ? "Wide" : "Classic"; });

} // namespace
