// Loading a texture the way the resource registry does: decoding a 1024 × 1024
// PNG and uploading it through the render layer to the real driver.
#include "BenchWindow.h"

#include "core/TString.h"
#include "data/FileData.h"
#include "render/PngEncoder.h"
#include "render/Texture2D.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int side = 1024;

// A picture that compresses like artwork: smooth gradients with some noise and an alpha ramp.
JX::TString artworkPng()
{
    std::vector<uint8_t> rgba(size_t(side) * side * 4);
    uint32_t noise = 2463534242u;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            uint8_t* p = rgba.data() + (size_t(y) * side + size_t(x)) * 4;
            p[0] = uint8_t(x / 4 + (noise & 7));
            p[1] = uint8_t(y / 4 + (noise >> 3 & 7));
            p[2] = uint8_t((x + y) / 8);
            p[3] = uint8_t(255 - y / 8);
        }
    JX::TString png;
    JX::encodePng(rgba.data(), side, side, png);
    return png;
}

void BM_TextureLoadPng1024(benchmark::State& state)
{
    JX::HiddenWindow window;
    if (!openBenchWindow(window, state, 64, 64))
        return;
    const JX::TString png = artworkPng();
    if (png.length() == 0) {
        state.SkipWithError("the picture could not be encoded");
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(png.data());
    for (auto _ : state) {
        JX::Texture2D texture(1);
        if (!texture.load(JX::FileType_Png, bytes, png.length())) {
            state.SkipWithError("the picture did not load");
            break;
        }
        finishDrawing();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(png.length()));
    state.counters["png bytes"] = double(png.length());
}
BENCHMARK(BM_TextureLoadPng1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
