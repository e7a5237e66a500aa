// FrameSchedule: when the picture next changes by itself. What draws a looping animation (a
// pulse, a breathing glow) or a blinking text cursor says when its next step is due, so that
// the window sleeps until then on a screen that otherwise stands still. While the game runs in
// real time a loop is drawn in a few whole steps of its period, so that the frames between two
// steps are identical and are not presented. Process-wide; user-interface thread only.
#pragma once

namespace JX {

class FrameSchedule {
public:
    // The steps a loop is drawn in per period: in the window with the focus (a 1.2 s glow
    // every 0.12 s, a 0.6 s pulse every 0.06 s), and behind another window.
    static constexpr int focusedStepsPerLoop = 10;
    static constexpr int unfocusedStepsPerLoop = 4;

    static FrameSchedule& instance();

    // 0 draws loops exact at every frame (without a game manager, and while the frames are
    // fixed steps, whose pictures stay those of the full rate).
    void setStepsPerLoop(int steps) { stepsPerLoop_ = steps; }
    int stepsPerLoop() const { return stepsPerLoop_; }

    // A new frame: nothing said yet.
    void beginFrame() { nextChange_ = none; }
    // Something drawn in this frame changes by itself in that many seconds (> 0).
    void changeIn(float seconds)
    {
        if (seconds > 0.0f && (nextChange_ == none || seconds < nextChange_))
            nextChange_ = seconds;
    }
    // Seconds until the earliest change said in this frame, or none.
    float nextChange() const { return nextChange_; }

    static constexpr float none = -1.0f;

private:
    int stepsPerLoop_ = 0;
    float nextChange_ = none;
};

} // namespace JX
