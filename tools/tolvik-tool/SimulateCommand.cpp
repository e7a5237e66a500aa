// tolvik-tool simulate: plays hands of video poker with the game's controller,
// hand flow and luck assistance, and prints what they paid. Writes no file.
#include "Commands.h"
#include "NumberArgument.h"

#include "game/rules/GameplayRules.h"
#include "game/rules/HandInfo.h"
#include "game/rules/HoldAnalyser.h"
#include "game/rules/PokerSimulation.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using Tolvik::SimulationOptions;
using ToolCommands::parse_number;

// Upper bound for --hands; parse_number also requires at least 1, so a hand count of 0 can only
// mean the option was never given.
constexpr unsigned long long most_hands = 100'000'000;

// Percentage of count in total, with 0 when total is 0 so an empty report divides by nothing; 25
// of 200 gives 12.5.
double share(uint64_t count, uint64_t total)
{
    return total > 0 ? 100.0 * static_cast<double>(count) / static_cast<double>(total) : 0.0;
}

// Prints one "key value" line per figure: the settings first, then the report's totals, then the
// controller's final game state.
void print_report(const Tolvik::PokerSimulation& simulation, const SimulationOptions& options)
{
    const Tolvik::SimulationReport& report = simulation.report();
    const Tolvik::GameplayRecord& game = simulation.controller().game();
    std::printf("mode %" PRId32 "\n", options.mode);
    std::printf("seed %" PRIu32 "\n", options.seed);
    // Looked up by the Hold value as an integer, so these names must stay in the order of its
    // enumerators.
    static constexpr const char* holds[] = {"suggested", "none", "best"};
    std::printf("hold %s\n", holds[static_cast<int>(options.hold)]);
    // The max_bet marker is printed as the word the --bet option accepts, not as its number.
    if (options.bet == SimulationOptions::max_bet)
        std::printf("bet max\n");
    else
        std::printf("bet %" PRId64 "\n", options.bet);
    std::printf("hands %" PRIu64 "\n", report.hands);
    std::printf("total_bet %" PRId64 "\n", report.total_bet);
    std::printf("total_paid %" PRId64 "\n", report.total_paid);
    std::printf("return_to_player %.2f%%\n", report.return_to_player());
    // One line per hand rank, with its count and its share of all hands played.
    for (int32_t rank = 0; rank < Tolvik::hand_rank_count; ++rank) {
        const uint64_t count = report.ranks[static_cast<size_t>(rank)];
        std::printf("rank %s %" PRIu64 " %.2f%%\n", Tolvik::hand_rank_name(rank), count, share(count, report.hands));
    }
    std::printf("lucky_deals %" PRIu64 "\n", report.lucky_deals);
    std::printf("completed_pairs %" PRIu64 "\n", report.completed_pairs);
    std::printf("bankruptcies %" PRIu64 "\n", report.bankruptcies);
    std::printf("timed_out_games %" PRIu64 "\n", report.timed_out_games);
    std::printf("final_cash %" PRId64 "\n", game.cash);
    std::printf("level %" PRIu32 "\n", simulation.controller().experience());
    std::printf("frustometer %.6f\n", static_cast<double>(game.frustometer));
    std::printf("hand_return_mean %.6f\n", report.hand_return_mean());
    std::printf("hand_return_sd %.6f\n", report.hand_return_deviation());
}

} // namespace

int ToolCommands::simulate(int argc, char** argv)
{
    SimulationOptions options;
    unsigned long long hands = 0;
    // Options come strictly in pairs of name and value, so the step is 2 and a name left last
    // without a value fails.
    for (int i = 0; i < argc; i += 2) {
        const char* option = argv[i];
        if (i + 1 == argc)
            return fail("simulate: %s needs a value", option);
        const char* text = argv[i + 1];
        // Scratch target for parse_number, reused by --seed, --mode and --bet before each narrows
        // it to its own type.
        unsigned long long value = 0;
        if (std::strcmp(option, "--hands") == 0) {
            if (!parse_number(text, 1, most_hands, hands))
                return fail("simulate: --hands must be 1 to %llu, not %s", most_hands, text);
        } else if (std::strcmp(option, "--seed") == 0) {
            if (!parse_number(text, 0, UINT32_MAX, value))
                return fail("simulate: --seed must be 0 to %" PRIu32 ", not %s", UINT32_MAX, text);
            options.seed = static_cast<uint32_t>(value);
        } else if (std::strcmp(option, "--mode") == 0) {
            // Modes run from 0 to mode_count - 1; the message names 0 to 3.
            if (!parse_number(text, 0, Tolvik::mode_count - 1, value))
                return fail("simulate: --mode must be 0, 1, 2 or 3, not %s", text);
            options.mode = static_cast<int32_t>(value);
        } else if (std::strcmp(option, "--hold") == 0) {
            if (std::strcmp(text, "suggested") == 0)
                options.hold = SimulationOptions::Hold::suggested;
            else if (std::strcmp(text, "none") == 0)
                options.hold = SimulationOptions::Hold::none;
            else if (std::strcmp(text, "best") == 0)
                options.hold = SimulationOptions::Hold::best;
            else
                return fail("simulate: --hold must be suggested, none or best, not %s", text);
        } else if (std::strcmp(option, "--bet") == 0) {
            // "max" is checked before the number, so it selects the max_bet marker instead of
            // being parsed.
            if (std::strcmp(text, "max") == 0)
                options.bet = SimulationOptions::max_bet;
            else if (parse_number(text, 1, Tolvik::top_bet_limit, value))
                options.bet = static_cast<int64_t>(value);
            else
                return fail(
                    "simulate: --bet must be 1 to %" PRId64 " or max, not %s", Tolvik::top_bet_limit, text);
        } else {
            return fail("simulate: unknown option %s", option);
        }
    }
    // Hands stay 0 only when --hands was never given, since any given value is at least 1.
    if (hands == 0)
        return fail("simulate: --hands N is required");

    // Built only for the best hold. The simulation gets a raw pointer, and analyser is declared
    // before simulation so it is destroyed after it.
    std::unique_ptr<Tolvik::HoldAnalyser> analyser;
    if (options.hold == SimulationOptions::Hold::best) {
        analyser = Tolvik::HoldAnalyser::build();
        if (!analyser)
            return fail("simulate: out of memory for the hold analyser's tables");
        options.analyser = analyser.get();
    }
    Tolvik::PokerSimulation simulation(options);
    // On failure the report still holds the hands played before the table stopped, which the
    // message gives.
    if (!simulation.play(hands))
        return fail("simulate: the table stopped dealing after %" PRIu64 " hands", simulation.report().hands);
    print_report(simulation, options);
    return 0;
}
