/*
 * Keeps a cache of fixed-function OpenGL state, so the engine's setters only record requests in
 * the single State block and the driver is called only for what differs from what was last sent.
 * Each group pairs a requested value with an applied one, and the bit sets and pointers also carry
 * a dirty flag. flush compares the two group by group and sends the differences, and both draw
 * calls run it first. resetCache returns requests to start values and marks applied values as
 * never sent, while resetState makes every applied value differ so everything goes out again.
 * Viewport, clear, material, texture environment, scissor and query calls go straight to the
 * driver.
 */
#include "render/RALState.h"

#include "render/RALDriver.h"

#include <cstring>

namespace JX::RAL {

namespace {

// Single-bit mask for an enumeration index; the index must stay below 32, or the shift is
// undefined.
constexpr unsigned bit(int index)
{
    return 1u << index;
}

// All bits of the set are on, e.g. a count of 4 gives 0b1111; invalidateCache uses these masks to
// keep the inverted sets within range.
constexpr unsigned capabilityMask = bit(capabilityCount) - 1;
constexpr unsigned arrayMask = bit(clientArrayCount) - 1;

// Raises dirty only when the set really changes, so repeating an enable leaves the flag alone; a
// flag already raised is never lowered here, only by the flush.
void setBit(unsigned& set, bool& dirty, int index, bool on)
{
    const unsigned changed = on ? (set | bit(index)) : (set & ~bit(index));
    if (changed != set) {
        set = changed;
        dirty = true;
    }
}

// Any change to the pointer, component count, type or stride clears applied, so flushPointers
// resends the slot. An unchanged call still raises pointersDirty while the slot is unsent, e.g.
// after resetState cleared every applied.
void setPointer(ClientArray array, int components, DataType type, int stride, const void* pointer)
{
    State& s = state();
    ArraySlot& slot = s.slots[indexOf(array)];
    bool changed = false;
    if (slot.pointer != pointer || slot.components != components || slot.type != type) {
        slot.pointer = pointer;
        slot.components = components;
        slot.type = type;
        changed = true;
    }
    if (slot.stride != stride) {
        slot.stride = stride;
        changed = true;
    }
    if (changed)
        slot.applied = nullptr;
    if (slot.applied == nullptr)
        s.pointersDirty = true;
}

// Makes each applied value differ from its request, so the next flush sends all of them. The
// applied bit sets become the complement of the requests within their masks: requested 0b0101 over
// four arrays gives applied 0b1010, and the XOR in the flush marks all four bits.
void invalidateCache()
{
    State& s = state();
    std::memcpy(s.appliedColor, s.requestedColor, sizeof s.appliedColor);
    // Copying the request and then spoiling only alpha is enough to keep the memcmp in flushColor
    // from matching, because no byte colour from setColor can have this alpha.
    s.appliedColor[3] = alphaNeverSent;
    s.colorSet = true;
    s.appliedCapabilities = ~s.requestedCapabilities & capabilityMask;
    s.capabilitiesDirty = true;
    s.appliedArrays = ~s.requestedArrays & arrayMask;
    s.arraysDirty = true;
    s.appliedBlend = blendNeverSent;
    s.appliedDepthMask = depthMaskNeverSent;
    s.appliedShade = shadeNeverSent;
}

void flushColor(State& s, const Driver& d)
{
    if (s.requestedArrays & bit(indexOf(ClientArray::Color))) {
        // The colour array leaves the current colour undefined: the next plain colour must be sent.
        s.colorSet = true;
        s.appliedColor[3] = alphaNeverSent;
        return;
    }
    // Nothing is sent until some colour has been set; after that, only a byte-for-byte difference
    // from the last sent colour calls color4f.
    if (!s.colorSet || std::memcmp(s.requestedColor, s.appliedColor, sizeof s.appliedColor) == 0)
        return;
    std::memcpy(s.appliedColor, s.requestedColor, sizeof s.appliedColor);
    d.color4f(s.appliedColor[0], s.appliedColor[1], s.appliedColor[2], s.appliedColor[3]);
}

void flushCapabilities(State& s, const Driver& d)
{
    if (!s.capabilitiesDirty)
        return;
    s.capabilitiesDirty = false;
    // The XOR gives exactly the bits to toggle, e.g. requested 0b011 against applied 0b110 enables
    // bit 0, disables bit 2 and leaves bit 1 alone.
    const unsigned changed = s.requestedCapabilities ^ s.appliedCapabilities;
    for (int i = 0; i < capabilityCount; ++i) {
        if (!(changed & bit(i)))
            continue;
        if (s.requestedCapabilities & bit(i))
            d.enable(capabilityTable[i]);
        else
            d.disable(capabilityTable[i]);
    }
    s.appliedCapabilities = s.requestedCapabilities;
}

void flushBlend(State& s, const Driver& d)
{
    // Not sent while blending is off; it follows once Blend is enabled.
    if (s.requestedBlend == s.appliedBlend || !(s.requestedCapabilities & bit(indexOf(Capability::Blend))))
        return;
    // The request packs the source index in the high 16 bits and the destination index in the low
    // 16, e.g. indices 1 and 3 give 0x00010003.
    d.blendFunc(blendFactorTable[s.requestedBlend >> 16], blendFactorTable[s.requestedBlend & 0xFFFF]);
    s.appliedBlend = s.requestedBlend;
}

void flushClientArrays(State& s, const Driver& d)
{
    if (!s.arraysDirty)
        return;
    s.arraysDirty = false;
    // Same XOR scheme as the capabilities, applied to the client array bits.
    const unsigned changed = s.requestedArrays ^ s.appliedArrays;
    for (int i = 0; i < clientArrayCount; ++i) {
        if (!(changed & bit(i)))
            continue;
        if (s.requestedArrays & bit(i))
            d.enableClientState(clientArrayTable[i]);
        else
            d.disableClientState(clientArrayTable[i]);
    }
    s.appliedArrays = s.requestedArrays;
}

// index follows ClientArray order, which is also the order of clientArrayTable. Normals pass no
// component count, because glNormalPointer takes none.
void sendPointer(const Driver& d, int index, const ArraySlot& slot)
{
    const GLenum type = dataTypeTable[indexOf(slot.type)];
    switch (static_cast<ClientArray>(index)) {
    case ClientArray::Vertex:
        d.vertexPointer(slot.components, type, slot.stride, slot.pointer);
        break;
    case ClientArray::TexCoord:
        d.texCoordPointer(slot.components, type, slot.stride, slot.pointer);
        break;
    case ClientArray::Color:
        d.colorPointer(slot.components, type, slot.stride, slot.pointer);
        break;
    case ClientArray::Normal:
        d.normalPointer(type, slot.stride, slot.pointer);
        break;
    }
}

void flushPointers(State& s, const Driver& d)
{
    if (!s.pointersDirty)
        return;
    s.pointersDirty = false;
    for (int i = 0; i < clientArrayCount; ++i) {
        ArraySlot& slot = s.slots[i];
        // A slot changed only in count, type or stride is also resent, because setPointer cleared
        // its applied pointer.
        if (slot.pointer == slot.applied)
            continue;
        slot.applied = slot.pointer;
        sendPointer(d, i, slot);
    }
}

// After resetCache, the markers -1 and 2 match no request, so the first flush always sends both
// values.
void flushDepthAndShade(State& s, const Driver& d)
{
    if (s.requestedDepthMask != s.appliedDepthMask) {
        d.depthMask(s.requestedDepthMask != 0 ? GL_TRUE : GL_FALSE);
        s.appliedDepthMask = s.requestedDepthMask;
    }
    if (s.requestedShade != s.appliedShade) {
        d.shadeModel(shadingModeTable[s.requestedShade]);
        s.appliedShade = s.requestedShade;
    }
}

void flushTextureMatrix(State& s, const Driver& d)
{
    if (!s.texMatrixDirty)
        return;
    s.texMatrixDirty = false;
    // Switches to the texture matrix only to load it, then goes back to the mode the layer
    // records, so later matrix loads reach the right stack.
    d.matrixMode(GL_TEXTURE);
    if (s.texScaleActive)
        d.loadMatrixf(s.texMatrix);
    else
        d.loadIdentity();
    d.matrixMode(matrixModeTable[indexOf(s.matrixMode)]);
}

} // namespace

State& state()
{
    // A function-local static, so the block is built on first use.
    static State block;
    return block;
}

void setIdentity(float m[16])
{
    // In 16 elements the diagonal sits at 0, 5, 10 and 15, the indices divisible by 5.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void resetCache()
{
    State& s = state();
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::memcpy(s.requestedColor, white, sizeof white);
    // Each stack is marked dirty, so flushCurrentMatrix loads identity for the current mode even
    // if OpenGL already holds it.
    for (MatrixStack& stack : s.matrices) {
        setIdentity(stack.current);
        stack.identity = true;
        stack.dirty = true;
        stack.depth = 0;
    }
    s.requestedBlend = 0;
    s.appliedBlend = blendNeverSent;
    s.requestedDepthMask = 1;
    s.appliedDepthMask = depthMaskNeverSent;
    s.requestedShade = indexOf(ShadingMode::Smooth);
    s.appliedShade = shadeNeverSent;
    s.requestedCapabilities = 0;
    s.requestedArrays = 0;
    for (ArraySlot& slot : s.slots)
        slot = ArraySlot();
    // A new context starts in model-view mode with no texture scaling.
    s.matrixMode = MatrixMode::ModelView;
    s.texScaleActive = false;
    s.texMatrixDirty = false;
    for (float& component : s.texScale)
        component = 1.0f;
    setIdentity(s.texMatrix);
    // All bits on lets clear pass every buffer it is asked for.
    s.clearMask = ~0u;
}

void flushCurrentMatrix()
{
    // Only the current mode's stack is sent; a dirty stack of another mode waits until that mode
    // is current at a flush.
    MatrixStack& stack = state().matrices[indexOf(state().matrixMode)];
    if (!stack.dirty)
        return;
    stack.dirty = false;
    if (stack.identity)
        driver().loadIdentity();
    else
        driver().loadMatrixf(stack.current);
}

void flush()
{
    State& s = state();
    const Driver& d = driver();
    // The matrix goes first, while the recorded mode is current; the texture matrix goes last,
    // because it switches modes and then restores them.
    flushCurrentMatrix();
    flushColor(s, d);
    flushCapabilities(s, d);
    flushBlend(s, d);
    flushClientArrays(s, d);
    flushPointers(s, d);
    flushDepthAndShade(s, d);
    flushTextureMatrix(s, d);
}

void enable(Capability capability)
{
    setBit(state().requestedCapabilities, state().capabilitiesDirty, indexOf(capability), true);
}

void disable(Capability capability)
{
    setBit(state().requestedCapabilities, state().capabilitiesDirty, indexOf(capability), false);
}

void enableClientArray(ClientArray array)
{
    setBit(state().requestedArrays, state().arraysDirty, indexOf(array), true);
}

void disableClientArray(ClientArray array)
{
    setBit(state().requestedArrays, state().arraysDirty, indexOf(array), false);
}

void setVertexPointer(int components, DataType type, int stride, const void* pointer)
{
    setPointer(ClientArray::Vertex, components, type, stride, pointer);
}

void setTexCoordPointer(int components, DataType type, int stride, const void* pointer)
{
    setPointer(ClientArray::TexCoord, components, type, stride, pointer);
}

void setColorPointer(int components, DataType type, int stride, const void* pointer)
{
    setPointer(ClientArray::Color, components, type, stride, pointer);
}

void setNormalPointer(DataType type, int stride, const void* pointer)
{
    setPointer(ClientArray::Normal, 3, type, stride, pointer);
}

void setBlendFunc(BlendFactor source, BlendFactor destination)
{
    // Only recorded here; flushBlend sends it once it differs from the applied value and Blend is
    // requested.
    state().requestedBlend
        = (static_cast<uint32_t>(indexOf(source)) << 16) | static_cast<uint32_t>(indexOf(destination));
}

void setDepthMask(bool write)
{
    state().requestedDepthMask = write ? 1 : 0;
}

void setShadingMode(ShadingMode mode)
{
    state().requestedShade = indexOf(mode);
}

void setColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // 1/255, so 0 maps to 0.0 and 255 to 1.0, e.g. 128 gives about 0.502.
    constexpr float perByte = 0.003921569f;
    const float rgba[4] = {r * perByte, g * perByte, b * perByte, a * perByte};
    setColor(rgba);
}

void setColor(const float rgba[4])
{
    std::memcpy(state().requestedColor, rgba, sizeof state().requestedColor);
    // flushColor sends nothing until this flag is true.
    state().colorSet = true;
}

void setTexEnvMode(TexEnvMode mode)
{
    driver().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(texEnvModeTable[indexOf(mode)]));
}

