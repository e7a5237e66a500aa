/*
 * Records a frame's fixed-function OpenGL calls instead of sending them, then redraws only the
 * parts of the window that changed since the frame last shown. attach puts a driver table in front
 * of the current one; its entries (RecorderCalls) keep a logical copy of the draw state and pass
 * calls on to the previous table whenever no frame is being recorded. Between beginFrame and
 * endFrame, each clear and draw becomes a Record: a snapshot of the state, copies of its vertices
 * and indices in one arena, a hash and a pixel box. endFrame pairs these records with the shown
 * frame's marks to find the damage. replayDamage or replayWhole then sends the records clipped to
 * that damage, keepAsShown keeps this frame's marks for the next comparison, and restore brings
 * OpenGL back to the logical state.
 */
#include "render/FrameRecorder.h"

#include "render/RALTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace JX::RAL {

namespace {

// The attached recorder, reached by RecorderCalls because table entries are plain functions with
// no context; null while none is attached, and every RecorderCalls entry dereferences it.
FrameRecorder* active = nullptr;

// Texture names above this are not followed (OpenGL hands out small numbers).
constexpr GLuint followedTextures = 1u << 16;
// Every arena block starts on a multiple of this, so the arrays and indices handed to OpenGL at
// replay sit on boundaries fit for their widest component (8 bytes for GL_DOUBLE).
constexpr size_t arenaAlignment = 8;
// How far ahead the pairing of two frames' calls looks for the next equal pair, in each frame.
constexpr size_t resyncReach = 48;
// Pixels added around a draw call's box: edges, filtering and rounding may reach that far.
constexpr int boxMargin = 2;

// One flag per table position in a 32-bit set, so a table index must stay below 32.
constexpr uint32_t bitOf(int index)
{
    return 1u << index;
}

// The single bits the recorder tests directly in the capability and array sets of a DrawState.
constexpr uint32_t textureBit = bitOf(indexOf(Capability::Texture2D));
constexpr uint32_t scissorBit = bitOf(indexOf(Capability::ScissorTest));
// Depth and lighting need a depth buffer or materials the recorder does not keep.
constexpr uint32_t windowOnlyBits = bitOf(indexOf(Capability::DepthTest)) | bitOf(indexOf(Capability::Lighting));
constexpr uint32_t vertexBit = bitOf(indexOf(ClientArray::Vertex));
constexpr uint32_t colorBit = bitOf(indexOf(ClientArray::Color));
// Normal arrays have a fixed size, so their slot is dispatched apart from the sized arrays.
constexpr int normalSlot = indexOf(ClientArray::Normal);

// Unknown values (index -1) are not followed.
void setBit(uint32_t& set, int index, bool on)
{
    if (index >= 0)
        set = on ? (set | bitOf(index)) : (set & ~bitOf(index));
}

// Linear search; a value's position in the table is also its bit in the state sets, and -1 means
// the value is not followed.
template <size_t N> int indexIn(const GLenum (&table)[N], GLenum value)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i] == value)
            return static_cast<int>(i);
    return -1;
}

// Bytes per component; every type not listed, such as GL_FLOAT, GL_INT or GL_UNSIGNED_INT, counts
// as 4.
size_t typeSize(GLenum type)
{
    switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
        return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
        return 2;
    case GL_DOUBLE:
        return 8;
    default:
        return 4;
    }
}

