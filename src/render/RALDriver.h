// RAL::Driver: the table of every OpenGL and window-system entry point the render layer
// calls. RAL owns the active table; tests install a recorder in its place so the cache can
// be checked without a GPU. Main thread only.
#pragma once

#include <GL/glew.h>

#include <cstdint>

struct SDL_Window;

namespace JX::RAL {

struct Driver {
    // OpenGL 1.x, fixed function.
    void (*enable)(GLenum cap);
    void (*disable)(GLenum cap);
    void (*enableClientState)(GLenum array);
    void (*disableClientState)(GLenum array);
    void (*vertexPointer)(GLint size, GLenum type, GLsizei stride, const void* pointer);
    void (*texCoordPointer)(GLint size, GLenum type, GLsizei stride, const void* pointer);
    void (*colorPointer)(GLint size, GLenum type, GLsizei stride, const void* pointer);
    void (*normalPointer)(GLenum type, GLsizei stride, const void* pointer);
    void (*blendFunc)(GLenum source, GLenum destination);
    void (*depthMask)(GLboolean flag);
    void (*shadeModel)(GLenum mode);
    void (*color4f)(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
    void (*texEnvi)(GLenum target, GLenum pname, GLint param);
    void (*materialfv)(GLenum face, GLenum pname, const GLfloat* params);
    void (*materialf)(GLenum face, GLenum pname, GLfloat param);
    void (*viewport)(GLint x, GLint y, GLsizei width, GLsizei height);
    void (*clearColor)(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
    void (*clear)(GLbitfield mask);
    void (*scissor)(GLint x, GLint y, GLsizei width, GLsizei height);
    GLenum (*getError)();
    const GLubyte* (*getString)(GLenum name);
    void (*matrixMode)(GLenum mode);
    void (*loadIdentity)();
    void (*loadMatrixf)(const GLfloat* m);
    void (*genTextures)(GLsizei n, GLuint* textures);
    void (*deleteTextures)(GLsizei n, const GLuint* textures);
    void (*bindTexture)(GLenum target, GLuint texture);
    void (*texImage2D)(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
        GLint border, GLenum format, GLenum type, const void* pixels);
    void (*texParameteri)(GLenum target, GLenum pname, GLint param);
    void (*drawArrays)(GLenum mode, GLint first, GLsizei count);
    void (*drawElements)(GLenum mode, GLsizei count, GLenum type, const void* indices);
    void (*fogi)(GLenum pname, GLint param);
    void (*fogf)(GLenum pname, GLfloat param);
    void (*hint)(GLenum target, GLenum mode);
    void (*pixelStorei)(GLenum pname, GLint param);
    void (*readPixels)(
        GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);
    // Occlusion queries (OpenGL 1.5); without them genQueries gives the name 0.
    void (*genQueries)(GLsizei n, GLuint* ids);
    void (*deleteQueries)(GLsizei n, const GLuint* ids);
    void (*beginQuery)(GLenum target, GLuint id);
    void (*endQuery)(GLenum target);
    void (*getQueryObjectuiv)(GLuint id, GLenum pname, GLuint* params);
    // State queries: read when the retained frame starts following the state, and a texture's
    // parameters on its first draw.
    void (*getIntegerv)(GLenum pname, GLint* data);
    void (*getFloatv)(GLenum pname, GLfloat* data);
    void (*getTexParameteriv)(GLenum target, GLenum pname, GLint* params);
    // Framebuffer objects (OpenGL 3.0 or ARB_framebuffer_object, blits included); the others
    // are called only when hasFramebuffers answers true.
    bool (*hasFramebuffers)();
    void (*genFramebuffers)(GLsizei n, GLuint* ids);
    void (*deleteFramebuffers)(GLsizei n, const GLuint* ids);
    void (*bindFramebuffer)(GLenum target, GLuint id);
    void (*framebufferTexture2D)(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture, GLint level);
    GLenum (*checkFramebufferStatus)(GLenum target);
    void (*blitFramebuffer)(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0,
        GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter);

    // Window system. A context of version 0.0 is whatever the driver gives by default.
    void* (*createContext)(SDL_Window* window, int major, int minor);
    void (*deleteContext)(void* context);
    // A null window and context make no context current.
    bool (*makeCurrent)(SDL_Window* window, void* context);
    // Loads the extension entry points for the current context.
    bool (*loadExtensions)();
    void (*swapWindow)(SDL_Window* window);
    // Shows a rectangle of the back buffer (window pixels, origin bottom-left) without a swap,
    // leaving the back buffer as it is; called only when canPresentRegions answers true for
    // the current context.
    bool (*canPresentRegions)();
    void (*presentRegion)(SDL_Window* window, GLint x, GLint y, GLsizei width, GLsizei height);
    bool (*setSwapInterval)(int interval);
    void (*showCursor)(bool visible);
    bool (*postUserEvent)(uint32_t type, int code);
    // A system-modal warning: Yes/No with No as default when askYesNo, else OK only.
    // Answers true for Yes.
    bool (*showWarning)(const char* title, const char* text, bool askYesNo);
    void (*exitProcess)(int code);
};

// The table that talks to the real driver through SDL, OpenGL and GLEW.
const Driver& systemDriver();
// The active table.
const Driver& driver();
// Makes the table active (null: the system table). The table must outlive its use.
void installDriver(const Driver* table);

} // namespace JX::RAL
