// An unfilled frame swallows the clears and draw calls only: state changes still reach the
// driver inside it, and drawing fills pixels again once it ends.
#include "RecordingTest.h"

#include "render/UnfilledFrame.h"

#include <algorithm>

namespace {

bool anyStartsWith(const Calls& calls, const std::string& prefix)
{
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
}

using UnfilledFrameTest = RecordingTest;

TEST_F(UnfilledFrameTest, FillsNoPixelButKeepsTheStateAndEndsWithItsScope)
{
    {
        const JX::RAL::UnfilledFrame unfilled;
        JX::RAL::setViewport(0, 0, 64, 32);
        JX::RAL::clear(JX::RAL::ClearAllBuffers);
        JX::RAL::drawArrays(JX::RAL::Primitive::Triangles, 0, 3);
        const Calls inside = recorder().take();
        EXPECT_TRUE(anyStartsWith(inside, "viewport(")) << "state changes reach the driver";
        EXPECT_FALSE(anyStartsWith(inside, "clear("));
        EXPECT_FALSE(anyStartsWith(inside, "drawArrays("));
    }
    JX::RAL::clear(JX::RAL::ClearAllBuffers);
    JX::RAL::drawArrays(JX::RAL::Primitive::Triangles, 0, 3);
    const Calls after = recorder().take();
    EXPECT_TRUE(anyStartsWith(after, "clear("));
    EXPECT_TRUE(anyStartsWith(after, "drawArrays("));
}

} // namespace