// Copying through memcpy reads a value from any byte address without alignment or aliasing
// trouble.
template <typename T> T load(const uint8_t* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Converts one vertex component to float without normalising: an unsigned byte of 255 gives
// 255.0f, as a position must.
float component(const uint8_t* bytes, GLenum type)
{
    switch (type) {
    case GL_UNSIGNED_BYTE:
        return float(*bytes);
    case GL_BYTE:
        return float(load<int8_t>(bytes));
    case GL_SHORT:
        return float(load<int16_t>(bytes));
    case GL_UNSIGNED_SHORT:
        return float(load<uint16_t>(bytes));
    case GL_INT:
        return float(load<int32_t>(bytes));
    case GL_UNSIGNED_INT:
        return float(load<uint32_t>(bytes));
    case GL_DOUBLE:
        return float(load<double>(bytes));
    default:
        return load<float>(bytes);
    }
}

// Index types other than bytes and shorts are read as 32-bit.
uint32_t indexAt(const void* indices, GLenum type, size_t i)
{
    const auto* bytes = static_cast<const uint8_t*>(indices);
    switch (type) {
    case GL_UNSIGNED_BYTE:
        return bytes[i];
    case GL_UNSIGNED_SHORT:
        return load<uint16_t>(bytes + i * 2);
    default:
        return load<uint32_t>(bytes + i * 4);
    }
}

// Writes at the same width it reads. Rebased indices only get smaller, so the narrowing never cuts
// a value that fitted before.
void storeIndex(uint8_t* out, GLenum type, size_t i, uint32_t value)
{
    switch (type) {
    case GL_UNSIGNED_BYTE:
        out[i] = static_cast<uint8_t>(value);
        break;
    case GL_UNSIGNED_SHORT: {
        const auto narrow = static_cast<uint16_t>(value);
        std::memcpy(out + i * 2, &narrow, 2);
        break;
    }
    default:
        std::memcpy(out + i * 4, &value, 4);
        break;
    }
}

// Mixes whole 8-byte words with a multiply and shift, and the rest in a final word that starts
// from the size. For one zero byte the tail is 1 << 8 = 256; for two it is 2 << 16, so the two
// inputs hash apart. The incoming hash chains several pieces in order.
uint64_t hashBytes(uint64_t hash, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    auto mix = [&hash](uint64_t word) {
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    };
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
        mix(load<uint64_t>(bytes + i));
    uint64_t tail = size;
    for (; i < size; ++i)
        tail = (tail << 8) | bytes[i];
    mix(tail);
    return hash;
}

// Hashes the raw bytes of a value, so the same bytes always give the same hash.
template <typename T> uint64_t hashValue(uint64_t hash, const T& value)
{
    return hashBytes(hash, &value, sizeof value);
}

// Turns OpenGL's x, y, width, height into corners: {10, 20, 30, 40} becomes x0 10, y0 20, x1 40,
// y1 60.
PixelRect rectOf(const GLint box[4])
{
    return {box[0], box[1], box[0] + box[2], box[1] + box[3]};
}

// loadMatrix compares its argument's address with this table to send loadIdentity rather than a
// full matrix.
const float identityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

// The entry points of the recorder's table; each reaches the attached recorder.
struct RecorderCalls {
    static FrameRecorder& r() { return *active; }
    static const Driver& next() { return active->next_; }
    // While no frame is recorded, every state call passes straight to OpenGL as well as into the
    // logical state.
    static bool sending() { return !active->recording_; }

    static void enable(GLenum cap) { r().setCapability(cap, true); }
    static void disable(GLenum cap) { r().setCapability(cap, false); }
    static void enableClientState(GLenum array) { r().setArray(array, true); }
    static void disableClientState(GLenum array) { r().setArray(array, false); }
    static void vertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
    {
        r().setPointer(indexOf(ClientArray::Vertex), size, type, stride, pointer);
    }
    static void texCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
    {
        r().setPointer(indexOf(ClientArray::TexCoord), size, type, stride, pointer);
    }
    static void colorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
    {
        r().setPointer(indexOf(ClientArray::Color), size, type, stride, pointer);
    }
    static void normalPointer(GLenum type, GLsizei stride, const void* pointer)
    {
        // Normals always have three components; storing 3 lets the copies and hashes count them
        // like the sized arrays.
        r().setPointer(normalSlot, 3, type, stride, pointer);
    }
    static void blendFunc(GLenum source, GLenum destination)
    {
        // While recording, only the logical state changes; the snapshot carries the value, and
        // apply sends it at replay.
        r().logical_.blend[0] = source;
        r().logical_.blend[1] = destination;
        if (sending())
            next().blendFunc(source, destination);
    }
    static void depthMask(GLboolean flag)
    {
        r().logical_.depthMask = flag;
        if (sending())
            next().depthMask(flag);
    }
    static void shadeModel(GLenum mode)
    {
        r().logical_.shadeModel = mode;
        if (sending())
            next().shadeModel(mode);
    }
    // Keeps four values in the state, and sends them when no frame is recorded.
    template <typename T, typename A, typename Send> static void keep(T (&kept)[4], A a, A b, A c, A d, Send send)
    {
        kept[0] = a;
        kept[1] = b;
        kept[2] = c;
        kept[3] = d;
        if (sending())
            send(a, b, c, d);
    }
    static void color4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
    {
        keep(r().logical_.color, red, green, blue, alpha, next().color4f);
    }
    static void texEnvi(GLenum target, GLenum pname, GLint param)
    {
        // Only the environment mode is followed. Other parameters always go straight to OpenGL,
        // even in the middle of a frame.
        if (pname == GL_TEXTURE_ENV_MODE)
            r().logical_.texEnvMode = param;
        if (sending() || pname != GL_TEXTURE_ENV_MODE)
            next().texEnvi(target, pname, param);
    }
    // Materials are not kept per draw call: a frame that sets them is drawn into the window.
    static void materialfv(GLenum face, GLenum pname, const GLfloat* params)
    {
        // Set only while recording. The call itself always reaches OpenGL, since no record holds
        // it.
        r().needsWindow_ |= !sending();
        next().materialfv(face, pname, params);
    }
    static void materialf(GLenum face, GLenum pname, GLfloat param)
    {
        r().needsWindow_ |= !sending();
        next().materialf(face, pname, param);
    }
    static void viewport(GLint x, GLint y, GLsizei width, GLsizei height)
    {
        keep(r().logical_.viewport, x, y, width, height, next().viewport);
    }
    static void clearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
    {
        keep(r().logical_.clearColor, red, green, blue, alpha, next().clearColor);
    }
    static void clear(GLbitfield mask)
    {
        // Recorded with its state, to be sent at replay.
        if (sending())
            next().clear(mask);
        else
            r().recordClear(mask);
    }
    static void scissor(GLint x, GLint y, GLsizei width, GLsizei height)
    {
        keep(r().logical_.scissor, x, y, width, height, next().scissor);
    }
    static void matrixMode(GLenum mode)
    {
        // An unknown mode still reaches OpenGL when sending, but matrixMode_ keeps pointing at the
        // last known slot.
        const int index = indexIn(matrixModeTable, mode);
        if (index >= 0)
            r().matrixMode_ = index;
        if (sending())
            next().matrixMode(mode);
    }
    // Passing the shared identity table lets loadMatrix recognise it by address.
    static void loadIdentity() { r().loadMatrix(identityMatrix); }
    static void loadMatrixf(const GLfloat* m) { r().loadMatrix(m); }
    static void genTextures(GLsizei n, GLuint* names)
    {
        // Forwarded first so that names holds the new names before they are followed.
        next().genTextures(n, names);
        for (GLsizei i = 0; i < n; ++i)
            if (FrameRecorder::TextureInfo* info = r().texture(names[i])) {
                // A new name starts from default parameters marked known, so snapshot never
                // queries it; the generation bump keeps records that drew an earlier texture under
                // this name from matching.
                info->logical = info->sent = FrameRecorder::TextureParams {};
                info->known = true;
                ++info->generation;
            }
    }
    static void deleteTextures(GLsizei n, const GLuint* names)
    {
        // The generation bump makes a later record that uses the reused name hash differently from
        // one that drew the old texture.
        next().deleteTextures(n, names);
        for (GLsizei i = 0; i < n; ++i)
            r().textureChanged(names[i]);
    }
    static void bindTexture(GLenum target, GLuint name)
    {
        // Binding always reaches OpenGL at once, even while recording, so snapshot's parameter
        // queries read the texture it names.
        next().bindTexture(target, name);
        r().bindTexture(name);
    }
    static void texImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
        GLint border, GLenum format, GLenum type, const void* pixels)
    {
        // New pixels bump the bound texture's generation, so records drawing it no longer match
        // the shown frame and become damage.
        next().texImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
        r().textureChanged(r().logical_.texture);
    }
    static void texParameteri(GLenum target, GLenum pname, GLint param)
    {
        next().texParameteri(target, pname, param);
        // Parameter calls reach OpenGL at once, so textureParameter marks the new value as both
        // logical and sent.
        r().textureParameter(pname, param);
    }
    // What the recorder knows ends with the context: it steps aside, and the next frame starts
    // it again on the new one.
    static void deleteContext(void* context)
    {
        // Read before detach clears active, after which next() would no longer reach this
        // recorder.
        const auto remove = next().deleteContext;
        r().detach();
        remove(context);
    }
    static void drawArrays(GLenum mode, GLint first, GLsizei count)
    {
        if (sending())
            next().drawArrays(mode, first, count);
        else
            r().recordDraw(mode, first, count, 0, nullptr);
    }
    static void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
    {
        if (sending())
            next().drawElements(mode, count, type, indices);
        else
            r().recordDraw(mode, 0, count, type != 0 ? type : GL_UNSIGNED_INT, indices);
    }
};

