// Video poker played by scripts through the real program, as a person plays it with the mouse:
// the bet is taken at the deal only, a hand held completely ends without a draw, the bet
// screen opens only before the deal, pay-outs, autohold, bankruptcy and a timed game running
// out. The pay table's button sits on the status bar, which scripts do not reach. The seed
// makes every deal the same on every run; the cards each test relies on are named beside it.
// Screenshots of every screen go to the output folder.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

namespace {

using script_test::GameLine;
using script_test::gameLines;
using script_test::ScriptRun;
using script_test::ScriptTest;
using script_test::shotLine;

constexpr int phaseWaiting = 3;
// -1 dBFS as a 16-bit sample: 32768 x 10^(-1/20).
constexpr int minusOneDecibel = 29204;

// The table after the splash, ready for the deal.
const std::string toTheTable = "until 10\nwait 1\n";

std::string holdAll()
{
    std::string lines;
    for (int i = 0; i < 5; ++i)
        lines += "click hold" + std::to_string(i) + "\n";
    return lines;
}

TEST_F(ScriptTest, TheBetIsTakenAtTheDealOnlyAndALosingHandEndsAfterTheLastDraw)
{
    WriteSettings(1024, 576, "1");
    // Seed 7 deals QC 10D 2D JH 5D: no pair, and the two draws bring none.
    const ScriptRun run = Play(toTheTable + "game\n" + shotLine("16x9-table-before-deal")
        + "click play\nwait 0.3\n" + shotLine("16x9-table-spinning")
        + "wait 4\ngame\n" + shotLine("16x9-table-dealt")
        + "click play\nwait 4\ngame\n"
          "click play\nuntil 17 10\ngame\nscreens\nwait 0.7\n"
        + shotLine("16x9-you-lost") + "until 10 10\nwait 0.5\ngame\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 5u) << run.out;
    const GameLine& before = game[0];
    EXPECT_TRUE(before.table);
    EXPECT_EQ(before.draws, 2);
    EXPECT_EQ(before.phase, phaseWaiting);
    EXPECT_EQ(before.cash, 100);
    EXPECT_EQ(before.bet, 1);

    const GameLine& dealt = game[1];
    EXPECT_EQ(dealt.draws, 1);
    EXPECT_EQ(dealt.phase, phaseWaiting);
    EXPECT_EQ(dealt.cash, before.cash - before.bet) << "the deal takes the bet";
    EXPECT_EQ(dealt.cards, (std::vector<std::string> {"QC", "10D", "2D", "JH", "5D"}));

    const GameLine& drawn = game[2];
    EXPECT_EQ(drawn.draws, 0);
    EXPECT_EQ(drawn.cash, dealt.cash) << "a draw takes no bet";
    EXPECT_NE(drawn.cards, dealt.cards);

    const GameLine& lost = game[3];
    EXPECT_EQ(lost.winning, 0);
    EXPECT_EQ(lost.cash, dealt.cash) << "the last draw takes no bet and a lost hand pays nothing";
    EXPECT_NE(run.out.find("screens 10 17\n"), std::string::npos) << run.out;
    EXPECT_GT(lost.frust, before.frust) << "a loss raises the frustometer";

    const GameLine& next = game[4];
    EXPECT_EQ(next.draws, 2) << "the table waits for the next deal";
    EXPECT_EQ(next.cash, lost.cash);
}

TEST_F(ScriptTest, AHandHeldCompletelyEndsWithoutADraw)
{
    WriteSettings(480, 360, "1");
    // Seed 7 deals QC 10D 2D JH 5D; holding all five rates them as they are.
    const ScriptRun run = Play(toTheTable + "click play\nwait 4\ngame\n" + holdAll() + shotLine("4x3-table-all-held")
        + "click play\nuntil 17 5\ngame\nscreens\nwait 0.7\n" + shotLine("4x3-you-lost"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 2u) << run.out;
    EXPECT_EQ(game[0].draws, 1);
    EXPECT_EQ(game[1].draws, 0) << "no draw is left";
    EXPECT_EQ(game[1].cards, game[0].cards) << "no reel turned";
    EXPECT_EQ(game[1].cash, game[0].cash) << "no bet was taken";
    EXPECT_NE(run.out.find("screens 10 17\n"), std::string::npos) << run.out;
}

TEST_F(ScriptTest, TheBetScreenOpensOnlyBeforeTheDeal)
{
    WriteSettings(1024, 768, "1");
    const ScriptRun run = Play(toTheTable + "print allow_adjust\n"
        + "click adjustbet\nuntil 20 5\nscreens\nwait 1\n" + shotLine("4x3-bet-screen")
        + "click okay\nuntil 10 5\nwait 0.5\n"
          "click play\nwait 4\nprint allow_adjust\n"
          // The button is hidden after the deal; a click reaching it anyway opens nothing.
          "set adjustbet_click 1\nwait 1\nscreens\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
        "allow_adjust=1\n"
        "screens 10 20\n"
        "allow_adjust=0\n"
        "screens 10\n");

    // A person pressing it after the deal opens nothing either.
    WriteSettings(640, 360, "1");
    const ScriptRun after = Play(toTheTable + "click play\nwait 4\nclick adjustbet\nwait 1\nscreens\n");
    ASSERT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(after.out, "screens 10\n");
}

// The first two hands of seed 11 are lost with their deals held; the third deals
// JC 2C JH 6D KH, a pair of jacks.
std::string toSeed11sJacks()
{
    std::string lines = toTheTable;
    for (int hand = 0; hand < 2; ++hand)
        lines += "click play\nwait 4\n" + holdAll() + "click play\nwait 1\nuntil 10 20\nwait 1\n";
    return lines;
}

TEST_F(ScriptTest, AutoholdHoldsTheWinningDealAndAHighPairIsPaidAfterTheLastDrawOnly)
{
    WriteSettings(800, 450, "1", true);
    const std::string holds = "print hold0_down\nprint hold1_down\nprint hold2_down\nprint hold3_down\nprint hold4_down\n";
    // A press on another card holds it too and lets go of nothing; a second press lets it go.
    const ScriptRun run = Play(toSeed11sJacks() + "game\nclick play\nwait 4\ngame\n" + holds
        + shotLine("16x9-table-autohold") + "click hold4\nwait 0.3\n" + holds
        + shotLine("16x9-table-autohold-and-king") + "click hold4\nwait 0.3\n"
        + "click play\nwait 4\ngame\nscreens\n" + "click play\nwait 0.5\n"
        + shotLine("16x9-table-celebration") + "until 18 20\ngame\nwait 1\n" + shotLine("16x9-you-win")
        + "click cashin\nuntil 10 20\nwait 0.5\ngame\n",
        {"--seed", "11"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 5u) << run.out;
    const GameLine& before = game[0];
    const GameLine& dealt = game[1];
    EXPECT_EQ(dealt.cards, (std::vector<std::string> {"JC", "2C", "JH", "6D", "KH"}));
    EXPECT_EQ(dealt.winning, 1);
    EXPECT_EQ(dealt.marks, "10100");
    EXPECT_NE(run.out.find("hold0_down=1\nhold1_down=0\nhold2_down=1\nhold3_down=0\nhold4_down=0\n"),
        std::string::npos)
        << "autohold pressed the holds of the jacks: " << run.out;
    EXPECT_NE(run.out.find("hold0_down=1\nhold1_down=0\nhold2_down=1\nhold3_down=0\nhold4_down=1\n"),
        std::string::npos)
        << "the king's hold joined the jacks': " << run.out;
    // The hold buttons' faces (left of their labels) at 800 x 450: the jacks' buttons held by
    // autohold look as the king's held by hand, and unlike the two's, which is not held.
    JX::Image picture;
    ASSERT_TRUE(script_test::readPicture(script_test::shotPath("16x9-table-autohold-and-king.png"), picture));
    const uint32_t jack = script_test::pixel(picture, 50, 347);
    EXPECT_EQ(script_test::pixel(picture, 362, 347), jack);
    EXPECT_EQ(script_test::pixel(picture, 675, 347), jack) << "held by hand";
    EXPECT_NE(script_test::pixel(picture, 206, 347), jack) << "not held";

    const GameLine& drawn = game[2];
    EXPECT_EQ(drawn.draws, 0);
    EXPECT_EQ(drawn.cards[0], "JC");
    EXPECT_EQ(drawn.cards[2], "JH");
    EXPECT_EQ(drawn.winning, 1);
    EXPECT_LT(drawn.rank, 4) << "a hand that is paid at once would not wait";
    EXPECT_EQ(drawn.phase, phaseWaiting) << "the win waits for the last press";
    EXPECT_EQ(drawn.cash, before.cash - before.bet) << "nothing paid yet";
    EXPECT_NE(run.out.find("screens 10\n"), std::string::npos) << run.out;

    const GameLine& won = game[3];
    EXPECT_EQ(won.winning, 1);
    EXPECT_EQ(won.cards[0], "JC") << "the jacks stayed held";
    EXPECT_EQ(won.cards[2], "JH") << "the jacks stayed held";
    EXPECT_GE(won.rank, 1);
    EXPECT_EQ(won.mult1, script_test::payMultiplier(won.rank)) << "the pay table multiplies the multiplier";
    EXPECT_EQ(won.win, won.bet * won.mult1 * won.mult2);

    const GameLine& collected = game[4];
    EXPECT_EQ(collected.cash, drawn.cash + before.bet * script_test::payMultiplier(won.rank) * won.mult2)
        << "the cash grows by bet x pay multiplier x multipliers";

    // Music, reels, the win's fanfare and the coins together keep 1 dB of headroom.
    const int peak = script_test::wavePeak(script_test::readFile(soundFile_));
    EXPECT_GT(peak, 3000) << "the table and its win were heard";
    EXPECT_LE(peak, minusOneDecibel) << "the mix's peak";
}

class ResultScreenTest : public ScriptTest, public testing::WithParamInterface<const char*> {
protected:
    // "16x9" or "4x3": the window the screenshots are taken in.
    void SetUp() override
    {
        ScriptTest::SetUp();
        const bool wide = std::string(GetParam()) == "16x9";
        WriteSettings(1024, wide ? 576 : 768, "1");
    }
    std::string Shot(const std::string& name) const { return shotLine(std::string(GetParam()) + "-" + name); }
};

TEST_P(ResultScreenTest, LosingTheLastCashReachesTheGameOverScreen)
{
    WriteGameplay(0, 1, 30.0f);
    // Seed 7 deals QC 10D 2D JH 5D, held as they are: the hand is lost. Going bankrupt earns
    // "vulture" in the same frame that ends the game, so its pop-up waits for the next game.
    const ScriptRun run = Play(toTheTable + "game\nclick play\nwait 4\n" + holdAll() + "click play\nuntil 6 30\n"
        + "screens\nwait 2\n" + Shot("game-over") + "game\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 2u) << run.out;
    EXPECT_EQ(game[0].cash, 1);
    EXPECT_EQ(game[1].cash, 0);
    EXPECT_NE(run.out.find("screens 6\n"), std::string::npos) << run.out;
}

TEST_P(ResultScreenTest, ATimedGameRunningOutBetweenHandsReachesTheTimeOverScreen)
{
    WriteGameplay(1, 250, 3.0f);
    // The challenge played to its end earns its achievement, shown before the time-over screen.
    const ScriptRun run = Play(toTheTable + "game\nuntil 22 30\nprint arch_desc\nwait 1\nclick continue\n"
            + "until 7 30\nscreens\nwait 2\n" + Shot("time-over-10") + "game\n",
        {"--mode", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 2u) << run.out;
    EXPECT_EQ(game[0].mode, 1);
    EXPECT_EQ(game[0].cash, 250) << "the saved game goes on";
    EXPECT_NE(run.out.find("screens 7\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("arch_desc=Play the 10 minutes challenge to its end.\n"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Aspect, ResultScreenTest, testing::Values("16x9", "4x3"));

} // namespace
