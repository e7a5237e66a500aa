// The game manager's frame (first-frame loads, step measurement and clamping, switches,
// pacing), its screen metrics, window rectangle, event dispatch, settings effects and quit.
#include "ManagerTestSupport.h"

#include "appcore/Input.h"
#include "appcore/LocaleManager.h"
#include "audio/SoundManager.h"
#include "data/ConditionSource.h"
#include "layout/LayoutHooks.h"
#include "online/Facebook.h"
#include "render/PictureLoader.h"
#include "render/PngEncoder.h"
#include "render/Texture2D.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace JX;
using manager_test::ManagerTest;
using manager_test::ManualClock;
using manager_test::TestState;

namespace {

// Used in the expected step vectors below, where every frame that is not measured gets this step.
constexpr float fixedStep = GameManager::fixedStep;

// Runs step until done says so, however long another thread takes; the minute's limit only
// ends a run that would never end. Answers done's last word.
template <typename Done, typename Step> bool RunUntilDone(Done done, Step step)
{
    // The limit ends only a run that would otherwise never stop; a slow but working loader still
    // gets the whole minute.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < limit)
        step();
    // done() is asked once more after the loop, so a run cut off by the limit returns false and
    // the EXPECT fails instead of hanging the test.
    return done();
}

// Adds the frame helpers to ManagerTest. Frame() and Frame(seconds) come from it and run one
// Update and Draw at a measured step.
class GameManagerFrames : public ManagerTest {
protected:
    // Enters the first state and runs out the fixed steps that follow the switch.
    TestState* EnterFirstState()
    {
        TestState* state = Register(1);
        // The loop runs fixedStepFrames + 1 frames: one for the switch, then one for each fixed
        // step. Steps measured afterwards are the clock's own.
        for (int i = 0; i <= GameManager::fixedStepFrames; ++i)
            Frame();
        return state;
    }

    // The settings file in the player folder that the manager reads.
    std::string SettingsFile() const { return folders.playerData() + Settings::fileName; }
};

// With no state registered, each Update reads the settings file again, so "two" replaces "one".
// Draw only clears, presents and counts no frame.
TEST_F(GameManagerFrames, WithoutStatesReadsThePlayerFilesEveryFrameAndOnlyClearsAndPresents)
{
    for (const char* value : {"one", "two"}) {
        SCOPED_TRACE(value);
        writeFile(SettingsFile(), std::string("<settings><probe value=\"") + value + "\"/></settings>");
        manager->Update();
        EXPECT_EQ(Settings::instance().get("probe"), value);
        // Empties the recorder so only the calls made by Draw are counted.
        recorder().take();
        manager->Draw();
        const std::vector<std::string> calls = recorder().take();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "swapWindow()");
        // rfind(prefix, 0) == 0 is a prefix test: exactly one clear call and no draw call of any
        // kind.
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                      [](const std::string& call) { return call.rfind("clear(", 0) == 0; }),
            1);
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                      [](const std::string& call) { return call.rfind("draw", 0) == 0; }),
            0)
            << testing::PrintToString(calls);
        EXPECT_EQ(manager->GetFramesDrawn(), 0u);
    }
}

// LoadSettings, run as the window is made, counts as the first frame's read of the file, so the
// first Update keeps "window".
TEST_F(GameManagerFrames, SettingsTheWindowReadJustBeforeAreNotReadAgainByTheFirstFrame)
{
    writeFile(SettingsFile(), "<settings><probe value=\"window\"/></settings>");
    manager->LoadSettings();
    writeFile(SettingsFile(), "<settings><probe value=\"later\"/></settings>");
    manager->Update();
    EXPECT_EQ(Settings::instance().get("probe"), "window");
    // A Draw with no state counts no drawn frame, so the next Update is still before a drawn frame
    // and reads "later".
    manager->Draw();
    manager->Update();
    EXPECT_EQ(Settings::instance().get("probe"), "later") << "frames before a drawn one go on reading them";
}

