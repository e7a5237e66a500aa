// tolvik-tool hash: prints the name hash of each text as 8 hexadecimal digits.
#include "Commands.h"

#include "core/NameHash.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Picks the name-hash function used for every text; at most one of --nocase, --word and --until
// may choose it.
enum class Variant { Plain, NoCase, Word, Until };

// A whole number from 0 up to the largest int, written in full.
bool parseLimit(const char* text, int& limit)
{
    // Checking end and errno rejects an empty text, trailing characters and overflow, so "12x",
    // "-1" and "" all fail while "0" gives 0.
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < 0 || value > INT_MAX)
        return false;
    limit = static_cast<int>(value);
    return true;
}

} // namespace

int ToolCommands::hash(int argc, char** argv)
{
    Variant variant = Variant::Plain;
    const char* variantOption = nullptr;
    char terminator = 0;
    int limit = 0;
    int i = 0;
    // Options run until the first argument that does not begin with "--"; every argument after
    // that is hashed as text.
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        const char* option = argv[i];
        Variant chosen = Variant::Plain;
        if (std::strcmp(option, "--nocase") == 0) {
            chosen = Variant::NoCase;
        } else if (std::strcmp(option, "--word") == 0) {
            chosen = Variant::Word;
        } else if (std::strcmp(option, "--until") == 0) {
            // The argument after --until must be exactly one character, and it becomes the
            // terminator.
            if (i + 1 >= argc || std::strlen(argv[i + 1]) != 1)
                return fail("hash: --until needs one character");
            chosen = Variant::Until;
            terminator = argv[++i][0];
        } else if (std::strcmp(option, "--limit") == 0) {
            // --limit is no variant, so it goes with any of them: continue skips the combination
            // check, and a repeated --limit keeps the last value.
            if (i + 1 >= argc || !parseLimit(argv[++i], limit))
                return fail("hash: --limit needs a whole number >= 0");
            continue;
        } else {
            return fail("hash: unknown option %s", option);
        }
        // The message names both options in the order given, so "--nocase --word" fails with
        // "--nocase and --word cannot be combined".
        if (variantOption)
            return fail("hash: %s and %s cannot be combined", variantOption, option);
        variantOption = option;
        variant = chosen;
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
        // Zero-padded to eight digits, so 0xab prints as 000000ab.
        std::printf("%08x\n", value);
    }
    return 0;
}
