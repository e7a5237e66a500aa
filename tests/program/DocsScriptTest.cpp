// The examples of docs/scripting.md, taken from the file and played as their "Run with" line
// says, so that the description of scripted play cannot drift from the game.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using script_test::ScriptRun;
using script_test::ScriptTest;

// One example from the guide: the block's lines joined with newlines, the words after the script
// name on its "Run with" line, and how many lines are exactly "game".
struct Example {
    std::string script;
    std::vector<std::string> arguments;
    int gameLines = 0;
};

// Splits on any run of whitespace, so extra spaces yield no empty words.
std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string word; in >> word;)
        all.push_back(word);
    return all;
}

// Every indented block whose second line is "# Run with: tolvik --script NAME ARGS…".
std::vector<Example> examples(const std::string& doc)
{
    const std::string runWith = "# Run with: tolvik --script ";
    std::vector<Example> found;
    std::istringstream in(doc);
    std::vector<std::string> block;
    const auto take = [&] {
        // A block counts only when its second line starts with runWith; rfind at position 0 tests
        // the prefix.
        if (block.size() > 1 && block[1].rfind(runWith, 0) == 0) {
            Example example;
            std::vector<std::string> run = words(block[1].substr(runWith.size()));
            // The first word is the script name, replaced by the test's own file; "hand.script
            // --seed 7" leaves {"--seed", "7"}.
            example.arguments.assign(run.begin() + 1, run.end());
            for (const std::string& line : block) {
                example.script += line + "\n";
                // Each "game" line is expected to print one game line, checked after the run.
                example.gameLines += line == "game" ? 1 : 0;
            }
            found.push_back(example);
        }
        block.clear();
    };
    for (std::string line; std::getline(in, line);) {
        // Four leading spaces mark a block line, stripped of them; any other line, blank ones too,
        // closes the block.
        if (line.rfind("    ", 0) == 0)
            block.push_back(line.substr(4));
        else
            take();
    }
    // Takes a block still open when the document ends indented.
    take();
    return found;
}

TEST_F(ScriptTest, TheExamplesOfTheScriptingGuidePlayAsTheyAreWritten)
{
    const std::vector<Example> all
        = examples(script_test::readFile(std::string(TOLVIK_SOURCE_RES) + "/../docs/scripting.md"));
    ASSERT_EQ(all.size(), 2u) << "the menus and the hand";
    for (const Example& example : all) {
        SCOPED_TRACE(example.script);
        // Each example overwrites the same file in the test's folder before its run.
        const std::filesystem::path file = folder_ / "example.script";
        script_test::writeFile(file, example.script);
        std::vector<std::string> arguments = {"--script", file.string()};
        arguments.insert(arguments.end(), example.arguments.begin(), example.arguments.end());
        const ScriptRun run = script_test::runProgram(TOLVIK_PROGRAM, arguments, folder_, folder_);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(script_test::gameLines(run.out).size(), static_cast<size_t>(example.gameLines)) << run.out;
    }
}

} // namespace
