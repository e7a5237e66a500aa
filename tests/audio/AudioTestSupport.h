// Shared helpers of the audio tests: a per-process temporary folder with an
// OpenAL Soft configuration that sends all output to a wave file (so what was
// played can be checked there), WAV builders, and a reader of the output.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace audio_test {

// The process's temporary folder, ending in '/'.
const std::string& folder();
// The file the audio device writes while it is open; complete once it is closed.
std::string outputPath();
// With false, opening the audio device fails (its output file cannot be created).
void setDeviceAvailable(bool available);

// A canonical 44-byte-header PCM WAV file around the sample bytes.
std::string makeWav(int bitsPerSample, int channels, uint32_t sampleRate, const std::string& samples);
// A 16-bit mono 440 Hz tone at 22050 Hz of the given length.
std::string makeToneWav(double seconds);

void writeFile(const std::string& path, const std::string& bytes);

struct OutputLevel {
    size_t frames = 0; // sample frames in the output's data chunk
    int peak = 0; // largest absolute 16-bit sample value
};
// Reads the device's output file (16-bit PCM, any header layout); frames 0 when unreadable.
OutputLevel readOutputLevel();

// Polls the condition every few milliseconds, running frame() before each
// look, until it holds or a generous deadline passes (false then).
bool waitUntil(const std::function<bool()>& condition, const std::function<void()>& frame = {});

} // namespace audio_test
