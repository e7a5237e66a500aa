// The strategy coach in the real game: ten hands played with the trainer on, its tally read
// from the table; with hints on, the panel of the best holds opened by the C key and closed by
// the controller's Back button. With a fixed step the coach waits for its tables, so these
// scripts see its advice from the first decision on.
#include "ScriptSupport.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using script_test::ScriptRun;
using script_test::ScriptTest;

// A small window, no music, and the coach as given (0 off, 1 hints, 2 trainer).
void writeCoachSettings(const std::filesystem::path& file, int coach)
{
    script_test::writeFile(file,
        "<settings><fullscreen value=\"0\"/><music value=\"0\"/><coach value=\"" + std::to_string(coach)
            + "\"/><window_left value=\"0\"/><window_top value=\"0\"/><window_right value=\"480\"/>"
              "<window_bottom value=\"320\"/></settings>");
}

TEST_F(ScriptTest, TheTrainerJudgesTheDrawOfEachOfTenHandsAndKeepsTheTally)
{
    writeCoachSettings(SettingsFile(), 2);
    // Each hand: the deal, one draw holding all five (which ends the hand), then Enter collects
    // the win or closes the loss.
    std::string script = "until 10\nwait 0.5\n";
    for (int hand = 0; hand < 10; ++hand)
        script += "key Enter\nwait 3\ngame\nset hold0_down 1\nset hold1_down 1\nset hold2_down 1\nset hold3_down 1\n"
                  "set hold4_down 1\nkey Enter\nwait 3\nkey Enter\nuntil 10 20\nwait 1.5\n";
    // The achievement of the fifth hand would hold the table's keys with its pop-up.
    const ScriptRun run = Play(script + "print coach_trainer\nprint coach_tally\n", {"--no-popups"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<script_test::GameLine> decisions = script_test::gameLines(run.out);
    ASSERT_EQ(decisions.size(), 10u) << run.out;
    for (const script_test::GameLine& decision : decisions)
        EXPECT_EQ(decision.draws, 1) << "every deal waits for its first draw: " << run.out;
    EXPECT_NE(run.out.find("coach_trainer=1\n"), std::string::npos) << run.out;
    unsigned right = 0;
    unsigned wrong = 0;
    double cost = 0.0;
    const size_t tally = run.out.find("coach_tally=");
    ASSERT_NE(tally, std::string::npos) << run.out;
    ASSERT_EQ(std::sscanf(run.out.c_str() + tally, "coach_tally=Right %u \u00b7 Wrong %u \u00b7 Cost %lf", &right,
                  &wrong, &cost),
        3)
        << run.out;
    EXPECT_EQ(right + wrong, 10u) << "one draw in each of ten hands";
    EXPECT_GT(wrong, 0u) << "keeping all five dealt cards is rarely the best";
    EXPECT_GT(cost, 0.0);
}

TEST_F(ScriptTest, WithHintsCOpensThePanelOfTheBestHoldsAndTheControllersBackClosesIt)
{
    writeCoachSettings(SettingsFile(), 1);
    const ScriptRun run = Play("until 10\nwait 0.5\nprint coach_panel\nkey c\nwait 0.1\nprint coach_panel\n"
                               "key Enter\nwait 3\nkey c\nwait 0.1\nprint coach_panel\nprint coach_value1\n"
                               "pad Back\nwait 0.1\nprint coach_panel\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const size_t value = run.out.find("coach_value1=");
    ASSERT_NE(value, std::string::npos) << run.out;
    const std::string panels = run.out.substr(0, value);
    EXPECT_EQ(panels, "coach_panel=0\ncoach_panel=0\ncoach_panel=1\n") << "C does nothing before the deal";
    double best = -1.0;
    EXPECT_EQ(std::sscanf(run.out.c_str() + value, "coach_value1=%lf", &best), 1) << run.out;
    EXPECT_GT(best, 0.0);
    EXPECT_NE(run.out.find("coach_panel=0\n", value), std::string::npos) << run.out;
}

} // namespace