FrameRecorder::~FrameRecorder()
{
    // Takes the table out of the driver so no entry reaches a recorder that is gone.
    detach();
}

void FrameRecorder::attach()
{
    // Does nothing unless this recorder is already the active one.
    detach();
    previous_ = &driver();
    // Both next_ and the base of table_ are the current table, so every call not overridden below
    // goes straight to the previous driver.
    next_ = *previous_;
    table_ = next_;
    table_.enable = RecorderCalls::enable;
    table_.disable = RecorderCalls::disable;
    table_.enableClientState = RecorderCalls::enableClientState;
    table_.disableClientState = RecorderCalls::disableClientState;
    table_.vertexPointer = RecorderCalls::vertexPointer;
    table_.texCoordPointer = RecorderCalls::texCoordPointer;
    table_.colorPointer = RecorderCalls::colorPointer;
    table_.normalPointer = RecorderCalls::normalPointer;
    table_.blendFunc = RecorderCalls::blendFunc;
    table_.depthMask = RecorderCalls::depthMask;
    table_.shadeModel = RecorderCalls::shadeModel;
    table_.color4f = RecorderCalls::color4f;
    table_.texEnvi = RecorderCalls::texEnvi;
    table_.materialfv = RecorderCalls::materialfv;
    table_.materialf = RecorderCalls::materialf;
    table_.viewport = RecorderCalls::viewport;
    table_.clearColor = RecorderCalls::clearColor;
    table_.clear = RecorderCalls::clear;
    table_.scissor = RecorderCalls::scissor;
    table_.matrixMode = RecorderCalls::matrixMode;
    table_.loadIdentity = RecorderCalls::loadIdentity;
    table_.loadMatrixf = RecorderCalls::loadMatrixf;
    table_.genTextures = RecorderCalls::genTextures;
    table_.deleteTextures = RecorderCalls::deleteTextures;
    table_.bindTexture = RecorderCalls::bindTexture;
    table_.texImage2D = RecorderCalls::texImage2D;
    table_.texParameteri = RecorderCalls::texParameteri;
    table_.drawArrays = RecorderCalls::drawArrays;
    table_.drawElements = RecorderCalls::drawElements;
    table_.deleteContext = RecorderCalls::deleteContext;
    // Set before installing, so a call that reaches the new table finds the recorder.
    active = this;
    installDriver(&table_);
    // Reads through next_, which goes past the recorder's own table.
    readState();
    // With no shown frame, the next endFrame damages the whole window.
    shownValid_ = false;
}

void FrameRecorder::detach()
{
    // Only the attached recorder may undo the attachment.
    if (active != this)
        return;
    recording_ = false;
    // The previous table is put back only while this table is still the one installed; a table
    // installed after it is left alone.
    if (attached())
        installDriver(previous_);
    active = nullptr;
    previous_ = nullptr;
}

bool FrameRecorder::attached() const
{
    return active == this && &driver() == &table_;
}

