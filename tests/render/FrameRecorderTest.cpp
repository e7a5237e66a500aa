// The retained frame's damage: frames drawn through the recorder on the recording driver, with
// pixel coordinates from the top-left in a 200 x 100 window. What changed is damaged where it
// was and where it is; what did not is left alone unless it lies over a change, and then only
// there.
#include "RecordingTest.h"

#include "render/DamageRects.h"
#include "render/FrameRecorder.h"
#include "render/RetainedFrame.h"

#include <algorithm>
#include <functional>

namespace {

namespace RAL = JX::RAL;
using RAL::PixelRect;

// The window size for every frame except the resized one; the damage of a full redraw is {0, 0,
// width, height}.
constexpr int width = 200;
constexpr int height = 100;

// Quad position and size are in the top-left coordinates set up by the ortho call. Only the red
// channel is varied between frames. A texture of 0 draws the quad untextured.
struct Quad {
    float x, y, w, h;
    uint8_t red = 255;
    unsigned texture = 0;
};

// The quad's pixels in the window (origin bottom-left).
PixelRect pixelsOf(const Quad& q)
{
    // Flips y into the bottom-left window origin. For example, {10, 10, 20, 20} gives {10, 100 -
    // 30 = 70, 30, 100 - 10 = 90}.
    return {int(q.x), height - int(q.y + q.h), int(q.x + q.w), height - int(q.y)};
}

// Sums the area each damage rectangle shares with rect and compares it to rect's area. The sum
// equals true coverage only when the damage rectangles do not overlap one another, which
// DamageRectsTest checks. The sum is kept in long long.
bool covered(const RAL::DamageRects& damage, const PixelRect& rect)
{
    long long inside = 0;
    for (size_t i = 0; i < damage.count(); ++i)
        inside += RAL::intersection(damage[i], rect).area();
    return inside == rect.area();
}

// True as soon as any damage rectangle meets rect, as decided by RAL::meets.
bool touched(const RAL::DamageRects& damage, const PixelRect& rect)
{
    for (size_t i = 0; i < damage.count(); ++i)
        if (RAL::meets(damage[i], rect))
            return true;
    return false;
}

class FrameRecorderTest : public RecordingTest {
protected:
    void SetUp() override
    {
        // The base setup runs before the recorder is attached and before any state is sent.
        RecordingTest::SetUp();
        frames.attach();
        RAL::resetState();
        RAL::setViewport(0, 0, width, height);
        RAL::setMatrixMode(RAL::MatrixMode::Projection);
        RAL::loadIdentity();
        // Bottom at height and top at 0 make y grow downward, so quads are given from the top-left
        // as the file header says.
        RAL::ortho(0, float(width), float(height), 0, -1, 1);
        RAL::setMatrixMode(RAL::MatrixMode::ModelView);
        // Sent as a matrix: the recording driver answers the start state's queries with zeros.
        RAL::loadMatrix(identity);
        // The vertex array stays enabled for every draw; draw only changes its pointer.
        RAL::enableClientArray(RAL::ClientArray::Vertex);
        // Drains the calls made during setup, so each test counts only its own calls.
        recorder().take();
    }
    void TearDown() override
    {
        // The recorder is detached before the base teardown.
        frames.detach();
        RecordingTest::TearDown();
    }

