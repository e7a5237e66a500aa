// tolvik-tool particles: loads an effect file as the game does, starts it as a layout's
// "!reset" does, runs it for a given time in frames of 1/60 s, prints how many particles
// live (in all and per emitter) and draws it centred in a hidden window.
#include "Commands.h"
#include "ToolScene.h"

#include "core/Random.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "render/HiddenWindow.h"
#include "render/ParticleEffect_Combi.h"
#include "render/RAL.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

namespace RAL = JX::RAL;

// One frame of a 60 Hz game, and the step of every update.
constexpr float frameStep = 1.0f / 60.0f;

// Defaults: one second of play, strength 1, a 480-pixel square window, and seed 1.
struct Options {
    const char* file = nullptr;
    const char* resources = nullptr;
    const char* out = nullptr;
    float time = 1.0f;
    float strength = 1.0f;
    int size = 480;
    uint32_t seed = 1;
};

// The whole text must be a finite float, so empty text, trailing characters, inf and nan are
// refused.
bool parseNumber(const char* text, float& out)
{
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

int parseOptions(int argc, char** argv, Options& options)
{
    using ToolCommands::fail;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strncmp(arg, "--", 2) != 0) {
            if (options.file)
                return fail("particles: give exactly one effect file");
            options.file = arg;
        } else if (std::strcmp(arg, "--time") == 0 && hasValue) {
            // Limited to 0–600 s, which is at most 36000 updates.
            if (!parseNumber(argv[++i], options.time) || options.time < 0.0f || options.time > 600.0f)
                return fail("particles: --time needs seconds from 0 to 600, not %s", argv[i]);
        } else if (std::strcmp(arg, "--strength") == 0 && hasValue) {
            // Any finite number is accepted, including zero and negative values.
            if (!parseNumber(argv[++i], options.strength))
                return fail("particles: --strength needs a number, not %s", argv[i]);
        } else if (std::strcmp(arg, "--size") == 0 && hasValue) {
            float size = 0.0f;
            // Checked as a float and then truncated, so "100.7" gives a 100-pixel side.
            if (!parseNumber(argv[++i], size) || size < 16.0f || size > 4096.0f)
                return fail("particles: --size needs a side from 16 to 4096 pixels, not %s", argv[i]);
            options.size = static_cast<int>(size);
        } else if (std::strcmp(arg, "--seed") == 0 && hasValue) {
            // Read with strtoul without checks: text that is not a number gives seed 0, and larger
            // values keep only their low 32 bits.
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(arg, "--res") == 0 && hasValue) {
            options.resources = argv[++i];
        } else if (std::strcmp(arg, "--out") == 0 && hasValue) {
            options.out = argv[++i];
        } else {
            return fail("particles: unknown or incomplete option %s", arg);
        }
    }
    if (!options.file)
        return fail("particles: no effect file given");
    return 0;
}

// Layout units with the effect's origin in the middle of the window, y down as in layouts.
void centredProjection(int size)
{
    const float half = static_cast<float>(size) * 0.5f;
    RAL::setMatrixMode(RAL::MatrixMode::Projection);
    RAL::loadIdentity();
    // With bottom = +half and top = -half, y grows downward. A 480 size spans -240 to 240 on both
    // axes, with the origin at the window's centre.
    RAL::ortho(-half, half, half, -half, -256.0f, 256.0f);
    RAL::setMatrixMode(RAL::MatrixMode::ModelView);
    RAL::loadIdentity();
}

int run(const Options& options, JX::HiddenWindow& window)
{
    using ToolCommands::fail;
    const JX::FileData file(options.file, JX::PathBuilder::Slot_FullPath);
    if (!file.isLoaded())
        return fail("particles: cannot read %s", options.file);
    auto* effect = new JX::ParticleEffect_Combi(0);
    const bool parsed = effect->load(file);
    // A failed load and an effect with zero emitters are treated alike, and the effect is released
    // before failing.
    if (!parsed || effect->emitterCount() == 0) {
        effect->release();
        return fail("particles: %s holds no emitter", options.file);
    }
    // A fixed seed: the same command draws the same picture.
    JX::seed(options.seed);
    // Restarted after seeding, so the random draws made at the start depend only on --seed.
    effect->restart();
    effect->setLimit(options.strength);
    // The 1e-4 guards against float rounding, so exactly 1 s gives 60 updates and not 59. For
    // example, 0.5 s gives 30 updates, and 0 s none, leaving the effect as just restarted.
    const int frames = static_cast<int>(std::floor(options.time / frameStep + 1.0e-4f));
    for (int n = 0; n < frames; ++n)
        effect->update(frameStep);
    unsigned living = 0;
    // The sum over all emitters, which is printed before the per-emitter lines.
    for (size_t i = 0; i < effect->emitterCount(); ++i)
        living += effect->emitter(i).count();
    std::printf("particles %u\n", living);
    for (size_t i = 0; i < effect->emitterCount(); ++i) {
        const JX::ParticleEffect& emitter = effect->emitter(i);
        std::printf("emitter %zu particles %u capacity %u texture %s%s\n", i, emitter.count(), emitter.capacity(),
            emitter.configuration().textureName.c_str(), emitter.texture() ? "" : " (missing)");
    }
    RAL::setClearColor(0.027f, 0.25f, 0.16f, 1.0f);
    RAL::clear(RAL::ClearAllBuffers);
    // The projection is set after the clear and before draw, matching the window side that
    // openScene was given.
    centredProjection(options.size);
    effect->draw();
    effect->release();
    // The effect is released by now, but its drawn frame remains in the window to be written.
    if (options.out && !ToolCommands::writeFrame(window, options.out))
        return fail("particles: cannot write %s", options.out);
    return 0;
}

} // namespace

int ToolCommands::particles(int argc, char** argv)
{
    Options options;
    if (parseOptions(argc, argv, options) != 0)
        return 1;
    JX::HiddenWindow window;
    int result = 1;
    // The window is square, with options.size on each side, so parsing must come first.
    if (openScene(window, options.size, options.size, options.file, options.resources, "particles"))
        result = run(options, window);
    closeScene(window);
    // As with the model command, a failed flush of the printed counts turns the result into a
    // failure.
    if (std::fflush(stdout) != 0)
        result = fail("particles: cannot write the output");
    return result;
}
