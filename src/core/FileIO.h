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

// Removes the temporary files that writeFileAtomic leaves behind when its process is killed
// mid-save: regular files in the folder named "NAME.tmpPID" whose process PID is gone. Files of
// any other name, and those of a running process, are left alone. Answers how many it removed.
unsigned removeStaleTemporaries(const char* folder);

// Test seam: called after the temporary file is complete and before the rename.
using AtomicWriteHook = void (*)(const char* temporaryPath);
void setAtomicWriteHook(AtomicWriteHook hook);

} // namespace JX
