// tolvik-tool levels: prints the cash threshold of every experience level.
#include "Commands.h"

#include "game/rules/GameplayRules.h"

#include <cstdio>

int ToolCommands::levels(int argc, char** /*argv*/)
{
    if (argc != 0)
        return fail("levels: takes no arguments");
    for (uint32_t level = 1; level <= Tolvik::max_level; ++level)
        std::printf("%u %lld\n", level, static_cast<long long>(Tolvik::level_threshold(level)));
    return 0;
}
