// The game program as a player starts it: the built binary on the private X server, with a
// player-data folder and a sound device of the test's own. It must show a picture, play its
// music, take a click, and on SIGTERM end cleanly having saved the settings. The first frame
// with a picture is kept as a screenshot for a person to look at. Without a display, with a
// player folder it cannot write, or started twice, it must say so and end cleanly.
#include "render/PngEncoder.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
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

// The UTF-8 names of the top-level windows on the server.
std::vector<std::string> windowNames(Display* display)
{
    std::vector<std::string> names;
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return names;
    for (unsigned i = 0; i < count; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, children[i], nameAtom, 0, 256, False, utf8, &type, &format, &items,
                &after, &value) == Success && value) {
            names.emplace_back(reinterpret_cast<char*>(value), items);
            XFree(value);
        }
    }
    XFree(children);
    return names;
}

// How a copy of the program is started: the environment's changes (an empty value removes
// the variable), and whether its files may not grow at all (a full disk).
struct Launch {
    std::vector<std::pair<std::string, std::string>> environment;
    bool diskFull = false;
};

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
        for (pid_t other : others_) {
            kill(other, SIGKILL);
            waitpid(other, nullptr, 0);
        }
        CollectErrors();
        if (display_)
            XCloseDisplay(display_);
        std::error_code error;
        fs::remove_all(folder_, error);
    }

    void Start(const Launch& launch = {}) { program_ = Spawn(launch, errorFile()); }

    // Starts a copy of the program with its stderr in that file; its process id.
    pid_t Spawn(const Launch& launch, const fs::path& errors)
    {
        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable) {
            const std::string text = *variable;
            bool changed = false;
            for (const auto& [name, value] : launch.environment)
                changed = changed || text.rfind(name + "=", 0) == 0;
            if (!changed)
                variables.push_back(text);
        }
        for (const auto& [name, value] : launch.environment)
            if (!value.empty())
                variables.push_back(name + "=" + value);
        std::vector<char*> environment;
        for (std::string& variable : variables)
            environment.push_back(variable.data());
        environment.push_back(nullptr);
        char* const arguments[] = {const_cast<char*>(TOLVIK_PROGRAM), nullptr};

        // Its stderr goes through a pipe, so that a copy whose files may not grow still has one.
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return -1;
        const pid_t child = fork();
        if (child == 0) {
            dup2(pipeEnds[1], 2);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            if (launch.diskFull) {
                // Writes past zero bytes fail (EFBIG) instead of ending the program.
                signal(SIGXFSZ, SIG_IGN);
                const rlimit none {0, 0};
                setrlimit(RLIMIT_FSIZE, &none);
            }
            execve(TOLVIK_PROGRAM, arguments, environment.data());
            _exit(127);
        }
        close(pipeEnds[1]);
        errorReaders_.emplace_back([from = pipeEnds[0], errors] {
            std::ofstream out(errors, std::ios::binary);
            char buffer[4096];
            ssize_t got = 0;
            while ((got = read(from, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
                if (got > 0)
                    out.write(buffer, got).flush();
            close(from);
        });
        return child;
    }

    // Every stderr of the copies that have ended, complete.
    void CollectErrors()
    {
        for (std::thread& reader : errorReaders_)
            reader.join();
        errorReaders_.clear();
    }

    fs::path errorFile() const { return folder_ / "stderr.txt"; }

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
    int WaitForExit() { return WaitForExit(program_, patience); }

    // Waits for that copy to end (its id becomes -1); the wait status, or -1 when it did not.
    static int WaitForExit(pid_t& program, std::chrono::seconds wait)
    {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            const pid_t done = waitpid(program, &status, WNOHANG);
            if (done == program) {
                program = -1;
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
    // Further copies started by a test.
    std::vector<pid_t> others_;
    std::vector<std::thread> errorReaders_;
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

TEST_F(ProgramTest, WithoutADisplayItSaysSoInOneLineAndExitsWithoutACrash)
{
    const struct Case {
        const char* name;
        const char* display;
    } cases[] = {
        {"no DISPLAY", ""},
        {"a display with no server", ":987"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({{{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", ""}}});
        const int status = WaitForExit();
        ASSERT_NE(status, -1) << "the program did not end";
        CollectErrors();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(readFile(errorFile()).find("tolvik: cannot open the game window: "), std::string::npos)
            << readFile(errorFile());
    }
}

TEST_F(ProgramTest, APlayerFolderThatCannotBeWrittenIsReportedAndWhatIsThereStays)
{
    const fs::path playerFolder = dataHome_ / "Quorvane" / "Tolvik" / "dat";
    const std::string kept = "<settings><music value=\"0.5\"/></settings>";
    const struct Case {
        const char* name;
        bool diskFull;
    } cases[] = {
        {"full disk", true},
        {"the folder cannot be made", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dataHome_);
        if (c.diskFull) {
            fs::create_directories(playerFolder);
            std::ofstream(playerFolder / "settings.dat") << kept;
        } else {
            // A file where the maker's folder belongs: nothing below it can be made.
            fs::create_directories(dataHome_);
            std::ofstream(dataHome_ / "Quorvane") << "not a folder";
        }
        Start({{}, c.diskFull});
        RootImage frame;
        ASSERT_TRUE(WaitForPicture(frame)) << readFile(errorFile());
        const auto names = windowNames(display_);
        EXPECT_NE(std::find(names.begin(), names.end(), "Tolvik: your progress cannot be saved"),
            names.end())
            << "the window shows no notice";
        ASSERT_EQ(kill(program_, SIGTERM), 0);
        const int status = WaitForExit();
        ASSERT_NE(status, -1) << "the program did not end after SIGTERM";
        CollectErrors();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(readFile(errorFile()).find("tolvik: cannot save the player's files in "), std::string::npos)
            << readFile(errorFile());
        if (c.diskFull) {
            EXPECT_EQ(readFile(playerFolder / "settings.dat"), kept);
        }
    }
}

TEST_F(ProgramTest, ASecondCopySaysSoAndLeavesTheFirstAndItsFilesAlone)
{
    Start();
    RootImage frame;
    ASSERT_TRUE(WaitForPicture(frame));

    pid_t second = Spawn({}, folder_ / "second.txt");
    others_.push_back(second);
    const int secondStatus = WaitForExit(second, std::chrono::seconds(30));
    ASSERT_NE(secondStatus, -1) << "the second copy kept running";
    others_.clear();
    ASSERT_TRUE(WIFEXITED(secondStatus));
    // Only the first copy's stderr stays open.
    errorReaders_.back().join();
    errorReaders_.pop_back();
    EXPECT_EQ(WEXITSTATUS(secondStatus), 1);
    EXPECT_NE(readFile(folder_ / "second.txt").find("the game is already running"), std::string::npos)
        << readFile(folder_ / "second.txt");
    EXPECT_TRUE(SettingsFiles().empty()) << "the second copy wrote the player's files";

    ASSERT_TRUE(Running());
    ASSERT_EQ(kill(program_, SIGTERM), 0);
    const int status = WaitForExit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(SettingsFiles().size(), 1u);
}

} // namespace