    static void draw(const Quad& q)
    {
        // The corners in triangle-strip order: top-left, top-right, bottom-left, bottom-right.
        const float corners[8] = {q.x, q.y, q.x + q.w, q.y, q.x, q.y + q.h, q.x + q.w, q.y + q.h};
        static const float texels[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        // Texture state is set on every draw, so an untextured quad never inherits the texture of
        // the quad before it.
        if (q.texture) {
            RAL::enable(RAL::Capability::Texture2D);
            RAL::enableClientArray(RAL::ClientArray::TexCoord);
            RAL::setTexCoordPointer(2, RAL::DataType::Float, 0, texels);
            RAL::bindTexture(q.texture);
        } else {
            RAL::disable(RAL::Capability::Texture2D);
            RAL::disableClientArray(RAL::ClientArray::TexCoord);
        }
        RAL::setColor(q.red, 0, 0, 255);
        RAL::setVertexPointer(2, RAL::DataType::Float, 0, corners);
        RAL::drawArrays(RAL::Primitive::TriangleStrip, 0, 4);
    }

    // Draws one frame of the quads and answers its damage; the frame then counts as shown.
    const RAL::DamageRects& frame(const std::vector<Quad>& quads)
    {
        // endFrame(false) does not force a full redraw. keepAsShown makes this frame the one the
        // next frame is compared with. Each test reads the returned damage before its next frame
        // call.
        frames.beginFrame(width, height);
        RAL::clear(RAL::ClearAllBuffers);
        for (const Quad& q : quads)
            draw(q);
        frames.endFrame(false);
        frames.keepAsShown();
        return frames.damage();
    }

    static constexpr float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    RAL::FrameRecorder frames;
};

TEST_F(FrameRecorderTest, KeepsTheDrawCallsOfAFrameAndDamagesAllOfTheFirst)
{
    // The first frame has nothing shown before it, so the whole window is damaged.
    const RAL::DamageRects& damage = frame({{10, 10, 20, 20}});
    const Calls calls = recorder().take();
    EXPECT_EQ(countCalls(calls, "drawArrays("), 0u) << "nothing is drawn while the frame is recorded";
    EXPECT_EQ(countCalls(calls, "clear("), 0u);
    ASSERT_EQ(damage.count(), 1u);
    EXPECT_EQ(damage[0], (PixelRect {0, 0, width, height}));
}

TEST_F(FrameRecorderTest, DamagesNothingWhenNothingChanged)
{
    // The second quad is drawn with red 128.
    const std::vector<Quad> quads = {{10, 10, 20, 20}, {100, 40, 30, 30, 128}};
    frame(quads);
    EXPECT_EQ(frame(quads).count(), 0u);
}

TEST_F(FrameRecorderTest, DamagesWhatChangedWhereItWasAndWhereItIs)
{
    // The still quad spans x 150 to 170 and y 60 to 80, away from every before and after quad; the
    // grown quad reaches only x 60 and y 50.
    const Quad still {150, 60, 20, 20};
    struct Case {
        const char* what;
        Quad before;
        Quad after;
    };
    const Case cases[] = {
        {"moved", {10, 10, 20, 20}, {60, 30, 20, 20}},
        {"recoloured", {10, 10, 20, 20, 255}, {10, 10, 20, 20, 40}},
        {"grown", {10, 10, 20, 20}, {10, 10, 50, 40}},
    };
    for (const Case& c : cases) {
        // Each case first draws its before frame, which becomes the baseline for the after frame
        // regardless of what the previous case left.
        frame({c.before, still});
        const RAL::DamageRects& damage = frame({c.after, still});
        EXPECT_TRUE(covered(damage, pixelsOf(c.before))) << c.what;
        EXPECT_TRUE(covered(damage, pixelsOf(c.after))) << c.what;
        EXPECT_FALSE(touched(damage, pixelsOf(still))) << c.what;
    }
}

TEST_F(FrameRecorderTest, DamagesADrawCallAddedOrDroppedAndNothingAfterIt)
{
    // The three quads never overlap: first spans x 10 to 30, added x 120 to 150, last x 170 to
    // 190. Any damage on first or last therefore comes from their own calls.
    const Quad first {10, 10, 20, 20};
    const Quad added {120, 50, 30, 30};
    const Quad last {170, 10, 20, 20};
    frame({first, last});
    const RAL::DamageRects& more = frame({first, added, last});
    EXPECT_TRUE(covered(more, pixelsOf(added)));
    EXPECT_FALSE(touched(more, pixelsOf(first)));
    EXPECT_FALSE(touched(more, pixelsOf(last))) << "the calls after it pair up again";
    const RAL::DamageRects& fewer = frame({first, last});
    EXPECT_TRUE(covered(fewer, pixelsOf(added)));
    EXPECT_FALSE(touched(fewer, pixelsOf(last)));
    // Compared with the frame {first, last}, the added call now comes after last, and last is
    // still not damaged.
    const RAL::DamageRects& atTheEnd = frame({first, last, added});
    EXPECT_TRUE(covered(atTheEnd, pixelsOf(added)));
    EXPECT_FALSE(touched(atTheEnd, pixelsOf(last)));
}

TEST_F(FrameRecorderTest, RedrawsAStillItemOverAChangeOnlyThere)
{
    // under spans 10 to 50 and over 30 to 70, so over lies on the region from 30 to 50. elsewhere,
    // at 150 to 170, lies on neither.
    const Quad under {10, 10, 40, 40, 255};
    const Quad over {30, 30, 40, 40};
    const Quad elsewhere {150, 10, 20, 20};
    frame({under, over, elsewhere});
    Quad changed = under;
    changed.red = 60;
    const RAL::DamageRects& damage = frame({changed, over, elsewhere});
    ASSERT_EQ(damage.count(), 1u);
    // Drains the frame's calls so that only the replay and restore are counted.
    recorder().take();
    frames.replayDamage();
    frames.restore();
    const Calls calls = recorder().take();
    EXPECT_EQ(countCalls(calls, "clear("), 1u) << "the clear is redrawn inside the damage";
    EXPECT_EQ(countCalls(calls, "drawArrays("), 2u) << "the change and the still quad over it; not the one elsewhere";
    // For example, a damage rectangle {10, 50, 50, 90} must appear as the call
    // "scissor(10,50,40,40)".
    const PixelRect d = damage[0];
    const std::string scissor = "scissor(" + std::to_string(d.x0) + "," + std::to_string(d.y0) + ","
        + std::to_string(d.x1 - d.x0) + "," + std::to_string(d.y1 - d.y0) + ")";
    EXPECT_EQ(countCalls(calls, scissor), 1u) << "every redrawn call is clipped to the damage";
}

TEST_F(FrameRecorderTest, DamagesWhereATextureIsDrawnWhenItIsUploadedAgain)
{
    unsigned texture = 0;
    RAL::genTextures(1, &texture);
    RAL::bindTexture(texture);
    const uint8_t pixel[4] = {1, 2, 3, 4};
    RAL::texImage2D(RAL::PixelFormat::RGBA, 1, 1, RAL::PixelType::UnsignedByte, pixel);
    const Quad pictured {20, 20, 30, 30, 255, texture};
    const Quad plain {120, 20, 30, 30};
    frame({pictured, plain});
    // An unchanged second frame gives no damage, so the damage after the upload below comes from
    // the upload alone.
    EXPECT_EQ(frame({pictured, plain}).count(), 0u);
    RAL::bindTexture(texture);
    // The same single pixel is uploaded again; the test expects damage wherever the texture is
    // drawn even though the bytes are the same.
    RAL::texImage2D(RAL::PixelFormat::RGBA, 1, 1, RAL::PixelType::UnsignedByte, pixel);
    const RAL::DamageRects& damage = frame({pictured, plain});
    EXPECT_TRUE(covered(damage, pixelsOf(pictured)));
    EXPECT_FALSE(touched(damage, pixelsOf(plain)));
}

TEST_F(FrameRecorderTest, RedrawsEverythingWhenAskedOrWhenTheWindowChangedSize)
{
    const std::vector<Quad> quads = {{10, 10, 20, 20}};
    frame(quads);
    frames.beginFrame(width, height);
    draw(quads[0]);
    // endFrame(true) damages the whole window even though the one draw is the same as before.
    frames.endFrame(true);
    ASSERT_EQ(frames.damage().count(), 1u);
    EXPECT_EQ(frames.damage()[0], (PixelRect {0, 0, width, height}));
    // The forced frame becomes the baseline before the window size changes.
    frames.keepAsShown();
    frames.beginFrame(width / 2, height);
    draw(quads[0]);
    frames.endFrame(false);
    ASSERT_EQ(frames.damage().count(), 1u);
    // A new window size damages the whole of the new size, here {0, 0, 100, 100}, with
    // endFrame(false).
    EXPECT_EQ(frames.damage()[0], (PixelRect {0, 0, width / 2, height}));
}

TEST_F(FrameRecorderTest, StepsAsideWhenTheContextGoes)
{
    ASSERT_TRUE(frames.attached());
    RAL::destroyContext();
    EXPECT_FALSE(frames.attached());
    EXPECT_EQ(&RAL::driver(), &recordingDriver()) << "the next context starts without the recorder";
}

struct MergeCase {
    const char* what;
    std::vector<PixelRect> added;
    // count is the expected number of rectangles after every add.
    size_t count;
};

TEST(DamageRectsTest, MergesNearRectanglesAndKeepsAFewThatNeverOverlap)
{
    // Every add clips to these bounds, so the rectangles outside them leave nothing to keep.
    const PixelRect bounds {0, 0, 1000, 1000};
    const MergeCase cases[] = {
        {"overlapping", {{0, 0, 50, 50}, {40, 40, 90, 90}}, 1},
        {"nearly touching", {{0, 0, 50, 50}, {55, 0, 90, 50}}, 1},
        {"far apart", {{0, 0, 50, 50}, {500, 500, 550, 550}}, 2},
        {"more than the cap", {{0, 0, 10, 10}, {100, 0, 110, 10}, {200, 0, 210, 10}, {300, 0, 310, 10},
                                  {400, 0, 410, 10}, {500, 0, 510, 10}},
            RAL::DamageRects::capacity},
        {"outside the window", {{-100, -100, -10, -10}, {1200, 0, 1300, 10}}, 0},
    };
    for (const MergeCase& c : cases) {
        RAL::DamageRects damage;
        // In the six-rectangle case each rectangle is 100 pixels apart from the next, yet the
        // count is capped at capacity.
        for (const PixelRect& rect : c.added)
            damage.add(rect, bounds);
        EXPECT_EQ(damage.count(), c.count) << c.what;
        // Every added rectangle, clipped to bounds, must stay covered after any merging.
        for (const PixelRect& rect : c.added)
            EXPECT_TRUE(covered(damage, RAL::intersection(rect, bounds))) << c.what;
        // No two kept rectangles may meet, which also keeps covered's area sum exact.
        for (size_t a = 0; a < damage.count(); ++a)
            for (size_t b = a + 1; b < damage.count(); ++b)
                EXPECT_FALSE(RAL::meets(damage[a], damage[b])) << c.what;
    }
}

// Without framebuffer objects, or when the buffer cannot be made, frames go straight to the
// window as before.
class RetainedFrameFallbackTest : public RecordingTest {
protected:
    static size_t drawsOfAFrame(RAL::RetainedFrame& retained)
    {
        // When begin answers false, the calls below go straight to the driver and finish is not
        // called.
        const bool recorded = retained.begin(width, height);
        RAL::setViewport(0, 0, width, height);
        RAL::clear(RAL::ClearAllBuffers);
        const float corners[8] = {0, 0, 10, 0, 0, 10, 10, 10};
        RAL::enableClientArray(RAL::ClientArray::Vertex);
        RAL::setVertexPointer(2, RAL::DataType::Float, 0, corners);
        RAL::drawArrays(RAL::Primitive::TriangleStrip, 0, 4);
        if (recorded)
            retained.finish();
        // Counts the draws that reached the recording driver; take also drains them for the next
        // frame.
        return countCalls(recorder().take(), "drawArrays(");
    }
};

TEST_F(RetainedFrameFallbackTest, DrawsStraightIntoTheWindowWithoutFramebufferObjects)
{
    RAL::RetainedFrame retained;
    // The plain recording driver gives a begin that refuses to record.
    EXPECT_FALSE(retained.begin(width, height));
    EXPECT_EQ(drawsOfAFrame(retained), 1u);
    EXPECT_EQ(drawsOfAFrame(retained), 1u);
}

TEST_F(RetainedFrameFallbackTest, DrawsStraightIntoTheWindowWhenTheBufferCannotBeMade)
{
    static RAL::Driver incomplete = recordingDriver();
    incomplete.hasFramebuffers = [] { return true; };
    RAL::installDriver(&incomplete);
    {
        RAL::RetainedFrame retained;
        // The first frame is recorded, yet its one draw still reaches the window.
        EXPECT_EQ(drawsOfAFrame(retained), 1u) << "the recorded frame is drawn whole into the window";
        EXPECT_FALSE(retained.begin(width, height)) << "and the frames after it are not recorded";
        // After disabling, frames are still drawn straight into the window.
        retained.setEnabled(false);
        EXPECT_EQ(drawsOfAFrame(retained), 1u);
    }
    // Once retained is destroyed, the installed driver is this table again.
    EXPECT_EQ(&RAL::driver(), &incomplete) << "the recorder's table is gone";
}

} // namespace
