// The screen changes a newcomer meets, photographed frame by frame through the real program,
// with and without reduced motion: no frame of a transition is brighter than both frames
// around it (the screen it leaves must not flash up between the dark frames of the switch).
#include "ScriptSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using script_test::ScriptRun;
using script_test::ScriptTest;

// Frames photographed after each step's action: long enough for a leave and an enter transition.
constexpr int framesPerChange = 56;
// Brightness (0 to 1) a frame may stand above both neighbours by: a glow's breath, not a screen.
constexpr double flashMargin = 0.03;

struct Change {
    const char* name;
    // The lines that start the change (and what leads to it).
    const char* action;
};

// From the splash to a game at the table and back to the menu, each change in turn.
const Change changes[] = {
    {"splash-menu", "wait 4.6\n"},
    {"welcome-closes", "until 25 15\nwait 1\nkey Escape\n"},
    {"menu-information", "until 3 5\nwait 1\nclick mode0\n"},
    {"information-table", "until 4 5\nwait 1\nclick play\n"},
    {"table-options", "until 10 10\nwait 1.5\nkey Escape\n"},
    {"options-menu", "until 5 5\nwait 1\nclick exit\n"},
};

double meanBrightness(const std::string& path)
{
    JX::Image picture;
    if (!script_test::readPicture(path, picture))
        return -1.0;
    double sum = 0.0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.pixel(x, y);
            sum += p[0] + p[1] + p[2];
        }
    return sum / (3.0 * 255.0 * static_cast<double>(picture.pixelCount()));
}

std::string shotName(bool reduced, const Change& change, int frame)
{
    return std::string("transition-") + (reduced ? "reduced-" : "") + change.name + "-" + std::to_string(frame);
}

class TransitionScriptTest : public ScriptTest, public testing::WithParamInterface<bool> { };

TEST_P(TransitionScriptTest, NoFrameOfAScreenChangeFlashesBrighterThanBothNeighbours)
{
    const bool reduced = GetParam();
    WriteSettings(480, 320, "1");
    if (reduced) {
        std::string text = script_test::readFile(SettingsFile());
        text.insert(text.rfind("</settings>"), "<reducedmotion value=\"1\"/>");
        script_test::writeFile(SettingsFile(), text);
    }
    std::string script;
    for (const Change& change : changes) {
        script += change.action;
        for (int frame = 0; frame < framesPerChange; ++frame)
            script += "wait 0.0166667\n" + script_test::shotLine(shotName(reduced, change, frame));
    }
    const ScriptRun run = PlayFromMenu(script + "until 3 5\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const Change& change : changes) {
        std::vector<double> brightness;
        for (int frame = 0; frame < framesPerChange; ++frame)
            brightness.push_back(meanBrightness(script_test::shotPath(shotName(reduced, change, frame) + ".png")));
        for (int frame = 1; frame + 1 < framesPerChange; ++frame) {
            const double before = brightness[frame - 1];
            const double now = brightness[frame];
            const double after = brightness[frame + 1];
            ASSERT_GE(now, 0.0) << change.name << " frame " << frame;
            EXPECT_FALSE(now > before + flashMargin && now > after + flashMargin)
                << change.name << " frame " << frame << ": " << before << " -> " << now << " -> " << after;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Motion, TransitionScriptTest, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "Reduced" : "Full"; });

} // namespace
