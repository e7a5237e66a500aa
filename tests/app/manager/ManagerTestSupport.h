// Shared set-up of the game manager and state stack tests: a clock the tests move by hand,
// the render layer on the recording driver with a context, the resource and player-data
// folders in a temporary place, and a game state that records what is done to it.
#pragma once

#include "RecordingDriver.h"
#include "support/SlotFolders.h"

#include "app/AnimationTimer.h"
#include "app/GameManager.h"
#include "app/GameState.h"
#include "appcore/Settings.h"
#include "core/SmartPointer.h"
#include "data/Resources.h"
#include "layout/Layout.h"
#include "render/RAL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace manager_test {

// The frame timer's counter in microseconds, moved only by the tests; sleeps are recorded.
struct ManualClock {
    static inline uint64_t now = 1000000;
    static inline std::vector<int> sleeps;

    static uint64_t counter() { return now; }
    static uint64_t frequency() { return 1000000; }
    static void sleep(int milliseconds) { sleeps.push_back(milliseconds); }
    // A negative time moves the counter back.
    static void advance(double seconds)
    {
        now = static_cast<uint64_t>(static_cast<int64_t>(now) + std::llround(seconds * 1.0e6));
    }
    static JX::FrameClock clock() { return {counter, frequency, sleep}; }
};

// A layout with one animation that runs until the test sets its variable "finished".
inline const char* const runningLayout
    = "<layout><item id='x'/><animation><item value='x'><key value='0'><alpha value='0'/></key></item>"
      "</animation></layout>";

// Records what the stack does to it; what it does in return is set by the test.
class TestState : public JX::GameState {
public:
    explicit TestState(int id, uint32_t extraFlags = 0)
        : GameState(id)
    {
        flags |= extraFlags;
    }

    // Layout files (in the resource folder) loaded on entering, by slot; empty for none.
    std::string layoutFiles[SlotCount];
    bool handlesEvents = false;
    bool allowsLeave = true;
    // A resource (by name) held from entering until leaving.
    const char* heldResource = nullptr;

    int enters = 0;
    int leaves = 0;
    int draws = 0;
    int relayouts = 0;
    std::vector<float> steps;
    std::vector<int> events;
    std::vector<int> resizes;

    bool Enter() override
    {
        ++enters;
        for (int slot = 0; slot < SlotCount; ++slot)
            if (!layoutFiles[slot].empty())
                LoadLayout(slot, layoutFiles[slot].c_str());
        if (heldResource)
            held_ = resources->acquire(JX::nameHash(heldResource));
        return true;
    }
    void Leave() override
    {
        ++leaves;
        held_.reset();
        GameState::Leave();
    }
    void Update() override
    {
        steps.push_back(step);
        GameState::Update();
    }
    void DrawAfterMain() override { ++draws; }
    bool HandleEvent(int code) override
    {
        events.push_back(code);
        return handlesEvents;
    }
    void Relayout() override
    {
        ++relayouts;
        GameState::Relayout();
    }
    void Resize(int width, int, float, float) override { resizes.push_back(width); }
    bool PrepareLeave(int) override { return allowsLeave; }

    void SetUnloadPolicy(int policy) { unloadPolicy = policy; }
    void ToggleFlags(uint32_t toggled) { flags ^= toggled; }

private:
    JX::SmartPointer<JX::RefCounting> held_;
};

class ManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        recorder() = Recorder();
        JX::RAL::installDriver(&recordingDriver());
        ASSERT_TRUE(JX::RAL::tryCreateContext(fakeWindow()));
        StartManager();
    }

    void TearDown() override
    {
        StopManager();
        JX::RAL::destroyContext();
        JX::RAL::installDriver(nullptr);
    }

    // A fresh manager with no states, for the next case of a table.
    void RestartManager()
    {
        StopManager();
        StartManager();
    }

    // Registers a state with the manager's root stack; the stack owns it.
    TestState* Register(int id, uint32_t flags = 0)
    {
        auto* state = new TestState(id, flags);
        manager->RegisterState(state);
        return state;
    }

    // One frame after the given time has passed.
    void Frame(double seconds = 1.0 / 60.0)
    {
        ManualClock::advance(seconds);
        manager->Update();
        manager->Draw();
    }

    // Writes a file into the resource folder.
    void WriteResource(const std::string& name, const std::string& text)
    {
        writeFile(folders.resources() + name, text);
    }

    SlotFolders folders;
    std::unique_ptr<JX::GameManager> manager;

private:
    void StartManager()
    {
        JX::Resources::instance().clear();
        JX::Settings::instance().reset();
        ManualClock::sleeps.clear();
        manager = std::make_unique<JX::GameManager>(ManualClock::clock());
        recorder().take();
    }

    void StopManager()
    {
        manager.reset();
        JX::Resources::instance().clear();
    }
};

} // namespace manager_test
