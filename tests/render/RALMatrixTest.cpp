// The matrix stacks: their maths matches the fixed-function calls of the same names, and
// only changed matrices reach the driver.
#include "RecordingTest.h"

#include <array>

namespace RAL = JX::RAL;

namespace {

using Matrix = std::array<float, 16>;
using RALMatrixTest = RecordingTest;

// Column-major order, as are all matrices here, so elements 12 to 14 hold the translation.
constexpr Matrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Matrix current()
{
    Matrix m;
    // Copies the 16 floats of the current mode's top matrix so that they survive later calls.
    std::copy(RAL::getMatrix(), RAL::getMatrix() + 16, m.begin());
    return m;
}

void expectMatrix(const Matrix& actual, const Matrix& expected, const char* name)
{
    // A tolerance of 1e-5 absorbs the rounding of sine and cosine for 90 and 180 degrees.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << name << ", element " << i;
}

TEST_F(RALMatrixTest, OperationsBuildTheFixedFunctionMatrices)
{
    struct Case {
        const char* name;
        void (*build)();
        Matrix expected;
    };
    // Each operation multiplies on the right. Translating then scaling keeps the translation (1,
    // 2, 3), while scaling first gives (2, 4, 6). An unnormalised axis (0, 0, 2) scales the
    // result, giving 2, -2 and 4. For frustum(-1, 1, -1, 1, 1, 3), element 10 is -(3 + 1) / (3 -
    // 1) = -2 and element 14 is -2 × 3 × 1 / 2 = -3. perspective with aspect 0 uses 800 / 600, so
    // element 0 is 1 / (4/3) = 0.75. An ortho with left equal to right leaves the matrix as it
    // was.
    const Case cases[] = {
        {"translate then scale",
            [] {
                RAL::translate(1, 2, 3);
                RAL::scale(2, 2, 2);
            },
            {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}},
        {"scale then translate",
            [] {
                RAL::scale(2, 2, 2);
                RAL::translate(1, 2, 3);
            },
            {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 2, 4, 6, 1}},
        {"rotate 90 about z", [] { RAL::rotate(90, 0, 0, 1, false); },
            {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"rotate normalises a long axis on request", [] { RAL::rotate(90, 0, 0, 2, true); },
            {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"rotate keeps a long axis otherwise", [] { RAL::rotate(90, 0, 0, 2, false); },
            {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}},
        {"rotate 180 about x", [] { RAL::rotate(180, 1, 0, 0, false); },
            {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}},
        {"ortho of a 960 x 640 screen, y down", [] { RAL::ortho(0, 960, 640, 0, -1, 1); },
            {2.0f / 960, 0, 0, 0, 0, -2.0f / 640, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1}},
        {"frustum", [] { RAL::frustum(-1, 1, -1, 1, 1, 3); },
            {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}},
        {"perspective with the size's aspect", [] { RAL::perspective(800, 600, 90, 1, 3, 0); },
            {0.75f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}},
        {"perspective with a given aspect", [] { RAL::perspective(800, 600, 90, 1, 3, 2); },
            {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}},
        {"empty ortho volume changes nothing", [] { RAL::ortho(1, 1, 0, 1, -1, 1); }, identity},
        {"multMatrix multiplies on the right",
            [] {
                const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
                RAL::scale(2, 1, 1);
                RAL::multMatrix(m);
            },
            {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // Loading a fresh identity makes each case independent of the matrix the previous case
        // left.
        const float start[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        RAL::loadMatrix(start);
        c.build();
        expectMatrix(current(), c.expected, c.name);
    }
}

TEST_F(RALMatrixTest, UtilitiesMultiplyAndTransform)
{
    const float translation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    const float scaling[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    Matrix product;
    // The result is first operand times second. With translation first the offset stays (1, 2, 3);
    // with scaling first it becomes (2, 4, 6).
    RAL::multiplyMatrices(product.data(), translation, scaling);
    expectMatrix(product, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}, "translation × scaling");
    RAL::multiplyMatrices(product.data(), scaling, translation);
    expectMatrix(product, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 2, 4, 6, 1}, "scaling × translation");

    float aliased[16];
    std::copy(translation, translation + 16, aliased);
    // The output may be the same array as an operand, and the product is still that of the
    // original values.
    RAL::multiplyMatrices(aliased, aliased, scaling);
    expectMatrix(Matrix {aliased[0], aliased[1], aliased[2], aliased[3], aliased[4], aliased[5], aliased[6],
                     aliased[7], aliased[8], aliased[9], aliased[10], aliased[11], aliased[12], aliased[13],
                     aliased[14], aliased[15]},
        {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}, "result aliasing an operand");

    const float point[3] = {1, 1, 1};
    float moved[3];
    // product now holds scaling × translation, so (1, 1, 1) maps to 2 + 2 = 4, 2 + 4 = 6 and 2 + 6
    // = 8.
    RAL::transformPoint(moved, point, product.data());
    EXPECT_FLOAT_EQ(moved[0], 4);
    EXPECT_FLOAT_EQ(moved[1], 6);
    EXPECT_FLOAT_EQ(moved[2], 8);
}

TEST_F(RALMatrixTest, IdentityIsSentAsLoadIdentityAndOnlyOnce)
{
    // Identity is already the matrix last sent, so nothing reaches the driver.
    RAL::loadIdentity();
    EXPECT_EQ(flushed(), Calls()) << "already identity and sent";
    RAL::translate(1, 0, 0);
    EXPECT_EQ(flushed(), (Calls {"loadMatrixf(1,0,0,0,0,1,0,0,0,0,1,0,1,0,0,1)"}));
    // A matrix that has not changed since it was sent is not resent.
    EXPECT_EQ(flushed(), Calls()) << "unchanged";
    RAL::loadIdentity();
    // A return to identity is sent as loadIdentity rather than as sixteen floats.
    EXPECT_EQ(flushed(), (Calls {"loadIdentity()"}));
}

TEST_F(RALMatrixTest, ModeSwitchFlushesTheModeItLeaves)
{
    RAL::translate(0, 1, 0);
    RAL::setMatrixMode(RAL::MatrixMode::Projection);
    // The pending model-view matrix is sent before the mode switch, so it reaches the mode it
    // belongs to.
    EXPECT_EQ(recorder().take(),
        (Calls {"loadMatrixf(1,0,0,0,0,1,0,0,0,0,1,0,0,1,0,1)", "matrixMode(GL_PROJECTION)"}));
    RAL::setMatrixMode(RAL::MatrixMode::Projection);
    EXPECT_EQ(recorder().take(), Calls()) << "same mode";
    RAL::scale(2, 2, 2);
    RAL::setMatrixMode(RAL::MatrixMode::ModelView);
    EXPECT_EQ(recorder().take(),
        (Calls {"loadMatrixf(2,0,0,0,0,2,0,0,0,0,2,0,0,0,0,1)", "matrixMode(GL_MODELVIEW)"}));
    EXPECT_EQ(flushed(), Calls()) << "model-view was flushed when it was left";
}

TEST_F(RALMatrixTest, PushAndPopRestoreTheSavedMatrix)
{
    RAL::translate(1, 2, 3);
    const Matrix saved = current();
    RAL::pushMatrix();
    RAL::rotate(45, 0, 1, 0, false);
    RAL::popMatrix();
    expectMatrix(current(), saved, "after pop");
    // Popping an empty stack leaves the current matrix unchanged.
    RAL::popMatrix();
    expectMatrix(current(), saved, "pop on an empty stack");
}

TEST_F(RALMatrixTest, PushBeyondTheStackDepthIsDropped)
{
    // Each loop pushes and then moves x by 1. The last push does not fit, so the deepest saved
    // matrix holds 15 translations, and popping gives 15 rather than 16.
    for (int i = 0; i < RAL::matrixStackDepth + 1; ++i) {
        RAL::pushMatrix();
        RAL::translate(1, 0, 0);
    }
    RAL::popMatrix();
    EXPECT_FLOAT_EQ(current()[12], 15.0f) << "the 17th push saved nothing";
    // Only matrixStackDepth - 1 saved matrices remain (x = 14 down to 0), so the last pop hits an
    // empty stack and x stays 0.
    for (int i = 0; i < RAL::matrixStackDepth; ++i)
        RAL::popMatrix();
    EXPECT_FLOAT_EQ(current()[12], 0.0f);
}

TEST_F(RALMatrixTest, ModesKeepSeparateStacks)
{
    RAL::translate(5, 0, 0);
    RAL::pushMatrix();
    RAL::setMatrixMode(RAL::MatrixMode::Projection);
    // Projection's own stack is empty, so this pop does not reach the translation pushed in
    // model-view.
    RAL::popMatrix();
    expectMatrix(current(), identity, "projection untouched by model-view's stack");
    RAL::setMatrixMode(RAL::MatrixMode::ModelView);
    RAL::loadIdentity();
    RAL::popMatrix();
    // Model-view's stack still holds the matrix pushed with x = 5.
    EXPECT_FLOAT_EQ(current()[12], 5.0f);
}

} // namespace
