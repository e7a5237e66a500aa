/*
 * Keeps the three matrix stacks in the state and does all matrix arithmetic on the CPU, in
 * OpenGL's column-major layout. Each change to the current matrix multiplies it on the right and
 * marks the stack dirty. flushCurrentMatrix sends a dirty matrix before the mode changes, and draw
 * calls send it later. texelsPerPixel reads the stored projection and model-view matrices,
 * together with the viewport, to estimate how a textured parallelogram is sampled on screen.
 */
#include "render/RALDriver.h"
#include "render/RALState.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace JX::RAL {

namespace {

constexpr float radiansPerDegree = 0.017453292f;
// Half of radiansPerDegree, so that perspective gets the half-angle of its field of view in a
// single multiply.
constexpr float radiansPerDoubleDegree = 0.008726646f;

MatrixStack& currentStack()
{
    // The stack of the current mode; all matrix calls below act on it.
    return state().matrices[indexOf(state().matrixMode)];
}

void markChanged(MatrixStack& stack)
{
    stack.dirty = true;
    // Any change clears the identity flag, so a later loadIdentity cannot be skipped wrongly.
    stack.identity = false;
}

void multiplyCurrent(const float m[16])
{
    MatrixStack& stack = currentStack();
    multiplyMatrices(stack.current, stack.current, m);
    markChanged(stack);
}

} // namespace

void setMatrixMode(MatrixMode mode)
{
    if (mode == state().matrixMode)
        return;
    // The pending matrix is sent while the driver is still in the old mode. After the switch it
    // would land in the wrong stack.
    flushCurrentMatrix();
    state().matrixMode = mode;
    driver().matrixMode(matrixModeTable[indexOf(mode)]);
}

MatrixMode getMatrixMode()
{
    return state().matrixMode;
}

const float* getMatrix()
{
    return currentStack().current;
}

void pushMatrix()
{
    MatrixStack& stack = currentStack();
    // A push beyond the stack's depth is dropped rather than written past its end.
    if (stack.depth >= matrixStackDepth)
        return;
    // Depth counts the saved copies, while current lives apart from them, so sixteen pushes can be
    // saved. A pop at depth 0 is ignored.
    std::memcpy(stack.saved[stack.depth], stack.current, sizeof stack.current);
    ++stack.depth;
}

void popMatrix()
{
    MatrixStack& stack = currentStack();
    if (stack.depth == 0)
        return;
    --stack.depth;
    std::memcpy(stack.current, stack.saved[stack.depth], sizeof stack.current);
    markChanged(stack);
}

void loadIdentity()
{
    MatrixStack& stack = currentStack();
    // Skipped when the flag says the matrix already is identity, which avoids a needless resend.
    if (stack.identity)
        return;
    setIdentity(stack.current);
    stack.identity = true;
    stack.dirty = true;
}

void loadMatrix(const float m[16])
{
    MatrixStack& stack = currentStack();
    std::memcpy(stack.current, m, sizeof stack.current);
    markChanged(stack);
}

void multMatrix(const float m[16])
{
    multiplyCurrent(m);
}

void translate(float x, float y, float z)
{
    MatrixStack& stack = currentStack();
    float* c = stack.current;
    for (int row = 0; row < 4; ++row)
        c[12 + row] += c[row] * x + c[4 + row] * y + c[8 + row] * z;
    markChanged(stack);
}

void scale(float x, float y, float z)
{
    MatrixStack& stack = currentStack();
    float* c = stack.current;
    for (int row = 0; row < 4; ++row) {
        // Scaling the first three columns is current × diag(x, y, z, 1). The translation column is
        // untouched.
        c[row] *= x;
        c[4 + row] *= y;
        c[8 + row] *= z;
    }
    markChanged(stack);
}

void rotate(float degrees, float x, float y, float z, bool normaliseAxis)
{
    if (normaliseAxis) {
        const float length = std::sqrt(x * x + y * y + z * z);
        // A zero axis is left as it is. Without normaliseAxis the axis is used unchanged, so a
        // non-unit axis also scales the result.
        if (length > 0.0f) {
            x /= length;
            y /= length;
            z /= length;
        }
    }
    const float radians = degrees * radiansPerDegree;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float t = 1.0f - c;
    // The axis–angle rotation, written column by column. With axis (0, 0, 1) and 90 degrees, the
    // first column becomes (0, 1, 0): x turns into y.
    const float m[16] = {
        x * x * t + c,
        y * x * t + z * s,
        x * z * t - y * s,
        0.0f, //
        x * y * t - z * s,
        y * y * t + c,
        y * z * t + x * s,
        0.0f, //
        x * z * t + y * s,
        y * z * t - x * s,
        z * z * t + c,
        0.0f, //
        0.0f,
        0.0f,
        0.0f,
        1.0f,
    };
    multiplyCurrent(m);
}

void ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    // Like OpenGL, an empty volume leaves the matrix alone.
    if (left == right || bottom == top || zNear == zFar)
        return;
    const float m[16] = {
        2.0f / (right - left),
        0.0f,
        0.0f,
        0.0f, //
        0.0f,
        2.0f / (top - bottom),
        0.0f,
        0.0f, //
        0.0f,
        0.0f,
        -2.0f / (zFar - zNear),
        0.0f, //
        -(right + left) / (right - left),
        -(top + bottom) / (top - bottom),
        -(zFar + zNear) / (zFar - zNear),
        1.0f,
    };
    multiplyCurrent(m);
}

void frustum(float left, float right, float bottom, float top, float zNear, float zFar)
{
    // Like OpenGL, an empty volume or a plane behind the eye leaves the matrix alone.
    if (left == right || bottom == top || zNear == zFar || zNear <= 0.0f || zFar <= 0.0f)
        return;
    const float m[16] = {
        2.0f * zNear / (right - left),
        0.0f,
        0.0f,
        0.0f, //
        0.0f,
        2.0f * zNear / (top - bottom),
        0.0f,
        0.0f, //
        (right + left) / (right - left),
        (top + bottom) / (top - bottom),
        -(zFar + zNear) / (zFar - zNear),
        -1.0f, //
        0.0f,
        0.0f,
        -2.0f * zFar * zNear / (zFar - zNear),
        0.0f,
    };
    multiplyCurrent(m);
}

void perspective(float width, float height, float fovYDegrees, float zNear, float zFar, float aspect)
{
    // tan(fov/2) × zNear is the half-height of the near plane. Fov 90 with zNear 1 gives top 1,
    // and an 800×600 size then gives a half-width of 1.333.
    const float top = std::tan(fovYDegrees * radiansPerDoubleDegree) * zNear;
    // Written as a negation so that a NaN aspect also falls back to width / height. A zero height
    // gives aspect 1.
    if (!(aspect > 0.0f))
        aspect = height != 0.0f ? width / height : 1.0f;
    frustum(-top * aspect, top * aspect, -top, top, zNear, zFar);
}

void multiplyMatrices(float result[16], const float a[16], const float b[16])
{
    // The product is built in a local array first, so overwriting an aliased input happens only
    // after every sum is done.
    float product[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            product[column * 4 + row] = sum;
        }
    }
    std::memcpy(result, product, sizeof product);
}

void transformPoint(float result[3], const float point[3], const float m[16])
{
    const float x = point[0];
    const float y = point[1];
    const float z = point[2];
    for (int row = 0; row < 3; ++row)
        result[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
}

namespace {

// The window position of a model-view point at depth 0; false when it cannot be projected.
bool toWindow(const float point[2], const float modelViewProjection[16], float window[2])
{
    const float* m = modelViewProjection;
    const float x = point[0];
    const float y = point[1];
    // With z fixed at 0, the third column drops out of both w and the clip coordinates. A w at or
    // below zero lies at or behind the eye.
    const float w = m[3] * x + m[7] * y + m[15];
    if (!(w > 0.0f))
        return false;
    const int* viewport = state().viewport;
    for (int axis = 0; axis < 2; ++axis) {
        const float clip = m[axis] * x + m[4 + axis] * y + m[12 + axis];
        // Clip to window: x/w runs from −1 to 1 across the viewport, so −1 maps to viewport x and
        // 1 to viewport x + width.
        window[axis] = static_cast<float>(viewport[axis])
            + (clip / w + 1.0f) * 0.5f * static_cast<float>(viewport[2 + axis]);
    }
    return true;
}

} // namespace

float texelsPerPixel(const float origin[2], const float alongU[2], const float alongV[2], float texelsU, float texelsV)
{
    constexpr float none = std::numeric_limits<float>::infinity();
    float modelViewProjection[16];
    // Projection × model-view, so model-view points are transformed first, as OpenGL does.
    multiplyMatrices(modelViewProjection, state().matrices[indexOf(MatrixMode::Projection)].current,
        state().matrices[indexOf(MatrixMode::ModelView)].current);
    float o[2];
    float u[2];
    float v[2];
    if (!toWindow(origin, modelViewProjection, o) || !toWindow(alongU, modelViewProjection, u)
        || !toWindow(alongV, modelViewProjection, v))
        return none;
    // The edges on the screen, S = [eu ev]; texture positions follow T = diag(texelsU, texelsV)
    // along them, so the texels per pixel are the columns of T × S⁻¹.
    const float eu[2] = {u[0] - o[0], u[1] - o[1]};
    const float ev[2] = {v[0] - o[0], v[1] - o[1]};
    const float determinant = eu[0] * ev[1] - ev[0] * eu[1];
    if (!(std::fabs(determinant) > 0.0f))
        return none;
    // S⁻¹ = [ev1 -ev0; -eu1 eu0] / determinant.
    const float alongX = std::hypot(texelsU * ev[1], texelsV * eu[1]) / std::fabs(determinant);
    const float alongY = std::hypot(texelsU * ev[0], texelsV * eu[0]) / std::fabs(determinant);
    const float result = std::fmax(alongX, alongY);
    // Overflow from a nearly flat parallelogram gives infinity or NaN, and either is answered as
    // the same infinity.
    return std::isfinite(result) ? result : none;
}

} // namespace JX::RAL
