// The game thread's processor time of each frame of a screen switch: what the switch costs
// beyond the frames of its transitions (the sum of every frame's excess over the median frame,
// the transitions' own frames being most of them) and its longest frame. Benchmark thread only.
#pragma once

#include "app/GameManager.h"

#include <algorithm>
#include <ctime>
#include <vector>

namespace bench_game {

// The processor time of this thread so far, in milliseconds.
inline double threadMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

class FrameCosts {
public:
    FrameCosts() { milliseconds_.reserve(4096); }

    // Plays one frame (Update, then Draw) and keeps its cost.
    void Frame(JX::GameManager& manager)
    {
        const double start = threadMilliseconds();
        manager.Update();
        manager.Draw();
        milliseconds_.push_back(threadMilliseconds() - start);
    }
    // The work beyond the steady frames, in milliseconds of the game thread.
    double Beyond() const
    {
        const double median = Median();
        double beyond = 0.0;
        for (double cost : milliseconds_)
            beyond += std::max(cost - median, 0.0);
        return beyond;
    }
    double Longest() const
    {
        return milliseconds_.empty() ? 0.0 : *std::max_element(milliseconds_.begin(), milliseconds_.end());
    }
    // The frames that cost more than this many milliseconds.
    size_t Over(double milliseconds) const
    {
        return size_t(std::count_if(
            milliseconds_.begin(), milliseconds_.end(), [milliseconds](double cost) { return cost > milliseconds; }));
    }
    double Median() const
    {
        if (milliseconds_.empty())
            return 0.0;
        std::vector<double> sorted = milliseconds_;
        std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
        return sorted[sorted.size() / 2];
    }
    size_t Frames() const { return milliseconds_.size(); }

private:
    std::vector<double> milliseconds_;
};

} // namespace bench_game
