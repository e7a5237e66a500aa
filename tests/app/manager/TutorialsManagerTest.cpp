// The tutorial hints in the running game: the manager reads their flags on the first frame
// and writes them when the game quits, starts an offered hint over the running screen, and
// while it shows the screen's layouts get no input (a click goes to the hint); switching to
// another screen closes it.
#include "ManagerTestSupport.h"

#include "appcore/Input.h"
#include "layout/Tutorials.h"

#include <filesystem>

using namespace JX;
using manager_test::ManagerTest;
using manager_test::TestState;

namespace {

constexpr int hint = 5;
constexpr int tableId = 10;

// A screen that counts clicks anywhere on it; the whole screen is the hint's target.
const char* const clickLayout
    = "<layout><coords value='0,0,1280,720'/><item id='pad'><size value='1280,720'/><alpha value='1'/></item>"
      "<animation><item value='pad'><tutorial_id value='pad'/><on_click id='clicks' value='+1'/>"
      "<on_click id='clicks' value='?i'/></item></animation></layout>";

// The smallest hint window: only its text.
const char* const hintLayout
    = "<layout><coords value='0,0,1280,720'/><item id='text'><font value='tut_font'/><text value='$tut_text'/>"
      "<position value='tut_window_x,tut_window_y'/><alpha value='1'/></item>"
      "<animation><item value='text'/></animation></layout>";

class TutorialsInTheGame : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            folders.resources() + "tut_font.ttf");
        WriteResource("click.xml", clickLayout);
        WriteResource(Tutorials::layoutFile, hintLayout);
        manager->SetScreen(1280, 720, 0.0f, 1.0f, 1.0f);
        // The registry reads res.xml once per process; this test's list is given to it directly.
        TString list("<res><fonts><item id='tut_font' value='tut_font.ttf'/></fonts></res>");
        ASSERT_TRUE(Resources::instance().define(list, 1280, 720));
        Tutorials& tutorials = manager->GetTutorials();
        tutorials.Clear();
        Tutorial_Item* item = tutorials.Register(hint, "pad", tableId);
        item->text2 = "Click anywhere.";
        item->modal = true;
    }

    void TearDown() override
    {
        manager->GetTutorials().Clear();
        ManagerTest::TearDown();
    }

    TestState* EnterTable()
    {
        TestState* table = Register(tableId);
        table->layoutFiles[GameState::Slot_Main] = "click.xml";
        for (int i = 0; i <= GameManager::fixedStepFrames; ++i)
            Frame();
        return table;
    }

    // A press or release in the middle of the window, seen in the next frame.
    void Pointer(bool down)
    {
        PointerEvent event;
        event.kind = down ? PointerEvent::Press : PointerEvent::Release;
        event.id = 1;
        event.x = 640.0f;
        event.y = 360.0f;
        manager->GetInput().addPointerEvent(event);
    }

    void Click()
    {
        Pointer(true);
        Frame();
        Pointer(false);
        Frame();
        Frame();
    }

    static std::string Clicks(TestState* state)
    {
        return state->GetLayout(GameState::Slot_Main)->GetVariable("clicks").c_str();
    }

    Tutorials& Hints() { return manager->GetTutorials(); }
    std::string HintsFile() const { return folders.playerData() + Tutorials::fileName; }
};

} // namespace

TEST_F(TutorialsInTheGame, WhileAHintShowsTheDismissingClickReachesTheScreenOnce)
{
    TestState* table = EnterTable();
    Click();
    ASSERT_EQ(Clicks(table), "1") << "the screen takes clicks before the hint";

    Hints().Offer(hint, nullptr);
    Frame();
    ASSERT_TRUE(Hints().IsShowing());
    EXPECT_TRUE(Hints().IsModal());
    EXPECT_TRUE(Hints().Find(hint)->shown);
    for (int i = 0; i < 30; ++i)
        Frame();
    ASSERT_EQ(Hints().GetPhase(), Tutorials::Phase_Armed);

    Click();
    EXPECT_EQ(Hints().GetPhase(), Tutorials::Phase_FadingOut) << "the click dismisses the hint";
    EXPECT_FALSE(Hints().IsModal()) << "the hint no longer holds input";
    EXPECT_EQ(Clicks(table), "2") << "and the screen saw the click it asked for";
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FALSE(Hints().IsShowing());
    EXPECT_FALSE(Hints().IsModal());
    EXPECT_EQ(Clicks(table), "2") << "the screen saw that click exactly once";

    Click();
    EXPECT_EQ(Clicks(table), "3") << "the screen takes clicks as before once the hint has gone";
    Hints().Offer(hint, nullptr);
    EXPECT_EQ(Hints().QueuedCount(), 0u) << "a hint shows once";
}

TEST_F(TutorialsInTheGame, TheHintPointsAtItsItemOnTheRunningScreen)
{
    EnterTable();
    Hints().Offer(hint, nullptr);
    Frame();
    ASSERT_TRUE(Hints().IsShowing());
    EXPECT_TRUE(Hints().Placement().arrowVisible);
    EXPECT_EQ(Hints().Window()->GetVariable("tut_text"), "Click anywhere.");
}

TEST_F(TutorialsInTheGame, SwitchingToAnotherScreenClosesTheHintAndDropsTheQueue)
{
    EnterTable();
    Register(3);
    Hints().Register(6, "pad", tableId)->text2 = "Another.";
    Hints().Offer(hint, nullptr);
    Frame();
    ASSERT_TRUE(Hints().IsShowing());
    Hints().Offer(6, nullptr);
    manager->SwitchTo(3);
    Frame();
    EXPECT_EQ(Hints().GetPhase(), Tutorials::Phase_FadingOut);
    EXPECT_EQ(Hints().QueuedCount(), 0u);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FALSE(Hints().IsShowing());
    EXPECT_FALSE(Hints().Find(6)->shown) << "a dropped hint can show another time";
}

TEST_F(TutorialsInTheGame, FlagsAreReadOnTheFirstFrameAndWrittenOnQuit)
{
    writeFile(HintsFile(), "<tutorials><item id=\"5\" value=\"1\"/></tutorials>");
    Frame();
    EXPECT_TRUE(Hints().Find(hint)->shown);
    Hints().Find(hint)->shown = false;
    manager->Quit();
    EXPECT_EQ(readFile(HintsFile()), "<tutorials><item id=\"5\" value=\"0\"/></tutorials>");
}
