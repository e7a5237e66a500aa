// tolvik-tool seal and unseal: convert a file to and from the sealed text
// container, with the game's file key or the key given.
#include "Commands.h"

#include "core/FileIO.h"
#include "data/PathBuilder.h"
#include "data/SealKey.h"
#include "data/SealedText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

struct SealOptions {
    bool compress = false;
    const char* key = JX::SealKey::fileKey;
    const char* in = nullptr;
    const char* out = nullptr;
};

// Reads the options and the two file names; false after reporting a usage error.
bool parse(const char* command, bool allowCompress, int argc, char** argv, SealOptions& options)
{
    int i = 0;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (allowCompress && std::strcmp(argv[i], "--compress") == 0) {
            options.compress = true;
        } else if (std::strcmp(argv[i], "--key") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                ToolCommands::fail("%s: --key needs a key", command);
                return false;
            }
            options.key = argv[++i];
        } else {
            ToolCommands::fail("%s: unknown option %s", command, argv[i]);
            return false;
        }
    }
    if (argc - i != 2) {
        ToolCommands::fail("%s: expected IN and OUT files", command);
        return false;
    }
    options.in = argv[i];
    options.out = argv[i + 1];
    return true;
}

// An empty file is an empty text, not a read failure.
bool readInput(const char* command, const char* path, JX::TString& text)
{
    if (JX::readFileBytes(path, text) || JX::PathBuilder::isReadable(path))
        return true;
    ToolCommands::fail("%s: cannot read %s", command, path);
    return false;
}

// OUT "-" is standard output; a file is replaced atomically (through a symbolic link to its
// target), and something that is not a regular file is left alone.
int writeOutput(const char* command, const char* path, const JX::TString& text)
{
    if (std::strcmp(path, "-") == 0)
        return std::fwrite(text.data(), 1, text.length(), stdout) == text.length()
            ? 0
            : ToolCommands::fail("%s: cannot write the output", command);
    if (JX::writeFileAtomic(path, text.data(), text.length()))
        return 0;
    if (errno == EEXIST)
        return ToolCommands::fail("%s: cannot write %s: it is not a regular file", command, path);
    return ToolCommands::fail("%s: cannot write %s: %s", command, path, std::strerror(errno));
}

} // namespace

int ToolCommands::seal(int argc, char** argv)
{
    SealOptions options;
    JX::TString text;
    if (!parse("seal", true, argc, argv, options) || !readInput("seal", options.in, text))
        return 1;
    const JX::ScopedSealKey key(options.key);
    if (!JX::seal(text, options.compress))
        return fail("seal: %s is too large to seal", options.in);
    return writeOutput("seal", options.out, text);
}

int ToolCommands::unseal(int argc, char** argv)
{
    SealOptions options;
    JX::TString text;
    if (!parse("unseal", false, argc, argv, options) || !readInput("unseal", options.in, text))
        return 1;
    const JX::ScopedSealKey key(options.key);
    if (!JX::unseal(text))
        return fail("unseal: %s is damaged (checksum or compressed body does not match)", options.in);
    return writeOutput("unseal", options.out, text);
}
