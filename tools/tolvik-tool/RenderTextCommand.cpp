// tolvik-tool render-text: lays out and draws a text with a font as the game
// does (the font's resource parameters, wrapping, text scale) on a hidden
// window, prints the size of the text block and writes the text as a PNG on
// a transparent background. A previewer for text styles and a test harness.
#include "Commands.h"
#include "ToolWindow.h"

#include "core/NameHash.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "data/Resource.h"
#include "render/Font.h"
#include "render/HiddenWindow.h"
#include "render/PngEncoder.h"
#include "render/RAL.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace RAL = JX::RAL;

// The largest picture the command draws, in pixels per side.
constexpr int maxCanvasSide = 8192;

enum class ValueKind { Size, Colour, Distance };

// The command-line options that become the font's resource parameters.
struct FontOption {
    const char* option;
    const char* parameter;
    ValueKind kind;
};

// In the order the parameters are handed to the font, so --end-color wins over
// the end colour that --color also sets, whatever the order on the command line.
constexpr FontOption fontOptions[] = {
    {"--size", "size", ValueKind::Size},
    {"--color", "color", ValueKind::Colour},
    {"--end-color", "end_color", ValueKind::Colour},
    {"--shadow", "shadow", ValueKind::Colour},
    {"--char-width", "char_width", ValueKind::Distance},
    {"--tab", "tab", ValueKind::Distance},
};
constexpr size_t fontOptionCount = sizeof fontOptions / sizeof fontOptions[0];

struct Options {
    const char* font = nullptr;
    const char* text = nullptr;
    const char* out = nullptr;
    const char* values[fontOptionCount] = {};
    bool premultiply = false;
    bool measure = false;
    float wrap = 0.0f;
    float scale = 1.0f;
};

