// `tolvik-tool render-layout` as a black box: the program run on the fixture
// layouts under this test's Xvfb server, its printed lines and its PNG checked.
#include "core/NameHash.h"

#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::string fixtures = TOLVIK_FIXTURES "/layout";

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

// Runs the tool with the arguments (a shell command line tail); stderr joins stdout.
ToolRun runTool(const std::string& arguments)
{
    ToolRun run;
    // As in this program, the window system's allocations that live to the end are not leaks
    // of the tool's own (which the driverless tests check).
    const std::string command
        = "LSAN_OPTIONS=detect_leaks=0 " + std::string(TOLVIK_TOOL) + " render-layout " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer;
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Starts the tool with the arguments (a shell command line tail), output discarded;
// environment is put before the command (VAR=VALUE ...).
pid_t startTool(const std::string& arguments, const std::string& environment = "")
{
    const std::string command = "LSAN_OPTIONS=detect_leaks=0 " + environment + " exec " + std::string(TOLVIK_TOOL)
        + " render-layout " + arguments + " >/dev/null 2>&1";
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Whether the process has a handler of its own for the signal (from /proc).
bool catches(pid_t process, int signal)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    const std::string field = "SigCgt:";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return (std::stoull(line.substr(field.size()), nullptr, 16) >> (signal - 1)) & 1u;
    return false;
}

// The peak memory of one whole run, in kilobytes; -1 when it failed.
long peakKilobytes(const std::string& arguments)
{
    // Under the address sanitizer freed memory is held back in a quarantine that grows with
    // every allocation (the GL driver's included); that is the sanitizer's, not the tool's.
    const pid_t child = startTool(arguments, "ASAN_OPTIONS=quarantine_size_mb=0");
    int status = 0;
    rusage usage {};
    if (child <= 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

std::string outputPath(const char* name)
{
    std::filesystem::create_directories(TOLVIK_TEST_OUTPUT);
    return std::string(TOLVIK_TEST_OUTPUT) + "/" + name + ".png";
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool read(const std::string& path)
    {
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return false;
        image.format = PNG_FORMAT_RGBA;
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
        rgba.resize(PNG_IMAGE_SIZE(image));
        return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    }

    std::array<int, 3> rgb(int x, int y) const
    {
        const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
        return {p[0], p[1], p[2]};
    }
};

const std::string buttons = fixtures + "/buttons.xml --res " + fixtures + " --size 480x270";

} // namespace

TEST(RenderLayoutTool, TouchesKeysAndThePicture)
{
    const std::string out = outputPath("render-layout-buttons");
    const ToolRun run = runTool(buttons
        + " --time 0.5 --set cancel_alpha=1 --touch 0.1 90 65 down --touch 0.15 95 70 down"
          " --touch 0.2 95 70 up --key 0.3 back --print ok_click --print ok_down"
          " --print cancel_click --out "
        + out);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "ok_click=1.000000\nok_down=0\ncancel_click=1.000000\n");
    Picture picture;
    ASSERT_TRUE(picture.read(out));
    ASSERT_EQ(picture.width, 480);
    ASSERT_EQ(picture.height, 270);
    EXPECT_EQ(picture.rgb(90, 65), (std::array<int, 3> {0, 255, 0}));
    EXPECT_EQ(picture.rgb(250, 65), (std::array<int, 3> {255, 0, 0}));
    EXPECT_EQ(picture.rgb(10, 10), (std::array<int, 3> {0x20, 0x20, 0x40}));
}

// The full-window background, then a 100 x 50 button, and a second one only once it shows:
// 129600 + 5000 (+ 5000) pixels filled in a window of 129600.
TEST(RenderLayoutTool, OverdrawCountsEveryPixelDrawn)
{
    const struct {
        const char* arguments;
        const char* output;
    } cases[] = {
        {" --overdraw", "overdraw=1.039\n"},
        {" --time 0.1 --set cancel_alpha=1 --print cancel_alpha --overdraw", "cancel_alpha=1\noverdraw=1.077\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(buttons + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments;
        EXPECT_EQ(run.output, c.output) << c.arguments;
    }
}

TEST(RenderLayoutTool, ScheduledWritesWaitForTheirTime)
{
    const std::string out = outputPath("render-layout-scheduled");
    const ToolRun run
        = runTool(buttons + " --time 0.1 --at 0.2 cancel_alpha=1 --print cancel_alpha --out " + out);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "cancel_alpha=\n");
    Picture picture;
    ASSERT_TRUE(picture.read(out));
    EXPECT_EQ(picture.rgb(250, 65), (std::array<int, 3> {0x20, 0x20, 0x40})) << "the button is not shown yet";
}

TEST(RenderLayoutTool, CallbacksArePrintedAsTheyHappen)
{
    const ToolRun run = runTool(buttons + " --time 0.05 --set cancel_alpha=1 --callbacks");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08x", JX::nameHash("cancel"));
    std::string expected;
    for (const char* time : {"0.0000", "0.0167", "0.0333", "0.0500"})
        expected += std::string("callback ") + time + " item " + hash + " cancel_drawn\n";
    EXPECT_EQ(run.output, expected);
}

TEST(RenderLayoutTool, Failures)
{
    struct Case {
        const char* name;
        std::string arguments;
        const char* message;
    } cases[] = {
        {"unknown option", buttons + " --colour red",
            "tolvik-tool: render-layout: unknown option --colour\n"},
        {"missing value", buttons + " --at 1", "tolvik-tool: render-layout: --at needs T VAR=VALUE\n"},
        {"bad size", buttons + " --size 10",
            "tolvik-tool: render-layout: --size needs WxH (1 to 8192 each), not 10\n"},
        {"bad key", buttons + " --key 0 escape",
            "tolvik-tool: render-layout: --key needs T CODE (0 to 7 or a key name), not 0 escape\n"},
        {"missing layout", fixtures + "/none.xml --res " + fixtures,
            "tolvik-tool: render-layout: cannot load " TOLVIK_FIXTURES "/layout/none.xml\n"},
        {"no resource list", buttons + " --res /nonexistent",
            "tolvik-tool: render-layout: cannot read /nonexistent/res.xml\n"},
        {"too many frames", buttons + " --time 1e30 --step 1e-30",
            "tolvik-tool: render-layout: --time 1e+30 with --step 1e-30 gives too many frames (at most "
            "99999999)\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.output, c.message) << c.name;
    }
}

TEST(RenderLayoutTool, MemoryStaysFlatOverALongRun)
{
    const std::string wide = fixtures + "/buttons.xml --res " + fixtures + " --size 960x640 --time ";
    const long shortRun = peakKilobytes(wide + "1");
    const long longRun = peakKilobytes(wide + "12");
    ASSERT_GT(shortRun, 0);
    ASSERT_GT(longRun, 0);
    // Twelve times the frames may not take more than a little more memory.
    EXPECT_LT(longRun, shortRun + 32 * 1024) << "1 s: " << shortRun << " kB, 12 s: " << longRun << " kB";
}

TEST(RenderLayoutTool, SigtermAndSigintStopARunPromptly)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const pid_t child = startTool(buttons + " --time 100000");
        ASSERT_GT(child, 0);
        // A signal before the tool has its handler would end it the default way, whatever the
        // tool does with it: its start may take seconds on a busy machine.
        const auto started = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!catches(child, signal) && std::chrono::steady_clock::now() < started)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Most likely in its frames by then; a signal before the first frame stops it as well.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ASSERT_EQ(kill(child, signal), 0);
        int status = 0;
        pid_t done = 0;
        // Only ends a run that goes on: a frame, or the window's opening, is let finish first.
        for (int i = 0; i < 600 && done == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            done = waitpid(child, &status, WNOHANG);
        }
        if (done == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the tool kept running";
        }
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
    }
}
