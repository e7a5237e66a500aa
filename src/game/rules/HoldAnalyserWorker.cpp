/*
 * Runs HoldAnalyser::build once on its own thread. ready polls the done flag and wait blocks; both
 * join the thread before handing out the analyser, which this object keeps owning.
 */
#include "game/rules/HoldAnalyserWorker.h"

namespace Tolvik {

HoldAnalyserWorker::~HoldAnalyserWorker()
{
    if (thread_.joinable())
        thread_.join();
}

void HoldAnalyserWorker::start()
{
    if (started_)
        return;
    started_ = true;
    thread_ = std::thread([this] {
        built_ = HoldAnalyser::build();
        // This release store pairs with the acquire load in ready, so built_ is complete once
        // done_ reads true.
        done_.store(true, std::memory_order_release);
    });
}

const HoldAnalyser* HoldAnalyserWorker::ready()
{
    if (!done_.load(std::memory_order_acquire))
        return nullptr;
    finish();
    return built_.get();
}

const HoldAnalyser* HoldAnalyserWorker::wait()
{
    if (!started_)
        return nullptr;
    finish();
    return built_.get();
}

void HoldAnalyserWorker::finish()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace Tolvik
