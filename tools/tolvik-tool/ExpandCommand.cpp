// tolvik-tool expand: prints a layout or effect file after macro expansion,
// with its includes read from a resource folder.
#include "Commands.h"

#include "core/FileIO.h"
#include "core/TString.h"
#include "data/MacroPreprocessor.h"
#include "data/PathBuilder.h"
#include "data/SealedText.h"

#include <cstdio>
#include <cstring>

int ToolCommands::expand(int argc, char** argv)
{
    const char* resources = nullptr;
    int i = 0;
    // Options come first, each beginning with "--"; only --res is known, and a repeated --res
    // keeps the last folder. The loop ends at the first argument that does not begin with "--".
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--res") != 0)
            return fail("expand: unknown option %s", argv[i]);
        if (i + 1 >= argc)
            return fail("expand: --res needs a folder");
        resources = argv[++i];
    }
    // After the options exactly one argument, the file, must be left.
    if (i + 1 != argc)
        return fail("expand: give exactly one file");
    const char* path = argv[i];
    JX::TString text;
    if (!JX::readFileBytes(path, text))
        return fail("expand: cannot read %s", path);
    if (!JX::unseal(text))
        return fail("expand: %s is damaged (checksum or compressed body does not match)", path);

    if (resources) {
        JX::TString folder(resources);
        // The resource slot gets the folder with a trailing '/', and it is set before expandMacros
        // so that the includes are read from it.
        folder.appendUnlessEndsWith('/');
        JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, folder.c_str());
    }
    JX::expandMacros(text);
    std::fwrite(text.data(), 1, text.length(), stdout);
    // Checking the flush turns a failed write to stdout into exit code 1.
    return std::fflush(stdout) == 0 ? 0 : fail("expand: cannot write the output");
}
