// Frames while the player is idle, on the recording driver with framebuffer objects (so the
// retained frame runs) and the tests' clock: a still screen stops presenting frames once it has
// settled and lets the window wait; a pulsing item is shown only at its loop's steps, between
// which the window waits, and redraws only its rectangle; fixed steps show every frame; input
// on a settled screen brings the next frame, and the frames after it come at once. Where the
// window system shows rectangles of the back buffer, a step shows only its rectangle.
#include "ManagerTestSupport.h"

#include "appcore/FrameSchedule.h"
#include "appcore/Input.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace JX;
using manager_test::ManagerTest;
using manager_test::ManualClock;
using manager_test::TestState;

namespace {

constexpr int width = 960;
constexpr int height = 640;

// A backdrop and a small lamp; the lamp pulses when asked, or loops over keys that look alike.
std::string tableLayout(bool pulsing, bool stillLoop = false)
{
    const std::string lamp = pulsing ? "<item value='lamp'><key value='0'><alpha value='0.2'/></key>"
                                       "<key value='0.5'><alpha value='1'/></key>"
                                       "<key value='1'><alpha value='0.2'/><time_offset value='-1'/></key></item>"
        : stillLoop ? "<item value='lamp'><key value='0'><alpha value='1'/></key>"
                      "<key value='1'><alpha value='1'/><time_offset value='-1'/></key></item>"
                    : "<item value='lamp'/>";
    return "<layout>"
           "<item id='felt'><solid/><color value='#204020'/><size value='480,320'/></item>"
           "<item id='lamp'><solid/><color value='#ffe080'/><size value='24,12'/></item>"
           "<animation><item value='felt'/>"
        + lamp + "</animation></layout>";
}

size_t countCalls(const std::vector<std::string>& calls, const std::string& prefix)
{
    return static_cast<size_t>(std::count_if(
        calls.begin(), calls.end(), [&prefix](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

// Draws a quad over a corner once it has seen a key: the screen changes with input.
class KeyLamp : public TestState {
public:
    using TestState::TestState;
    bool HandleEvent(int code) override
    {
        lit = code == Input::Code_Confirm;
        return lit;
    }
    void DrawAfterMain() override
    {
        TestState::DrawAfterMain();
        if (!lit)
            return;
        static const float corners[] = {0, 0, 40, 0, 0, 40, 40, 40};
        RAL::enableClientArray(RAL::ClientArray::Vertex);
        RAL::setVertexPointer(2, RAL::DataType::Float, 0, corners);
        RAL::drawArrays(RAL::Primitive::TriangleStrip, 0, 4);
    }
    bool lit = false;
};

// Lights the quad a frame after the key, as a screen whose layout acts on a key in its update.
class LateKeyLamp : public KeyLamp {
public:
    using KeyLamp::KeyLamp;
    bool HandleEvent(int code) override
    {
        seen = code == Input::Code_Confirm;
        return seen;
    }
    void Update() override
    {
        KeyLamp::Update();
        lit = lit || lightNext;
        lightNext = seen;
    }
    bool seen = false;
    bool lightNext = false;
};

class IdleFrames : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        static RAL::Driver withFramebuffers = recordingDriver();
        withFramebuffers.hasFramebuffers = [] { return true; };
        withFramebuffers.genFramebuffers = [](GLsizei count, GLuint* names) {
            for (GLsizei i = 0; i < count; ++i)
                names[i] = static_cast<GLuint>(i + 1);
        };
        // What OpenGL answers when the recorder reads the state: the window's viewport.
        withFramebuffers.getIntegerv = [](GLenum name, GLint* data) {
            data[0] = 0;
            if (name == GL_VIEWPORT) {
                data[1] = 0;
                data[2] = width;
                data[3] = height;
            }
        };
        // Matrices read back as identities, as a fresh context holds them.
        withFramebuffers.getFloatv = [](GLenum name, GLfloat* data) {
            const bool matrix = name == GL_PROJECTION_MATRIX || name == GL_MODELVIEW_MATRIX || name == GL_TEXTURE_MATRIX;
            for (int i = 0; i < (matrix ? 16 : 1); ++i)
                data[i] = matrix && i % 5 == 0 ? 1.0f : 0.0f;
        };
        withFramebuffers.checkFramebufferStatus = [](GLenum) -> GLenum { return GL_FRAMEBUFFER_COMPLETE; };
        RAL::installDriver(&withFramebuffers);
        manager->SetScreen(width, height, float(width) / float(height), 1.0f, 1.0f);
    }

    // Enters a state showing the table and plays until its entry and first frames are over.
    template <typename State = TestState> State* Enter(bool pulsing, bool stillLoop = false)
    {
        WriteResource("table.xml", tableLayout(pulsing, stillLoop));
        auto* state = new State(1);
        state->layoutFiles[GameState::Slot_Main] = "table.xml";
        manager->RegisterState(state);
        for (int i = 0; i < 10; ++i)
            Frame();
        return state;
    }

    // Frames as the window runs them: each after the wait the manager allows.
    void IdleFrame()
    {
        const int wait = manager->IdleWaitMilliseconds();
        manager->AllowWait(wait);
        Frame(wait > 0 ? wait / 1000.0 : 1.0 / 60.0);
    }
};

TEST_F(IdleFrames, AStillScreenPresentsNothingOnceSettledAndLetsTheWindowWaitForAMinute)
{
    TestState* state = Enter(false);
    EXPECT_EQ(manager->IdleWaitMilliseconds(), GameManager::idleWaitMilliseconds);
    const unsigned shown = manager->GetFramesShown();
    const int draws = state->draws;
    recorder().take();
    ManualClock::sleeps.clear();
    const double start = manager->GetTotalTime();
    while (manager->GetTotalTime() - start < 60.0)
        IdleFrame();
    const std::vector<std::string> calls = recorder().take();
    EXPECT_EQ(countCalls(calls, "swapWindow("), 0u);
    EXPECT_EQ(countCalls(calls, "blitFramebuffer("), 0u);
    EXPECT_EQ(countCalls(calls, "drawArrays("), 0u);
    EXPECT_EQ(countCalls(calls, "clear("), 0u);
    EXPECT_EQ(manager->GetFramesShown(), shown);
    EXPECT_TRUE(ManualClock::sleeps.empty()) << "the window waits, not the manager";
    // A frame every wait: the game's time went on whole, not cut to the longest step.
    EXPECT_NEAR(state->draws - draws, 60000 / GameManager::idleWaitMilliseconds, 1);
    EXPECT_NEAR(state->steps.back(), GameManager::idleWaitMilliseconds / 1000.0f, 1e-4);
}

TEST_F(IdleFrames, APulsingLampIsShownAtItsStepsOnlyAndRedrawsOnlyItsRectangle)
{
    TestState* state = Enter(true);
    const struct Case {
        const char* name;
        bool focused;
        int stepsPerLoop;
    } cases[] = {{"focused", true, FrameSchedule::focusedStepsPerLoop},
        {"behind another window", false, FrameSchedule::unfocusedStepsPerLoop}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->SetWindowFocused(c.focused);
        // Six turns of the lamp's loop of a second.
        constexpr double seconds = 6.0;
        const int steps = static_cast<int>(seconds) * c.stepsPerLoop;
        IdleFrame();
        const unsigned shown = manager->GetFramesShown();
        const int draws = state->draws;
        const double start = manager->GetTotalTime();
        int waits = 0;
        while (manager->GetTotalTime() - start < seconds) {
            recorder().take();
            const unsigned before = manager->GetFramesShown();
            waits += manager->IdleWaitMilliseconds() > 0 ? 1 : 0;
            IdleFrame();
            if (manager->GetFramesShown() == before)
                continue;
            const std::vector<std::string> calls = recorder().take();
            EXPECT_EQ(countCalls(calls, "swapWindow("), 1u);
            // The kept picture into the window, the lamp's rectangle back into the buffer.
            EXPECT_EQ(countCalls(calls, "blitFramebuffer("), 2u);
            EXPECT_GT(manager->RedrawnPixels(), 0);
            EXPECT_LT(manager->RedrawnPixels(), static_cast<long long>(width) * height / 50);
        }
        // At most one picture a step, each followed by one still frame before the wait for the next.
        EXPECT_LE(manager->GetFramesShown() - shown, static_cast<unsigned>(steps + 2));
        EXPECT_GE(manager->GetFramesShown() - shown, static_cast<unsigned>(steps / 2));
        EXPECT_LE(state->draws - draws, 2 * steps + 6);
        EXPECT_GE(waits, steps - 2);
    }
}

TEST_F(IdleFrames, WhereTheWindowShowsRegionsThePulsingLampSendsOnlyItsRectangleWithoutCopyingTheKeptPicture)
{
    recorder().regionsPresent = true;
    auto* state = Enter<KeyLamp>(true);
    // The steps' frames: the first after the swaps of the entry copies the kept picture into
    // the window once; from then on the window's back buffer holds the picture on show.
    std::vector<std::vector<std::string>> shownFrames;
    for (int turn = 0; turn < 200 && shownFrames.size() < 3; ++turn) {
        recorder().take();
        const unsigned before = manager->GetFramesShown();
        IdleFrame();
        if (manager->GetFramesShown() != before)
            shownFrames.push_back(recorder().take());
    }
    ASSERT_EQ(shownFrames.size(), 3u);
    for (size_t i = 0; i < shownFrames.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::string>& calls = shownFrames[i];
        EXPECT_EQ(countCalls(calls, "swapWindow("), 0u);
        EXPECT_EQ(countCalls(calls, "presentRegion("), 1u);
        EXPECT_EQ(countCalls(calls, "blitFramebuffer("), i == 0 ? 2u : 1u);
    }
    // A key's frame is paced by the swap; the step after it copies the kept picture in again.
    manager->DispatchEvent(Input::Code_Confirm);
    manager->AllowWait(GameManager::idleWaitMilliseconds);
    recorder().take();
    Frame(0.0);
    ASSERT_TRUE(state->lit);
    std::vector<std::string> calls = recorder().take();
    EXPECT_EQ(countCalls(calls, "swapWindow("), 1u);
    EXPECT_EQ(countCalls(calls, "presentRegion("), 0u);
    for (int turn = 0; turn < 200 && countCalls(calls, "presentRegion(") == 0; ++turn) {
        IdleFrame();
        calls = recorder().take();
    }
    EXPECT_EQ(countCalls(calls, "presentRegion("), 1u);
    EXPECT_EQ(countCalls(calls, "blitFramebuffer("), 2u);
}

TEST_F(IdleFrames, ALoopWhoseKeysLookAlikeNamesNoStep)
{
    Enter(false, true);
    IdleFrame();
    EXPECT_EQ(manager->IdleWaitMilliseconds(), GameManager::idleWaitMilliseconds);
}

TEST_F(IdleFrames, FixedStepsDrawAPulsingLampAtEveryFrame)
{
    manager->SetFixedFrameStep(1.0f / 60.0f);
    Enter(true);
    const unsigned shown = manager->GetFramesShown();
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    EXPECT_EQ(manager->GetFramesShown(), shown + 30) << "a script's pictures are those of every step";
    EXPECT_EQ(manager->IdleWaitMilliseconds(), 0);
}

TEST_F(IdleFrames, InputOnASettledScreenIsDrawnInTheNextFrame)
{
    auto* state = Enter<KeyLamp>(false);
    ASSERT_GT(manager->IdleWaitMilliseconds(), 0);
    const unsigned shown = manager->GetFramesShown();
    recorder().take();
    // The key came a little into the wait.
    ManualClock::advance(0.02);
    manager->DispatchEvent(Input::Code_Confirm);
    manager->AllowWait(GameManager::idleWaitMilliseconds);
    Frame(0.0);
    EXPECT_TRUE(state->lit);
    EXPECT_EQ(manager->GetFramesShown(), shown + 1);
    EXPECT_EQ(countCalls(recorder().take(), "swapWindow("), 1u);
    EXPECT_EQ(manager->IdleWaitMilliseconds(), 0) << "what moved is watched at the full rate again";
}

TEST_F(IdleFrames, InputWhoseEffectShowsAFrameLaterIsNotLeftWaiting)
{
    auto* state = Enter<LateKeyLamp>(false);
    ASSERT_GT(manager->IdleWaitMilliseconds(), 0);
    const unsigned shown = manager->GetFramesShown();
    manager->DispatchEvent(Input::Code_Confirm);
    manager->AllowWait(GameManager::idleWaitMilliseconds);
    Frame(0.02);
    EXPECT_EQ(manager->GetFramesShown(), shown) << "the key's frame itself looks the same";
    EXPECT_EQ(manager->IdleWaitMilliseconds(), 0) << "the frames after a key come at once";
    IdleFrame();
    EXPECT_TRUE(state->lit);
    EXPECT_EQ(manager->GetFramesShown(), shown + 1);
}

} // namespace
