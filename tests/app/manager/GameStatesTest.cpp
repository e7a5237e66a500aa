// The state stack: switches with and without leave transitions, ignored requests, the
// previous state, children that pause or take the input, unload policies, fading, and the
// end of the process on a duplicate id.
#include "ManagerTestSupport.h"

#include "core/NameHash.h"
#include "data/FileData.h"

using namespace JX;
using manager_test::ManagerTest;
using manager_test::runningLayout;
using manager_test::TestState;

namespace {

// Fixture for the state-stack tests. Each test starts with a manager and two layout files:
// running.xml, which keeps running until SetFinished marks it, and full_window.xml, which has no
// animations and asks for the full window.
class GameStatesTest : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        WriteResource("running.xml", runningLayout);
        WriteResource("full_window.xml", "<layout><full_window/></layout>");
    }

    GameStates& Root() { return manager->GetStates(); }

    // Registers a child with the parent and asks the parent's stack to switch to it.
    static TestState* OpenChild(TestState* parent, int id, uint32_t flags)
    {
        auto* child = new TestState(id, flags);
        parent->Children().RegisterState(child);
        // The request only takes effect on a later update, so callers run frames before they check
        // the child's stack.
        parent->Children().SwitchTo(id);
        return child;
    }

    static void SetFinished(TestState* state, int slot)
    {
        // The running layout watches this variable. Once it is "1", the next drawn frame notices
        // the end, and the update after that acts on it.
        state->GetLayout(slot)->GetVariable("finished") = "1";
    }
};

// SwitchTo returns the target at once, but the current state, and so CurrentId, stays the old one
// until manager->Update performs the switch.
TEST_F(GameStatesTest, WithoutALeaveTransitionTheSwitchHappensOnTheNextUpdate)
{
    TestState* first = Register(1);
    TestState* second = Register(2);
    Frame();
    EXPECT_EQ(Root().SwitchTo(2), second);
    EXPECT_TRUE(Root().IsSwitching());
    EXPECT_EQ(Root().Current(), first);
    EXPECT_EQ(Root().CurrentId(), 1);
    manager->Update();
    EXPECT_EQ(Root().Current(), second);
    EXPECT_EQ(first->leaves, 1);
    EXPECT_EQ(second->enters, 1);
}

TEST_F(GameStatesTest, ALeaveTransitionHoldsTheSwitchUntilItsLayoutHasFinished)
{
    TestState* first = Register(1);
    first->layoutFiles[GameState::Slot_Leave] = "running.xml";
    TestState* second = Register(2);
    Frame();
    Root().SwitchTo(2);
    // Five frames show that an unfinished leave transition holds the switch for as long as it
    // runs, rather than for a fixed count.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(Root().Current(), first);

    SetFinished(first, GameState::Slot_Leave);
    // The drawing notices the end; the next update switches.
    Frame();
    EXPECT_EQ(Root().Current(), first);
    Frame();
    EXPECT_EQ(Root().Current(), second);
}

TEST_F(GameStatesTest, ALeaveTransitionWithoutAnimationsDoesNotHoldTheGame)
{
    const struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"file missing", "missing.xml"},
        {"layout without animations", "full_window.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh manager per case keeps states from the previous case from clashing on ids.
        // Registering id 1 twice would end the process.
        RestartManager();
        TestState* first = Register(1);
        first->layoutFiles[GameState::Slot_Leave] = c.file;
        TestState* second = Register(2);
        Frame();
        Root().SwitchTo(2);
        // Two frames are enough once nothing holds the switch. A missing file and a layout without
        // animations both count as already finished.
        Frame();
        Frame();
        EXPECT_EQ(Root().Current(), second);
    }
}