// What OpenGL holds now; the array pointers come with the render layer's next flush, as
// resetState sends them all.
void FrameRecorder::readState()
{
    const Driver& d = next_;
    DrawState& s = logical_;
    // Starts from defaults so fields OpenGL is not asked about, such as the array formats, do not
    // keep old values.
    s = DrawState {};
    GLint value = 0;
    for (int i = 0; i < capabilityCount; ++i) {
        d.getIntegerv(capabilityTable[i], &value);
        if (value)
            s.capabilities |= bitOf(i);
    }
    for (int i = 0; i < clientArrayCount; ++i) {
        d.getIntegerv(clientArrayTable[i], &value);
        if (value)
            s.arrays |= bitOf(i);
    }
    GLint blend = 0;
    d.getIntegerv(GL_BLEND_SRC, &blend);
    s.blend[0] = static_cast<GLenum>(blend);
    d.getIntegerv(GL_BLEND_DST, &blend);
    s.blend[1] = static_cast<GLenum>(blend);
    d.getIntegerv(GL_DEPTH_WRITEMASK, &s.depthMask);
    GLint shade = 0;
    d.getIntegerv(GL_SHADE_MODEL, &shade);
    s.shadeModel = static_cast<GLenum>(shade);
    d.getFloatv(GL_CURRENT_COLOR, s.color);
    // The render layer sets the texture environment once, with the context.
    s.texEnvMode = GL_MODULATE;
    d.getIntegerv(GL_VIEWPORT, s.viewport);
    d.getIntegerv(GL_SCISSOR_BOX, s.scissor);
    d.getFloatv(GL_COLOR_CLEAR_VALUE, s.clearColor);
    const GLenum matrixQueries[matrixModeCount] = {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX, GL_TEXTURE_MATRIX};
    for (int i = 0; i < matrixModeCount; ++i)
        d.getFloatv(matrixQueries[i], s.matrices[i]);
    GLint mode = GL_MODELVIEW;
    d.getIntegerv(GL_MATRIX_MODE, &mode);
    // A mode not in the table falls back to the first table entry.
    matrixMode_ = std::max(indexIn(matrixModeTable, static_cast<GLenum>(mode)), 0);
    GLint bound = 0;
    d.getIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    s.texture = static_cast<GLuint>(bound);
    for (ArrayPointer& pointer : pointers_)
        pointer = ArrayPointer {};
    // Textures made before now are asked for their parameters when first drawn.
    for (TextureInfo& info : textures_)
        info.known = false;
}

void FrameRecorder::setCapability(GLenum capability, bool on)
{
    const int index = indexIn(capabilityTable, capability);
    setBit(logical_.capabilities, index, on);
    // A capability the recorder does not follow has no place in the snapshot, so it must reach
    // OpenGL at once, even mid-frame.
    if (!recording_ || index < 0)
        (on ? next_.enable : next_.disable)(capability);
}

void FrameRecorder::setArray(GLenum array, bool on)
{
    const int index = indexIn(clientArrayTable, array);
    setBit(logical_.arrays, index, on);
    // As with capabilities, an array the table does not know goes through at once.
    if (!recording_ || index < 0)
        (on ? next_.enableClientState : next_.disableClientState)(array);
}

void FrameRecorder::setPointer(int slot, GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    // Always kept; during a frame the pointed-at data is copied at each draw, and the pointer is
    // sent again by restore.
    pointers_[slot] = {size, type, stride, pointer};
    if (!recording_)
        sendPointer(slot, pointers_[slot]);
}

void FrameRecorder::sendPointer(int slot, const ArrayPointer& p) const
{
    // Any slot other than normal, vertex or texture coordinate is sent as the colour array.
    if (slot == normalSlot)
        next_.normalPointer(p.type, p.stride, p.pointer);
    else if (slot == indexOf(ClientArray::Vertex))
        next_.vertexPointer(p.size, p.type, p.stride, p.pointer);
    else if (slot == indexOf(ClientArray::TexCoord))
        next_.texCoordPointer(p.size, p.type, p.stride, p.pointer);
    else
        next_.colorPointer(p.size, p.type, p.stride, p.pointer);
}

void FrameRecorder::loadMatrix(const GLfloat* m)
{
    // Stored in the slot of the current matrix mode, for snapshots and restore.
    std::memcpy(logical_.matrices[matrixMode_], m, sizeof logical_.matrices[0]);
    if (recording_)
        return;
    if (m == identityMatrix)
        next_.loadIdentity();
    else
        next_.loadMatrixf(m);
}

void FrameRecorder::bindTexture(GLuint name)
{
    // Only logical; RecorderCalls has already sent the bind.
    logical_.texture = name;
}

void FrameRecorder::textureParameter(GLenum name, GLint value)
{
    // Applies to the logically bound texture; names that are not followed are ignored.
    TextureInfo* info = texture(logical_.texture);
    if (!info)
        return;
    TextureParams& params = info->logical;
    switch (name) {
    case GL_TEXTURE_MIN_FILTER:
        params.minFilter = value;
        break;
    case GL_TEXTURE_MAG_FILTER:
        params.magFilter = value;
        break;
    case GL_TEXTURE_WRAP_S:
        params.wrapS = value;
        break;
    case GL_TEXTURE_WRAP_T:
        params.wrapT = value;
        break;
    // Only the two filters and the two wrap modes are followed; other parameters change nothing
    // here.
    default:
        return;
    }
    // The call has already reached OpenGL, so the sent copy matches.
    info->sent = params;
}

void FrameRecorder::textureChanged(GLuint name)
{
    if (TextureInfo* info = texture(name))
        ++info->generation;
}

// Grows the list on demand: name 10 on an empty list resizes it to 11 entries. A returned pointer
// stays valid only until a later call grows the list. Names at or above followedTextures give
// null.
FrameRecorder::TextureInfo* FrameRecorder::texture(GLuint name)
{
    if (name >= followedTextures)
        return nullptr;
    if (name >= textures_.size())
        textures_.resize(name + 1);
    return &textures_[name];
}

void FrameRecorder::beginFrame(int width, int height)
{
    // Records and arena are per frame; marks_ and shown_ keep what the comparison needs.
    records_.clear();
    arena_.clear();
    needsWindow_ = false;
    width_ = width;
    height_ = height;
    // From here on, state calls are kept rather than sent, and draws and clears are recorded.
    recording_ = true;
}

PixelRect FrameRecorder::frameBounds() const
{
    return {0, 0, width_, height_};
}

size_t FrameRecorder::reserveArena(size_t bytes)
{
    // Rounds the end up to arenaAlignment: with 13 bytes used, the block starts at 16. The resize
    // may move the arena, so pointers into it must be taken after reserving.
    const size_t offset = (arena_.size() + arenaAlignment - 1) / arenaAlignment * arenaAlignment;
    arena_.resize(offset + bytes);
    return offset;
}

