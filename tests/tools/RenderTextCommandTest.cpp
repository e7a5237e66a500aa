// `tolvik-tool render-text` as a black box with the real DejaVu Sans: the
// printed text block, the picture it writes, and its failures.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

const std::string font = std::string(TOLVIK_FONTS_DIR) + "/DejaVuSans.ttf";
// U+2588 FULL BLOCK: one solid glyph, so colours can be read at known places.
const std::string fullBlock = "\xE2\x96\x88";

// The -1 defaults mark a line that did not parse: parseBlock returns a default Block on any
// mismatch, and a width of -1 then fails checks such as EXPECT_GE(width, 0).
struct Block {
    float width = -1;
    float height = -1;
};

// The block from the tool's line, which must be exactly "width W height H" with two decimals.
Block parseBlock(const std::string& line)
{
    // sscanf reads both numbers, and snprintf prints them again with two decimals and a line feed;
    // the input must equal that text. Example: "width 81.00 height 18.00\n" passes, while "width
    // 81 height 18\n" scans but prints again as "width 81.00 height 18.00\n", so a default Block
    // is returned.
    Block block;
    char expected[64];
    if (std::sscanf(line.c_str(), "width %f height %f", &block.width, &block.height) != 2)
        return Block {};
    std::snprintf(
        expected, sizeof expected, "width %.2f height %.2f\n", double(block.width), double(block.height));
    return line == expected ? block : Block {};
}

// --font FILE goes in front and the text goes last, so the text is always the only argument after
// the options.
std::vector<std::string> withFont(std::vector<std::string> options, const std::string& text)
{
    options.insert(options.begin(), {"--font", font});
    options.push_back(text);
    return options;
}

// The options are taken by value, so adding --measure does not change the caller's list. Any run
// that fails or writes to stderr is reported here, before the block is parsed.
Block measure(std::vector<std::string> options, const std::string& text)
{
    options.push_back("--measure");
    const ToolRun run = runTool("render-text", withFont(options, text));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return parseBlock(run.out);
}

struct Drawn {
    Block block;
    JX::Image picture;
};

// Draws into the output folder; the picture stays there for a person to look at.
Drawn draw(const std::string& name, std::vector<std::string> options, const std::string& text)
{
    // The block is parsed from stdout here too, so a drawing run must still print the size line.
    Drawn drawn;
    const std::string path = outputPath("render-text-" + name + ".png");
    options.insert(options.end(), {"--out", path});
    const ToolRun run = runTool("render-text", withFont(options, text));
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
    drawn.block = parseBlock(run.out);
    EXPECT_TRUE(readPicture(path, drawn.picture)) << name;
    return drawn;
}

struct Pixel {
    int r, g, b, a;
};

