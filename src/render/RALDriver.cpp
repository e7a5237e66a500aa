/*
 * Builds the system driver table, which forwards each entry to OpenGL, GLEW or SDL, and keeps a
 * pointer to the table in use. Every other part of the render layer calls through driver(), so
 * installDriver can swap in another table without touching those callers. The small wrappers adapt
 * SDL's status codes to the table's bool answers and select SDL's context attributes before a
 * context is created.
 */
#include "render/RALDriver.h"

#include "render/SubBufferPresent.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace JX::RAL {

namespace {

void* createSdlContext(SDL_Window* window, int major, int minor)
{
    // The profile and version attributes are set before every attempt. This matters because SDL
    // keeps them from one attempt to the next, so the fallback must overwrite the values the
    // previous try left behind.
    if (major > 0) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    } else {
        // SDL's defaults: the window system's plain context, of whatever version it gives.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    }
    return SDL_GL_CreateContext(window);
}

void deleteSdlContext(void* context)
{
    SDL_GL_DeleteContext(context);
}

bool makeSdlCurrent(SDL_Window* window, void* context)
{
    return SDL_GL_MakeCurrent(window, context) == 0;
}

bool loadGlew()
{
    return glewInit() == GLEW_OK;
}

bool setSdlSwapInterval(int interval)
{
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void showSdlCursor(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool postSdlUserEvent(uint32_t type, int code)
{
    SDL_Event event {};
    event.type = type;
    event.user.type = type;
    event.user.code = code;
    // SDL_PushEvent answers 1 only when the event was queued; a filtered event or an error gives
    // false.
    return SDL_PushEvent(&event) == 1;
}

bool showSdlWarning(const char* title, const char* text, bool askYesNo)
{
    enum { answerNo, answerYes };
    // Yes carries no default flag, so both Return and Escape choose No.
    const SDL_MessageBoxButtonData yesNo[] = {
        {0, answerYes, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, answerNo, "No"},
    };
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, answerNo, "OK"},
    };
    SDL_MessageBoxData box {};
    box.flags = SDL_MESSAGEBOX_WARNING;
    box.title = title;
    box.message = text;
    box.numbuttons = askYesNo ? 2 : 1;
    box.buttons = askYesNo ? yesNo : ok;
    int answer = answerNo;
    // A box that cannot be shown counts as No.
    if (SDL_ShowMessageBox(&box, &answer) != 0)
        return false;
    return answer == answerYes;
}

void exitWithCode(int code)
{
    std::exit(code);
}

// GLEW's entry points are loaded with the context, so the table calls them through these.
void genGlQueries(GLsizei n, GLuint* ids)
{
    // Without OpenGL 1.5 every requested name is filled with 0, which the header treats as "no
    // query".
    if (GLEW_VERSION_1_5)
        glGenQueries(n, ids);
    else
        std::fill_n(ids, n, 0u);
}

// Positional initialisation: the entries must follow the order of Driver's fields exactly. The
// lambdas read the GLEW function pointers each time they are called, so they see the values loaded
// by loadExtensions rather than the null pointers present at static initialisation.
const Driver systemTable = {
    glEnable,
    glDisable,
    glEnableClientState,
    glDisableClientState,
    glVertexPointer,
    glTexCoordPointer,
    glColorPointer,
    glNormalPointer,
    glBlendFunc,
    glDepthMask,
    glShadeModel,
    glColor4f,
    glTexEnvi,
    glMaterialfv,
    glMaterialf,
    glViewport,
    glClearColor,
    glClear,
    glScissor,
    glGetError,
    glGetString,
    glMatrixMode,
    glLoadIdentity,
    glLoadMatrixf,
    glGenTextures,
    glDeleteTextures,
    glBindTexture,
    glTexImage2D,
    glTexParameteri,
    glDrawArrays,
    glDrawElements,
    glFogi,
    glFogf,
    glHint,
    glPixelStorei,
    glReadPixels,
    genGlQueries,
    [](GLsizei n, const GLuint* ids) { glDeleteQueries(n, ids); },
    [](GLenum target, GLuint id) { glBeginQuery(target, id); },
    [](GLenum target) { glEndQuery(target); },
    [](GLuint id, GLenum pname, GLuint* params) { glGetQueryObjectuiv(id, pname, params); },
    glGetIntegerv,
    glGetFloatv,
    glGetTexParameteriv,
    [] { return GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object; },
    [](GLsizei n, GLuint* ids) { glGenFramebuffers(n, ids); },
    [](GLsizei n, const GLuint* ids) { glDeleteFramebuffers(n, ids); },
    [](GLenum target, GLuint id) { glBindFramebuffer(target, id); },
    [](GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture, GLint level) {
        glFramebufferTexture2D(target, attachment, textureTarget, texture, level);
    },
    [](GLenum target) { return glCheckFramebufferStatus(target); },
    [](GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1,
        GLbitfield mask, GLenum filter) {
        glBlitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
    },
    createSdlContext,
    deleteSdlContext,
    makeSdlCurrent,
    loadGlew,
    SDL_GL_SwapWindow,
    subBufferPresentAvailable,
    [](SDL_Window*, GLint x, GLint y, GLsizei width, GLsizei height) { presentSubBuffer(x, y, width, height); },
    setSdlSwapInterval,
    showSdlCursor,
    postSdlUserEvent,
    showSdlWarning,
    exitWithCode,
};

// Starts on the system table, so driver() is usable before anything is installed.
const Driver* activeTable = &systemTable;

} // namespace

const Driver& systemDriver()
{
    return systemTable;
}

const Driver& driver()
{
    return *activeTable;
}

void installDriver(const Driver* table)
{
    // Passing null restores the system table rather than leaving no table active.
    activeTable = table != nullptr ? table : &systemTable;
}

} // namespace JX::RAL
