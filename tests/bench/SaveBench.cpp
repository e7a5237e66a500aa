// The cost on the game's thread of saving a settled hand: the cash history, the changed score
// table and gameplay.dat, each written atomically and durably into a folder on the disk the
// temporary files go to. Written at once, its mean is what a frame would wait for the disk;
// handed over to the PlayerFileWriter's thread (as the game does), what the frame still pays:
// copying the history's samples, building the plain texts and handing them over (the thread
// encodes, seals and writes them; that is waited for between iterations, outside the timing).
#include "appcore/Locale.h"
#include "data/PathBuilder.h"
#include "data/PlayerFileWriter.h"
#include "game/rules/AllStatistics.h"
#include "game/rules/GamePlayStorage.h"
#include "game/rules/GameRecords.h"
#include "game/rules/GameplayController.h"
#include "game/rules/ScoreTables.h"
#include "online/Leaderboards.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Arguments: the hands already in the history (it grows by one sample a hand), and whether the
// files are handed over to the writer's thread.
void BM_SaveSettledHand(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvik-save-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = pattern + "/";
    JX::PathBuilder& paths = JX::PathBuilder::instance();
    const std::string saved = paths.directory(JX::PathBuilder::Slot_PlayerData).c_str();
    paths.setDirectory(JX::PathBuilder::Slot_PlayerData, folder.c_str());
    {
        JX::Leaderboards store(nullptr);
        Tolvik::add_score_tables(store);
        Tolvik::AllStatistics statistics((folder + Tolvik::AllStatistics::file_name).c_str());
        JX::Locale locale;
        Tolvik::GameRecords records(store, statistics, locale);
        Tolvik::GameplayController controller;
        controller.set_services(&records);
        controller.load_mode(0, false);
        for (int64_t hand = 0; hand < state.range(0); ++hand)
            statistics.sample(0, 100 + hand, static_cast<int32_t>(hand));
        Tolvik::GamePlayStorage storage(controller);
        JX::PlayerFileWriter& writer = JX::PlayerFileWriter::instance();
        const bool handedOver = state.range(1) != 0;
        if (handedOver)
            writer.start();
        int64_t cash = 100;
        for (auto _ : state) {
            // A hand won: a new sample and a new best score, as at the table.
            controller.game().cash = ++cash;
            statistics.sample(0, cash, 0);
            records.submit_score(0, cash, "bench", 0);
            benchmark::DoNotOptimize(storage.save_gameplay());
            if (handedOver) {
                state.PauseTiming();
                writer.flush();
                state.ResumeTiming();
            }
        }
        writer.finish();
        controller.set_services(nullptr);
    }
    paths.setDirectory(JX::PathBuilder::Slot_PlayerData, saved.c_str());
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_SaveSettledHand)
    ->ArgsProduct({{100, 10000}, {0, 1}})
    ->ArgNames({"hands", "handed_over"})
    ->Unit(benchmark::kMillisecond);

} // namespace
