// RAL::State: the render layer's one state block, what the engine asked for and what was
// last sent to OpenGL. Private to the RAL sources; owned by the layer; main thread only.
#pragma once

#include "data/ScreenMetrics.h"
#include "render/RAL.h"
#include "render/RALTables.h"

#include <cstdint>

namespace JX::RAL {

struct ArraySlot {
    const void* pointer = nullptr;
    int components = 0;
    DataType type = DataType::Float;
    int stride = 0;
    // What OpenGL holds; null when it must be sent again.
    const void* applied = nullptr;
};

struct MatrixStack {
    float current[16] = {};
    bool identity = true;
    bool dirty = true;
    float saved[matrixStackDepth][16] = {};
    int depth = 0;
};

// Applied values that no request can have, so the next flush sends the request.
constexpr uint32_t blendNeverSent = 0xFFFFFFFFu;
constexpr int depthMaskNeverSent = -1;
constexpr int shadeNeverSent = 2;
constexpr float alphaNeverSent = -1000.0f;
constexpr int notYet = -1;

struct State {
    float requestedColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float appliedColor[4] = {};
    bool colorSet = false;

    unsigned requestedCapabilities = 0;
    unsigned appliedCapabilities = 0;
    bool capabilitiesDirty = false;

    unsigned requestedArrays = 0;
    unsigned appliedArrays = 0;
    bool arraysDirty = false;

    ArraySlot slots[clientArrayCount];
    bool pointersDirty = false;

    uint32_t requestedBlend = 0;
    uint32_t appliedBlend = 0;
    int requestedDepthMask = 1;
    int appliedDepthMask = depthMaskNeverSent;
    int requestedShade = indexOf(ShadingMode::Smooth);
    int appliedShade = shadeNeverSent;

    MatrixStack matrices[matrixModeCount];
    MatrixMode matrixMode = MatrixMode::ModelView;

    bool texScaleActive = false;
    bool texMatrixDirty = false;
    float texScale[3] = {1.0f, 1.0f, 1.0f};
    float texMatrix[16] = {};

    int viewport[4] = {};
    unsigned clearMask = ~0u;

    int nonPowerOfTwoProbe = notYet;
    int mipmapNonSquareProbe = notYet;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    int fullscreen = notYet;
    int swapInterval = notYet;
    CursorMode cursorMode = CursorMode::Visible;

    ScreenMetrics metrics;
    float virtualWidth = 1024.0f;
    int fittedWidth = 0;
    int fittedHeight = 0;
};

State& state();

// Puts the cache back to its start values (context, probes and display untouched).
void resetCache();
// Sends every recorded change to the driver; runs before each draw call.
void flush();
// Sends the current mode's matrix if it changed.
void flushCurrentMatrix();

void setIdentity(float m[16]);

} // namespace JX::RAL
