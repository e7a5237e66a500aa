// tolvik-tool hash: prints the name hash of each text as 8 hexadecimal digits.
#include "Commands.h"

#include "core/NameHash.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int ToolCommands::hash(int argc, char** argv)
{
    enum class Variant { Plain, NoCase, Word, Until } variant = Variant::Plain;
    char terminator = 0;
    int limit = 0;
    int i = 0;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        const char* option = argv[i];
        if (std::strcmp(option, "--nocase") == 0) {
            variant = Variant::NoCase;
        } else if (std::strcmp(option, "--word") == 0) {
            variant = Variant::Word;
        } else if (std::strcmp(option, "--until") == 0 && i + 1 < argc && std::strlen(argv[i + 1]) == 1) {
            variant = Variant::Until;
            terminator = argv[++i][0];
        } else if (std::strcmp(option, "--limit") == 0 && i + 1 < argc) {
            limit = std::atoi(argv[++i]);
        } else {
            return fail("hash: unknown option %s", option);
        }
    }
    if (i == argc)
        return fail("hash: no text given");
    for (; i < argc; ++i) {
        const char* text = argv[i];
        uint32_t value = 0;
        switch (variant) {
        case Variant::Plain: value = JX::nameHash(text, limit); break;
        case Variant::NoCase: value = JX::nameHashNoCase(text, limit); break;
        case Variant::Word: value = JX::nameHashWord(text, limit); break;
        case Variant::Until: value = JX::nameHashUntil(text, limit, terminator); break;
        }
        std::printf("%08x\n", value);
    }
    return 0;
}