// The four bytes at (x, y) are read as red, green, blue and alpha, widened to int so that
// differences and comparisons cannot wrap.
Pixel at(const JX::Image& picture, int x, int y)
{
    const uint8_t* p = picture.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(RenderTextCommand, MeasuresTheTextBlock)
{
    // Each height is a whole number of 18-pixel lines at the default size. Three lines give 54. A
    // wrap width of 60 splits "Hello world" into two lines, giving 36. Scale 2 doubles 18 to 36.
    // An empty text still counts one line.
    const struct {
        const char* name;
        std::vector<std::string> options;
        const char* text;
        float height;
    } cases[] = {
        {"one line of the default size", {}, "Hello world", 18},
        {"one line of size 30", {"--size", "30"}, "Hello world", 30},
        {"a line per line feed", {}, "Ace\nKing\nQueen", 54},
        {"a word wrapped at the width", {"--wrap", "60"}, "Hello world", 36},
        {"the text scale", {"--scale", "2"}, "Hello world", 36},
        {"an empty text still has a line", {}, "", 18},
    };
    for (const auto& c : cases) {
        const Block block = measure(c.options, c.text);
        EXPECT_EQ(block.height, c.height) << c.name;
        EXPECT_GE(block.width, 0.0f) << c.name;
    }

    const Block hello = measure({}, "Hello world");
    EXPECT_GT(hello.width, 60.0f);
    // The tolerance allows for the two-decimal rounding of the printed widths.
    EXPECT_NEAR(measure({"--scale", "2"}, "Hello world").width, 2 * hello.width, 0.011f);
    EXPECT_LE(measure({"--wrap", "60"}, "Hello world").width, 60.0f);
    EXPECT_EQ(measure({}, "Ace\nKing\nQueen").width, measure({}, "Queen").width) << "the widest line";
    EXPECT_EQ(measure({}, "").width, 0.0f);
    // With tab stops every 100, "a" ends before 100, so the tab moves on to 100 and "b" follows:
    // the width is 100 plus the width of "b".
    EXPECT_NEAR(measure({"--tab", "100"}, "a\tb").width, 100 + measure({}, "b").width, 0.011f);
    EXPECT_EQ(measure({}, "a\tb").width, measure({}, "ab").width) << "without a tab width tabs do nothing";
    // A fixed advance of 10 gives three characters a width of exactly 30. "AVA" is a pair that
    // fonts usually kern, so the fixed width must also override kerning.
    EXPECT_EQ(measure({"--char-width", "10"}, "AVA").width, 30.0f);
}

TEST(RenderTextCommand, DrawsAGradientOnATransparentCanvasJustLargeEnough)
{
    // Two full blocks with a space between them, at size 40, with a gradient from opaque red to
    // opaque blue.
    const Drawn drawn = draw("gradient", {"--size", "40", "--color", "#ff0000ff", "--end-color", "#0000ffff"},
        fullBlock + " " + fullBlock);
    const JX::Image& picture = drawn.picture;
    ASSERT_GT(drawn.block.width, 0.0f);
    ASSERT_FALSE(picture.empty());
    // The canvas must hold the rounded-up block, plus no more than 8 extra columns and 20 extra
    // rows for ink outside it.
    EXPECT_GE(picture.width, int(std::ceil(drawn.block.width)));
    EXPECT_GE(picture.height, int(std::ceil(drawn.block.height)));
    // Only what glyphs draw outside the block is added.
    EXPECT_LE(picture.width, int(std::ceil(drawn.block.width)) + 8);
    EXPECT_LE(picture.height, int(std::ceil(drawn.block.height)) + 20);

    // Down the middle of the first block: red at the top, blue at the bottom.
    const int x = picture.width / 6;
    // top and bottom become the first and last fully opaque rows in column x, which lies in the
    // first third of the canvas, inside the first block.
    int top = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
        if (at(picture, x, y).a == 255) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    ASSERT_GE(top, 0) << "the block is solid somewhere";
    // Requiring more than 30 rows between them means the colours are sampled far apart on the
    // 40-pixel glyph.
    EXPECT_GT(bottom - top, 30);
    const Pixel upper = at(picture, x, top), lower = at(picture, x, bottom);
    // The gradient runs from top to bottom: the top row is mostly red and the bottom row mostly
    // blue.
    EXPECT_GT(upper.r, 200);
    EXPECT_LT(upper.b, 60);
    EXPECT_LT(lower.r, 60);
    EXPECT_GT(lower.b, 200);
    // The centre of the canvas falls on the space between the two blocks.
    EXPECT_EQ(at(picture, picture.width / 2, picture.height / 2).a, 0) << "the blank between the blocks";
}

TEST(RenderTextCommand, ColourModesShadowsAndPremultipliedFonts)
{
    // white means some fully opaque pixel has all channels above 240; black means some pixel with
    // alpha above 100 has all channels below 40. With --premultiply, fully opaque white stays
    // white, because alpha 255 leaves a channel unchanged. An edge pixel with alpha 120 keeps
    // channels of about 120, so it is not counted as black.
    const struct {
        const char* name;
        std::vector<std::string> options;
        bool white, black;
    } cases[] = {
        {"plain", {}, false, true},
        {"white", {"--color", "#ffffffff"}, true, false},
        {"white-shadow", {"--color", "#ffffffff", "--shadow", "#000000ff"}, true, true},
        {"white-premultiplied", {"--color", "#ffffffff", "--premultiply"}, true, false},
    };
    for (const auto& c : cases) {
        const Drawn drawn = draw(c.name, c.options, fullBlock);
        const JX::Image& picture = drawn.picture;
        bool white = false, black = false;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const Pixel p = at(picture, x, y);
                white = white || (p.a == 255 && std::min({p.r, p.g, p.b}) > 240);
                black = black || (p.a > 100 && std::max({p.r, p.g, p.b}) < 40);
            }
        EXPECT_EQ(white, c.white) << c.name;
        EXPECT_EQ(black, c.black) << c.name;
    }
}

