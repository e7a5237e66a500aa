// `tolvik-tool particles` and `tolvik-tool model` as black boxes on the game's own effect
// files and model, with the build's resource folder for their textures.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The resource folder is found as the parent of the fonts folder, so the effect files, the model
// and their textures are read from where the build puts its resources. The trailing slash lets a
// file name be appended directly.
const std::string res = std::string(TOLVIK_FONTS_DIR) + "/../";

// Pixels of the picture that differ clearly from its top-left corner.
int changedPixels(const JX::Image& picture)
{
    // The first pixel stands for the background. A pixel counts when its red, green and blue
    // differences from it add up to more than 40; alpha is ignored. Example: against a corner of
    // (0,0,0), a pixel of (20,15,10) sums to 45 and counts.
    const uint8_t* corner = picture.pixels.get();
    int changed = 0;
    // The buffer is walked four bytes at a time, one RGBA pixel per step, so byteCount / 4 pixels
    // are compared.
    for (size_t i = 0; i < picture.byteCount(); i += 4) {
        const uint8_t* p = picture.pixels.get() + i;
        changed += std::abs(p[0] - corner[0]) + std::abs(p[1] - corner[1]) + std::abs(p[2] - corner[2]) > 40 ? 1 : 0;
    }
    return changed;
}

TEST(ParticlesCommand, CountsAndDrawsTheEffect)
{
    const std::string out = outputPath("particles-winfx.png");
    const ToolRun run = runTool("particles", {res + "winfx.pfx", "--time", "0.5", "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The first line is the total of the emitter lines, 120 + 20 = 140, which matches the two
    // rates over half a second: 240 × 0.5 and 40 × 0.5.
    EXPECT_EQ(run.out,
        "particles 140\n"
        "emitter 0 particles 120 capacity 160 texture fx_star.png\n"
        "emitter 1 particles 20 capacity 24 texture fx_glow.png\n")
        << "the win burst emits 0.5 s at 240 and 40 per second";
    JX::Image picture;
    ASSERT_TRUE(readPicture(out, picture));
    EXPECT_EQ(picture.width, 480);
    // A lower bound on changed pixels shows that particles were drawn at all, without fixing where
    // they landed.
    EXPECT_GT(changedPixels(picture), 500);
}

TEST(ParticlesCommand, TimeStrengthAndMissingTextures)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string firstLine;
    };
    // Only the first line, the total, is compared. Under --strength 0.25 the total is 46, not a
    // quarter of 140 (35), so strength does not scale the whole count in proportion.
    const Case cases[] = {
        {"no time: nothing yet", {res + "winfx.pfx", "--time", "0"}, "particles 0"},
        {"a quarter strength", {res + "winfx.pfx", "--time", "0.5", "--strength", "0.25"}, "particles 46"},
        {"all gone after the burst", {res + "winfx.pfx", "--time", "4"}, "particles 0"},
        {"textures not in the resource list", {res + "winfx.pfx", "--res", TOLVIK_FIXTURES "/layout/"},
            "particles 0"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool("particles", c.arguments);
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        // When the output holds no line feed, find returns npos and substr keeps the whole text.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.firstLine) << c.name;
    }
    // The missing-texture case is run again to read its emitter lines, which still print with the
    // texture marked as missing while the total stays 0.
    const ToolRun missing = runTool("particles", {res + "winfx.pfx", "--res", TOLVIK_FIXTURES "/layout/"});
    EXPECT_NE(missing.out.find("texture fx_star.png (missing)"), std::string::npos) << missing.out;
}

TEST(ModelCommand, PrintsAndDrawsTheChipStack)
{
    const std::string out = outputPath("model-chip-stack.png");
    const ToolRun run = runTool("model", {res + "chip_stack.obj", "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Only the text before "bounds" is matched exactly, so the bounds line and everything after it
    // are not checked.
    EXPECT_EQ(run.out.substr(0, run.out.find("bounds")),
        "vertices 678\nfaces 576\nmeshes 18\nchildren 6\nmaterials 3\n");
    JX::Image picture;
    ASSERT_TRUE(readPicture(out, picture));
    EXPECT_GT(changedPixels(picture), 5000);
}

TEST(ParticlesAndModelCommands, Failures)
{
    struct Case {
        const char* command;
        std::vector<std::string> arguments;
        std::string error;
    };
    // Every case must exit with 1 and print exactly its message on stderr. Files such as a.pfx
    // need not exist, because the argument checks reject those calls before any file is read. The
    // model file given to particles shows that a readable file that is not an effect is reported
    // as holding no emitter.
    const Case cases[] = {
        {"particles", {}, "tolvik-tool: particles: no effect file given\n"},
        {"particles", {"a.pfx", "b.pfx"}, "tolvik-tool: particles: give exactly one effect file\n"},
        {"particles", {"a.pfx", "--time", "-1"}, "tolvik-tool: particles: --time needs seconds from 0 to 600, not -1\n"},
        {"particles", {"a.pfx", "--size", "8"},
            "tolvik-tool: particles: --size needs a side from 16 to 4096 pixels, not 8\n"},
        {"particles", {"a.pfx", "--wobble"}, "tolvik-tool: particles: unknown or incomplete option --wobble\n"},
        {"particles", {"/nonexistent/a.pfx"}, "tolvik-tool: particles: cannot read /nonexistent/a.pfx\n"},
        {"particles", {res + "chip_stack.obj"}, "tolvik-tool: particles: " + res + "chip_stack.obj holds no emitter\n"},
        {"model", {}, "tolvik-tool: model: no model file given\n"},
        {"model", {"a.obj", "--out"}, "tolvik-tool: model: unknown or incomplete option --out\n"},
        {"model", {"/nonexistent/a.obj"}, "tolvik-tool: model: cannot read /nonexistent/a.obj\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.command, c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.error;
        EXPECT_EQ(run.err, c.error);
    }
}

} // namespace
