// Whole-file reads and atomic, durable whole-file writes on paths that are
// already resolved. A write goes to a temporary file in the same folder, is
// flushed to disk and renamed over the target, so a failed or interrupted
// save never damages the previous file. User-interface thread.
#pragma once

#include "core/TString.h"

#include <cstddef>

namespace JX {

// Reads a whole file, or its first maxBytes, into out (bytes, not text); false and empty when
// unreadable or empty.
[[nodiscard]] bool readFileBytes(const char* path, TString& out, size_t maxBytes = static_cast<size_t>(-1));
// Replaces the file with the bytes; true only when they are safely on disk. A symbolic link is
// followed and its final target replaced. A target that exists and is no regular file (a
// folder, a device, a pipe) is refused and left alone, with errno EEXIST; on other failures
// errno tells why.
bool writeFileAtomic(const char* path, const void* bytes, size_t size);

// Test seam: called after the temporary file is complete and before the rename.
using AtomicWriteHook = void (*)(const char* temporaryPath);
void setAtomicWriteHook(AtomicWriteHook hook);

} // namespace JX
