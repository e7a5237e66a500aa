// Shared helpers of the audio tests: a per-process temporary folder with an
// OpenAL Soft configuration that sends all output to a wave file (so what was
// played can be checked there), WAV builders, and a reader of the output.
#pragma once

#include <cstddef>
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
    size_t frames = 0; // sample frames measured
    int peak = 0; // largest absolute 16-bit sample value
    double rms = 0.0; // root mean square of the samples
};

// The device's output file as 16-bit samples interleaved by channel (any
// header layout). Readable while the device is still writing it.
struct Output {
    int channels = 0;
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    // The level of the frames [from, to), cut to the output.
    OutputLevel level(size_t from = 0, size_t to = SIZE_MAX) const;
};
Output readOutput();
// The level of the whole output; frames 0 when unreadable.
OutputLevel readOutputLevel();
// Sample frames written so far, read from the file size alone (cheap enough to poll).
size_t outputFrames();

// Polls the condition every few milliseconds, running frame() before each
// look, until it holds or a generous deadline passes (false then).
bool waitUntil(const std::function<bool()>& condition, const std::function<void()>& frame = {});
// Waits, running frame(), until the device has written that many more frames
// after the frame mark; false past the deadline.
bool waitForOutput(size_t mark, size_t frames, const std::function<void()>& frame = {});

} // namespace audio_test
