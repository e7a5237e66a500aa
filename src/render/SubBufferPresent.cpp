#include "render/SubBufferPresent.h"

#include <GL/glew.h>
// After GLEW, whose header stands for OpenGL's own.
#include <GL/glx.h>

#include <cstring>

namespace JX::RAL {

namespace {

using CopySubBuffer = void (*)(Display* display, GLXDrawable drawable, int x, int y, int width, int height);

bool namesExtension(const char* list, const char* name)
{
    const size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)) != nullptr; at += length)
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

// The entry point for the display of the current context (null without GLX or the
// extension); looked up again only when the display changes.
CopySubBuffer copySubBuffer()
{
    static Display* lookedUp = nullptr;
    static CopySubBuffer entry = nullptr;
    Display* display = glXGetCurrentDisplay();
    if (display != lookedUp) {
        lookedUp = display;
        entry = nullptr;
        if (display && namesExtension(glXQueryExtensionsString(display, DefaultScreen(display)),
                           "GLX_MESA_copy_sub_buffer"))
            entry = reinterpret_cast<CopySubBuffer>(
                glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    }
    return display ? entry : nullptr;
}

} // namespace

bool subBufferPresentAvailable()
{
    return copySubBuffer() != nullptr;
}

void presentSubBuffer(int x, int y, int width, int height)
{
    if (const CopySubBuffer copy = copySubBuffer())
        copy(glXGetCurrentDisplay(), glXGetCurrentDrawable(), x, y, width, height);
}

} // namespace JX::RAL
