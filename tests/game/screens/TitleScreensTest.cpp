// The splash and quit screens with their real layout files: the splash plays, leaves through
// its transition and goes on to the main menu; the quit screen fades in, plays and ends the
// game, which saves the settings.
#include "ImageFiles.h"
#include "ManagerTestSupport.h"

#include "game/screens/menus/Quit.h"
#include "game/screens/menus/Quorvane.h"

#include "appcore/Input.h"
#include "core/NameHash.h"
#include "data/Resources.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using manager_test::ManagerTest;
using manager_test::TestState;

namespace {

constexpr double frameSeconds = 1.0 / 60.0;
// Longer than any of these screens plays; a guard, not a measure.
constexpr int frameLimit = 60 * 60;

class TitleScreensTest : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        for (const char* name : {"layout_quorvane.xml", "layout_exit_box.xml", "layout_quit.xml",
                 "layout_enter_fade.xml", "layout_exit_fade.xml", "macros_title.xml", "macros_transition.xml"}) {
            std::ifstream in(std::string(TOLVIK_SOURCE_RES) + "/" + name, std::ios::binary);
            WriteResource(name, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        }
    }

    // Frames of 1/60 s until the condition holds; the number of frames played, or -1 if it never did.
    int PlayUntil(const std::function<bool()>& done)
    {
        for (int frames = 0; frames < frameLimit; ++frames) {
            if (done())
                return frames;
            Frame(frameSeconds);
        }
        return -1;
    }

    int CurrentId() const { return manager->GetStates().CurrentId(); }
};

TEST_F(TitleScreensTest, TheSplashPlaysThenLeavesThroughItsTransitionToTheMainMenu)
{
    manager->RegisterState(new Tolvik::Quorvane);
    TestState* menu = Register(Tolvik::screen_main_menu);
    Frame(frameSeconds);
    ASSERT_EQ(CurrentId(), Tolvik::Quorvane::id);

    // The name and its jingle take about five seconds; then the leave transition starts.
    const int shown = PlayUntil([&] { return manager->GetStates().IsSwitching(); });
    ASSERT_GT(shown, 0) << "the splash never left";
    EXPECT_GT(shown * frameSeconds, 4.0);
    EXPECT_EQ(manager->GetStates().Pending(), menu);
    EXPECT_EQ(menu->enters, 0) << "the menu waits for the transition";

    ASSERT_GT(PlayUntil([&] { return menu->enters > 0; }), 0) << "the transition never finished";
    EXPECT_EQ(CurrentId(), Tolvik::screen_main_menu);
    EXPECT_EQ(manager->GetStates().Previous()->Id(), Tolvik::Quorvane::id);
    EXPECT_TRUE(manager->IsRunning());
}

// With reduced motion the splash leaves through the plain fade, and its jingle fades out with
// it as with the box.
TEST_F(TitleScreensTest, WithReducedMotionTheSplashsPlainFadeLowersTheMusic)
{
    // The player's settings, which the first frame reads.
    std::ofstream(folders.playerData() + "settings.dat") << "<settings><reducedmotion value=\"1\"/></settings>";
    manager->RegisterState(new Tolvik::Quorvane);
    Register(Tolvik::screen_main_menu);
    Frame(frameSeconds);
    ASSERT_EQ(CurrentId(), Tolvik::Quorvane::id);
    JX::Layout* leave = manager->GetStates().Current()->GetLayout(JX::GameState::Slot_Leave);
    ASSERT_NE(leave, nullptr);
    EXPECT_STREQ(leave->layoutName.c_str(), "exit_fade");
    EXPECT_EQ(leave->GetVariable("vol_start").toInt(), 1);
    EXPECT_EQ(leave->GetVariable("vol_end").toInt(), 0) << "silent when the menu comes";
}

