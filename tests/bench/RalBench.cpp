// The render layer's state cache and vertex lists on a driver table whose calls do nothing:
// what a frame costs on the CPU side before any driver work.
#include "render/RAL.h"
#include "render/RALDriver.h"
#include "render/VertexList.h"

#include <benchmark/benchmark.h>

namespace {

namespace RAL = JX::RAL;

int sent = 0;

// Every entry counts and returns; queries answer "nothing wrong".
RAL::Driver countingDriver()
{
    RAL::Driver table = RAL::systemDriver();
    table.enable = table.disable = table.enableClientState = table.disableClientState
        = [](GLenum) { ++sent; };
    table.vertexPointer = table.texCoordPointer = table.colorPointer
        = [](GLint, GLenum, GLsizei, const void*) { ++sent; };
    table.normalPointer = [](GLenum, GLsizei, const void*) { ++sent; };
    table.blendFunc = [](GLenum, GLenum) { ++sent; };
    table.depthMask = [](GLboolean) { ++sent; };
    table.shadeModel = table.matrixMode = [](GLenum) { ++sent; };
    table.color4f = [](GLfloat, GLfloat, GLfloat, GLfloat) { ++sent; };
    table.loadIdentity = [] { ++sent; };
    table.loadMatrixf = [](const GLfloat*) { ++sent; };
    table.bindTexture = [](GLenum, GLuint) { ++sent; };
    table.drawArrays = [](GLenum, GLint, GLsizei) { ++sent; };
    return table;
}

class CountingDriver {
public:
    CountingDriver() { RAL::installDriver(&table_); }
    ~CountingDriver() { RAL::installDriver(nullptr); }

private:
    RAL::Driver table_ = countingDriver();
};

// A layout-like draw: the same state requested again and again, so the cache absorbs nearly all.
void BM_RalCachedStateDraw(benchmark::State& state)
{
    const CountingDriver driver;
    JX::VertexList_P2T2C4f list;
    list.reserve(4);
    for (int i = 0; i < 4; ++i)
        list.addVertex(static_cast<float>(i), 0, 0, 0, 0, 0, 0, 0);
    sent = 0;
    for (auto _ : state) {
        RAL::enable(RAL::Capability::Blend);
        RAL::enable(RAL::Capability::Texture2D);
        RAL::setBlendFunc(RAL::BlendFactor::One, RAL::BlendFactor::OneMinusSrcAlpha);
        RAL::setColor(255, 255, 255, 255);
        RAL::bindTexture(1);
        list.bind();
        list.draw();
    }
    state.counters["driver calls per draw"]
        = benchmark::Counter(static_cast<double>(sent) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RalCachedStateDraw);

// Matrix work of one item: push, translate, rotate, scale, draw, pop.
void BM_RalItemTransform(benchmark::State& state)
{
    const CountingDriver driver;
    for (auto _ : state) {
        RAL::pushMatrix();
        RAL::translate(100, 50, 0);
        RAL::rotate(30, 0, 0, 1, false);
        RAL::scale(2, 2, 1);
        RAL::drawArrays(RAL::Primitive::TriangleStrip, 0, 4);
        RAL::popMatrix();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RalItemTransform);

// Filling a text run: six vertices per glyph, 256 glyphs.
void BM_VertexListFill(benchmark::State& state)
{
    constexpr unsigned glyphs = 256;
    JX::VertexList_P2T2 list;
    list.reserve(glyphs * 6);
    for (auto _ : state) {
        list.clear();
        for (unsigned g = 0; g < glyphs; ++g) {
            const float x = static_cast<float>(g) * 8;
            list.addVertex(x, 0, 0, 0, 0, 0, 0, 0);
            list.addVertex(x + 8, 0, 0, 1, 0, 0, 0, 0);
            list.addVertex(x, 16, 0, 0, 1, 0, 0, 0);
            list.addVertex(x, 16, 0, 0, 1, 0, 0, 0);
            list.addVertex(x + 8, 0, 0, 1, 0, 0, 0, 0);
            list.addVertex(x + 8, 16, 0, 1, 1, 0, 0, 0);
        }
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * glyphs * 6);
}
BENCHMARK(BM_VertexListFill);

} // namespace
