// tolvik-tool COMMAND [ARGS...]: dispatches to one command of Commands.h.
#include "Commands.h"

#include "data/PathBuilder.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// One row of the dispatch table: main compares name with the first argument byte for byte, hands
// run the arguments after the command name, and printUsage prints usage after "tolvik-tool ".
struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

// Searched in order and the first entry whose name matches runs, so the listing order here is also
// the order of the usage lines.
const Command commands[] = {
    {"hash", ToolCommands::hash, "hash [--nocase | --word | --until C] [--limit N] TEXT..."},
    {"seal", ToolCommands::seal, "seal [--compress] [--key KEY] IN OUT"},
    {"unseal", ToolCommands::unseal, "unseal [--key KEY] IN OUT"},
    {"xml", ToolCommands::xml, "xml [--keep-spaces] [--screen WxH] [--density N] FILE"},
    {"expand", ToolCommands::expand, "expand [--res DIR] FILE"},
    {"check-layout", ToolCommands::checkLayout, "check-layout [--res DIR] FILE..."},
    {"check-texts", ToolCommands::checkTexts,
        "check-texts [--res DIR] [--lang CODE]... [--sample VAR=TEXT]... [--samples FILE] [--time T] [--all] "
        "LAYOUT..."},
    {"levels", ToolCommands::levels, "levels"},
    {"eval", ToolCommands::eval, "eval [--suggest] CARD CARD CARD CARD CARD"},
    {"money", ToolCommands::money, "money VALUE"},
    {"dump", ToolCommands::dump, "dump FILE"},
    {"chart", ToolCommands::chart, "chart STATISTICS_FILE MODE OUT.png"},
    {"simulate", ToolCommands::simulate,
        "simulate --hands N [--seed S] [--mode M] [--hold suggested|none|best] [--bet B|max]"},
    {"strategy", ToolCommands::strategy, "strategy [--mode M]"},
    {"hold-values", ToolCommands::holdValues, "hold-values --deals N [--seed S] [--exact]"},
    {"render-layout", ToolCommands::renderLayout,
        "render-layout LAYOUT [--res DIR] [--size WxH] [--time T] [--step S] [--set VAR=VALUE]... "
        "[--at T VAR=VALUE]... [--touch T X Y down|up]... [--key T CODE]... [--print VAR]... [--callbacks] "
        "[--overdraw] [--out OUT.png]"},
    {"render-text", ToolCommands::renderText,
        "render-text --font FILE [--size N] [--color #RRGGBBAA] [--end-color #RRGGBBAA] [--shadow #RRGGBBAA] "
        "[--char-width W] [--tab W] [--premultiply] [--wrap W] [--scale S] (--out OUT.png | --measure) TEXT"},
    {"texture", ToolCommands::texture, "texture [--param KEY=VALUE]... FILE"},
    {"query", ToolCommands::query, "query [--host HOST[:PORT]] [--key KEY] COMMAND"},
    {"particles", ToolCommands::particles,
        "particles FILE [--time T] [--strength F] [--seed S] [--size PIXELS] [--res DIR] [--out OUT.png]"},
    {"model", ToolCommands::model, "model FILE [--res DIR] [--out OUT.png]"},
    {"cards", ToolCommands::cards, "cards --out SHEET.png [--scale S] [--res DIR] [--four-colour]"},
};

void printUsage(FILE* to)
{
    std::fprintf(to, "usage: tolvik-tool COMMAND [ARGS...]\n");
    // One usage line per table entry, so a command added to the table shows up here.
    for (const Command& command : commands)
        std::fprintf(to, "  tolvik-tool %s\n", command.usage);
    std::fprintf(to, "  tolvik-tool --help | --version\n");
}

// Everything a command printed must have reached standard output (a full disk behind it
// included): otherwise the run failed.
int finish(int result)
{
    // fflush reports a failed final write, and ferror reports one that failed earlier. Only a
    // successful result is turned into a failure, so a command that has already failed keeps its
    // own exit code and prints no second line.
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && result == 0)
        return ToolCommands::fail("cannot write the output");
    return result;
}

// The usage, then what every command shares: where the resources come from and the exit codes.
void printHelp()
{
    printUsage(stdout);
    // The %s is the default resource folder as PathBuilder reports it at run time, so the help
    // reflects TOLVIK_RES when it is set.
    std::printf("\n"
                "expand, check-layout, render-layout and cards read the game's resources from\n"
                "--res DIR, else from %s (TOLVIK_RES in the environment names\n"
                "another folder); particles and model from --res DIR, else from the file's folder.\n"
                "The manual page tolvik-tool(1) describes every command.\n"
                "\n"
                "Exit codes: 0 success; 1 failure, with one line on stderr.\n",
        JX::PathBuilder::resourceFolder().c_str());
}

} // namespace

// Always answers 1, so a command can end with "return fail(...)". The message takes printf
// arguments and is printed on stderr behind the tool's name, ending in a newline.
int ToolCommands::fail(const char* format, ...)
{
    std::fputs("tolvik-tool: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    return 1;
}

int main(int argc, char** argv)
{
    // With no command at all, only the usage is printed, and the exit code is 1 without a failure
    // line.
    if (argc < 2) {
        printUsage(stderr);
        return 1;
    }
    // --help and --version are only recognised as the first argument and are checked before the
    // table, so no command can take these names.
    if (std::strcmp(argv[1], "--help") == 0) {
        printHelp();
        return finish(0);
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("tolvik-tool %s\n", TOLVIK_VERSION);
        return finish(0);
    }
    for (const Command& command : commands)
        if (std::strcmp(argv[1], command.name) == 0)
            return finish(command.run(argc - 2, argv + 2));
    // An unknown command gets the usage on stderr and exit code 1, not a fail line.
    printUsage(stderr);
    return 1;
}
