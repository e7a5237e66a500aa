// Particle effects and models: 10 000 living particles updated (CPU time per frame, with
// every per-particle feature on), the same drawn on the real driver, and the chip stack
// model drawn lit in perspective.
#include "BenchWindow.h"

#include "core/Random.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "render/Model.h"
#include "render/ParticleEffect_Combi.h"
#include "render/RAL.h"
#include "render/Texture2D.h"

#include <benchmark/benchmark.h>

namespace {

namespace RAL = JX::RAL;

// One frame at 60 Hz, used both for the warm-up steps and for each timed update, so every update
// advances the effect by the same amount.
constexpr float frameStep = 1.0f / 60.0f;

// Two emitters of 5000 particles each (one draw holds at most 8192), with colour, size,
// direction, acceleration and rotation changing over life and a fade-out.
const char* const busyEmitter
    = "<emitter><max_particles value='5000'/><emitter_particles_per_second value='100000'/>"
      "<life_time value='50' value2='60'/><emitter_type value='1'/><emitter_size value='200,100,0'/>"
      "<fade_out_duration value='1'/><start_size value='2' value2='6'/><end_size value='1' value2='3'/>"
      "<start_direction value='-50,-80,0' value2='50,-20,0'/><end_direction value='-10,0,0' value2='10,0,0'/>"
      "<start_acceleration value='0,30,0' value2='0,50,0'/><end_acceleration value='0,60,0' value2='0,90,0'/>"
      "<start_rotation value='-90' value2='90'/><end_rotation value='-10' value2='10'/>"
      "<start_color value='#F7DE8EFF' value2='#FFFFFFFF'/><end_color value='#D4AF3700' value2='#8F6D1700'/>"
      "</emitter>";

// A group of the two emitters with a texture of no name, already at 10 000 particles.
JX::ParticleEffect_Combi* busyEffect()
{
    // Seeds with a fixed value before parsing, so the emitters' random ranges should come out the
    // same from one benchmark to the next.
    JX::seed(11);
    auto* effect = new JX::ParticleEffect_Combi(0);
    // The same emitter text twice inside one particles element gives two emitters of at most 5000
    // particles each, and 10 000 in all.
    effect->parse((std::string("<particles>") + busyEmitter + busyEmitter + "</particles>").c_str());
    // One texture is given to every emitter. The local reference is then released once they all
    // have it.
    auto* texture = new JX::Texture2D(0);
    for (size_t i = 0; i < effect->emitterCount(); ++i)
        effect->emitter(i).setTexture(texture);
    texture->release();
    // Init and restart come after parsing and texturing, and before positioning and updating.
    effect->init();
    effect->restart();
    effect->setPosition(320, 240, 0);
    // Ten warm-up steps fill the effect. At 100 000 particles a second each emitter could emit
    // about 1667 per step, so its cap of 5000 is reached within three steps. With lives of 50 to
    // 60 seconds, none have died by the tenth step.
    for (int i = 0; i < 10; ++i)
        effect->update(frameStep);
    return effect;
}

void BM_ParticlesUpdate10000(benchmark::State& state)
{
    JX::ParticleEffect_Combi* effect = busyEffect();
    for (auto _ : state) {
        // Each iteration is one frame step. DoNotOptimize on the count keeps the update's result
        // in use.
        effect->update(frameStep);
        benchmark::DoNotOptimize(effect->totalCount());
    }
    // Reported after the loop, to show how many particles the timed updates were handling.
    state.counters["particles"] = effect->totalCount();
    effect->release();
}
BENCHMARK(BM_ParticlesUpdate10000)->Unit(benchmark::kMicrosecond);

void BM_ParticlesDraw10000(benchmark::State& state)
{
    JX::HiddenWindow window;
    if (!openBenchWindow(window, state, 640, 480))
        return;
    JX::ParticleEffect_Combi* effect = busyEffect();
    for (auto _ : state) {
        // Cleared every iteration, so each draw starts from the same buffers.
        RAL::clear(RAL::ClearAllBuffers);
        effect->draw();
        // Waits until the driver has finished the frame, so the time includes the driver's work
        // and not only the submission.
        finishDrawing();
    }
    state.counters["particles"] = effect->totalCount();
    effect->release();
}
BENCHMARK(BM_ParticlesDraw10000)->Unit(benchmark::kMillisecond);

void BM_ModelDrawChipStack(benchmark::State& state)
{
    JX::HiddenWindow window;
    if (!openBenchWindow(window, state, 640, 480))
        return;
    const JX::FileData file(TOLVIK_FONTS_DIR "/../chip_stack.obj", JX::PathBuilder::Slot_FullPath);
    if (!file.isLoaded()) {
        // The benchmark is skipped rather than run without the model.
        state.SkipWithError("the build's resource folder has no chip_stack.obj");
        return;
    }
    auto* model = new JX::Model(0);
    model->load(file);
    RAL::setMatrixMode(RAL::MatrixMode::Projection);
    RAL::loadIdentity();
    // A 60 degree projection for the 640 × 480 window, with near and far planes at 1 and 1000.
    RAL::perspective(640, 480, 60.0f, 1.0f, 1000.0f, -1.0f);
    RAL::setMatrixMode(RAL::MatrixMode::ModelView);
    RAL::loadIdentity();
    // Moves the model six units in front of the eye and one down, well inside the near and far
    // planes.
    RAL::translate(0, -1, -6);
    // Lighting, depth test, culling and depth writes are set once here. They stay set across the
    // loop, so only the clear and the draw are timed.
    RAL::enable(RAL::Capability::Lighting);
    RAL::enable(RAL::Capability::Light0);
    RAL::enable(RAL::Capability::DepthTest);
    RAL::enable(RAL::Capability::CullFace);
    RAL::setDepthMask(true);
    for (auto _ : state) {
        RAL::clear(RAL::ClearAllBuffers);
        model->draw();
        finishDrawing();
    }
    // Reported so the frame time can be read against the model's size.
    state.counters["triangles"] = model->triangleCount();
    model->release();
}
BENCHMARK(BM_ModelDrawChipStack)->Unit(benchmark::kMillisecond);

} // namespace