void FrameRecorder::snapshot(DrawState& state, bool clear)
{
    // A clear uses only the scissor, depth mask and clear colour. Keeping nothing else lets two
    // equal clears hash alike whatever else changed.
    if (clear) {
        state = DrawState {};
        state.capabilities = logical_.capabilities & scissorBit;
        state.depthMask = logical_.depthMask;
        std::memcpy(state.clearColor, logical_.clearColor, sizeof state.clearColor);
        if (state.capabilities & scissorBit)
            std::memcpy(state.scissor, logical_.scissor, sizeof state.scissor);
        return;
    }
    // A draw keeps the whole state but zeroes fields it cannot use, so they do not change its
    // hash: the clear colour, the scissor box while scissoring is off, the current colour under a
    // colour array, and the texture while texturing is off.
    state = logical_;
    std::fill_n(state.clearColor, 4, 0.0f);
    for (int i = 0; i < clientArrayCount; ++i)
        if (state.arrays & bitOf(i)) {
            // Array formats are snapshotted because apply sends the packed copies with them.
            state.arrayFormat[i][0] = pointers_[i].size;
            state.arrayFormat[i][1] = static_cast<GLint>(pointers_[i].type);
        }
    if (!(state.capabilities & scissorBit))
        std::fill_n(state.scissor, 4, 0);
    if (state.arrays & colorBit)
        std::fill_n(state.color, 4, 0.0f);
    if (!(state.capabilities & textureBit)) {
        state.texture = 0;
        return;
    }
    TextureInfo* info = texture(state.texture);
    if (!info) {
        // An unfollowed texture gets a fresh generation each time, so its records never match the
        // shown frame and are always damage.
        state.textureGeneration = ++untrackedGeneration_;
        return;
    }
    if (!info->known) {
        // The texture is bound in OpenGL too: texture calls go through at once.
        next_.getTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &info->logical.minFilter);
        next_.getTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &info->logical.magFilter);
        next_.getTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &info->logical.wrapS);
        next_.getTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &info->logical.wrapT);
        info->sent = info->logical;
        info->known = true;
    }
    state.textureParams = info->logical;
    state.textureGeneration = info->generation;
}

void FrameRecorder::recordClear(GLbitfield mask)
{
    // A reference into records_, valid until the next emplace_back.
    Record& record = records_.emplace_back();
    snapshot(record.state, true);
    record.clearMask = mask;
    // Covers the whole frame, or only its scissored part.
    record.box = frameBounds();
    if (record.state.capabilities & scissorBit)
        record.box = intersection(record.box, rectOf(record.state.scissor));
    record.hash = hashValue(hashValue(0, record.state), mask);
}

void FrameRecorder::recordDraw(GLenum primitive, GLint first, GLsizei count, GLenum indexType, const void* indices)
{
    Record& record = records_.emplace_back();
    snapshot(record.state, false);
    record.primitive = primitive;
    // A negative count draws nothing, as in OpenGL.
    record.count = std::max<GLsizei>(count, 0);
    // Depth testing or lighting makes the frame need the window, whatever the damage.
    needsWindow_ |= (record.state.capabilities & windowOnlyBits) != 0;
    uint64_t hash = hashValue(hashValue(hashValue(0, record.state), primitive), record.count);
    GLsizei vertexCount = record.count;
    // Indexed draws with no client index pointer have nothing to copy, so nothing is drawn at
    // replay.
    if (indexType != 0 && !indices)
        record.count = 0;
    if (indexType != 0 && record.count > 0) {
        // With indices {5, 7, 6}: lowest 5, highest 7, stored {0, 2, 1}, and the vertices copied
        // are 5 to 7, so first is 5 and vertexCount 3.
        uint32_t lowest = std::numeric_limits<uint32_t>::max();
        uint32_t highest = 0;
        for (GLsizei i = 0; i < record.count; ++i) {
            const uint32_t index = indexAt(indices, indexType, size_t(i));
            lowest = std::min(lowest, index);
            highest = std::max(highest, index);
        }
        // The vertices from the lowest index on are copied, so the indices count from there.
        const size_t bytes = typeSize(indexType) * size_t(record.count);
        record.indexType = indexType;
        record.indexOffset = reserveArena(bytes);
        for (GLsizei i = 0; i < record.count; ++i)
            storeIndex(arena_.data() + record.indexOffset, indexType, size_t(i),
                indexAt(indices, indexType, size_t(i)) - lowest);
        // Hashes the rebased indices, so the same shape drawn from another part of a shared array
        // still matches.
        hash = hashBytes(hash, arena_.data() + record.indexOffset, bytes);
        first = static_cast<GLint>(lowest);
        vertexCount = static_cast<GLsizei>(highest - lowest + 1);
    }
    if (!copyArrays(record, first, vertexCount)) {
        // Nothing to draw from: OpenGL would not draw it either.
        record.count = 0;
        record.box = {};
        record.hash = hash;
        return;
    }
    // The copied vertex data goes into the hash, so moved or recoloured geometry makes a mismatch.
    for (int i = 0; i < clientArrayCount; ++i)
        if (record.state.arrays & bitOf(i))
            hash = hashBytes(hash, arena_.data() + record.arrayOffset[i],
                size_t(vertexCount) * size_t(pointers_[i].size) * typeSize(pointers_[i].type));
    record.hash = hash;
    // Boxes are found from the copied vertex positions, after the hash is complete.
    findBox(record, vertexCount);
}