TEST_F(TitleScreensTest, TheSplashTakesTheNextScreensPicturesOnceItStandsStill)
{
    const Bytes png = encodePng(makeImage(8, 8, [](int x, int y) { return Rgba {x * 30, y * 30, 9, 255}; }));
    WriteResource("ahead.png", std::string(png.begin(), png.end()));
    WriteResource("layout_ahead.xml", "<layout value='ahead'><item id='p'><picture value='ahead_picture'/></item></layout>");
    JX::Resources::instance().add("ahead_picture", (folders.resources() + "ahead.png").c_str(), JX::ResourceKind_Texture);
    const JX::Resource* picture = JX::Resources::instance().find(JX::nameHash("ahead_picture"));
    ASSERT_NE(picture, nullptr);
    manager->RegisterState(new Tolvik::Quorvane(Tolvik::screen_main_menu, "layout_ahead.xml"));
    Register(Tolvik::screen_main_menu);
    Frame(frameSeconds);

    // Its picture fades in for about two seconds; a slice that held up a frame would show then.
    ASSERT_GT(PlayUntil([&] { return manager->GetTotalTime() >= 1.5f; }), 0);
    EXPECT_EQ(picture->object(), nullptr) << "nothing taken while the splash moves";
    ASSERT_GT(PlayUntil([&] { return picture->object() != nullptr; }), 0) << "the next screen's picture never came";
    EXPECT_LT(manager->GetTotalTime(), 2.5f) << "taken as soon as the splash stands";
    EXPECT_EQ(CurrentId(), Tolvik::Quorvane::id);
}

TEST_F(TitleScreensTest, AClickEscapeEnterOrSpaceSkipsTheSplashThroughItsTransition)
{
    const auto click = [](JX::GameManager& game) {
        for (const int kind : {JX::PointerEvent::Press, JX::PointerEvent::Release}) {
            JX::PointerEvent event;
            event.kind = kind;
            event.x = 0.5f;
            event.y = 0.5f;
            event.id = 1;
            game.GetInput().addPointerEvent(event);
        }
    };
    // The window turns Escape into Back, and Enter and Space into Confirm.
    const auto code = [](int value) { return [value](JX::GameManager& game) { game.DispatchEvent(value); }; };
    const struct Case {
        const char* name;
        std::function<void(JX::GameManager&)> act;
    } cases[] = {
        {"click", click},
        {"Escape", code(JX::Input::Code_Back)},
        {"Enter or Space", code(JX::Input::Code_Confirm)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartManager();
        manager->RegisterState(new Tolvik::Quorvane);
        TestState* menu = Register(Tolvik::screen_main_menu);
        Frame(frameSeconds);
        ASSERT_NE(PlayUntil([&] { return manager->GetTotalTime() > 0.5f; }), -1);
        ASSERT_FALSE(manager->GetStates().IsSwitching());

        c.act(*manager);
        Frame(frameSeconds);
        EXPECT_TRUE(manager->GetStates().IsSwitching()) << "the splash went on playing";
        EXPECT_EQ(manager->GetStates().Pending(), menu);
        EXPECT_EQ(menu->enters, 0) << "the menu waits for the transition";
        ASSERT_GT(PlayUntil([&] { return menu->enters > 0; }), 0) << "the transition never finished";
        EXPECT_EQ(CurrentId(), Tolvik::screen_main_menu);
        EXPECT_LT(manager->GetTotalTime(), 3.0f);
    }
}

TEST_F(TitleScreensTest, WithoutAMainMenuTheSplashLeavesAnEmptyStack)
{
    manager->RegisterState(new Tolvik::Quorvane);
    Frame(frameSeconds);
    ASSERT_GT(PlayUntil([&] { return manager->GetStates().Current() == nullptr; }), 0);
    EXPECT_FALSE(manager->GetStates().IsSwitching());
    EXPECT_TRUE(manager->IsRunning());
}

TEST_F(TitleScreensTest, TheQuitScreenPlaysThenEndsTheGameAndSavesTheSettings)
{
    manager->RegisterState(new Tolvik::Quit);
    Frame(frameSeconds);
    ASSERT_EQ(CurrentId(), Tolvik::Quit::id);
    const std::string settingsFile = folders.playerData() + JX::Settings::fileName;
    ASSERT_FALSE(std::filesystem::exists(settingsFile));

    const int played = PlayUntil([&] { return !manager->IsRunning(); });
    ASSERT_GT(played, 0) << "the game never quit";
    // The fade-in and the farewell play out first.
    EXPECT_GT(played * frameSeconds, 1.5);
    EXPECT_TRUE(std::filesystem::exists(settingsFile));
}

} // namespace
