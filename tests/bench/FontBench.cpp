// Text layout with the real DejaVu Sans: measuring lines, laying out wrapped
// paragraphs, and building the glyph quads of a draw. The driver table's
// calls do nothing, so only the font's own work is timed; one benchmark draws
// on the real driver instead, to show glyphs drawn per second.
#include "BenchWindow.h"
#include "render/Font.h"
#include "render/RAL.h"
#include "render/RALDriver.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

namespace RAL = JX::RAL;

RAL::Driver silentDriver()
{
    RAL::Driver table = RAL::systemDriver();
    table.enable = table.disable = table.enableClientState = table.disableClientState = [](GLenum) {};
    table.vertexPointer = table.texCoordPointer = table.colorPointer
        = [](GLint, GLenum, GLsizei, const void*) {};
    table.normalPointer = [](GLenum, GLsizei, const void*) {};
    table.blendFunc = [](GLenum, GLenum) {};
    table.depthMask = [](GLboolean) {};
    table.shadeModel = table.matrixMode = [](GLenum) {};
    table.color4f = [](GLfloat, GLfloat, GLfloat, GLfloat) {};
    table.loadIdentity = [] {};
    table.loadMatrixf = [](const GLfloat*) {};
    table.genTextures = [](GLsizei count, GLuint* names) {
        static GLuint next = 1;
        for (GLsizei i = 0; i < count; ++i)
            names[i] = next++;
    };
    table.deleteTextures = [](GLsizei, const GLuint*) {};
    table.bindTexture = [](GLenum, GLuint) {};
    table.texParameteri = [](GLenum, GLenum, GLint) {};
    table.texImage2D = [](GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) {};
    table.getError = []() -> GLenum { return GL_NO_ERROR; };
    table.drawArrays = [](GLenum, GLint, GLsizei) {};
    return table;
}

std::vector<uint8_t> fontBytes()
{
    std::ifstream in(std::string(TOLVIK_FONTS_DIR) + "/DejaVuSans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A loaded DejaVu Sans at the game's usual size, on the silent driver.
class BenchFont {
public:
    BenchFont()
    {
        RAL::installDriver(&table_);
        bytes_ = fontBytes();
        font_ = std::make_unique<JX::Font>(1);
        loaded_ = font_->load(bytes_.data(), bytes_.size());
    }
    ~BenchFont()
    {
        font_.reset();
        RAL::installDriver(nullptr);
    }

    JX::Font* get() { return loaded_ ? font_.get() : nullptr; }

private:
    RAL::Driver table_ = silentDriver();
    std::vector<uint8_t> bytes_;
    std::unique_ptr<JX::Font> font_;
    bool loaded_ = false;
};

const char* const line = "Royal flush pays 4,000 coins: bet 5 and hold the cards you like.";
const char* const paragraph
    = "Gamble your win on the risk ladder, or collect it. Each step up doubles the stake, each wrong "
      "guess loses it all. The frustometer fills with every losing hand and quietly brings you luck\n"
      "Higher or lower, blackjack, card roulette and find the red queen wait at the top.";

void BM_FontMeasureText(benchmark::State& state)
{
    BenchFont font;
    if (!font.get()) {
        state.SkipWithError("DejaVuSans.ttf did not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(font.get()->measureText(line, 0, false));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(std::char_traits<char>::length(line)));
}
BENCHMARK(BM_FontMeasureText);

void BM_FontLayoutWrappedParagraph(benchmark::State& state)
{
    BenchFont font;
    if (!font.get()) {
        state.SkipWithError("DejaVuSans.ttf did not load");
        return;
    }
    float widest = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(font.get()->drawText(paragraph, 300.0f, true, &widest, 0));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(std::char_traits<char>::length(paragraph)));
}
BENCHMARK(BM_FontLayoutWrappedParagraph);

void BM_FontDrawQuads(benchmark::State& state)
{
    BenchFont font;
    if (!font.get()) {
        state.SkipWithError("DejaVuSans.ttf did not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(font.get()->drawText(paragraph, 300.0f, false, nullptr, 0));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(std::char_traits<char>::length(paragraph)));
}
BENCHMARK(BM_FontDrawQuads);

// The glyphs of the paragraph drawn on the real driver, one frame per iteration
// (clear, draw, wait for the driver), as a text item of a layout draws them.
// Timed by the clock on the wall: the driver rasterises on threads of its own.
void BM_FontDrawGlyphsGL(benchmark::State& state)
{
    JX::HiddenWindow window;
    if (!openBenchWindow(window, state, 512, 256))
        return;
    const std::vector<uint8_t> bytes = fontBytes();
    JX::Font font(1);
    if (!font.load(bytes.data(), bytes.size())) {
        state.SkipWithError("DejaVuSans.ttf did not load");
        return;
    }
    int64_t glyphs = 0;
    for (const char* c = paragraph; *c; ++c)
        glyphs += *c > ' ' ? 1 : 0;
    RAL::setColor(255, 255, 255, 255);
    for (auto _ : state) {
        RAL::clear(RAL::ClearColorBuffer);
        font.setOrigin(8, 8);
        font.drawText(paragraph, 480.0f, false, nullptr, 0);
        finishDrawing();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * glyphs);
    state.counters["glyphs per frame"] = double(glyphs);
}
BENCHMARK(BM_FontDrawGlyphsGL)->UseRealTime();

} // namespace
