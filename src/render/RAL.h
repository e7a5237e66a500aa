// RAL: the render abstraction layer, the only code that talks to OpenGL. It owns the
// context of the game window, a cache of the fixed-function state, the three matrix
// stacks and the mapping of the design aspect onto the window. Main thread only.
#pragma once

#include "data/ScreenMetrics.h"

#include <cstdint>

struct SDL_Window;

namespace JX {
struct ScreenMetrics;
}

namespace JX::RAL {

// The engine's small enumerations; each index maps to one OpenGL value through a constant table.
enum class Capability {
    Blend,
    Texture2D,
    CullFace,
    Lighting,
    ScissorTest,
    DepthTest,
    Multisample,
    Normalize,
    Dither,
    ColorMaterial,
    ColorLogicOp,
    Light0,
    Fog,
};
constexpr int capabilityCount = 13;

enum class ClientArray { Vertex, TexCoord, Color, Normal };
constexpr int clientArrayCount = 4;

enum class DataType { Float, UnsignedByte, Short, Byte, UnsignedShort };
enum class Primitive { Triangles, TriangleStrip, Lines };
// ZeroAlt is a second name for Zero.
enum class BlendFactor { Zero, SrcAlpha, One, OneMinusSrcAlpha, DstColor, ZeroAlt };
enum class ShadingMode { Flat, Smooth };
enum class MatrixMode { ModelView, Projection, Texture };
constexpr int matrixModeCount = 3;
enum class TexEnvMode { Modulate, Decal, Blend, Replace, Add, Combine };
// Materials always apply to front and back faces.
enum class MaterialParam { Shininess, Specular, Ambient, Diffuse };
// Used as internal format and as format.
enum class PixelFormat { RGB, RGBA, Alpha };
enum class PixelType { UnsignedShort565, UnsignedByte };
enum class TextureFilter { Nearest, Bilinear, BilinearMipmap, TrilinearMipmap };
enum class TextureWrap { ClampToEdge, Repeat, Clamp };

// Bits of the clear request.
enum ClearFlags : unsigned {
    ClearColorBuffer = 1,
    ClearDepthBuffer = 2,
    ClearStencilBuffer = 4,
    ClearAllBuffers = 7,
};

// Reapply shows or hides the pointer again as the stored mode says. With HiddenRelative the
// main window re-centres the pointer after each move.
enum class CursorMode { Visible, Hidden, HiddenRelative, Reapply };

// Depth of each matrix stack.
constexpr int matrixStackDepth = 16;
// Every screen of the game is designed for this aspect.
constexpr float designAspect = ScreenMetrics::designAspect;

// ---- Context and window (the main window, tools and tests) ----

// Starts SDL's video subsystem. A display connection now and then fails for a moment
// (seen with a busy virtual X server), so the start is tried a few times before giving up.
// SDL installs no signal handlers: SIGINT and SIGTERM keep their usual effect unless the
// program sets its own.
bool startVideo();
// Asks SDL for the pixel format the game needs (double buffer, 8 bits per colour channel,
// 24-bit depth, 8-bit stencil). Call before creating the window that will hold the context.
void requestPixelFormat();
// Creates the context on the window (2.2, else 2.0, else whatever the driver gives), loads
// the extensions and sets the default state; answers the OpenGL version text. A driver that
// cannot run the game is reported to the player, who may continue or quit (exit code -1).
const char* createContext(SDL_Window* window);
// The same without ever asking: an unusable driver leaves no context and answers false.
bool tryCreateContext(SDL_Window* window);
void destroyContext();
bool hasContext();
void swapBuffers();
// Whether rectangles of the back buffer can be shown without a swap (which leaves the back
// buffer holding the picture shown), and showing one (window pixels, origin bottom-left).
bool canPresentRegions();
void presentRegion(int x, int y, int width, int height);
void setSwapInterval(bool on);

// Posts the request as an SDL user event of fullscreenEventType() (code 1 on, 0 off), only
// when it differs from the last request.
void setFullscreen(bool on);
bool isFullscreen();
uint32_t fullscreenEventType();

void setCursorMode(CursorMode mode);
CursorMode getCursorMode();

// ---- State: recorded now, sent by the next draw call only where it changed ----

void enable(Capability capability);
void disable(Capability capability);
void enableClientArray(ClientArray array);
void disableClientArray(ClientArray array);
void setVertexPointer(int components, DataType type, int stride, const void* pointer);
void setTexCoordPointer(int components, DataType type, int stride, const void* pointer);
void setColorPointer(int components, DataType type, int stride, const void* pointer);
void setNormalPointer(DataType type, int stride, const void* pointer);
void setBlendFunc(BlendFactor source, BlendFactor destination);
void setDepthMask(bool write);
void setShadingMode(ShadingMode mode);
void setColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void setColor(const float rgba[4]);

// ---- State sent at once ----

void setTexEnvMode(TexEnvMode mode);
void setMaterial(MaterialParam param, const float values[4]);
void setMaterial(MaterialParam param, float value);
void setViewport(int x, int y, int width, int height);
void setClearColor(float r, float g, float b, float a);
// flags: ClearFlags bits.
void clear(unsigned flags);
// In window pixels, origin bottom-left; the test itself is Capability::ScissorTest.
void setScissor(int x, int y, int width, int height);
// Forgets everything sent and sends the whole cache again. Needed after anyone else
// touched OpenGL state.
void resetState();
unsigned getError();
// Reads RGBA bytes (rows bottom-up) from the current read buffer; false without a context.
[[nodiscard]] bool readPixels(int x, int y, int width, int height, uint8_t* rgba);
// Starts counting the pixels the driver fills (blended or not, covered later or not), for the
// overdraw of a frame; false without a context, without the driver's support or while a count
// runs. Finish the count before the context goes.
[[nodiscard]] bool beginPixelCount();
// Ends the count and answers the pixels filled since it began, waiting for the driver; -1 when
// no count ran.
int64_t endPixelCount();

// ---- Matrices: each call multiplies the current matrix on the right, like OpenGL ----

void setMatrixMode(MatrixMode mode);
MatrixMode getMatrixMode();
// The current matrix of the current mode, column-major.
const float* getMatrix();
void pushMatrix();
void popMatrix();
void loadIdentity();
void loadMatrix(const float m[16]);
void multMatrix(const float m[16]);
void translate(float x, float y, float z);
void scale(float x, float y, float z);
void rotate(float degrees, float x, float y, float z, bool normaliseAxis);
void ortho(float left, float right, float bottom, float top, float zNear, float zFar);
void frustum(float left, float right, float bottom, float top, float zNear, float zFar);
// aspect <= 0 means width / height.
void perspective(float width, float height, float fovYDegrees, float zNear, float zFar, float aspect);
// result = a × b (column-major); result may alias a or b.
void multiplyMatrices(float result[16], const float a[16], const float b[16]);
// The point through the upper 3×4 part of m, translation included, no division.
void transformPoint(float result[3], const float point[3], const float m[16]);
// Texels per window pixel of a parallelogram drawn through the current model-view and
// projection matrices and the viewport: the larger of the two screen directions, as OpenGL
// measures it to choose between magnification and minification. The parallelogram runs from
// origin along alongU (texelsU texels) and along alongV (texelsV texels), in the model-view's
// coordinates at depth 0. Infinite when it has no area on the screen or its points cannot be
// projected (a perspective point at or behind the eye).
float texelsPerPixel(const float origin[2], const float alongU[2], const float alongV[2], float texelsU, float texelsV);

// ---- Textures (GL_TEXTURE_2D) ----

void genTextures(int count, unsigned* names);
// Deletes and writes 0 into every name.
void deleteTextures(int count, unsigned* names);
void bindTexture(unsigned name);
// Binds and maps texture coordinates through diag(1/x, 1/y, z) for a padded texture.
void bindTexture(unsigned name, const float scale[3]);
// Uploads one level of the bound texture (level 0 the finest).
void texImage2D(PixelFormat format, int width, int height, PixelType type, const void* pixels, int level = 0);
void setTextureFilter(TextureFilter filter);
void setTextureWrap(TextureWrap s, TextureWrap t);
void setGenerateMipmap(bool on);
// Both probes run together on first use, once per context.
bool isNonPowerOfTwoSupported();
bool isMipmapOnNonSquareSupported();

// ---- Drawing: flush the cache, then draw ----

void drawArrays(Primitive primitive, int first, int count);
void drawElements(Primitive primitive, int count, DataType type, const void* indices);

// ---- Display mapping ----

// Written by the game manager on every resize: the window metrics and the fitted (virtual)
// width; the fitted height is metrics.virtualHeight.
void setScreenMetrics(const ScreenMetrics& metrics, float virtualWidth);
const ScreenMetrics& getScreenMetrics();
// Sets the viewport: the largest rectangle of the aspect (< 0: the fitted size) centred in
// the window, or the whole fitted width when fullWindow is set.
void fitViewport(float aspect, bool fullWindow);
// Window pixels (or pixels relative to the viewport) to 0..1 across the viewport, y down.
void windowToViewport(float& x, float& y, bool alreadyRelative);
// The reverse: 0..1 across the viewport (y down) to window pixels.
void viewportToWindow(float& x, float& y);
void getFittedSize(int& width, int& height);
void getViewportSize(int& width, int& height);
// A rectangle in 0..1 viewport units from the top-left to the scissor box.
void setScissorRect(float x, float y, float width, float height);
int selectAspectIndex();
// The standard aspect table's value; 0 for an index outside the table.
float getAspectRatio(int index);
int getResolutionClass();

} // namespace JX::RAL