bool parseNumber(const char* text, float& out)
{
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// "#" and one to four bytes as pairs of hexadecimal digits.
bool isColour(const char* text)
{
    if (text[0] != '#')
        return false;
    const size_t digits = std::strlen(text + 1);
    if (digits == 0 || digits > 8 || digits % 2 != 0)
        return false;
    return std::all_of(
        text + 1, text + 1 + digits, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool isValid(ValueKind kind, const char* text)
{
    switch (kind) {
    case ValueKind::Size: {
        char* end = nullptr;
        const long size = std::strtol(text, &end, 10);
        return end != text && *end == '\0' && size >= 1 && size <= 1000;
    }
    case ValueKind::Colour:
        return isColour(text);
    case ValueKind::Distance: {
        float distance = 0.0f;
        return parseNumber(text, distance) && distance >= 0.0f;
    }
    }
    return false;
}

const char* wantedValue(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Size:
        return "a whole number from 1 to 1000";
    case ValueKind::Colour:
        return "a colour #RRGGBBAA (one to four bytes)";
    case ValueKind::Distance:
        return "a number >= 0";
    }
    return "";
}

// Answers the index of the font option, or -1.
int findFontOption(const char* arg)
{
    for (size_t i = 0; i < fontOptionCount; ++i)
        if (std::strcmp(arg, fontOptions[i].option) == 0)
            return static_cast<int>(i);
    return -1;
}

// Reads the options; on a bad command line prints the failure and answers 1, else 0.
int parseOptions(int argc, char** argv, Options& options)
{
    using ToolCommands::fail;
    auto hasValue = [&](int i) { return i + 1 < argc; };
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        const int fontOption = findFontOption(arg);
        if (fontOption >= 0 && hasValue(i)) {
            const ValueKind kind = fontOptions[fontOption].kind;
            if (!isValid(kind, argv[++i]))
                return fail("render-text: %s needs %s, not %s", arg, wantedValue(kind), argv[i]);
            options.values[fontOption] = argv[i];
        } else if (std::strcmp(arg, "--font") == 0 && hasValue(i)) {
            options.font = argv[++i];
        } else if (std::strcmp(arg, "--out") == 0 && hasValue(i)) {
            options.out = argv[++i];
        } else if (std::strcmp(arg, "--wrap") == 0 && hasValue(i)) {
            if (!parseNumber(argv[++i], options.wrap) || options.wrap < 0.0f)
                return fail("render-text: --wrap needs a width >= 0, not %s", argv[i]);
        } else if (std::strcmp(arg, "--scale") == 0 && hasValue(i)) {
            if (!parseNumber(argv[++i], options.scale) || options.scale <= 0.0f || options.scale > 100.0f)
                return fail("render-text: --scale needs a number above 0 and up to 100, not %s", argv[i]);
        } else if (std::strcmp(arg, "--premultiply") == 0) {
            options.premultiply = true;
        } else if (std::strcmp(arg, "--measure") == 0) {
            options.measure = true;
        } else if (std::strncmp(arg, "--", 2) == 0) {
            return fail("render-text: unknown or incomplete option %s", arg);
        } else if (options.text) {
            return fail("render-text: give exactly one text (quote it)");
        } else {
            options.text = arg;
        }
    }
    if (!options.font)
        return fail("render-text: --font FILE is required");
    if (!options.text)
        return fail("render-text: no text given");
    if (!options.measure && !options.out)
        return fail("render-text: --out OUT.png is required unless --measure is given");
    return 0;
}

JX::ResourceParameters fontParameters(const Options& options)
{
    JX::ResourceParameters parameters;
    for (size_t i = 0; i < fontOptionCount; ++i)
        if (options.values[i])
            parameters.set(JX::nameHash(fontOptions[i].parameter), JX::TString(options.values[i]));
    if (options.premultiply)
        parameters.set(JX::nameHash("premultiply"), JX::TString("true"));
    return parameters;
}

// The laid-out text: the width of its widest line and the height of its lines.
struct TextBlock {
    float width = 0.0f;
    float height = 0.0f;
};

TextBlock measure(JX::Font& font, const Options& options)
{
    TextBlock block;
    font.setOrigin(0.0f, 0.0f);
    block.height = font.drawText(options.text, options.wrap, true, &block.width, 0.0f);
    return block;
}

// A rectangle of canvas pixels, right and bottom edges excluded.
struct Area {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    void include(const Area& other)
    {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
};

// The canvas is the text block with a margin on every side for what glyphs
// draw outside it: capitals above the first line, shadows, overhangs.
class Canvas {
public:
    Canvas(const TextBlock& block, const JX::Font& font, float scale)
        : margin_(static_cast<int>(std::ceil(font.lineHeight() * scale)) + 2)
    {
        block_.left = block_.top = margin_;
        block_.right = margin_ + std::max(1, static_cast<int>(std::ceil(block.width)));
        block_.bottom = margin_ + std::max(1, static_cast<int>(std::ceil(block.height)));
    }

    int width() const { return block_.right + margin_; }
    int height() const { return block_.bottom + margin_; }
    float origin() const { return static_cast<float>(margin_); }
    const Area& block() const { return block_; }

private:
    int margin_;
    Area block_;
};

void setUpDrawing(int width, int height)
{
    RAL::setViewport(0, 0, width, height);
    RAL::setMatrixMode(RAL::MatrixMode::Projection);
    RAL::loadIdentity();
    RAL::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
    RAL::setMatrixMode(RAL::MatrixMode::ModelView);
    RAL::loadIdentity();
}

// Draws the text over an opaque grey level as a text item of the game draws
// it: the colours baked into the font under white, or plain coverage in black.
void drawOver(float background, JX::Font& font, const Options& options, float origin)
{
    RAL::setClearColor(background, background, background, 1.0f);
    RAL::clear(RAL::ClearColorBuffer);
    RAL::setBlendFunc(font.isPremultiplied() ? RAL::BlendFactor::One : RAL::BlendFactor::SrcAlpha,
        RAL::BlendFactor::OneMinusSrcAlpha);
    const uint8_t level = font.isColourMode() ? 255 : 0;
    RAL::setColor(level, level, level, 255);
    font.setOrigin(origin, origin);
    font.drawText(options.text, options.wrap, false, nullptr, 0.0f);
}

// Recovers straight RGBA from the same drawing over black and over white:
// over black a pixel is the text's premultiplied colour, and white shows
// through by what the text leaves uncovered. Answers the area with any ink.
Area unblend(const std::vector<uint8_t>& overBlack, const std::vector<uint8_t>& overWhite, int width,
    int height, std::vector<uint8_t>& rgba)
{
    rgba.assign(overBlack.size(), 0);
    Area ink {width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at
                = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            int through = 0;
            for (int c = 0; c < 3; ++c)
                through += std::max(0, overWhite[at + c] - overBlack[at + c]);
            const int alpha = 255 - (through + 1) / 3;
            if (alpha <= 0)
                continue;
            for (int c = 0; c < 3; ++c)
                rgba[at + c]
                    = static_cast<uint8_t>(std::min(255, (overBlack[at + c] * 255 + alpha / 2) / alpha));
            rgba[at + 3] = static_cast<uint8_t>(alpha);
            ink.include(Area {x, y, x + 1, y + 1});
        }
    return ink;
}

std::vector<uint8_t> crop(const std::vector<uint8_t>& rgba, int width, const Area& area)
{
    std::vector<uint8_t> out(static_cast<size_t>(area.width()) * static_cast<size_t>(area.height()) * 4);
    const size_t rowBytes = static_cast<size_t>(area.width()) * 4;
    for (int y = 0; y < area.height(); ++y) {
        const size_t from = (static_cast<size_t>(area.top + y) * static_cast<size_t>(width)
                                + static_cast<size_t>(area.left))
            * 4;
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
            out.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * rowBytes));
    }
    return out;
}