bool FrameRecorder::copyArrays(Record& record, GLint first, GLsizei count)
{
    // A draw needs the vertex array enabled, at least one vertex and a non-negative first vertex.
    if (!(record.state.arrays & vertexBit) || count <= 0 || first < 0)
        return false;
    for (int i = 0; i < clientArrayCount; ++i) {
        if (!(record.state.arrays & bitOf(i)))
            continue;
        const ArrayPointer& pointer = pointers_[i];
        if (!pointer.pointer)
            return false;
        const size_t element = size_t(pointer.size) * typeSize(pointer.type);
        // A zero stride means tightly packed, as in OpenGL.
        const size_t stride = pointer.stride > 0 ? size_t(pointer.stride) : element;
        record.arrayOffset[i] = reserveArena(element * size_t(count));
        // Copies vertices first to first + count - 1 into packed form: two floats with a stride of
        // 16 copy 8 bytes per vertex, one vertex at a time.
        const auto* from = static_cast<const uint8_t*>(pointer.pointer) + stride * size_t(first);
        uint8_t* to = arena_.data() + record.arrayOffset[i];
        if (stride == element) {
            std::memcpy(to, from, element * size_t(count));
            continue;
        }
        for (GLsizei v = 0; v < count; ++v)
            std::memcpy(to + element * size_t(v), from + stride * size_t(v), element);
    }
    return true;
}

