// tolvik-tool eval and money as black boxes: a hand rated as the poker table rates it, and
// the game's money text. Their output formats are documented in docs/tolvik-tool.md.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Splits on single spaces. Two spaces in a row give an empty word, and empty text gives no words.
// "AS KS" gives {"AS", "KS"}. When no space is left, find returns npos, which min clamps to the
// end of the text.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

TEST(HandCommands, EvalRatesEveryHandWithItsMarks)
{
    // Each line is the rank number and name, then whether the hand wins, then one mark per card in
    // the order given. Four aces mark 11110, leaving the kicker out. A pair of tens is marked but
    // does not win, while a pair of jacks wins. A leading blank "--" rates nothing even with four
    // aces.
    const struct Case {
        const char* name;
        const char* cards;
        const char* out;
    } cases[] = {
        {"royal flush", "10H JH QH KH AH", "rank 9 royalflush winning 1 marks 11111"},
        {"straight flush", "9H 10H JH QH KH", "rank 8 straightflush winning 1 marks 11111"},
        {"ace-low straight flush is not royal", "AH 2H 3H 4H 5H", "rank 8 straightflush winning 1 marks 11111"},
        {"ace-low straight of mixed suits", "AH 2C 3H 4S 5D", "rank 4 straight winning 1 marks 11111"},
        {"four of a kind", "AS AH AD AC 2C", "rank 7 fourofakind winning 1 marks 11110"},
        {"full house", "KS KH 3D 3C KD", "rank 6 fullhouse winning 1 marks 11111"},
        {"flush", "2H 5H 9H JH KH", "rank 5 flush winning 1 marks 11111"},
        {"three of a kind", "7S 7H 7D 2C 9D", "rank 3 threeofakind winning 1 marks 11100"},
        {"two pairs", "KS KH 3D 3C 9D", "rank 2 twopairs winning 1 marks 11110"},
        {"pair of jacks wins", "JC JD 4H 7S 9D", "rank 1 onepair winning 1 marks 11000"},
        {"pair of tens is marked but loses", "10C 10D 4H 7S 9D", "rank 1 onepair winning 0 marks 11000"},
        {"five lucky cards", "LK LK LK LK LK", "rank 10 lucky winning 1 marks 11111"},
        {"two lucky cards are marked only", "LK 2C LK 7S 9D", "rank 0 nothing winning 0 marks 10100"},
        {"a blank rates nothing", "-- AS AH AD AC", "rank 0 nothing winning 0 marks 00000"},
        {"nothing without suggestion", "2C 5D 9H JS KC", "rank 0 nothing winning 0 marks 00000"},
        {"suggestion marks the latest best straight window", "--suggest 2C 5D 9H JS KC",
            "rank 0 nothing winning 0 marks 00111"},
    };
    // The words go in as separate arguments, so "--suggest" reaches eval as an option.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool("eval", words(c.cards), false);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, std::string(c.out) + "\n");
    }
}

