// Screenshot: reads the hidden window's frame, writes it as a PNG into the test output
// folder for a person to look at, and answers pixels at known places. Test thread only.
#pragma once

#include "render/HiddenWindow.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Screenshot {
public:
    using Pixel = std::array<int, 4>;

    // Reads the frame; false when nothing could be read.
    bool take(const JX::HiddenWindow& window);
    // Writes TOLVIK_TEST_OUTPUT/<name>.png; answers the path, empty on failure.
    std::string save(const char* name) const;
    // x from the left, y from the top; -1s outside the frame.
    Pixel at(int x, int y) const;

private:
    std::vector<uint8_t> rgba_;
    int width_ = 0;
    int height_ = 0;
};
