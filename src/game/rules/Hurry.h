// Hurry: what the player hurries (a spin, a shuffle) runs to its end within one frame, in the
// same steps it would have taken frame by frame, so that it ends exactly as it would have.
#pragma once

namespace Tolvik {

// Calls step (one step, true once it has ended) until it reports the end; true when it did.
// The bound only keeps something that could never end from holding the frame.
template <class Step>
bool hurry_to_end(Step step)
{
    constexpr int most_steps = 1 << 16;
    for (int n = 0; n < most_steps; ++n)
        if (step())
            return true;
    return false;
}

} // namespace Tolvik
