// WavData: the format and samples of an uncompressed PCM RIFF/WAVE file, as
// the sound loader accepts it, and readWav, the bounds-checked reader that
// fills it. The samples point into the caller's bytes. Pure; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace JX {

struct WavData {
    int channels = 0; // 1 or 2
    int bitsPerSample = 0; // 8 or 16
    uint32_t sampleRate = 0;
    const uint8_t* samples = nullptr;
    size_t size = 0; // bytes of whole sample frames
};

// Accepts exactly: "RIFF", a RIFF size equal to the file size - 8, "WAVE",
// a "fmt " chunk of at least 16 bytes (PCM, 1 or 2 channels, a sample rate
// above 0; 8 bits per sample, any other value read as 16), and the "data"
// chunk directly after it, wholly inside the file. The file must be longer
// than 44 bytes. A trailing partial frame is dropped; data without one whole
// frame is refused. On failure out is left as it was.
[[nodiscard]] bool readWav(const uint8_t* bytes, size_t size, WavData& out);

} // namespace JX
