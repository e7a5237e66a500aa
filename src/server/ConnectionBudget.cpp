/*
 * Turns the process's resources into a connection limit: processConnectionLimit gathers the
 * open-file limit and the usable memory, and connectionLimitFor takes the smaller capacity of the
 * two and leaves room for shedMargin.
 */
#include "server/ConnectionBudget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace JX {

int connectionLimitFor(uint64_t openFiles, uint64_t memoryBytes, int databaseConnections)
{
    const uint64_t reserved = reservedDescriptors + static_cast<uint64_t>(std::max(databaseConnections, 0));
    const uint64_t byFiles = openFiles > reserved ? openFiles - reserved : 1;
    const uint64_t byMemory = memoryBytes / 2 / connectionMemoryBytes;
    // A limit whose margin still fits: limit + shedMargin(limit) <= slots.
    const uint64_t slots = std::min(byFiles, byMemory);
    // Solves limit + limit / 16 + 16 <= slots: with slots 1104, (1104 - 16) * 16 / 17 = 1024, and
    // 1024 + shedMargin(1024) = 1104; 16 slots or fewer give 1.
    const uint64_t limit = slots > 16 ? (slots - 16) * 16 / 17 : 1;
    return static_cast<int>(std::clamp<uint64_t>(limit, 1, maxSizedConnections));
}

int processConnectionLimit(int databaseConnections)
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // Reads the limit again, since the raise may have failed; 1024 stands when it cannot be read.
    const uint64_t openFiles = getrlimit(RLIMIT_NOFILE, &files) == 0 ? files.rlim_cur : 1024;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    uint64_t memory = pages > 0 && pageSize > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) : 0;
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
        memory = std::min<uint64_t>(memory, space.rlim_cur);
    return connectionLimitFor(openFiles, memory, databaseConnections);
}

} // namespace JX
