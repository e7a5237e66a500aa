// Shared set-up of the casino screen tests: the game manager of the manager tests with the
// game's real layout files in its resource folder, a fresh live game, and helpers to play
// frames and read and write the variables of the running screens' layouts.
#pragma once

#include "ManagerTestSupport.h"

#include "game/rules/GameplayController.h"
#include "game/rules/GameModes.h"
#include "layout/Layout.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace screen_test {

constexpr double frameSeconds = 1.0 / 60.0;

class ScreenTest : public manager_test::ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        // Every layout and macro file; no resource list, so no pictures load.
        for (const auto& entry : std::filesystem::directory_iterator(TOLVIK_SOURCE_RES)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".xml" || name == "res.xml" || name.rfind("locale", 0) == 0)
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            WriteResource(name, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        }
        Tolvik::GameplayController& game = Tolvik::GameplayController::live();
        for (int32_t mode = 0; mode < Tolvik::mode_count; ++mode)
            game.stored(mode)->game_finished = true;
        game.game() = Tolvik::GameplayRecord {};
        game.set_current_mode(Tolvik::open_mode);
        game.set_experience(0);
    }

    // Frames of 1/60 s until done holds, at most seconds of them; false if it never held.
    bool PlayUntil(const std::function<bool()>& done, double seconds = 30.0)
    {
        for (double t = 0.0; t < seconds; t += frameSeconds) {
            if (done())
                return true;
            Frame(frameSeconds);
        }
        return done();
    }

    void PlayFor(double seconds)
    {
        for (double t = 0.0; t < seconds; t += frameSeconds)
            Frame(frameSeconds);
    }

    static JX::Layout& Main(JX::GameState& state) { return *state.GetLayout(JX::GameState::Slot_Main); }
    static int Int(JX::GameState& state, const char* name) { return Main(state).GetVariable(name).toInt(); }
    static std::string Text(JX::GameState& state, const char* name) { return Main(state).GetVariable(name).c_str(); }
    static void Set(JX::GameState& state, const char* name, int value) { Main(state).SetVariableInt(name, value); }

    int CurrentId() const { return manager->GetStates().CurrentId(); }
    Tolvik::GameplayController& Game() const { return Tolvik::GameplayController::live(); }
};

} // namespace screen_test
