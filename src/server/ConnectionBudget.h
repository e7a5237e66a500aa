// ConnectionBudget: how many connections the server can hold open at once
// when the operator has not said, from what the process may use: its limit on
// open files (each connection holds one) and its memory (each connection may
// fill its engine's buffer). Pure functions; any thread.
#pragma once

#include <cstdint>

namespace JX {

// The memory one connection may hold (the HTTP engine's buffer for it).
inline constexpr uint64_t connectionMemoryBytes = 160 * 1024;
// Descriptors kept for everything else: the listening socket, the database
// connections and files, the engine's own.
inline constexpr uint64_t reservedDescriptors = 64;
// The most connections sized this way.
inline constexpr int maxSizedConnections = 100000;

// The connections the engine may hold beyond limit for a moment: those cut to
// make room for new ones, until the engine has closed them.
constexpr int shedMargin(int limit)
{
    return limit / 16 + 16;
}

// The connections openFiles descriptors and half of memoryBytes can hold with
// their shedMargin, leaving reservedDescriptors and databaseConnections; at least 1.
int connectionLimitFor(uint64_t openFiles, uint64_t memoryBytes, int databaseConnections);

// The connection limit of this process: its open-file limit (after raising
// the soft limit to the hard one) and the lower of its address-space limit
// and the machine's memory.
int processConnectionLimit(int databaseConnections);

} // namespace JX