void setMaterial(MaterialParam param, const float values[4])
{
    driver().materialfv(GL_FRONT_AND_BACK, materialParamTable[indexOf(param)], values);
}

void setMaterial(MaterialParam param, float value)
{
    driver().materialf(GL_FRONT_AND_BACK, materialParamTable[indexOf(param)], value);
}

void setViewport(int x, int y, int width, int height)
{
    // Kept in the state block as well as being sent to the driver at once.
    int* viewport = state().viewport;
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = width;
    viewport[3] = height;
    driver().viewport(x, y, width, height);
}

void setClearColor(float r, float g, float b, float a)
{
    driver().clearColor(r, g, b, a);
}

void clear(unsigned flags)
{
    GLbitfield mask = 0;
    if (flags & ClearColorBuffer)
        mask |= GL_COLOR_BUFFER_BIT;
    if (flags & ClearDepthBuffer)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & ClearStencilBuffer)
        mask |= GL_STENCIL_BUFFER_BIT;
    // clearMask drops any buffer the layer disallows, e.g. colour plus depth under a mask without
    // the depth bit clears colour only.
    mask &= state().clearMask;
    const Driver& d = driver();
    // A depth clear obeys the depth-write mask, so writes are opened around it.
    const bool openDepth = (mask & GL_DEPTH_BUFFER_BIT) && state().appliedDepthMask == 0;
    if (openDepth)
        d.depthMask(GL_TRUE);
    d.clear(mask);
    if (openDepth)
        d.depthMask(GL_FALSE);
}