TEST(RenderTextCommand, Failures)
{
    // A PNG fixture passed as the font shows how a file that is not a font is reported.
    const std::string damaged = std::string(TOLVIK_FIXTURES) + "/images/rgba_3x2.png";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {"no font", {"--measure", "x"}, "--font FILE is required"},
        {"no text", {"--font", font, "--measure"}, "no text given"},
        {"two texts", {"--font", font, "--measure", "a", "b"}, "give exactly one text (quote it)"},
        {"no picture asked for", {"--font", font, "x"},
            "--out OUT.png is required unless --measure is given"},
        {"unknown option", {"--font", font, "--bold", "x"}, "unknown or incomplete option --bold"},
        {"option without its value", {"--font", font, "--measure", "x", "--size"},
            "unknown or incomplete option --size"},
        {"colour name", {"--font", font, "--color", "red", "--measure", "x"},
            "--color needs a colour #RRGGBBAA (one to four bytes), not red"},
        {"odd hex digits", {"--font", font, "--shadow", "#fff", "--measure", "x"},
            "--shadow needs a colour #RRGGBBAA (one to four bytes), not #fff"},
        {"size 0", {"--font", font, "--size", "0", "--measure", "x"},
            "--size needs a whole number from 1 to 1000, not 0"},
        {"negative wrap", {"--font", font, "--wrap", "-1", "--measure", "x"},
            "--wrap needs a width >= 0, not -1"},
        {"zero scale", {"--font", font, "--scale", "0", "--measure", "x"},
            "--scale needs a number above 0 and up to 100, not 0"},
        {"missing font file", {"--font", "/nonexistent.ttf", "--measure", "x"},
            "cannot read /nonexistent.ttf"},
        {"atlas above 2048", {"--font", font, "--size", "210", "--measure", "x"},
            "cannot load " + font + " at size 210 (not a font file, or a glyph atlas above 2048 pixels)"},
        {"not a font", {"--font", damaged, "--measure", "x"},
            "cannot load " + damaged + " at size 18 (not a font file, or a glyph atlas above 2048 pixels)"},
    };
    // Every failure exits with 1, leaves stdout empty, and prints the command-prefixed message
    // with a line feed.
    for (const auto& c : cases) {
        const ToolRun run = runTool("render-text", c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, "tolvik-tool: render-text: " + c.message + "\n") << c.name;
    }

    // A hundred W glyphs at size 100 make one line wider than 8192 pixels. The tool must refuse it
    // and write no file.
    const std::string never = outputPath("render-text-never.png");
    const ToolRun tooLarge
        = runTool("render-text", {"--font", font, "--size", "100", "--out", never, std::string(100, 'W')});
    EXPECT_EQ(tooLarge.exitCode, 1);
    EXPECT_NE(tooLarge.err.find("more than 8192 per side; wrap or scale it"), std::string::npos)
        << tooLarge.err;
    EXPECT_FALSE(std::filesystem::exists(never));
}

TEST(RenderTextCommand, NeedsADisplay)
{
    // Even --measure, which writes no picture, fails at once without a display.
    const ToolRun run = runTool("render-text", {"--font", font, "--measure", "x"}, false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
        "tolvik-tool: render-text: needs a display (DISPLAY is not set); run it as "
        "xvfb-run -a tolvik-tool render-text ...\n");
}

} // namespace
