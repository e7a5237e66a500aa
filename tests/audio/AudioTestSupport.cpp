/*
 * Sets up and reads back an OpenAL Soft device that writes its output to a wave file. A global
 * gtest environment, created during static initialisation and so before any OpenAL call, makes a
 * temporary folder, writes a device configuration there and points the environment variables at
 * it. Helpers build PCM WAV files for tests to load, walk the RIFF chunks of the device's output
 * file to read its 16-bit samples, measure peak and RMS levels over frame ranges, and poll until
 * the device has written enough frames. Whether the device is available is controlled by whether
 * its output folder exists.
 */
#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace audio_test {

namespace {

// Sets up the process before any test and before the first OpenAL call: the
// device configuration, and a player-data home that is not the real one.
class AudioEnvironment : public testing::Environment {
public:
    AudioEnvironment()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvik-audio-XXXXXX").string();
        // mkdtemp replaces the X's in place. If it fails, folder_ stays empty, and the destructor
        // then removes nothing.
        if (!mkdtemp(pattern.data()))
            return;
        folder_ = pattern + "/";
        const std::string config = folder_ + "alsoft.conf";
        // The wave driver writes interleaved signed 16-bit stereo at 44100 Hz into out.wav, which
        // is the layout that readOutput and outputFrames decode.
        std::ofstream(config) << "[general]\n"
                                 "drivers = wave\n"
                                 "sample-type = int16\n"
                                 "channels = stereo\n"
                                 "frequency = 44100\n"
                                 "dither = false\n"
                                 "[wave]\n"
                                 "file = "
                              << outputFolder() << "out.wav\n";
        // The last argument 1 overwrites any existing value, so a configuration from the user's
        // environment cannot take effect.
        setenv("ALSOFT_CONF", config.c_str(), 1);
        // Sends player data to a folder inside the temporary one instead of the real home.
        setenv("XDG_DATA_HOME", (folder_ + "home").c_str(), 1);
        std::error_code error;
        std::filesystem::create_directories(outputFolder(), error);
    }
    ~AudioEnvironment() override
    {
        std::error_code error;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, error);
    }

    std::string outputFolder() const { return folder_ + "device/"; }

    std::string folder_;
};

// gtest takes ownership of the environment and deletes it at exit. Creating it as a
// namespace-scope constant runs the constructor before main, which is early enough for the
// environment variables to be set before OpenAL reads them.
AudioEnvironment* const environment
    = static_cast<AudioEnvironment*>(testing::AddGlobalTestEnvironment(new AudioEnvironment));

// Emits the lowest byte first. For example, 36 with four bytes gives 0x24, 0, 0, 0.
std::string littleEndian(uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// Builds the value from the highest byte downwards, the inverse of littleEndian. For example, the
// bytes 0x10, 0x00 give 16.
uint32_t readLE(const std::string& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// Where the samples of the output file start; channels 0 when there are none.
// While the device writes, the header's sizes are placeholders that run past the file.
struct DataChunk {
    size_t offset = 0;
    size_t size = 0;
    uint32_t channels = 0;
};

// Skips the 12-byte RIFF header, then steps from chunk to chunk by each chunk's 8-byte header plus
// its body. The channel count is taken from the fmt chunk at offset 2 of its body. A data chunk
// found before any fmt chunk yields channels 0.
DataChunk findData(const std::string& bytes)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0)
        return {};
    uint32_t channels = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = readLE(bytes, at + 4, 4);
        const size_t body = at + 8;
        if (bytes.compare(at, 4, "fmt ") == 0 && body + 16 <= bytes.size())
            channels = readLE(bytes, body + 2, 2);
        if (bytes.compare(at, 4, "data") == 0)
            return channels > 0 ? DataChunk {body, size, channels} : DataChunk {};
        // Odd-sized chunks are padded to an even length. A chunk of size 5 starting at 12 puts the
        // next one at 12 + 8 + 5 + 1 = 26.
        at = body + size + (size & 1);
    }
    return {};
}

// Up to limit bytes from the start of the output file.
std::string readHead(size_t limit)
{
    std::ifstream in(outputPath(), std::ios::binary);
    std::string bytes;
    for (std::istreambuf_iterator<char> it(in), end; it != end && bytes.size() < limit; ++it)
        bytes.push_back(*it);
    return bytes;
}

} // namespace

const std::string& folder()
{
    return environment->folder_;
}

std::string outputPath()
{
    return environment->outputFolder() + "out.wav";
}

