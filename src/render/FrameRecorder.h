// FrameRecorder: a driver table in front of the real one that can keep a frame's draw calls
// instead of sending them: each with a copy of its vertex data, of everything in OpenGL's state
// that decides its pixels, its box in the window and a hash of both. Comparing a frame's
// list with the last one drawn gives the rectangles whose pixels changed; replaying the list
// clipped to them redraws exactly those. Outside a recorded frame every call goes straight
// through (and is followed, so the state a frame starts from is known). Texture work always
// goes through at once: uploads made while a frame is drawn (a picture finished when first
// bound, a font atlas built on first use) happen before the draws that use them.
// At most one recorder is attached at a time; owned by RetainedFrame; main thread only.
#pragma once

#include "render/DamageRects.h"
#include "render/RAL.h"
#include "render/RALDriver.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace JX::RAL {

class FrameRecorder {
public:
    FrameRecorder() = default;
    ~FrameRecorder();
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    // Puts the recorder's table in front of the active one and reads the state OpenGL holds.
    void attach();
    // Puts the table that was active before attach back.
    void detach();
    // The recorder's table is the active one.
    bool attached() const;
    // The table the recorder sends to.
    const Driver& next() const { return next_; }

    // From here to endFrame, draw calls and the state they use are kept, not sent; the frame
    // fills a window of width × height.
    void beginFrame(int width, int height);
    // Ends the frame and finds the rectangles that differ from the last frame passed to
    // keepAsShown (all of the window when whole is set).
    void endFrame(bool whole);
    const DamageRects& damage() const { return damage_; }
    // The frame's window area.
    PixelRect frameBounds() const;
    // The frame depends on depth, lighting or materials, which the retained buffer lacks.
    bool needsWindow() const { return needsWindow_; }
    // Remembers this frame as what the retained pixels show.
    void keepAsShown();
    // Forgets what was shown: the next frame's damage is the whole window.
    void forgetShown() { shownValid_ = false; }

    // Sends the kept draw calls that meet the damage, each clipped to it (the scissor test may
    // be left on); restore then puts OpenGL back into the state the frame left.
    void replayDamage();
    // The same for every kept call over the whole window.
    void replayWhole();
    void restore();

    struct TextureParams {
        GLint minFilter = GL_NEAREST_MIPMAP_LINEAR;
        GLint magFilter = GL_LINEAR;
        GLint wrapS = GL_REPEAT;
        GLint wrapT = GL_REPEAT;
        bool operator==(const TextureParams&) const = default;
    };

    // Everything of OpenGL's state that decides the pixels of one draw call or clear; parts
    // that cannot matter (the colour under a colour array, the texture with texturing off)
    // are zero so they do not count as changes. Four-byte fields only: hashed as bytes.
    struct DrawState {
        uint32_t capabilities = 0;
        uint32_t arrays = 0;
        GLint arrayFormat[clientArrayCount][2] = {};
        GLenum blend[2] = {GL_ONE, GL_ZERO};
        GLint depthMask = GL_TRUE;
        GLenum shadeModel = GL_SMOOTH;
        GLfloat color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        GLint texEnvMode = GL_MODULATE;
        GLint viewport[4] = {};
        GLint scissor[4] = {};
        GLfloat clearColor[4] = {};
        GLfloat matrices[matrixModeCount][16] = {};
        GLuint texture = 0;
        TextureParams textureParams;
        uint32_t textureGeneration = 0;
    };

private:
    struct ArrayPointer {
        GLint size = 4;
        GLenum type = GL_FLOAT;
        GLsizei stride = 0;
        const void* pointer = nullptr;
    };

    struct TextureInfo {
        TextureParams logical;
        // What OpenGL holds; differs from logical only while a replay runs.
        TextureParams sent;
        uint32_t generation = 0;
        bool known = false;
    };

    static constexpr size_t noIndices = ~size_t(0);

    struct Record {
        DrawState state;
        GLenum primitive = 0;
        // Non-zero for a clear.
        GLbitfield clearMask = 0;
        GLsizei count = 0;
        GLenum indexType = 0;
        size_t indexOffset = noIndices;
        size_t arrayOffset[clientArrayCount] = {};
        PixelRect box;
        uint64_t hash = 0;
    };

    struct Mark {
        PixelRect box;
        uint64_t hash = 0;
        bool operator==(const Mark&) const = default;
    };

    friend struct RecorderCalls;

    // The calls of the table.
    void setCapability(GLenum capability, bool on);
    void setArray(GLenum array, bool on);
    void setPointer(int slot, GLint size, GLenum type, GLsizei stride, const void* pointer);
    void sendPointer(int slot, const ArrayPointer& pointer) const;
    void loadMatrix(const GLfloat* m);
    void bindTexture(GLuint name);
    void textureParameter(GLenum name, GLint value);
    void textureChanged(GLuint name);
    // indexType 0: drawArrays from first; else drawElements.
    void recordDraw(GLenum primitive, GLint first, GLsizei count, GLenum indexType, const void* indices);
    void recordClear(GLbitfield mask);

    void readState();
    TextureInfo* texture(GLuint name);
    void snapshot(DrawState& state, bool clear);
    bool copyArrays(Record& record, GLint first, GLsizei count);
    void findBox(Record& record, GLsizei vertexCount) const;

    size_t reserveArena(size_t bytes);
    void findDamage(const PixelRect& bounds);
    void replay(const DamageRects& rects);
    void apply(const Record& record);
    void applyTexture(const DrawState& state);
    // The scissor test clips to clip, or is off when clip is the whole window.
    void clipTo(const PixelRect& clip);
    void draw(const Record& record);
    void sendMatrix(int mode, const GLfloat* m);

    Driver next_ {};
    Driver table_ {};
    const Driver* previous_ = nullptr;
    bool recording_ = false;
    bool needsWindow_ = false;

    DrawState logical_;
    ArrayPointer pointers_[clientArrayCount];
    int matrixMode_ = 0;
    std::vector<TextureInfo> textures_;

    std::vector<Record> records_;
    std::vector<uint8_t> arena_;
    std::vector<Mark> shown_;
    std::vector<Mark> marks_;
    bool shownValid_ = false;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    // Generations of textures too high to follow: each use counts as a change.
    uint32_t untrackedGeneration_ = 0;
    int width_ = 0;
    int height_ = 0;
    DamageRects damage_;

    // What OpenGL holds while a replay runs.
    DrawState sent_;
    int sentMatrixMode_ = 0;
    PixelRect sentScissor_;
    // -1 not known, else whether the scissor test is on.
    int sentScissorOn_ = -1;
    GLuint sentTexture_ = 0;
    bool sentTextureKnown_ = false;
    bool sentKnown_ = false;
    bool sentColorKnown_ = false;
};

} // namespace JX::RAL
