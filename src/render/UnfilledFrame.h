// UnfilledFrame: while one lives, the render layer draws as usual (every state change, upload
// and readback goes to the driver) but its clears and draw calls fill no pixel.
// Scripted play uses it for the frames nobody looks at: a software renderer spends nearly all
// of a frame filling pixels. Main thread only; scopes nest.
#pragma once

#include "render/RALDriver.h"

namespace JX::RAL {

class UnfilledFrame {
public:
    UnfilledFrame();
    ~UnfilledFrame();
    UnfilledFrame(const UnfilledFrame&) = delete;
    UnfilledFrame& operator=(const UnfilledFrame&) = delete;

private:
    const Driver& previous_;
    Driver table_;
};

} // namespace JX::RAL
