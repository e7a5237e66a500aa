// tolvik-tool texture: loads a picture as the game would load it from the
// resource list, with the given resource parameters, on a hidden window, and
// prints the texture's sizes and options as the driver received them.
#include "Commands.h"
#include "ToolWindow.h"

#include "core/NameHash.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "data/Resource.h"
#include "render/HiddenWindow.h"
#include "render/RALDriver.h"
#include "render/Texture2D.h"

#include <cstdio>
#include <cstring>

namespace {

namespace RAL = JX::RAL;

// The size of the last picture handed to the driver (its finest level); the probes' empty
// uploads do not count.
int uploadedWidth = 0;
int uploadedHeight = 0;

// The system driver, with the picture uploads noted on their way through.
RAL::Driver watchingDriver()
{
    RAL::Driver table = RAL::systemDriver();
    table.texImage2D = [](GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                           GLint border, GLenum format, GLenum type, const void* pixels) {
        if (pixels && level == 0) {
            uploadedWidth = width;
            uploadedHeight = height;
        }
        RAL::systemDriver().texImage2D(
            target, level, internalFormat, width, height, border, format, type, pixels);
    };
    return table;
}

// Keeps the watching driver active for its lifetime.
class WatchedUploads {
public:
    WatchedUploads() { RAL::installDriver(&table_); }
    ~WatchedUploads() { RAL::installDriver(nullptr); }
    WatchedUploads(const WatchedUploads&) = delete;
    WatchedUploads& operator=(const WatchedUploads&) = delete;

private:
    RAL::Driver table_ = watchingDriver();
};

// Reads "--param KEY=VALUE"... and the file; on a bad command line prints the failure and answers 1, else 0.
int parseOptions(int argc, char** argv, JX::ResourceParameters& parameters, const char*& file)
{
    using ToolCommands::fail;
    file = nullptr;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--param") == 0 && i + 1 < argc) {
            const char* assignment = argv[++i];
            const char* equals = std::strchr(assignment, '=');
            if (!equals || equals == assignment)
                return fail("texture: --param needs KEY=VALUE, not %s", assignment);
            JX::TString key;
            key.assign(assignment, size_t(equals - assignment));
            if (!parameters.set(JX::nameHash(key.c_str()), JX::TString(equals + 1)))
                return fail("texture: at most %zu different parameters", JX::ResourceParameters::count);
        } else if (std::strncmp(arg, "--", 2) == 0) {
            return fail("texture: unknown or incomplete option %s", arg);
        } else if (file) {
            return fail("texture: give exactly one picture");
        } else {
            file = arg;
        }
    }
    if (!file)
        return fail("texture: no picture given");
    return 0;
}

} // namespace

int ToolCommands::texture(int argc, char** argv)
{
    JX::ResourceParameters parameters;
    const char* path = nullptr;
    if (parseOptions(argc, argv, parameters, path) != 0)
        return 1;
    const JX::FileData file(path, JX::PathBuilder::Slot_FullPath);
    if (!file.isLoaded())
        return fail("texture: cannot read %s", path);

    const WatchedUploads watch;
    JX::HiddenWindow window;
    if (!openToolWindow(window, 16, 16, "texture"))
        return 1;
    JX::Texture2D texture(0);
    texture.setParameters(parameters);
    if (!texture.load(file))
        return fail(
            "texture: %s is not a picture the game can load (PNG, JPEG with three colour components, or DDS)",
            path);
    const float* scale = texture.textureCoordinateScale();
    std::printf("size %d %d texture %d %d padded %d scale %g %g premultiplied %d\n", texture.width(),
        texture.height(), uploadedWidth, uploadedHeight, texture.isPadded() ? 1 : 0, double(scale[0]),
        double(scale[1]), texture.isPremultiplied() ? 1 : 0);
    if (std::fflush(stdout) != 0)
        return fail("texture: cannot write the output");
    return 0;
}