void setScissor(int x, int y, int width, int height)
{
    driver().scissor(x, y, width, height);
}

void resetState()
{
    State& s = state();
    // Together with pointersDirty, this makes flushPointers resend every slot whose pointer is not
    // null; invalidateCache does the same for the other groups, and the flush sends all of them.
    for (ArraySlot& slot : s.slots)
        slot.applied = nullptr;
    s.pointersDirty = true;
    invalidateCache();
    flush();
}

unsigned getError()
{
    return driver().getError();
}

bool readPixels(int x, int y, int width, int height, uint8_t* rgba)
{
    // rgba must hold width × height × 4 bytes, e.g. 4 × 2 pixels need 32.
    if (!hasContext() || rgba == nullptr || width <= 0 || height <= 0)
        return false;
    driver().readPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

namespace {
// The occlusion query of the running pixel count (0: none).
GLuint pixelQuery = 0;
} // namespace

bool beginPixelCount()
{
    // Only one count runs at a time: a second begin while pixelQuery is non-zero returns false, as
    // does a driver that yields name 0.
    if (!hasContext() || pixelQuery != 0)
        return false;
    driver().genQueries(1, &pixelQuery);
    if (pixelQuery == 0)
        return false;
    driver().beginQuery(GL_SAMPLES_PASSED, pixelQuery);
    return true;
}

int64_t endPixelCount()
{
    // -1 means no count is running; otherwise the call waits for the result, deletes the query and
    // frees the slot for the next begin.
    if (pixelQuery == 0)
        return -1;
    driver().endQuery(GL_SAMPLES_PASSED);
    GLuint pixels = 0;
    driver().getQueryObjectuiv(pixelQuery, GL_QUERY_RESULT, &pixels);
    driver().deleteQueries(1, &pixelQuery);
    pixelQuery = 0;
    return pixels;
}

void drawArrays(Primitive primitive, int first, int count)
{
    // Sends every recorded change first, so the draw sees the state the engine asked for.
    flush();
    driver().drawArrays(primitiveTable[indexOf(primitive)], first, count);
}

void drawElements(Primitive primitive, int count, DataType type, const void* indices)
{
    flush();
    driver().drawElements(primitiveTable[indexOf(primitive)], count, dataTypeTable[indexOf(type)], indices);
}

} // namespace JX::RAL