// The same holds for the locale texts that the language setting loads during LoadSettings.
TEST_F(GameManagerFrames, TextsTheWindowsSettingsBroughtAreNotReadAgainByTheFirstFrame)
{
    const auto probe = [] { return std::string(LocaleManager::instance().textOf("probe").c_str()); };
    WriteResource("locale_en.xml", "<locale><probe value=\"window\"/></locale>");
    manager->LoadSettings();
    EXPECT_EQ(probe(), "window") << "the language setting reads its texts";
    WriteResource("locale_en.xml", "<locale><probe value=\"later\"/></locale>");
    manager->Update();
    EXPECT_EQ(probe(), "window");
    manager->Draw();
    // A fresh manager has had no LoadSettings, so its first Update is the one that reads the
    // texts.
    RestartManager();
    manager->Update();
    EXPECT_EQ(probe(), "later") << "without the window's read, the first frame reads them";
}

TEST_F(GameManagerFrames, PicturesMarkedOpeningAreDecodedBeforeTheContextAndUploadedByTheFirstFrame)
{
    // An 8 x 8 RGBA picture with every byte set to 200: 8 * 8 * 4 = 256 bytes.
    const std::vector<uint8_t> pixels(size_t(8) * 8 * 4, 200);
    TString png;
    ASSERT_TRUE(encodePng(pixels.data(), 8, 8, png));
    for (const char* name : {"first.png", "later.png"})
        WriteResource(name, std::string(png.data(), png.length()));
    const std::string list = "<res><textures><item id='first' value='first.png'><param id='opening' value='true'/>"
                             "</item><item id='later' value='later.png'/></textures></res>";
    // The registry reads res.xml once per process: the list is also given to it directly.
    WriteResource("res.xml", list);
    TString text(list.c_str());
    ASSERT_TRUE(Resources::instance().define(text, 960, 540));
    // Without a context, any OpenGL call made by LoadOpeningPictures would show up in the
    // recorder.
    RAL::destroyContext();
    recorder().take();
    manager->LoadOpeningPictures();
    EXPECT_EQ(recorder().take(), std::vector<std::string>()) << "nothing of OpenGL before the window";
    auto* first = dynamic_cast<Texture*>(Resources::instance().find(nameHash("first"))->object());
    ASSERT_NE(first, nullptr);
    // The texture not marked opening is not created until something asks for it.
    EXPECT_EQ(Resources::instance().find(nameHash("later"))->object(), nullptr) << "only what the first frame shows";
    EXPECT_TRUE(RunUntilDone([first] { return first->isReadyToUpload(); }, [] { std::this_thread::yield(); }))
        << "decoded although the loader holds the rest";
    // Only once the context exists can the decoded pixels go to the GPU.
    ASSERT_TRUE(RAL::tryCreateContext(fakeWindow()));
    Register(1);
    manager->Update();
    EXPECT_FALSE(first->isPicturePending()) << "the first frame's Update uploads it";
    // A non-zero name means an OpenGL texture was made from the decoded pixels.
    EXPECT_NE(first->name(), 0u);
}

// The sound object exists from the start, but the device opens only in the Update after the second
// drawn frame.
TEST_F(GameManagerFrames, TheAudioDeviceOpensOnceTheFirstTwoFramesAreShown)
{
    ASSERT_NE(manager->GetSound(), nullptr);
    Register(1);
    manager->Update();
    EXPECT_FALSE(manager->GetSound()->isAvailable()) << "the first frame does not wait for the device";
    manager->Draw();
    ASSERT_EQ(manager->GetFramesDrawn(), 1u);
    manager->Update();
    EXPECT_FALSE(manager->GetSound()->isAvailable()) << "nor the second, which starts the retained frame";
    manager->Draw();
    ASSERT_EQ(manager->GetFramesDrawn(), 2u);
    manager->Update();
    EXPECT_TRUE(manager->GetSound()->isAvailable());
}

