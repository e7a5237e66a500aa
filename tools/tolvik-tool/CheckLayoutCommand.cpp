// tolvik-tool check-layout: loads layout files as the game does and prints what the loader
// skips or cannot read (unknown elements and attributes, bad numbers, undefined macros,
// names missing from res.xml), one line each as FILE:LINE:COLUMN: MESSAGE.
#include "Commands.h"

#include "appcore/LocaleManager.h"
#include "data/Diagnostics.h"
#include "data/PathBuilder.h"
#include "data/Resources.h"
#include "layout/Layout.h"
#include "layout/LayoutEngineHooks.h"
#include "layout/LayoutFromXML.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Checking needs the names of res.xml only: entries of every kind that never load
// anything, so no window, GPU or audio device is needed.
class NameOnlyResource final : public JX::Resource {
public:
    // Every entry of these kinds answers that nothing loads, restores without work and holds no
    // object, so reading res.xml records only the names and hashes.
    NameOnlyResource(uint32_t hash, int kind, const char* path)
        : Resource(hash, kind, path)
    {
    }
    void purge() override { }
    bool load() override { return false; }
    void releaseDeviceData() override { }
    bool restore() override { return true; }
    bool reload() override { return false; }
    JX::RefCounting* object() const override { return nullptr; }
};

// Kind is fixed at compile time, so each kind gets its own plain function of (hash, path) that the
// factory slot can hold.
template <int Kind>
JX::Resource* createNameOnly(uint32_t hash, const char* path)
{
    // With nothrow, running out of memory gives null instead of throwing.
    return new (std::nothrow) NameOnlyResource(hash, Kind, path);
}

// Runs before loadDefinitions in checkLayout, so these factories are in place when res.xml is
// read.
void registerNameOnlyKinds(JX::Resources& registry)
{
    registry.setFactory(JX::ResourceKind_Texture, createNameOnly<JX::ResourceKind_Texture>);
    registry.setFactory(JX::ResourceKind_Song, createNameOnly<JX::ResourceKind_Song>);
    registry.setFactory(JX::ResourceKind_Sound, createNameOnly<JX::ResourceKind_Sound>);
    registry.setFactory(JX::ResourceKind_Font, createNameOnly<JX::ResourceKind_Font>);
    registry.setFactory(JX::ResourceKind_Model, createNameOnly<JX::ResourceKind_Model>);
    registry.setFactory(JX::ResourceKind_Movie, createNameOnly<JX::ResourceKind_Movie>);
    registry.setFactory(JX::ResourceKind_Particles, createNameOnly<JX::ResourceKind_Particles>);
}

// Counts each report so that the command fails when any diagnostic was printed, even if every file
// loaded.
class PrintingSink final : public JX::DiagnosticSink {
public:
    void report(const JX::SourcePosition& where, const char* message) override
    {
        std::printf("%s:%zu:%zu: %s\n", where.file, where.line, where.column, message);
        ++count;
    }

    size_t count = 0;
};

} // namespace

int ToolCommands::checkLayout(int argc, char** argv)
{
    int i = 0;
    // Leading arguments that start with "--" are options; the first other argument starts the file
    // list. A trailing "--res" without a folder counts as an unknown option.
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--res") == 0 && i + 1 < argc) {
            JX::TString folder(argv[++i]);
            // The folder is joined directly with file names, as in the "%sres.xml" message, so it
            // needs the trailing slash.
            folder.appendUnlessEndsWith('/');
            JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, folder.c_str());
        } else {
            return fail("check-layout: unknown option %s", argv[i]);
        }
    }
    if (i == argc)
        return fail("check-layout: give one or more layout files");

    JX::Resources& registry = JX::Resources::instance();
    registerNameOnlyKinds(registry);
    if (!registry.loadDefinitions(1920, 1080))
        return fail("check-layout: cannot read %sres.xml",
            JX::PathBuilder::instance().directory(JX::PathBuilder::Slot_Resources).c_str());
    JX::LocaleManager::instance().Load();
    JX::InstallLayoutEngineHooks();

    PrintingSink sink;
    // The sink is installed only while files load, and it is removed before it goes out of scope,
    // so no pointer to it outlives this call.
    JX::setDiagnosticSink(&sink);
    int result = 0;
    for (; i < argc; ++i) {
        JX::Layout layout(nullptr, nullptr, nullptr);
        // A file that cannot be read sets the result to 1, but the remaining files are still
        // checked.
        if (!JX::LayoutFromXML::Load(layout, argv[i], false)) {
            std::printf("%s: cannot be read\n", argv[i]);
            result = 1;
        }
    }
    JX::setDiagnosticSink(nullptr);
    if (sink.count > 0)
        result = 1;
    // Flushing shows whether the buffered lines were written; if not, the result of fail is
    // returned instead.
    return std::fflush(stdout) == 0 ? result : fail("check-layout: cannot write the output");
}