void setDeviceAvailable(bool available)
{
    std::error_code error;
    if (available)
        std::filesystem::create_directories(environment->outputFolder(), error);
    else
        std::filesystem::remove_all(environment->outputFolder(), error);
}

// A 44-byte PCM header. The RIFF size of 36 + samples counts "WAVE", the 24-byte fmt chunk and the
// 8-byte data header. Format tag 1 means PCM, and 16-bit stereo gives a block alignment of 4.
std::string makeWav(int bitsPerSample, int channels, uint32_t sampleRate, const std::string& samples)
{
    const uint32_t blockAlign = static_cast<uint32_t>(channels * bitsPerSample / 8);
    std::string wav = "RIFF" + littleEndian(static_cast<uint32_t>(36 + samples.size()), 4) + "WAVE";
    wav += "fmt " + littleEndian(16, 4) + littleEndian(1, 2)
        + littleEndian(static_cast<uint32_t>(channels), 2);
    wav += littleEndian(sampleRate, 4) + littleEndian(sampleRate * blockAlign, 4)
        + littleEndian(blockAlign, 2);
    wav += littleEndian(static_cast<uint32_t>(bitsPerSample), 2);
    wav += "data" + littleEndian(static_cast<uint32_t>(samples.size()), 4) + samples;
    return wav;
}

std::string makeToneWav(double seconds)
{
    constexpr uint32_t rate = 22050;
    // Truncates toward zero, so 0.5 seconds gives 11025 frames of a 440 Hz sine at amplitude
    // 12000.
    const int frames = static_cast<int>(seconds * rate);
    std::string samples;
    for (int i = 0; i < frames; ++i) {
        const double value = 12000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate);
        // Casting through int16_t to uint16_t keeps the two's-complement bits of negative samples.
        samples += littleEndian(static_cast<uint16_t>(static_cast<int16_t>(value)), 2);
    }
    return makeWav(16, 1, rate, samples);
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

Output readOutput()
{
    const std::string bytes = readHead(SIZE_MAX);
    const DataChunk data = findData(bytes);
    Output output;
    if (data.channels == 0)
        return output;
    output.channels = static_cast<int>(data.channels);
    // The size in the header may run past the bytes actually present while the device is still
    // writing, so the end is clamped to what was read.
    const size_t end = data.offset + std::min(data.size, bytes.size() - data.offset);
    for (size_t i = data.offset; i + 2 <= end; i += 2)
        output.samples.push_back(static_cast<int16_t>(readLE(bytes, i, 2)));
    return output;
}

OutputLevel Output::level(size_t from, size_t to) const
{
    OutputLevel level;
    // The range from/to is in frames and clamped to frames(), then multiplied by channels to index
    // interleaved samples. For stereo, frames 10 to 20 cover samples 20 to 39.
    const size_t end = std::min(to, frames()) * static_cast<size_t>(channels);
    double squares = 0.0;
    size_t count = 0;
    for (size_t i = std::min(from, frames()) * static_cast<size_t>(channels); i < end; ++i, ++count) {
        const int value = samples[i];
        level.peak = std::max(level.peak, std::abs(value));
        squares += static_cast<double>(value) * value;
    }
    // The RMS is taken over every channel sample, and frames is the number of channel samples
    // divided by channels.
    level.frames = channels > 0 ? count / static_cast<size_t>(channels) : 0;
    level.rms = count > 0 ? std::sqrt(squares / static_cast<double>(count)) : 0.0;
    return level;
}

OutputLevel readOutputLevel()
{
    return readOutput().level();
}

size_t outputFrames()
{
    // Only the head is read to locate the data chunk. The frame count then comes from the file
    // size, so the samples themselves are never read.
    const DataChunk data = findData(readHead(256));
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(outputPath(), error);
    if (error || data.channels == 0 || size <= data.offset)
        return 0;
    // Bytes past the data offset, capped by the header's data size, divided by two bytes per
    // sample per channel. For example, 8820 stereo bytes give 2205 frames.
    return std::min<size_t>(static_cast<size_t>(size) - data.offset, data.size) / (2 * data.channels);
}

bool waitUntil(const std::function<bool()>& condition, const std::function<void()>& frame)
{
    // Gives up after 20 seconds and returns false.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        // frame runs before each check so the caller can advance the managers between polls.
        if (frame)
            frame();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool waitForOutput(size_t mark, size_t frames, const std::function<void()>& frame)
{
    // mark is an earlier outputFrames() value, so this waits for frames more beyond it.
    return waitUntil([&] { return outputFrames() >= mark + frames; }, frame);
}

} // namespace audio_test