TEST_F(GameManagerFrames, PicturesAFrameDidNotDrawArriveInTheFramesAfterIt)
{
    EXPECT_TRUE(PictureLoader::instance().enabled()) << "the game decodes pictures beside its frames";
    // Its thread starts on them once the first frame has been drawn.
    EnterFirstState();
    const std::vector<uint8_t> pixels(size_t(8) * 8 * 4, 200);
    TString png;
    ASSERT_TRUE(encodePng(pixels.data(), 8, 8, png));
    Texture2D texture(1);
    ASSERT_TRUE(texture.load(FileType_Png, reinterpret_cast<const uint8_t*>(png.data()), png.length()));
    EXPECT_TRUE(texture.isPicturePending());
    // The loader's thread decodes it, however long that takes; the first frame after that
    // uploads it.
    EXPECT_TRUE(RunUntilDone([&texture] { return !texture.isPicturePending(); }, [this] {
        Frame();
        std::this_thread::yield();
    }));
    EXPECT_TRUE(texture.isValid());

    // Destroying the manager turns the loader off, so later code loads pictures at once; a fresh
    // manager is made for the rest of the fixture.
    manager.reset();
    EXPECT_FALSE(PictureLoader::instance().enabled()) << "tools and tests after the game load at once";
    RestartManager();
}