void FrameRecorder::findBox(Record& record, GLsizei vertexCount) const
{
    const DrawState& s = record.state;
    // The box can never leave the frame, the viewport or, when enabled, the scissor.
    PixelRect limit = intersection(frameBounds(), rectOf(s.viewport));
    if (s.capabilities & scissorBit)
        limit = intersection(limit, rectOf(s.scissor));
    float m[16];
    // m combines the projection and model-view matrices; the loop below reads it by column (m[4 *
    // column + row]). The texture matrix plays no part in where pixels land.
    multiplyMatrices(m, s.matrices[indexOf(MatrixMode::Projection)], s.matrices[indexOf(MatrixMode::ModelView)]);
    const ArrayPointer& pointer = pointers_[indexOf(ClientArray::Vertex)];
    const size_t size = typeSize(pointer.type);
    const uint8_t* vertex = arena_.data() + record.arrayOffset[indexOf(ClientArray::Vertex)];
    float low[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float high[2] = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    // The copy is packed, so each vertex starts size × components bytes after the last.
    for (GLsizei v = 0; v < vertexCount; ++v, vertex += size * size_t(pointer.size)) {
        float p[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // Missing components keep the defaults z 0 and w 1, so a two-component vertex is projected
        // as (x, y, 0, 1).
        for (int c = 0; c < std::min(pointer.size, 4); ++c)
            p[c] = component(vertex + size * size_t(c), pointer.type);
        float clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row] * p[3];
        if (!(clip[3] > 1e-6f)) {
            // Behind the eye or degenerate: assume the whole viewport.
            record.box = limit;
            return;
        }
        // Window coordinates from normalised device coordinates: with viewport {0, 0, 800, 600},
        // an x/w of 0 lands on 0 + 1 × 0.5 × 800 = 400.
        const float x = float(s.viewport[0]) + (clip[0] / clip[3] + 1.0f) * 0.5f * float(s.viewport[2]);
        const float y = float(s.viewport[1]) + (clip[1] / clip[3] + 1.0f) * 0.5f * float(s.viewport[3]);
        if (!std::isfinite(x) || !std::isfinite(y)) {
            record.box = limit;
            return;
        }
        low[0] = std::min(low[0], x);
        low[1] = std::min(low[1], y);
        high[0] = std::max(high[0], x);
        high[1] = std::max(high[1], y);
    }
    // Far outside the window the float box only needs to stay outside it.
    const float reach = 1e8f;
    // Clamping keeps the float-to-int conversion in range; 1e8 is far outside any window and still
    // fits an int.
    auto toPixel = [reach](float value) { return int(std::clamp(value, -reach, reach)); };
    // Floor and ceil, then boxMargin more on each side: a vertex span of 10.3 to 20.6 gives 8 to
    // 23.
    const PixelRect box = {toPixel(std::floor(low[0])) - boxMargin, toPixel(std::floor(low[1])) - boxMargin,
        toPixel(std::ceil(high[0])) + boxMargin, toPixel(std::ceil(high[1])) + boxMargin};
    record.box = intersection(box, limit);
}

void FrameRecorder::endFrame(bool whole)
{
    // Later state calls pass straight through again.
    recording_ = false;
    marks_.clear();
    // Marks keep only box and hash, which is all the comparison with the next frame needs.
    for (const Record& record : records_)
        marks_.push_back({record.box, record.hash});
    damage_.clear();
    const PixelRect bounds = frameBounds();
    // A whole redraw is needed when asked for, with no frame shown yet, or when the size changed.
    if (whole || !shownValid_ || shownWidth_ != width_ || shownHeight_ != height_) {
        damage_.add(bounds, bounds);
        return;
    }
    findDamage(bounds);
}

// Pairs the calls of the shown frame with this one's in order, equal with equal; the calls left
// unpaired are damage where they were and where they are. Any such pairing is sound: a pixel
// outside every unpaired box is covered by the same paired calls in the same order in both
// frames. Where the two differ, the pairing resumes at the nearest equal pair, so a call added
// or dropped in the middle (a flap more on a reel) leaves the calls after it undamaged.
void FrameRecorder::findDamage(const PixelRect& bounds)
{
    const size_t before = shown_.size();
    const size_t now = marks_.size();
    size_t i = 0;
    size_t j = 0;
    while (i < before && j < now) {
        // Once the whole window is damaged, no pairing can add to it.
        if (damage_.covers(bounds))
            return;
        // Equal marks mean the same box and the same hash.
        if (shown_[i] == marks_[j]) {
            ++i;
            ++j;
            continue;
        }
        // Without a nearer equal pair, one call is dropped from each side and both become damage.
        size_t skipBefore = 1;
        size_t skipNow = 1;
        bool found = false;
        // Tries skips in order of their total, fewest shown calls first within a total, up to
        // resyncReach on each side. With shown [A, B, C] and now [A, X, B, C], the first try at X
        // pairs B with B, so only X is damage.
        for (size_t reach = 1; reach <= 2 * resyncReach && !found; ++reach)
            for (size_t a = reach > resyncReach ? reach - resyncReach : 0; a <= std::min(reach, resyncReach); ++a) {
                const size_t b = reach - a;
                if (i + a < before && j + b < now && shown_[i + a] == marks_[j + b]) {
                    skipBefore = a;
                    skipNow = b;
                    found = true;
                    break;
                }
            }
        for (; skipBefore > 0 && i < before; --skipBefore)
            damage_.add(shown_[i++].box, bounds);
        for (; skipNow > 0 && j < now; --skipNow)
            damage_.add(marks_[j++].box, bounds);
    }
    // Whatever is left past the end of either list is damage.
    for (; i < before; ++i)
        damage_.add(shown_[i].box, bounds);
    for (; j < now; ++j)
        damage_.add(marks_[j].box, bounds);
}

void FrameRecorder::keepAsShown()
{
    // The previous shown marks land in marks_, which the next endFrame clears.
    shown_.swap(marks_);
    shownValid_ = true;
    shownWidth_ = width_;
    shownHeight_ = height_;
}

void FrameRecorder::replayDamage()
{
    // Sends the damage found by endFrame.
    replay(damage_);
}

void FrameRecorder::replayWhole()
{
    DamageRects whole;
    // A whole-window replay, for when the damage is not used.
    whole.add(frameBounds(), frameBounds());
    replay(whole);
}

void FrameRecorder::replay(const DamageRects& rects)
{
    // Other code may have changed OpenGL since the last replay, so everything counts as unsent and
    // the first record sends it all.
    sentKnown_ = false;
    sentColorKnown_ = false;
    sentTextureKnown_ = false;
    sentScissor_ = {};
    // -1 matches neither on nor off, so the first clipTo always sends the scissor test.
    sentScissorOn_ = -1;
    for (size_t k = 0; k < rects.count(); ++k) {
        const PixelRect& rect = rects[k];
        // Each rectangle replays, in frame order, every record whose box meets it.
        for (const Record& record : records_) {
            if (!meets(record.box, rect))
                continue;
            // Clipped to the rectangle and, where the record scissors, to its own box too.
            PixelRect clip = rect;
            if (record.state.capabilities & scissorBit)
                clip = intersection(clip, rectOf(record.state.scissor));
            if (clip.empty())
                continue;
            apply(record);
            clipTo(clip);
            draw(record);
        }
    }
}

void FrameRecorder::clipTo(const PixelRect& clip)
{
    // The scissor test is turned off when the clip is the whole frame; during replay the scissor
    // belongs to this method alone.
    const int on = clip != frameBounds();
    if (on != sentScissorOn_) {
        (on ? next_.enable : next_.disable)(GL_SCISSOR_TEST);
        sentScissorOn_ = on;
    }
    if (on && clip != sentScissor_) {
        next_.scissor(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
        sentScissor_ = clip;
    }
}

void FrameRecorder::apply(const Record& record)
{
    const DrawState& s = record.state;
    // After restore or at the start of a replay, nothing sent is trusted, so every field is sent.
    const bool all = !sentKnown_;
    if (record.clearMask) {
        if (all || std::memcmp(s.clearColor, sent_.clearColor, sizeof s.clearColor) != 0) {
            next_.clearColor(s.clearColor[0], s.clearColor[1], s.clearColor[2], s.clearColor[3]);
            std::memcpy(sent_.clearColor, s.clearColor, sizeof s.clearColor);
        }
        if (all || s.depthMask != sent_.depthMask) {
            next_.depthMask(static_cast<GLboolean>(s.depthMask));
            sent_.depthMask = s.depthMask;
        }
        // A clear uses nothing else; while the rest is not known the next draw sends it all.
        return;
    }
    // The scissor bit is skipped because clipTo sets the scissor test for each rectangle.
    for (int i = 0; i < capabilityCount; ++i) {
        const uint32_t bit = bitOf(i);
        if (bit != scissorBit && (all || ((s.capabilities ^ sent_.capabilities) & bit)))
            ((s.capabilities & bit) ? next_.enable : next_.disable)(capabilityTable[i]);
    }
    for (int i = 0; i < clientArrayCount; ++i) {
        const uint32_t bit = bitOf(i);
        if (all || ((s.arrays ^ sent_.arrays) & bit))
            ((s.arrays & bit) ? next_.enableClientState : next_.disableClientState)(clientArrayTable[i]);
    }
    // Pointers are always sent, since each record's copies sit at their own arena offsets.
    for (int i = 0; i < clientArrayCount; ++i) {
        if (!(s.arrays & bitOf(i)))
            continue;
        // The copies are packed: no stride.
        sendPointer(i, {s.arrayFormat[i][0], static_cast<GLenum>(s.arrayFormat[i][1]), 0,
                           arena_.data() + record.arrayOffset[i]});
    }
    if (all || s.blend[0] != sent_.blend[0] || s.blend[1] != sent_.blend[1])
        next_.blendFunc(s.blend[0], s.blend[1]);
    if (all || s.depthMask != sent_.depthMask)
        next_.depthMask(static_cast<GLboolean>(s.depthMask));
    if (all || s.shadeModel != sent_.shadeModel)
        next_.shadeModel(s.shadeModel);
    // The current colour matters only without a colour array, and is tracked apart because a
    // colour array leaves it undefined.
    if (!(s.arrays & colorBit) && (!sentColorKnown_ || std::memcmp(s.color, sent_.color, sizeof s.color) != 0)) {
        next_.color4f(s.color[0], s.color[1], s.color[2], s.color[3]);
        sentColorKnown_ = true;
    }
    if (all || s.texEnvMode != sent_.texEnvMode)
        next_.texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, s.texEnvMode);
    if (all || std::memcmp(s.viewport, sent_.viewport, sizeof s.viewport) != 0)
        next_.viewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    // Only matrices that differ are sent; sendMatrix switches the mode as needed.
    for (int i = 0; i < matrixModeCount; ++i)
        if (all || std::memcmp(s.matrices[i], sent_.matrices[i], sizeof s.matrices[i]) != 0)
            sendMatrix(i, s.matrices[i]);
    applyTexture(s);
    // The clear colour keeps what was last sent, and so does the colour after a colour array,
    // which leaves OpenGL's current colour undefined.
    GLfloat clearColor[4];
    GLfloat color[4];
    std::memcpy(clearColor, sent_.clearColor, sizeof clearColor);
    std::memcpy(color, sent_.color, sizeof color);
    // The snapshot's zeroed clear colour, and its colour under a colour array, must not replace
    // what OpenGL really holds.
    sent_ = s;
    std::memcpy(sent_.clearColor, clearColor, sizeof clearColor);
    if (s.arrays & colorBit) {
        sentColorKnown_ = false;
        std::memcpy(sent_.color, color, sizeof color);
    }
    sentKnown_ = true;
}

void FrameRecorder::applyTexture(const DrawState& s)
{
    // With texturing off, the binding and parameters are left as they are.
    if (!(s.capabilities & textureBit))
        return;
    if (!sentTextureKnown_ || s.texture != sentTexture_) {
        next_.bindTexture(GL_TEXTURE_2D, s.texture);
        sentTexture_ = s.texture;
        sentTextureKnown_ = true;
    }
    TextureInfo* info = texture(s.texture);
    if (!info)
        return;
    const TextureParams& want = s.textureParams;
    // info->sent is what OpenGL holds for this texture. Replay changes it away from the logical
    // parameters, and restore puts them back.
    TextureParams& has = info->sent;
    if (want.minFilter != has.minFilter)
        next_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, want.minFilter);
    if (want.magFilter != has.magFilter)
        next_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, want.magFilter);
    if (want.wrapS != has.wrapS)
        next_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, want.wrapS);
    if (want.wrapT != has.wrapT)
        next_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, want.wrapT);
    has = want;
}