TEST(HandCommands, EvalRefusesWhatIsNoHand)
{
    // The card count leaves options out: "--suggest" with six cards reports 6. Ranks 1 and 11,
    // suit X and lower case are refused. So is a real card given twice.
    const struct Case {
        const char* name;
        const char* cards;
        const char* err;
    } cases[] = {
        {"four cards", "AS KS QS JS", "give exactly five cards, not 4"},
        {"six cards", "--suggest AS KS QS JS 10S 9S", "give exactly five cards, not 6"},
        {"rank one", "1S KS QS JS 10S", "1S is no card (2..10, J, Q, K or A with C, S, H or D; LK; --)"},
        {"rank eleven", "11H KS QS JS 10S", "11H is no card (2..10, J, Q, K or A with C, S, H or D; LK; --)"},
        {"unknown suit", "AX KS QS JS 10S", "AX is no card (2..10, J, Q, K or A with C, S, H or D; LK; --)"},
        {"lower case", "as KS QS JS 10S", "as is no card (2..10, J, Q, K or A with C, S, H or D; LK; --)"},
        {"same card twice", "AS KS AS JS 10S", "AS is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool("eval", words(c.cards), false);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string("tolvik-tool: eval: ") + c.err + "\n");
    }
    // Blanks and lucky cards may come more than once.
    EXPECT_EQ(runTool("eval", {"--", "--", "LK", "LK", "2C"}, false).exitCode, 0);
}

TEST(HandCommands, MoneyPrintsTheGamesMoneyText)
{
    // Money is written in brackets with " $", with dots between groups of three digits: 1234
    // becomes "[ 1.234 $]". The whole 64-bit signed range is accepted, including its minimum.
    const struct Case {
        const char* value;
        const char* out;
    } cases[] = {
        {"0", "[ 0 $]"},
        {"999", "[ 999 $]"},
        {"1234", "[ 1.234 $]"},
        {"1000000", "[ 1.000.000 $]"},
        {"-5", "[ -5 $]"},
        {"-1000", "[ -1.000 $]"},
        {"9223372036854775807", "[ 9.223.372.036.854.775.807 $]"},
        {"-9223372036854775808", "[ -9.223.372.036.854.775.808 $]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const ToolRun run = runTool("money", {c.value}, false);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, std::string(c.out) + "\n");
    }
    // Refused: trailing letters, one past the maximum, a plus sign, empty text, a leading space
    // and a decimal point. The message quotes the input as given.
    for (const char* bad : {"12a", "9223372036854775808", "+5", "", " 5", "1.5"}) {
        SCOPED_TRACE(bad);
        const ToolRun run = runTool("money", {bad}, false);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err,
            std::string("tolvik-tool: money: VALUE must be a whole number from -9223372036854775808 to "
                        "9223372036854775807, not ")
                + bad + "\n");
    }
    // A missing value has its own message.
    EXPECT_EQ(runTool("money", {}, false).err, "tolvik-tool: money: give exactly one value\n");
}

} // namespace

// hold-values deals as the table does from its seed; its first deal of seed 1 is known.
TEST(HandCommands, HoldValuesPrintsEveryHoldOfEachDeal)
{
    // Two deals from seed 1; the first deal's cards are known.
    const ToolRun run = runTool("hold-values", {"--deals", "2", "--seed", "1"}, false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The first line splits into 38 words: five cards, one empty word from the double space, then
    // 32 values. 32 is one value per way of holding the five cards, 2 to the 5th.
    const std::vector<std::string> lines = words(run.out.substr(0, run.out.find('\n')));
    ASSERT_EQ(lines.size(), 5u + 1u + 32u); // five cards, the gap, 32 values
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
        (std::vector<std::string> {"KC", "QC", "10D", "9H", "5D"}));
    // Nothing held in KC QC 10D 9H 5D pays nothing when held all.
    EXPECT_EQ(lines.back(), "0.000000000");
    // Exactly two newlines: one line per deal.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2);
}

TEST(HandCommands, StrategyAndHoldValuesRefuseBadOptions)
{
    // Missing values, values out of range, unknown options and unknown hold names each name the
    // command and the option.
    const struct Case {
        const char* command;
        std::vector<std::string> arguments;
        const char* err;
    } cases[] = {
        {"hold-values", {}, "hold-values: --deals N is required"},
        {"hold-values", {"--deals", "0"}, "hold-values: --deals must be 1 to 100000, not 0"},
        {"hold-values", {"--deals"}, "hold-values: --deals needs a value"},
        {"hold-values", {"--deals", "1", "--fast"}, "hold-values: --fast needs a value"},
        {"hold-values", {"--deals", "1", "--seed", "x"}, "hold-values: --seed must be 0 to 4294967295, not x"},
        {"strategy", {"--mode", "4"}, "strategy: --mode must be 0, 1, 2 or 3, not 4"},
        {"strategy", {"--mode"}, "strategy: --mode needs a value"},
        {"strategy", {"--exact"}, "strategy: unknown option --exact"},
        {"simulate", {"--hands", "1", "--hold", "worst"}, "simulate: --hold must be suggested, none or best, not worst"},
    };
    // Each case must exit 1 with exactly its message after "tolvik-tool: ".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const ToolRun run = runTool(c.command, c.arguments, false);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, std::string("tolvik-tool: ") + c.err + "\n");
    }
}
