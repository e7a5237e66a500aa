/*
 * Forwards texture calls to the driver and answers two capability questions by probing the driver.
 * The answers sit in the shared State as notYet until runProbes sets them on the first question; a
 * missing extension string leaves them unset, so the next question tries again. bindTexture with a
 * scale prepares the texture matrix in State for the render layer's flush to load; a plain bind
 * marks that matrix to go back to identity.
 */
#include "render/RALDriver.h"
#include "render/RALState.h"

#include <cstring>

namespace JX::RAL {

namespace {

// Bounded, since a lost context can report errors forever.
void discardErrors(const Driver& d)
{
    for (int i = 0; i < 32 && d.getError() != GL_NO_ERROR; ++i) { }
}

// A match must start the list or follow a space, and must end at a space or at the end of the
// list. A name that is a prefix of a longer one, such as GL_X inside GL_X_more, is skipped and the
// search goes on.
bool hasExtension(const char* extensions, const char* name)
{
    const size_t length = std::strlen(name);
    for (const char* at = extensions; (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// Uploads an empty RGBA image to a scratch texture, with mipmaps every level of it down to
// 1 × 1 (uploaded, not generated: generating them makes a software renderer compile code);
// true when the driver accepted it.
bool scratchUploadWorks(const Driver& d, GLint filter, bool mipmaps, int width, int height)
{
    GLuint name = 0;
    d.genTextures(1, &name);
    d.bindTexture(GL_TEXTURE_2D, name);
    d.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    d.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    d.texParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    d.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    d.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Errors from earlier calls are dropped, so the single check after the uploads reflects only
    // these uploads.
    discardErrors(d);
    for (GLint level = 0;; ++level) {
        d.texImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (!mipmaps || (width == 1 && height == 1))
            break;
        // Halves each side down to 1, e.g. 256 × 128 goes through 128 × 64, 64 × 32 … 2 × 1 and
        // ends at 1 × 1.
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    const bool works = d.getError() == GL_NO_ERROR;
    d.deleteTextures(1, &name);
    return works;
}

void runProbes()
{
    State& s = state();
    if (s.nonPowerOfTwoProbe != notYet)
        return;
    const Driver& d = driver();
    const auto* extensions = reinterpret_cast<const char*>(d.getString(GL_EXTENSIONS));
    if (extensions == nullptr)
        return;
    const bool listed = hasExtension(extensions, "GL_ARB_texture_non_power_of_two")
        || hasExtension(extensions, "GL_APPLE_texture_2D_limited_npot");
    // A listed extension skips the upload test; otherwise a 258 × 258 upload without mipmaps
    // decides the answer.
    const bool nonPowerOfTwo = listed || scratchUploadWorks(d, GL_LINEAR, false, 258, 258);
    s.nonPowerOfTwoProbe = nonPowerOfTwo ? 1 : 0;
    s.mipmapNonSquareProbe = scratchUploadWorks(d, GL_LINEAR_MIPMAP_NEAREST, true, 256, 128) ? 1 : 0;
}

} // namespace

void genTextures(int count, unsigned* names)
{
    driver().genTextures(count, names);
}

void deleteTextures(int count, unsigned* names)
{
    driver().deleteTextures(count, names);
    // The caller's array is zeroed too, so a later test for 0 sees these names as gone.
    for (int i = 0; i < count; ++i)
        names[i] = 0;
}

// A plain bind drops any active scale and marks the texture matrix to be reset to identity at the
// next flush.
void bindTexture(unsigned name)
{
    driver().bindTexture(GL_TEXTURE_2D, name);
    State& s = state();
    if (s.texScaleActive) {
        s.texScaleActive = false;
        s.texMatrixDirty = true;
    }
}

void bindTexture(unsigned name, const float scale[3])
{
    driver().bindTexture(GL_TEXTURE_2D, name);
    State& s = state();
    if (scale[0] != s.texScale[0] || scale[1] != s.texScale[1])
        s.texMatrixDirty = true;
    // The matrix maps s and t by the reciprocal of the scale, e.g. 512 gives 1/512, and multiplies
    // r by the third value.
    if (!s.texScaleActive || s.texMatrixDirty) {
        std::memcpy(s.texScale, scale, sizeof s.texScale);
        s.texMatrixDirty = true;
        setIdentity(s.texMatrix);
        s.texMatrix[0] = 1.0f / scale[0];
        s.texMatrix[5] = 1.0f / scale[1];
        s.texMatrix[10] = scale[2];
    }
    s.texScaleActive = true;
}

void texImage2D(PixelFormat format, int width, int height, PixelType type, const void* pixels, int level)
{
    const GLenum glFormat = pixelFormatTable[indexOf(format)];
    driver().texImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(glFormat), width, height, 0, glFormat,
        pixelTypeTable[indexOf(type)], pixels);
}

void setTextureFilter(TextureFilter filter)
{
    const Driver& d = driver();
    d.texParameteri(
        GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilterTable[indexOf(filter)]));
    d.texParameteri(
        GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilterTable[indexOf(filter)]));
}

void setTextureWrap(TextureWrap s, TextureWrap t)
{
    const Driver& d = driver();
    d.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(textureWrapTable[indexOf(s)]));
    d.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(textureWrapTable[indexOf(t)]));
}

void setGenerateMipmap(bool on)
{
    driver().texParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, on ? GL_TRUE : GL_FALSE);
}

bool isNonPowerOfTwoSupported()
{
    runProbes();
    // Before the probes succeed, this reads false, because notYet is -1.
    return state().nonPowerOfTwoProbe > 0;
}

bool isMipmapOnNonSquareSupported()
{
    runProbes();
    return state().mipmapNonSquareProbe > 0;
}

} // namespace JX::RAL
