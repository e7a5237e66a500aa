#include "support/ServerProcess.h"

#include "support/TempFolder.h"
#include "server/ConnectionBudget.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

namespace {

TEST(ConnectionBudget, TheLowerOfFilesAndMemoryBoundsTheConnections)
{
    constexpr uint64_t gib = uint64_t{1} << 30;
    const struct {
        uint64_t openFiles;
        uint64_t memory;
        int expected;
    } cases[] = {
        // The limit and its shedding margin fit the descriptors or the memory.
        {1024, 16 * gib, 873}, // the usual soft limit: 1024 - 64 - 16 = 944 descriptors
        {1048576, 16 * gib, 49328}, // raised files: half of the memory in 160 KiB buffers, 52428
        {1048576, 1024 * gib, JX::maxSizedConnections},
        {50, 16 * gib, 1}, // fewer files than kept back
    };
    for (const auto& c : cases)
        EXPECT_EQ(JX::connectionLimitFor(c.openFiles, c.memory, 16), c.expected) << c.openFiles << " " << c.memory;
}

TEST(ConnectionBudget, TheServerRaisesItsFileLimitAndSizesItsConnectionsByIt)
{
    TempFolder folder;
    ServerProcess server({"--database", folder / "scores.sqlite"});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    rlimit files{};
    ASSERT_EQ(prlimit(server.pid(), RLIMIT_NOFILE, nullptr, &files), 0);
    EXPECT_EQ(files.rlim_cur, files.rlim_max) << "the soft limit was not raised";
    const uint64_t memory = static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<uint64_t>(sysconf(_SC_PAGE_SIZE));
    const int expected = JX::connectionLimitFor(files.rlim_cur, memory, 16);
    EXPECT_NE(server.firstLine().find("at most " + std::to_string(expected) + " connections"), std::string::npos)
        << server.firstLine();
}

} // namespace