// Draws the text on a window of the canvas size and writes the picture: the
// text block, grown to take in any ink outside it.
int drawPicture(const JX::FileData& file, const Options& options, const TextBlock& block, JX::Font& font)
{
    using ToolCommands::fail;
    const Canvas canvas(block, font, options.scale);
    if (canvas.width() > maxCanvasSide || canvas.height() > maxCanvasSide)
        return fail("render-text: the text needs %d x %d pixels, more than %d per side; wrap or scale it",
            canvas.width(), canvas.height(), maxCanvasSide);
    JX::HiddenWindow window;
    if (!ToolCommands::openToolWindow(window, canvas.width(), canvas.height(), "render-text"))
        return 1;
    if (!font.load(file))
        return fail("render-text: cannot load %s", options.font);
    setUpDrawing(canvas.width(), canvas.height());
    const size_t bytes = static_cast<size_t>(canvas.width()) * static_cast<size_t>(canvas.height()) * 4;
    std::vector<uint8_t> overBlack(bytes), overWhite(bytes), rgba;
    drawOver(0.0f, font, options, canvas.origin());
    const bool readBlack = window.readFrame(overBlack.data());
    drawOver(1.0f, font, options, canvas.origin());
    const bool readWhite = window.readFrame(overWhite.data());
    // The font's textures belong to this window's context.
    font.releaseDeviceData();
    if (!readBlack || !readWhite)
        return fail("render-text: cannot read the picture back from OpenGL");
    Area area = unblend(overBlack, overWhite, canvas.width(), canvas.height(), rgba);
    area.include(canvas.block());
    const std::vector<uint8_t> picture = crop(rgba, canvas.width(), area);
    if (!JX::writePng(options.out, picture.data(), area.width(), area.height()))
        return fail("render-text: cannot write %s", options.out);
    return 0;
}

} // namespace

int ToolCommands::renderText(int argc, char** argv)
{
    Options options;
    if (parseOptions(argc, argv, options) != 0)
        return 1;
    const JX::FileData file(options.font, JX::PathBuilder::Slot_FullPath);
    if (!file.isLoaded())
        return fail("render-text: cannot read %s", options.font);

    JX::Font font(0);
    font.setParameters(fontParameters(options));
    font.setTextScale(options.scale);
    TextBlock block;
    {
        // Fonts build their glyph textures as they load, so even measuring needs a context.
        JX::HiddenWindow window;
        if (!openToolWindow(window, 16, 16, "render-text"))
            return 1;
        if (!font.load(file))
            return fail("render-text: cannot load %s at size %d (not a font file, or a glyph atlas above "
                        "2048 pixels)",
                options.font, font.size());
        block = measure(font, options);
        font.releaseDeviceData();
    }
    std::printf("width %.2f height %.2f\n", double(block.width), double(block.height));
    if (std::fflush(stdout) != 0)
        return fail("render-text: cannot write the output");
    return options.measure ? 0 : drawPicture(file, options, block, font);
}
