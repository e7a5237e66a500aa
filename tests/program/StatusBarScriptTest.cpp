// The status bar's hints, played through the real program: the mouse resting on the pause
// button or the level badge shows what it is under the bar, in English at 16:9 and in German
// at 4:3, and the hint goes when the mouse moves on. Screenshots go to the output folder.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using script_test::ScriptRun;
using script_test::ScriptTest;

struct Shape {
    const char* name;
    int height;
    const char* language;
};

class StatusBarScriptTest : public ScriptTest, public testing::WithParamInterface<Shape> {};

// The dark green of the hint's display (the table under it is red, cream or felt green).
bool hintShows(const JX::Image& picture, int x, int y)
{
    const uint32_t colour = script_test::pixel(picture, x, y);
    const int r = static_cast<int>(colour >> 16);
    const int g = static_cast<int>((colour >> 8) & 0xFF);
    const int b = static_cast<int>(colour & 0xFF);
    return r < 40 && g < 70 && b < 50;
}

TEST_P(StatusBarScriptTest, TheMouseRestingOnAnIconShowsItsHint)
{
    const Shape& shape = GetParam();
    script_test::writeFile(SettingsFile(),
        std::string("<settings><fullscreen value=\"0\"/><music value=\"0\"/><language value=\"") + shape.language
            + "\"/><window_left value=\"0\"/><window_top value=\"0\"/><window_right value=\"1024\"/>"
            + "<window_bottom value=\"" + std::to_string(shape.height) + "\"/></settings>");
    // The bar keeps its height in pixels at both shapes: its icons are 28 pixels down, the hints
    // 90; the pause button is 0.898 of the width across, the level badge 0.294.
    const std::string y = std::to_string(28.0 / shape.height);
    const std::string prefix = script_test::shotPath(std::string(shape.name) + "-hint-");
    const ScriptRun run = Play("until 10\nwait 1\nshot " + prefix + "none.png\npoint 0.898 " + y + "\nwait 0.5\nshot "
        + prefix + "pause.png\npoint 0.294 " + y + "\nwait 0.5\nshot " + prefix + "level.png\npoint 0.5 0.6\n"
        + "wait 0.5\nshot " + prefix + "gone.png\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const struct Look {
        const char* shot;
        bool pause;
        bool level;
    } looks[] = {{"none", false, false}, {"pause", true, false}, {"level", false, true}, {"gone", false, false}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.shot);
        JX::Image picture;
        ASSERT_TRUE(script_test::readPicture(prefix + look.shot + ".png", picture));
        EXPECT_EQ(hintShows(picture, 800, 90), look.pause) << "the pause button's hint";
        EXPECT_EQ(hintShows(picture, 216, 90), look.level) << "the level badge's hint";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, StatusBarScriptTest,
    testing::Values(Shape{"16x9-en", 576, "en"}, Shape{"4x3-de", 768, "de"}),
    [](const testing::TestParamInfo<Shape>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

} // namespace
