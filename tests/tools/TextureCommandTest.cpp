// `tolvik-tool texture` as a black box on Mesa's software renderer, which
// takes pictures of any size (so nothing is padded here; the padding itself
// is covered by the texture tests against the recording driver).
#include "ToolRun.h"

#include "render/PngEncoder.h"

#include <gtest/gtest.h>

namespace {

// The folder name ends with a slash, so fixture names are appended directly.
const std::string images = std::string(TOLVIK_FIXTURES) + "/images/";

// A width × height PNG in the output folder, made on first use.
std::string picture(int width, int height)
{
    // Each call writes the file again, under a name built from its size, so pictures of equal size
    // share one path.
    const std::string path
        = outputPath("texture-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
    // Red follows the pixel index modulo 251, so the picture is not uniform; for example, pixel
    // 260 has red 9. Alpha 128 means premultiplying would change the colours.
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = uint8_t(i / 4 % 251);
        rgba[i + 1] = 90;
        rgba[i + 2] = 200;
        rgba[i + 3] = 128;
    }
    EXPECT_TRUE(JX::writePng(path.c_str(), rgba.data(), width, height)) << path;
    return path;
}

// padded 0 and scale 1 1 are fixed here. Only the picture size, the texture size and the
// premultiplied flag differ between cases.
std::string line(int width, int height, int textureWidth, int textureHeight, bool premultiplied = false)
{
    return "size " + std::to_string(width) + " " + std::to_string(height) + " texture "
        + std::to_string(textureWidth) + " " + std::to_string(textureHeight)
        + " padded 0 scale 1 1 premultiplied " + (premultiplied ? "1" : "0") + "\n";
}

TEST(TextureCommand, PrintsTheSizesTheDriverReceived)
{
    // down_scale=2 halves the texture of a 256×256 picture to 128×128, but the reported size stays
    // 256. A side below 128 stops the halving for both sides, as with 100×400. bilinear2x doubles
    // both the size and the texture. premultiply turns on only for the exact value true. When a
    // key is repeated, the last value wins.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {"any size is uploaded as it is", {picture(300, 200)}, line(300, 200, 300, 200)},
        {"non-square mipmaps", {"--param", "filter=default", picture(300, 200)}, line(300, 200, 300, 200)},
        {"down_scale 2 halves a large picture", {"--param", "down_scale=2", picture(256, 256)},
            line(256, 256, 128, 128)},
        {"down_scale spares a side below 128", {"--param", "down_scale=2", picture(100, 400)},
            line(100, 400, 100, 400)},
        {"bilinear2x doubles the size", {"--param", "filter=bilinear2x", picture(16, 16)},
            line(32, 32, 32, 32)},
        {"premultiply", {"--param", "premultiply=true", picture(16, 16)}, line(16, 16, 16, 16, true)},
        {"premultiply other than true", {"--param", "premultiply=yes", picture(16, 16)},
            line(16, 16, 16, 16)},
        {"the last value of a key counts",
            {"--param", "filter=bilinear2x", "--param", "filter=nearest", picture(16, 16)},
            line(16, 16, 16, 16)},
        {"unknown keys change nothing", {"--param", "colour=red", picture(16, 16)}, line(16, 16, 16, 16)},
        {"JPEG", {images + "rgb_16x8.jpg"}, line(16, 8, 16, 8)},
        {"DDS", {images + "dxt5_8x4.dds"}, line(8, 4, 8, 4)},
    };
    // Every case must succeed with no stderr output and exactly one line on stdout.
    for (const auto& c : cases) {
        const ToolRun run = runTool("texture", c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, c.expected) << c.name;
        EXPECT_EQ(run.err, "") << c.name;
    }
}

TEST(TextureCommand, Failures)
{
    const std::string small = picture(16, 16);
    // Nine different keys, each given with --param, are one more than the limit of eight.
    std::vector<std::string> nine;
    for (int i = 0; i < 9; ++i)
        nine.insert(nine.end(), {"--param", "key" + std::to_string(i) + "=1"});
    nine.push_back(small);
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {"no picture", {}, "no picture given"},
        {"two pictures", {small, small}, "give exactly one picture"},
        {"parameter without a value", {"--param", "filter", small}, "--param needs KEY=VALUE, not filter"},
        {"parameter without a key", {"--param", "=2", small}, "--param needs KEY=VALUE, not =2"},
        {"nine parameters", nine, "at most 8 different parameters"},
        {"unknown option", {"--filter", "nearest", small}, "unknown or incomplete option --filter"},
        {"missing file", {"/nonexistent.png"}, "cannot read /nonexistent.png"},
        {"grayscale JPEG", {images + "gray_8x8.jpg"},
            images
                + "gray_8x8.jpg is not a picture the game can load (PNG, JPEG with three colour components, "
                  "or DDS)"},
        {"damaged PNG", {images + "truncated.png"},
            images
                + "truncated.png is not a picture the game can load (PNG, JPEG with three colour components, "
                  "or DDS)"},
    };
    // Every failure exits with 1, leaves stdout empty, and prints the command-prefixed message.
    for (const auto& c : cases) {
        const ToolRun run = runTool("texture", c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, "tolvik-tool: texture: " + c.message + "\n") << c.name;
    }
}

TEST(TextureCommand, NeedsADisplay)
{
    // Without a display the texture command refuses to run, even for a valid picture.
    const ToolRun run = runTool("texture", {picture(16, 16)}, false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
        "tolvik-tool: texture: needs a display (DISPLAY is not set); run it as xvfb-run -a tolvik-tool "
        "texture ...\n");
}

} // namespace