TEST_F(GameStatesTest, PreviousIsTheEnteredStateAfterTheFirstSwitchThenTheOneBefore)
{
    TestState* first = Register(1);
    TestState* second = Register(2);
    // CurrentId is already 1 before any frame, yet nothing has been entered, so Previous is null.
    // After the first frame, Previous names the entered state itself.
    EXPECT_EQ(Root().Previous(), nullptr);
    EXPECT_EQ(Root().CurrentId(), 1);
    Frame();
    EXPECT_EQ(Root().Previous(), first);
    Root().SwitchTo(2);
    Frame();
    EXPECT_EQ(Root().Current(), second);
    EXPECT_EQ(Root().Previous(), first);
}

TEST_F(GameStatesTest, IgnoredSwitchRequests)
{
    const struct Case {
        const char* name;
        int firstRequest;
        int secondRequest;
        bool firstAllowsLeave;
        // A secondRequest of -2 marks "no second request". It cannot be -1, because -1 is itself a
        // request that empties the stack.
        int runningAfter;
    } cases[] = {
        {"the running state's own id", 1, -2, true, 1},
        {"a second request while one is pending", 2, 3, true, 2},
        {"the running state refuses to leave", 2, -2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartManager();
        TestState* first = Register(1);
        Register(2);
        Register(3);
        Frame();
        // This is set after the first frame, so entering state 1 is unaffected and only the leave
        // is refused.
        first->allowsLeave = c.firstAllowsLeave;
        Root().SwitchTo(c.firstRequest);
        if (c.secondRequest != -2)
            Root().SwitchTo(c.secondRequest);
        // Two frames give any pending switch time to complete before IsSwitching is expected to be
        // false.
        Frame();
        Frame();
        EXPECT_EQ(Root().CurrentId(), c.runningAfter);
        EXPECT_FALSE(Root().IsSwitching());
    }
}

TEST_F(GameStatesTest, SwitchingToMinusOneEmptiesTheStackAtOnce)
{
    TestState* first = Register(1);
    first->layoutFiles[GameState::Slot_Leave] = "running.xml";
    Frame();
    // A switch to -1 skips the leave transition. The state leaves at once, its leave layout is
    // dropped, and with nothing current the following frame draws nothing, so the drawn count
    // stays put.
    EXPECT_EQ(Root().SwitchTo(-1), nullptr);
    EXPECT_EQ(Root().Current(), nullptr);
    EXPECT_EQ(Root().Previous(), nullptr);
    EXPECT_EQ(Root().CurrentId(), -1);
    EXPECT_EQ(first->leaves, 1);
    EXPECT_EQ(first->GetLayout(GameState::Slot_Leave), nullptr);

    const unsigned drawn = manager->GetFramesDrawn();
    Frame();
    EXPECT_EQ(manager->GetFramesDrawn(), drawn);
}

TEST_F(GameStatesTest, AnUnregisteredIdLeavesTheStackEmptyUntilTheNextSwitch)
{
    TestState* first = Register(1);
    Frame();
    // Id 99 was never registered. The request still makes state 1 leave and leaves the stack
    // empty. Switching back enters state 1 a second time, so enters becomes 2.
    EXPECT_EQ(Root().SwitchTo(99), nullptr);
    Frame();
    EXPECT_EQ(Root().Current(), nullptr);
    EXPECT_EQ(first->leaves, 1);
    Root().SwitchTo(1);
    Frame();
    EXPECT_EQ(Root().Current(), first);
    EXPECT_EQ(first->enters, 2);
}

TEST_F(GameStatesTest, AChildThatPausesItsParentFreezesItButTheParentStillDraws)
{
    const struct Case {
        const char* name;
        uint32_t childFlags;
        bool parentFrozen;
    } cases[] = {
        {"pausing child", GameState::Flag_PauseParent, true},
        {"ordinary child", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartManager();
        TestState* parent = Register(1);
        parent->layoutFiles[GameState::Slot_Main] = "running.xml";
        TestState* child = OpenChild(parent, 10, c.childFlags);
        Frame();
        Frame();
        ASSERT_EQ(parent->Children().Current(), child);
        const int draws = parent->draws;
        // The layout's time is taken before a frame of 0.02 s. A frozen parent gets a step of 0
        // and its layout's time does not move. The parent is drawn once in either case.
        const float layoutTime = parent->GetLayout(GameState::Slot_Main)->time;
        Frame(0.02);
        EXPECT_EQ(parent->Step() == 0.0f, c.parentFrozen);
        EXPECT_EQ(parent->GetLayout(GameState::Slot_Main)->time == layoutTime, c.parentFrozen);
        EXPECT_GT(child->Step(), 0.0f);
        EXPECT_EQ(parent->draws, draws + 1);
    }
}

TEST_F(GameStatesTest, AModalChildTakesTheInputFromItsParentsLayouts)
{
    const struct Case {
        const char* name;
        uint32_t childFlags;
        uint32_t parentFlags;
        bool parentGetsInput;
    } cases[] = {
        {"ordinary child", 0, 0, true},
        {"modal child", GameState::Flag_Modal, 0, false},
        {"modal child, parent keeps its input", GameState::Flag_Modal, GameState::Flag_KeepInputUnderModal,
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartManager();
        TestState* parent = Register(1, c.parentFlags);
        parent->layoutFiles[GameState::Slot_Main] = "running.xml";
        OpenChild(parent, 10, c.childFlags);
        Frame();
        Frame();
        // A layout that gets input marks it seen idle (nothing was pressed).
        EXPECT_EQ(parent->GetLayout(GameState::Slot_Main)->inputSeenIdle, c.parentGetsInput);
    }
}

// A resource whose loads are counted.
struct CountedObject : RefCounting {
    // registerKind uses this value to tie the type to the registry's model kind.
    static constexpr int resourceKind = ResourceKind_Model;
    // The count is shared across all cases and restarts, so the test compares differences rather
    // than absolute values.
    static inline int loads = 0;

    explicit CountedObject(uint32_t) { }
    void setParameters(const ResourceParameters&) { }
    bool load(const FileData&)
    {
        ++loads;
        return true;
    }
    bool hasData() const { return true; }
    void releaseDeviceData() { }
};

// Inside a parent, the child's background layout gets no input, while its main and enter layouts
// do.
TEST_F(GameStatesTest, InsideAParentOnlyTheMainLayoutAndTheEnterTransitionTakeInput)
{
    TestState* parent = Register(1);
    auto* child = new TestState(10);
    for (int slot : {GameState::Slot_Main, GameState::Slot_Enter, GameState::Slot_Background})
        child->layoutFiles[slot] = "running.xml";
    parent->Children().RegisterState(child);
    parent->Children().SwitchTo(10);
    Frame();
    Frame();
    ASSERT_EQ(parent->Children().Current(), child);
    EXPECT_TRUE(child->GetLayout(GameState::Slot_Main)->inputSeenIdle);
    EXPECT_TRUE(child->GetLayout(GameState::Slot_Enter)->inputSeenIdle);
    EXPECT_FALSE(child->GetLayout(GameState::Slot_Background)->inputSeenIdle);
}

TEST_F(GameStatesTest, TheUnloadPolicyDecidesWhetherSharedResourcesAreLoadedAgain)
{
    const struct Case {
        const char* name;
        int policy;
        uint32_t flags;
        bool sharedLoadedAgain;
    } cases[] = {
        {"purge after the next state entered", GameState::Unload_AfterNextEntered, 0, false},
        {"purge at once", GameState::Unload_AtOnce, 0, true},
        {"by the keep flag, kept", GameState::Unload_ByKeepFlag, GameState::Flag_Keep, false},
        {"by the keep flag, not kept", GameState::Unload_ByKeepFlag, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartManager();
        Resources& registry = Resources::instance();
        registry.registerKind<CountedObject>();
        WriteResource("shared.bin", "bytes");
        // "shared" and "spare" name the same file. Only the states hold "shared", while "spare" is
        // acquired only by the test.
        registry.add("shared", (folders.resources() + "shared.bin").c_str(), ResourceKind_Model);

        registry.add("spare", (folders.resources() + "shared.bin").c_str(), ResourceKind_Model);

        TestState* first = Register(1, c.flags);
        first->SetUnloadPolicy(c.policy);
        first->heldResource = "shared";
        Register(2)->heldResource = "shared";
        Frame();
        // Held by nothing but the registry: every policy unloads it by the end of the switch.
        ASSERT_NE(registry.acquire(nameHash("spare")), nullptr);
        // With AfterNextEntered, or with Flag_Keep under ByKeepFlag, state 2 finds "shared" still
        // loaded and the difference is 0. Purging at once, or ByKeepFlag without the flag, unloads
        // it on leaving, so state 2 loads it again and the difference is 1.
        const int loadsBefore = CountedObject::loads;
        Root().SwitchTo(2);
        Frame();
        EXPECT_EQ(CountedObject::loads - loadsBefore, c.sharedLoadedAgain ? 1 : 0);
        // The registry entry remains after the switch, but its loaded object has been released.
        EXPECT_EQ(registry.find(nameHash("spare"))->object(), nullptr);
    }
}

TEST_F(GameStatesTest, TheMainLayoutsFadeFollowsTheRunningTransition)
{
    TestState* state = Register(1);
    state->layoutFiles[GameState::Slot_Main] = "running.xml";
    state->layoutFiles[GameState::Slot_Enter] = "running.xml";
    state->layoutFiles[GameState::Slot_Leave] = "running.xml";
    Register(2);
    Frame();
    Layout* main = state->GetLayout(GameState::Slot_Main);
    // While the enter transition runs, the main layout takes its fade on the next frame: 0.25
    // here. Once the transition has finished, two frames later the main layout is fully shown at
    // 1.0. During the leave transition it follows that layout: 0.5.
    state->GetLayout(GameState::Slot_Enter)->SetFade(0.25f);
    Frame();
    EXPECT_FLOAT_EQ(main->GetFade(), 0.25f);

    SetFinished(state, GameState::Slot_Enter);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(main->GetFade(), 1.0f);

    Root().SwitchTo(2);
    state->GetLayout(GameState::Slot_Leave)->SetFade(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(main->GetFade(), 0.5f);
}

TEST_F(GameStatesTest, EnteringSharesTheMainLayoutsFullWindowChoice)
{
    const struct Case {
        const char* name;
        const char* mainFile;
        uint32_t flags;
        bool wantsFullWindow;
    } cases[] = {
        {"main layout asks", "full_window.xml", 0, true},
        {"main layout asks, state does not listen", "full_window.xml", GameState::Flag_FullWindowIfLayoutAsks,
            false},
        {"state asks", "running.xml", GameState::Flag_FullWindow, true},
        {"nobody asks", "running.xml", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartManager();
        TestState* state = Register(1);
        // Toggled, since the default already holds Flag_FullWindowIfLayoutAsks.
        state->ToggleFlags(c.flags);
        state->layoutFiles[GameState::Slot_Main] = c.mainFile;
        state->layoutFiles[GameState::Slot_Background] = "running.xml";
        Frame();
        EXPECT_EQ(state->WantsFullWindow(), c.wantsFullWindow);
        // Whatever the outcome, the background layout takes the same full-window setting as the
        // main layout.
        EXPECT_EQ(state->GetLayout(GameState::Slot_Background)->fullWindow,
            state->GetLayout(GameState::Slot_Main)->fullWindow);
    }
}

TEST_F(GameStatesTest, ADuplicateIdEndsTheProcess)
{
    // In the threadsafe style, the death test re-runs the test binary for the child process
    // instead of only forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Register(1);
    // Only the low 8 bits of an exit code reach the parent as the exit status, so the expected
    // value is masked to match.
    EXPECT_EXIT(Register(1), testing::ExitedWithCode(GameStates::duplicateIdExitCode & 0xFF), "");
}

} // namespace
