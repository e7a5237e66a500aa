// The volume curve: maps a linear volume 0..1 to an OpenAL gain through a
// fixed 128-step table that rises slowly at first, so that a volume slider
// feels even to the ear. Used by sound effects and music; pure, any thread.
#pragma once

namespace JX {

// 0 for v <= 0 (and for NaN), 1 for v >= 1, otherwise the table entry trunc(v * 128).
float volumeCurve(float v);

} // namespace JX
