// Runs tolvik-tool as a separate program with an argument list (no shell in
// between) and collects its exit code, stdout and stderr; reads the PNGs it
// writes. Test thread only.
#pragma once

#include "render/Image.h"

#include <string>
#include <vector>

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `tolvik-tool COMMAND ARGUMENTS...`; withDisplay false takes DISPLAY
// and WAYLAND_DISPLAY out of its environment. With a stdout path, the output goes to that
// file (a device such as /dev/full included) instead of run.out.
ToolRun runTool(const char* command, const std::vector<std::string>& arguments, bool withDisplay = true,
    const char* stdoutPath = nullptr);

// TOLVIK_TEST_OUTPUT/<name>, the folder made if needed.
std::string outputPath(const std::string& name);

// Decodes a PNG file with the engine's decoder; false when it cannot.
bool readPicture(const std::string& path, JX::Image& picture);
