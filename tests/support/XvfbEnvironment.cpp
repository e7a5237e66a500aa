// Starts a private Xvfb server before any test runs and stops it afterwards, so the tests
// need no display of their own. The server picks a free display number and reports it.
// Mesa's software renderer draws, so results do not depend on a GPU.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class XvfbEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        server_ = fork();
        ASSERT_GE(server_, 0);
        if (server_ == 0)
            runServer(pipeEnds[1]);
        close(pipeEnds[1]);
        const std::string display = readDisplayNumber(pipeEnds[0]);
        close(pipeEnds[0]);
        ASSERT_FALSE(display.empty()) << "Xvfb did not start (is it installed?)";
        setenv("DISPLAY", (":" + display).c_str(), 1);
    }

    void TearDown() override
    {
        if (server_ <= 0)
            return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = -1;
    }

private:
    [[noreturn]] static void runServer(int displayFd)
    {
        // The server goes with the test program, even when the program dies without tearing down.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        const std::string fd = std::to_string(displayFd);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
        _exit(127);
    }

    // The server writes its display number and a newline once it accepts connections.
    static std::string readDisplayNumber(int fd)
    {
        std::string number;
        char c = 0;
        while (read(fd, &c, 1) == 1 && c != '\n')
            number += c;
        return number;
    }

    pid_t server_ = -1;
};

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new XvfbEnvironment);

} // namespace

// The software renderer and the window system keep allocations to the end of the process,
// some in modules unloaded by then that no suppression can name. Leaks of the engine's own
// code are checked by the driverless render tests.
extern "C" const char* __lsan_default_options()
{
    return "detect_leaks=0";
}
