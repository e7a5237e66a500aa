// The game program as a player starts it: the built binary on the private X server, with a
// player-data folder and a sound device of the test's own. It must show a picture, play its
// music, take a click, and on SIGTERM end cleanly having saved the settings. The first frame
// with a picture is kept as a screenshot for a person to look at.
#include "render/PngEncoder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Guards against a program that never gets there; no result depends on how fast it is.
constexpr auto patience = std::chrono::seconds(90);
constexpr auto pollPeriod = std::chrono::milliseconds(100);

struct RootImage {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
};

// One 8-bit colour channel of a pixel in the server's layout.
uint8_t channel(unsigned long pixel, unsigned long mask)
{
    return mask ? static_cast<uint8_t>((pixel & mask) >> __builtin_ctzl(mask)) : 0;
}

// Reads the whole screen of the X server as RGBA, rows from the top.
RootImage readRoot(Display* display)
{
    RootImage image;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(display, root, &attributes))
        return image;
    XImage* pixels = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
        static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!pixels)
        return image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.rgba.reserve(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned long pixel = XGetPixel(pixels, x, y);
            image.rgba.push_back(channel(pixel, pixels->red_mask));
            image.rgba.push_back(channel(pixel, pixels->green_mask));
            image.rgba.push_back(channel(pixel, pixels->blue_mask));
            image.rgba.push_back(255);
        }
    XDestroyImage(pixels);
    return image;
}

// A frame with a picture in it: a visible share of the screen is clearly lit.
bool showsPicture(const RootImage& image)
{
    size_t lit = 0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        if (image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2] > 150)
            ++lit;
    return lit > image.rgba.size() / 4 / 20;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Some 16-bit sample after the wave file's "data" tag is clearly above silence. The sizes in
// the header are placeholders while the device writes, so the rest of the file is scanned.
bool audible(const std::string& wave)
{
    constexpr int loud = 1000;
    const size_t data = wave.find("data");
    if (data == std::string::npos)
        return false;
    for (size_t at = data + 8; at + 1 < wave.size(); at += 2) {
        const auto sample = static_cast<int16_t>(
            static_cast<uint8_t>(wave[at]) | (static_cast<uint8_t>(wave[at + 1]) << 8));
        if (sample > loud || sample < -loud)
            return true;
    }
    return false;
}

class ProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tolvik-program-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        dataHome_ = folder_ / "data";
        fs::create_directories(dataHome_);
        // The sound goes to a file as 16-bit samples, so the test needs no sound card and
        // can still tell whether the game played anything.
        const fs::path config = folder_ / "alsoft.conf";
        std::ofstream(config) << "[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = "
                              << soundFile().string() << "\n";
        setenv("ALSOFT_CONF", config.c_str(), 1);
        setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
        // The window system and the software renderer keep allocations to the end of the process.
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "no X server";
    }

    void TearDown() override
    {
        if (program_ > 0) {
            kill(program_, SIGKILL);
            waitpid(program_, nullptr, 0);
        }
        if (display_)
            XCloseDisplay(display_);
        std::error_code error;
        fs::remove_all(folder_, error);
    }

    void Start()
    {
        char* const arguments[] = {const_cast<char*>(TOLVIK_PROGRAM), nullptr};
        ASSERT_EQ(posix_spawn(&program_, TOLVIK_PROGRAM, nullptr, nullptr, arguments, environ), 0);
    }

    bool Running()
    {
        int status = 0;
        return program_ > 0 && waitpid(program_, &status, WNOHANG) == 0;
    }

    // Polls the screen until the program shows a picture; false if it ended or never did.
    bool WaitForPicture(RootImage& frame)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline && Running()) {
            frame = readRoot(display_);
            if (showsPicture(frame))
                return true;
            std::this_thread::sleep_for(pollPeriod);
        }
        return false;
    }

    // Polls the sound output until it holds an audible sample; false if the program ended or
    // stayed silent.
    bool WaitForSound()
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline && Running()) {
            if (audible(readFile(soundFile())))
                return true;
            std::this_thread::sleep_for(pollPeriod);
        }
        return false;
    }

    fs::path soundFile() const { return folder_ / "sound.wav"; }

    // Moves the pointer there and presses and releases the left button.
    void Click(int x, int y)
    {
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
    }

    // Waits for the program to end; the wait status, or -1 when it had to be killed.
    int WaitForExit()
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            const pid_t done = waitpid(program_, &status, WNOHANG);
            if (done == program_) {
                program_ = -1;
                return status;
            }
            if (done < 0 && errno != EINTR)
                return -1;
            std::this_thread::sleep_for(pollPeriod);
        }
        return -1;
    }

    // Every settings.dat under the player-data home, wherever the program keeps it.
    std::vector<fs::path> SettingsFiles() const
    {
        std::vector<fs::path> found;
        std::error_code error;
        for (fs::recursive_directory_iterator it(dataHome_, error), end; !error && it != end;
             it.increment(error))
            if (it->path().filename() == "settings.dat")
                found.push_back(it->path());
        return found;
    }

    fs::path folder_;
    fs::path dataHome_;
    Display* display_ = nullptr;
    pid_t program_ = -1;
};

TEST_F(ProgramTest, ShowsAPicturePlaysMusicTakesAClickAndSavesOnSigterm)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor))
        << "no XTEST on the server";
    Start();

    RootImage frame;
    const bool picture = WaitForPicture(frame);
    const std::string output = TOLVIK_TEST_OUTPUT;
    fs::create_directories(output);
    if (!frame.rgba.empty()) {
        EXPECT_TRUE(
            JX::writePng((output + "/program.png").c_str(), frame.rgba.data(), frame.width, frame.height));
    }
    ASSERT_TRUE(picture) << "the program never showed a picture, or ended";
    EXPECT_TRUE(SettingsFiles().empty()) << "nothing is saved before the game ends";

    // The splash screen's jingle.
    EXPECT_TRUE(WaitForSound()) << "the program stayed silent";

    Click(frame.width / 2, frame.height / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(Running()) << "the program ended after a click";

    ASSERT_EQ(kill(program_, SIGTERM), 0);
    const int status = WaitForExit();
    ASSERT_NE(status, -1) << "the program did not end after SIGTERM";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::vector<fs::path> saved = SettingsFiles();
    ASSERT_EQ(saved.size(), 1u);
    const std::string text = readFile(saved.front());
    // The window's place is among the settings written on the way out.
    EXPECT_NE(text.find("window_left"), std::string::npos) << text;
}

} // namespace
