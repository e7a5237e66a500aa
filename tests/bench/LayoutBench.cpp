// The layout engine: loading the demo screen (reading, macro expansion with the
// macro library, parsing, building and activating), and one frame of a layout with
// two hundred animated pictures, updated alone and updated and drawn on the real
// driver (Mesa's software renderer under Xvfb, say; skipped without a display).
#include "BenchWindow.h"

#include "core/TString.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "data/Resources.h"
#include "data/ScreenMetrics.h"
#include "layout/Layout.h"
#include "layout/LayoutEngineHooks.h"
#include "layout/LayoutFromXML.h"
#include "render/HiddenWindow.h"
#include "render/RAL.h"
#include "render/Texture2D.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

namespace RAL = JX::RAL;

constexpr float frameStep = 1.0f / 60.0f;
const char* const gameResources = TOLVIK_FONTS_DIR "/../";
const char* const fixtureResources = TOLVIK_FIXTURES "/layout/";
const char* const manyItems = TOLVIK_FIXTURES "/layout/many_items.xml";

void useResources(const char* folder)
{
    JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, folder);
}

// A layout of the file, loaded and playing; null (and the benchmark skipped) when it cannot be loaded.
std::unique_ptr<JX::Layout> playing(const char* path, benchmark::State& state)
{
    JX::InstallLayoutEngineHooks();
    auto layout = std::make_unique<JX::Layout>(nullptr, nullptr, nullptr);
    if (!JX::LayoutFromXML::Load(*layout, path, true)) {
        state.SkipWithError("cannot load the layout");
        return nullptr;
    }
    return layout;
}

void BM_LoadDemoLayout(benchmark::State& state)
{
    // Pictures and fonts are not defined here, so only the layout's own work is timed.
    JX::Resources::instance().clear();
    useResources(gameResources);
    const std::string path = std::string(gameResources) + "layout_demo.xml";
    for (auto _ : state) {
        JX::Layout layout(nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(JX::LayoutFromXML::Load(layout, path.c_str(), true));
    }
}
BENCHMARK(BM_LoadDemoLayout);

void BM_UpdateTwoHundredItems(benchmark::State& state)
{
    JX::Resources::instance().clear();
    useResources(fixtureResources);
    auto layout = playing(manyItems, state);
    if (!layout)
        return;
    for (auto _ : state)
        layout->Update(frameStep, nullptr);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_UpdateTwoHundredItems);

void BM_UpdateAndDrawTwoHundredItems(benchmark::State& state)
{
    constexpr int width = 480;
    constexpr int height = 270;
    JX::HiddenWindow window;
    if (!openBenchWindow(window, state, width, height))
        return;
    RAL::setScreenMetrics(JX::ScreenMetrics::forWindow(width, height, 240), static_cast<float>(width));
    RAL::fitViewport(RAL::designAspect, false);
    useResources(fixtureResources);
    JX::Resources& registry = JX::Resources::instance();
    registry.clear();
    registry.registerKind<JX::Texture2D>();
    JX::TString list;
    if (!JX::readWholeFile("res.xml", JX::PathBuilder::Slot_Resources, list)
        || !registry.define(list, width, height)) {
        state.SkipWithError("cannot read the fixtures' res.xml");
        return;
    }
    auto layout = playing(manyItems, state);
    if (layout) {
        for (auto _ : state) {
            layout->Update(frameStep, nullptr);
            RAL::clear(RAL::ClearAllBuffers);
            layout->Draw();
            finishDrawing();
        }
        state.SetItemsProcessed(state.iterations() * 200);
    }
    layout.reset();
    // The textures hold OpenGL names of this window's context.
    registry.clear();
}
// Real time: the software renderer draws on threads of its own.
BENCHMARK(BM_UpdateAndDrawTwoHundredItems)->UseRealTime();

} // namespace