void FrameRecorder::sendMatrix(int mode, const GLfloat* m)
{
    // The sent matrix mode is trusted only while sentKnown_ holds.
    if (!sentKnown_ || mode != sentMatrixMode_) {
        next_.matrixMode(matrixModeTable[mode]);
        sentMatrixMode_ = mode;
    }
    next_.loadMatrixf(m);
}

void FrameRecorder::draw(const Record& record)
{
    // A clear ignores count; an empty draw sends nothing.
    if (record.clearMask)
        next_.clear(record.clearMask);
    else if (record.count <= 0)
        return;
    else if (record.indexOffset != noIndices)
        next_.drawElements(record.primitive, record.count, record.indexType, arena_.data() + record.indexOffset);
    else
        next_.drawArrays(record.primitive, 0, record.count);
}

// Puts OpenGL into the state the frame left, as the render layer's cache believes it is.
void FrameRecorder::restore()
{
    const DrawState& s = logical_;
    // Everything is sent without comparison, since replay leaves OpenGL in whatever state its last
    // record needed.
    for (int i = 0; i < capabilityCount; ++i)
        ((s.capabilities & bitOf(i)) ? next_.enable : next_.disable)(capabilityTable[i]);
    for (int i = 0; i < clientArrayCount; ++i)
        ((s.arrays & bitOf(i)) ? next_.enableClientState : next_.disableClientState)(clientArrayTable[i]);
    // Pointers are resent only when one was set, as readState clears them all.
    for (int i = 0; i < clientArrayCount; ++i)
        if (pointers_[i].pointer)
            sendPointer(i, pointers_[i]);
    next_.blendFunc(s.blend[0], s.blend[1]);
    next_.depthMask(static_cast<GLboolean>(s.depthMask));
    next_.shadeModel(s.shadeModel);
    next_.color4f(s.color[0], s.color[1], s.color[2], s.color[3]);
    next_.texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, s.texEnvMode);
    next_.viewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    // The logical scissor box replaces any clip box that replay left.
    next_.scissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
    next_.clearColor(s.clearColor[0], s.clearColor[1], s.clearColor[2], s.clearColor[3]);
    for (int i = 0; i < matrixModeCount; ++i) {
        next_.matrixMode(matrixModeTable[i]);
        next_.loadMatrixf(s.matrices[i]);
    }
    // Matrices are loaded in every mode, so the logical mode is selected last.
    next_.matrixMode(matrixModeTable[matrixMode_]);
    for (size_t name = 0; name < textures_.size(); ++name) {
        TextureInfo& info = textures_[name];
        // Only textures whose parameters replay changed are rebound and reset.
        if (info.sent == info.logical)
            continue;
        next_.bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
        next_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, info.logical.minFilter);
        next_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, info.logical.magFilter);
        next_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, info.logical.wrapS);
        next_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, info.logical.wrapT);
        info.sent = info.logical;
    }
    // Rebinding the logical texture undoes the binds made while resetting parameters.
    next_.bindTexture(GL_TEXTURE_2D, s.texture);
    // The next replay sends its state in full instead of trusting what was sent before.
    sentKnown_ = false;
    sentTextureKnown_ = false;
}

} // namespace JX::RAL
