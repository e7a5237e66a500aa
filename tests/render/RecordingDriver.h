// RecordingDriver: a driver table for the render layer that writes every call as one line of
// text ("enable(GL_BLEND)") and answers queries from what the test set up. One process-wide
// recorder; test thread only.
#pragma once

#include "render/RALDriver.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct Recorder {
    std::vector<std::string> calls;

    // Answers of getString; a missing name answers null.
    std::map<GLenum, std::string> strings = {
        {GL_RENDERER, "Test Renderer"},
        {GL_VENDOR, "Test Vendor"},
        {GL_VERSION, "2.1 Test"},
        {GL_EXTENSIONS, "GL_ARB_texture_non_power_of_two GL_EXT_other"},
    };
    // Context versions ("2.2", "2.0", "default") the driver refuses.
    std::set<std::string> refusedContexts;
    bool extensionsLoad = true;
    // The window system shows rectangles of the back buffer without a swap.
    bool regionsPresent = false;
    bool answerYes = false;
    std::string warningText;
    // Upload sizes the driver rejects with GL_INVALID_VALUE.
    std::set<std::pair<int, int>> rejectedUploads;
    std::vector<GLenum> pendingErrors;
    // Pointers inside [base, base + 4096) are written as "@offset".
    const void* base = nullptr;
    GLuint nextTexture = 1;

    // The calls recorded since the last take, and forgets them.
    std::vector<std::string> take();
};

Recorder& recorder();
const JX::RAL::Driver& recordingDriver();
// The recording driver with the drawing and state calls silenced (nothing is written, so
// nothing is allocated): for frame loops that count allocations.
const JX::RAL::Driver& quietDriver();
// A window handle the recorder accepts; never dereferenced.
SDL_Window* fakeWindow();
