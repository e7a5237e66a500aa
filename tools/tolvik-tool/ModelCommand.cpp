// tolvik-tool model: reads an OBJ model (with its material libraries and hierarchy file)
// as the game does, prints its vertices, faces, meshes, materials and bounds, and draws it
// lit from a three-quarter view that fits its bounds.
#include "Commands.h"
#include "ToolScene.h"

#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "render/HiddenWindow.h"
#include "render/Model.h"
#include "render/RAL.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

namespace RAL = JX::RAL;

// Side of the square hidden window in pixels, and also the width and height given to the
// perspective projection.
constexpr int viewSize = 480;

// The pointers point into argv and are not copied.
struct Options {
    const char* file = nullptr;
    const char* resources = nullptr;
    const char* out = nullptr;
};

// Any argument not starting with "--" is the model file, and a second one is refused. An option
// missing its value falls through to the "unknown or incomplete" failure. Answers 0, or 1 from
// fail.
int parseOptions(int argc, char** argv, Options& options)
{
    using ToolCommands::fail;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strncmp(arg, "--", 2) != 0) {
            if (options.file)
                return fail("model: give exactly one model file");
            options.file = arg;
        } else if (std::strcmp(arg, "--res") == 0 && hasValue) {
            options.resources = argv[++i];
        } else if (std::strcmp(arg, "--out") == 0 && hasValue) {
            options.out = argv[++i];
        } else {
            return fail("model: unknown or incomplete option %s", arg);
        }
    }
    if (!options.file)
        return fail("model: no model file given");
    return 0;
}

// Distinct materials over the tree.
unsigned countMaterials(const JX::Model& model, const JX::Material** seen, unsigned count, unsigned room)
{
    // A mesh without a material counts as already known, so it never adds to the count. Once count
    // reaches room, new materials are no longer recorded or counted, so the result never exceeds
    // room.
    for (const JX::Mesh* mesh : model.meshes) {
        const JX::Material* material = mesh->material.get();
        bool known = material == nullptr;
        for (unsigned i = 0; i < count && !known; ++i)
            known = seen[i] == material;
        if (!known && count < room)
            seen[count++] = material;
    }
    // Children are walked depth first, each call continuing from the count and seen list left by
    // the one before.
    for (const JX::Model* child : model.children)
        count = countMaterials(*child, seen, count, room);
    return count;
}

void printModel(const JX::Model& model, const float low[3], const float high[3], bool hasBounds)
{
    // The 256 slots cap the printed material count at 256.
    const JX::Material* seen[256];
    std::printf("vertices %u\nfaces %u\nmeshes %u\nchildren %zu\nmaterials %u\n", model.vertexCount(),
        model.triangleCount(), model.meshCount(), model.children.count(), countMaterials(model, seen, 0, 256));
    // Without bounds the line reads "bounds none", and run does not draw.
    if (hasBounds)
        std::printf("bounds %g %g %g %g %g %g\n", double(low[0]), double(low[1]), double(low[2]), double(high[0]),
            double(high[1]), double(high[2]));
    else
        std::printf("bounds none\n");
}

// A camera 20 degrees above and 30 degrees beside the model, far enough for its bounds.
void drawFitted(const JX::Model& model, const float low[3], const float high[3])
{
    float centre[3];
    float radius = 0.0f;
    // The radius is half the box's diagonal. For example, a 2×2×2 box gives sqrt(12) = 3.46, which
    // halves to 1.73.
    for (int i = 0; i < 3; ++i) {
        centre[i] = (low[i] + high[i]) * 0.5f;
        radius += (high[i] - low[i]) * (high[i] - low[i]);
    }
    radius = std::sqrt(radius) * 0.5f;
    // Written as !(radius > 0) so that a zero radius (a single-point box) and NaN both fall back
    // to 1.
    if (!(radius > 0.0f))
        radius = 1.0f;
    // 30° is half the 60° field of view, so a sphere of this radius fits with a 15% margin. For
    // radius 1.73: 1.73 / 0.577 = 3.0, times 1.15 = 3.45.
    const float distance = radius / std::tan(30.0f * 3.1415927f / 180.0f) * 1.15f;
    RAL::setMatrixMode(RAL::MatrixMode::Projection);
    RAL::loadIdentity();
    // The near and far planes at 5% and 400% of the distance bracket the sphere, which spans about
    // 0.5 to 1.5 times the distance.
    RAL::perspective(float(viewSize), float(viewSize), 60.0f, distance * 0.05f, distance * 4.0f, -1.0f);
    RAL::setMatrixMode(RAL::MatrixMode::ModelView);
    RAL::loadIdentity();
    RAL::enable(RAL::Capability::Lighting);
    RAL::enable(RAL::Capability::Light0);
    RAL::enable(RAL::Capability::DepthTest);
    RAL::enable(RAL::Capability::CullFace);
    RAL::setDepthMask(true);
    RAL::setShadingMode(RAL::ShadingMode::Smooth);
    // The matrix calls apply to vertices in reverse order: the centre moves to the origin, the
    // model turns 30° about y, then tilts 20° about x, then is pushed back along -z.
    RAL::translate(0.0f, 0.0f, -distance);
    RAL::rotate(20.0f, 1.0f, 0.0f, 0.0f, false);
    RAL::rotate(-30.0f, 0.0f, 1.0f, 0.0f, false);
    RAL::translate(-centre[0], -centre[1], -centre[2]);
    model.draw();
}

int run(const Options& options, JX::HiddenWindow& window)
{
    using ToolCommands::fail;
    const JX::FileData file(options.file, JX::PathBuilder::Slot_FullPath);
    if (!file.isLoaded())
        return fail("model: cannot read %s", options.file);
    // Released with release() after drawing rather than deleted. A failed read returns before this
    // allocation.
    auto* model = new JX::Model(0);
    model->load(file);
    float low[3] = {0, 0, 0};
    float high[3] = {0, 0, 0};
    const bool hasBounds = model->bounds(low, high);
    printModel(*model, low, high, hasBounds);
    // The clear also runs without bounds, so --out still writes a plain frame.
    RAL::setClearColor(0.027f, 0.25f, 0.16f, 1.0f);
    RAL::clear(RAL::ClearAllBuffers);
    if (hasBounds)
        drawFitted(*model, low, high);
    model->release();
    // The model is already released, but the frame it drew stays in the window to be read.
    if (options.out && !ToolCommands::writeFrame(window, options.out))
        return fail("model: cannot write %s", options.out);
    return 0;
}

} // namespace

int ToolCommands::model(int argc, char** argv)
{
    Options options;
    // Options are parsed before any window opens, so a bad command line opens none.
    if (parseOptions(argc, argv, options) != 0)
        return 1;
    JX::HiddenWindow window;
    int result = 1;
    if (openScene(window, viewSize, viewSize, options.file, options.resources, "model"))
        result = run(options, window);
    // Called whether or not openScene succeeded.
    closeScene(window);
    // A failed flush of the printed lines overrides any earlier result.
    if (std::fflush(stdout) != 0)
        result = fail("model: cannot write the output");
    return result;
}