// The step a state receives is capped at 0.05 s, but the total time still advances by the full
// measured time. A stall of 0.2 s therefore gives a step of 0.05 s and adds 0.2 s to the total.
TEST_F(GameManagerFrames, AStepIsClampedToTheMaximumWhileTheTotalTimeTakesItWhole)
{
    TestState* state = EnterFirstState();
    const struct Case {
        const char* name;
        double measured;
        float applied;
    } cases[] = {
        {"stall of 0.2 s", 0.2, 0.05f},
        {"slow frame of 0.03 s", 0.03, 0.03f},
        {"exactly the maximum", 0.05, 0.05f},
        {"normal frame", 1.0 / 60.0, 1.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float before = manager->GetTotalTime();
        Frame(c.measured);
        EXPECT_NEAR(state->steps.back(), c.applied, 1e-6);
        // The looser tolerance allows for the float total taking up a double measurement.
        EXPECT_NEAR(manager->GetTotalTime() - before, c.measured, 1e-5);
    }
}

// A timer reset brings back three fixed steps before the clock's 0.03 s is used.
TEST_F(GameManagerFrames, ThreeFramesAfterATimerResetUseTheFixedStep)
{
    TestState* state = EnterFirstState();
    manager->ResetFrameTimer();
    // Cleared so only the steps taken after the reset are compared.
    state->steps.clear();
    for (int i = 0; i < 4; ++i)
        Frame(0.03);
    EXPECT_EQ(state->steps, (std::vector<float> {fixedStep, fixedStep, fixedStep, 0.03f}));
}

// The first state registered is entered first. In the frame of a switch, the entered state gets
// two updates with that frame's step.
TEST_F(GameManagerFrames, TheEnteredStateUpdatesTwiceWithTheSameStepInTheFrameOfTheSwitch)
{
    TestState* first = Register(1);
    TestState* second = Register(2);
    Frame();
    EXPECT_EQ(first->steps, (std::vector<float> {fixedStep, fixedStep}));
    for (int i = 0; i < GameManager::fixedStepFrames; ++i)
        Frame();

    // SwitchTo takes effect in the next frame, which also restarts the count of fixed steps.
    manager->SwitchTo(2);
    Frame(0.03);
    EXPECT_EQ(manager->GetStates().Current(), second);
    EXPECT_EQ(second->steps, (std::vector<float> {0.03f, 0.03f}));
    EXPECT_EQ(manager->GetFixedStepsLeft(), GameManager::fixedStepFrames);
}

// Draw sleeps through the rest of a 16.6 ms frame in whole milliseconds, truncated. 16.6 - 10 =
// 6.6 gives 6, and 16.6 - 0.5 = 16.1 gives 16. A frame of 17 ms or a negative time gives no sleep.
TEST_F(GameManagerFrames, DrawSleepsForTheRestOfA16Point6MillisecondFrame)
{
    EnterFirstState();
    const struct Case {
        const char* name;
        double frameSeconds;
        std::vector<int> sleeps;
    } cases[] = {
        {"fast frame", 0.010, {6}},
        {"fraction truncated", 0.0005, {16}},
        {"no time at all", 0.0, {16}},
        {"long frame", 0.017, {}},
        {"counter ran backwards", -0.005, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock::sleeps.clear();
        Frame(c.frameSeconds);
        EXPECT_EQ(ManualClock::sleeps, c.sleeps);
    }
}

// A fixed frame step replaces the measured step, the reset's fixed steps and the clamp, and turns
// off pacing. Five frames of 1/60 add 5/60 to the total time whatever the clock says.
TEST_F(GameManagerFrames, AFixedFrameStepIgnoresTheClockTheResetStepsAndThePacing)
{
    TestState* state = EnterFirstState();
    manager->SetFixedFrameStep(1.0f / 60.0f);
    manager->ResetFrameTimer();
    state->steps.clear();
    ManualClock::sleeps.clear();
    const float before = manager->GetTotalTime();
    for (double measured : {0.0, 0.2, 0.001, 0.03, -0.01})
        Frame(measured);
    EXPECT_EQ(state->steps, std::vector<float>(5, 1.0f / 60.0f));
    EXPECT_EQ(manager->GetLastStep(), 1.0f / 60.0f);
    EXPECT_NEAR(manager->GetTotalTime() - before, 5.0 / 60.0, 1e-5);
    EXPECT_TRUE(ManualClock::sleeps.empty());

    // Back to measured, paced frames.
    manager->SetFixedFrameStep(0.0f);
    // These frames run out any fixed steps, so the 0.01 s frame that follows is measured.
    for (int i = 0; i < GameManager::fixedStepFrames; ++i)
        Frame();
    Frame(0.01);
    EXPECT_NEAR(state->steps.back(), 0.01f, 1e-6);
    // Pacing is back: a frame of 0.01 s leaves time to sleep.
    EXPECT_FALSE(ManualClock::sleeps.empty());
}

// Unlike the frames without a state, a frame with a running state draws it and counts as drawn.
TEST_F(GameManagerFrames, AFrameWithAStateDrawsItAndCountsTheFrame)
{
    TestState* state = EnterFirstState();
    const unsigned drawn = manager->GetFramesDrawn();
    const int draws = state->draws;
    Frame();
    EXPECT_EQ(manager->GetFramesDrawn(), drawn + 1);
    EXPECT_EQ(state->draws, draws + 1);
}

// The virtual size is the largest rectangle with the class's ratio that fits the surface. For 2000
// x 1000, nearest to 16:9, the height 1000 is kept and the width is 1000 * 16 / 9 = 1777.78.
// maxDimension is the larger side, at least 1.
TEST_F(ManagerTest, SetScreenChoosesTheAspectClassAndTheVirtualSize)
{
    const struct Case {
        int width, height;
        int aspectIndex;
        float virtualWidth, virtualHeight;
    } cases[] = {
        {1920, 1080, 4, 1920.0f, 1080.0f},
        {1024, 768, 0, 1024.0f, 768.0f},
        {1280, 800, 6, 1280.0f, 800.0f},
        {2000, 1000, 4, 1777.78f, 1000.0f},
        {960, 640, 2, 960.0f, 640.0f},
        // A surface without size counts as 1 x 1, which is nearest to 4:3.
        {0, -5, 0, 1.0f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        manager->SetScreen(c.width, c.height, 1.5f, 1.0f, 1.0f);
        const ScreenMetrics& metrics = manager->GetScreenMetrics();
        EXPECT_EQ(metrics.aspectClass(), c.aspectIndex);
        EXPECT_NEAR(manager->GetVirtualWidth(), c.virtualWidth, 0.01);
        EXPECT_NEAR(metrics.virtualHeight, c.virtualHeight, 0.01);
        EXPECT_EQ(metrics.maxDimension, std::max(std::max(c.width, c.height), 1));
        EXPECT_NEAR(manager->GetDisplayAspect(), 16.0f / 9.0f, 1e-6);
        // The render layer and the conditions of data files see the same surface.
        EXPECT_EQ(RAL::getScreenMetrics().windowWidth, metrics.windowWidth);
        EXPECT_EQ(ConditionSource::current().screen().windowHeight, metrics.windowHeight);
    }
}

// The running state is laid out again only when the aspect class or the size class changes.
// Starting from 1024 x 768 means each case is compared with the case before it.
TEST_F(GameManagerFrames, CrossingAnAspectOrSizeClassRelayoutsTheRunningState)
{
    TestState* state = EnterFirstState();
    manager->SetScreen(1024, 768, 1.0f, 1.0f, 1.0f);
    const struct Case {
        int width, height;
        bool relayout;
    } cases[] = {
        {1025, 768, true}, // size class 2 to 3
        {1100, 825, false}, // same classes
        {1280, 720, true}, // 4:3 to 16:9
        {1280, 700, false}, // still nearest to 16:9
        {800, 450, true}, // size class 3 to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const int before = state->relayouts;
        manager->SetScreen(c.width, c.height, 1.0f, 1.0f, 1.0f);
        EXPECT_EQ(state->relayouts - before, c.relayout ? 1 : 0);
        // The running state always hears of the new size.
        EXPECT_EQ(state->resizes.back(), c.width);
    }
}

// A saved rectangle loads back unchanged. Emptying any one of the four keys makes the load fail
// and leaves the array untouched.
TEST_F(ManagerTest, TheWindowRectangleLoadsOnlyWhenAllFourKeysHoldAValue)
{
    const int saved[4] = {10, 20, 970, 660};
    manager->SaveWindowRect(saved);
    int rect[4] = {0, 0, 0, 0};
    ASSERT_TRUE(manager->LoadWindowRect(rect));
    EXPECT_EQ(std::vector<int>(rect, rect + 4), std::vector<int>(saved, saved + 4));

    for (const char* key : GameManager::windowKeys) {
        SCOPED_TRACE(key);
        manager->SaveWindowRect(saved);
        Settings::instance().set(key, "");
        int untouched[4] = {1, 2, 3, 4};
        EXPECT_FALSE(manager->LoadWindowRect(untouched));
        EXPECT_EQ(untouched[0], 1);
    }
}

// Counts calls through the closure given as the gameplay save.
struct SaveCounter {
    int saves = 0;
    void Save() { ++saves; }
};

// The first Quit writes the gameplay save, the settings and the leaderboards. After the files are
// removed, a second Quit writes nothing, so nothing reappears.
TEST_F(ManagerTest, QuittingTwiceSavesOnce)
{
    SaveCounter gameplay;
    manager->SetGameplaySave(Closure<void>(&gameplay, &SaveCounter::Save));
    const std::string settingsFile = folders.playerData() + Settings::fileName;
    const std::string leaderboardsFile = folders.playerData() + Leaderboards::fileName;

    manager->Quit();
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_EQ(gameplay.saves, 1);
    EXPECT_TRUE(std::filesystem::exists(settingsFile));
    EXPECT_TRUE(std::filesystem::exists(leaderboardsFile));

    std::filesystem::remove(settingsFile);
    std::filesystem::remove(leaderboardsFile);
    manager->Quit();
    EXPECT_EQ(gameplay.saves, 1);
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    EXPECT_FALSE(std::filesystem::exists(leaderboardsFile));
}

// A child state is registered under the first state; one frame makes the switch to the child take
// effect.
TEST_F(GameManagerFrames, AnEventGoesToTheDeepestStateFirstAndThenToTheInput)
{
    TestState* parent = EnterFirstState();
    auto* child = new TestState(10);
    parent->Children().RegisterState(child);
    parent->Children().SwitchTo(10);
    Frame();
    ASSERT_EQ(parent->Children().Current(), child);

    const struct Case {
        const char* name;
        bool childUsesIt;
        size_t parentSees;
    } cases[] = {
        {"the child uses it", true, 0},
        {"the child passes it on", false, 1},
    };
    // The child always receives the event first, and the parent receives it only when the child
    // does not handle it. Either way the input records the code for the frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        child->handlesEvents = c.childUsesIt;
        parent->events.clear();
        child->events.clear();
        manager->DispatchEvent(Input::Code_Back);
        EXPECT_EQ(child->events, std::vector<int> {Input::Code_Back});
        EXPECT_EQ(parent->events.size(), c.parentSees);
        EXPECT_EQ(manager->GetInput().frameCode(), Input::Code_Back);
        // Clears the input's code between cases so the next check starts from Code_None.
        manager->DispatchEvent(Input::Code_None);
    }
    // No code reaches no state, and clears the input's code.
    child->events.clear();
    manager->DispatchEvent(Input::Code_None);
    EXPECT_TRUE(child->events.empty());
    EXPECT_EQ(manager->GetInput().frameCode(), Input::Code_None);
}

TEST_F(GameManagerFrames, SettingsTakeEffectThroughTheManager)
{
    TestState* state = EnterFirstState();
    Settings& settings = Settings::instance();
    // Starts from "0", so setting "1" is a change and posts a user event to the window.
    settings.set("fullscreen", "0");
    recorder().take();
    ASSERT_TRUE(settings.set("fullscreen", "1"));
    EXPECT_EQ(recorder().take(), std::vector<std::string> {"postUserEvent(fullscreen,1)"});

    // A new language reloads the texts and relayouts the screen on the next frame.
    const int before = state->relayouts;
    // The relayout is put off until the next frame instead of happening inside set.
    ASSERT_TRUE(settings.set("language", "de"));
    EXPECT_EQ(state->relayouts, before);
    Frame();
    EXPECT_EQ(state->relayouts, before + 1);
    // Restores the defaults so later tests start in English and windowed.
    settings.set("language", "en");
    settings.set("fullscreen", "0");
}

// The frame reads none of these settings: the manager follows their change notice, so a change
// is in force before the next frame, whether the options set it or the settings file brought it.
TEST_F(GameManagerFrames, GameSpeedReducedMotionAndFourColourCardsFollowTheirChangesAtOnce)
{
    EnterFirstState();
    Settings& settings = Settings::instance();
    const struct Step {
        const char* name;
        const char* key;
        const char* value;
        float speed;
        bool motionReduced;
        bool fourColour;
    } steps[] = {
        {"turbo", "gamespeed", "2", 4.0f, false, false},
        {"fast", "gamespeed", "1", 2.0f, false, false},
        {"reduced motion shows results at the fastest speed", "reducedmotion", "1", 4.0f, true, false},
        {"four-colour cards", "fourcolour", "1", 4.0f, true, true},
        {"motion back", "reducedmotion", "0", 2.0f, false, true},
        {"two colours", "fourcolour", "0", 2.0f, false, false},
        {"normal", "gamespeed", "0", 1.0f, false, false},
    };
    // Game speed 0, 1 and 2 give 1, 2 and 4 times. Reduced motion forces 4 times while it is on,
    // and turning it off returns to the game speed's 2 times.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(settings.set(step.key, step.value));
        EXPECT_FLOAT_EQ(manager->GetAnimationSpeed(), step.speed);
        EXPECT_EQ(manager->IsMotionReduced(), step.motionReduced);
        EXPECT_EQ(manager->AreCardsFourColour(), step.fourColour);
    }
    // Loading settings text sends the same change notices, so the game speed and four-colour cards
    // follow the loaded values.
    ASSERT_TRUE(settings.loadText("<settings><gamespeed value=\"1\"/><fourcolour value=\"1\"/></settings>"));
    EXPECT_FLOAT_EQ(manager->GetAnimationSpeed(), 2.0f);
    EXPECT_TRUE(manager->AreCardsFourColour());
    // Keys absent from the loaded text fall back to their defaults: speed 1 and two colours.
    ASSERT_TRUE(settings.loadText("<settings/>"));
    EXPECT_FLOAT_EQ(manager->GetAnimationSpeed(), 1.0f);
    EXPECT_FALSE(manager->AreCardsFourColour());
}

// The leaderboards use the manager's online score service, the sharing service is
// Facebook::Instance(), and the host setting holds the default host.
TEST_F(ManagerTest, TheOnlineServicesAreInstalled)
{
    EXPECT_EQ(&manager->GetLeaderboards().service(), &manager->GetOnlineScores());
    EXPECT_EQ(&manager->GetSharing(), &Facebook::Instance());
    EXPECT_STREQ(Settings::instance().get(OnlineScoreService::hostSetting).c_str(), OnlineScoreService::defaultHost);
    EXPECT_TRUE(ConditionSource::current().onlineScores());
    // The default service runs on this machine, so it is always reachable.
    EXPECT_TRUE(ConditionSource::current().internet());
    // The layout hook is installed and answers true, matching the internet condition above.
    ASSERT_NE(GetLayoutHooks().internetReachable, nullptr);
    EXPECT_TRUE(GetLayoutHooks().internetReachable());
}

} // namespace
