// The data commands of tolvik-tool as black boxes: their output formats are
// documented in docs/tolvik-tool.md and stay stable.
#include "ToolRun.h"

#include "core/NameHash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes the bytes in binary mode to the file outputPath gives for name, replacing any earlier
// content, and returns that path. The temporary stream closes at the end of the statement, so the
// file is complete before a command reads it.
std::string write(const std::string& name, const std::string& bytes)
{
    const std::string path = outputPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Reads the whole file byte for byte. A file that cannot be opened gives an empty string, not an
// error.
std::string read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Formats one line of hash output: eight lowercase hex digits and a newline, so 255 becomes
// "000000ff\n". The ten bytes this needs, counting the terminator, fit in the sixteen-byte buffer.
std::string hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x\n", value);
    return text;
}

TEST(DataCommands, HashPrintsOneLinePerTextInEachVariant)
{
    // Each expected output comes from the library hash itself, so the command must agree with
    // JX::nameHash. "--nocase Play" must equal the no-case hash of "PLAY". "--word" stops at the
    // first space ("play now" hashes "play"). "--until =" stops at that character ("cash=1" hashes
    // "cash"). "--limit 4" keeps four characters ("layout" hashes "layo").
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string out;
    } cases[] = {
        {"plain", {"play_click", "bet"}, hex(JX::nameHash("play_click")) + hex(JX::nameHash("bet"))},
        {"nocase", {"--nocase", "Play"}, hex(JX::nameHashNoCase("PLAY"))},
        {"word", {"--word", "play now"}, hex(JX::nameHash("play"))},
        {"until", {"--until", "=", "cash=1"}, hex(JX::nameHash("cash"))},
        {"limit", {"--limit", "4", "layout"}, hex(JX::nameHash("layo"))},
    };
    // Several texts give one line each, in the order given; the case name labels any failure.
    for (const auto& c : cases) {
        const ToolRun run = runTool("hash", c.arguments, false);
        EXPECT_EQ(run.exitCode, 0) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
    }
    // An unknown option fails with exit 1, and the message names both the tool and the command.
    const ToolRun bad = runTool("hash", {"--bogus", "x"}, false);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "tolvik-tool: hash: unknown option --bogus\n");
}

TEST(DataCommands, WrongOptionValuesSayWhichOptionAndWhy)
{
    // A missing value, a value that is too long, a negative number, a word and a number too large
    // for a count all get the same message for the option. Option pairs that cannot work together
    // get a message of their own.
    const struct {
        const char* command;
        std::vector<std::string> arguments;
        const char* err;
    } cases[] = {
        {"hash", {"--until"}, "hash: --until needs one character"},
        {"hash", {"--until", "ab", "x"}, "hash: --until needs one character"},
        {"hash", {"--limit", "-1", "x"}, "hash: --limit needs a whole number >= 0"},
        {"hash", {"--limit", "four", "x"}, "hash: --limit needs a whole number >= 0"},
        {"hash", {"--limit", "99999999999", "x"}, "hash: --limit needs a whole number >= 0"},
        {"hash", {"--nocase", "--word", "x"}, "hash: --nocase and --word cannot be combined"},
        {"hash", {"--word", "--until", "=", "x"}, "hash: --word and --until cannot be combined"},
        {"seal", {"--key"}, "seal: --key needs a key"},
        {"expand", {"--res"}, "expand: --res needs a folder"},
        {"xml", {"--density", "lots", "a.xml"}, "xml: --density needs a whole number from 1 to 10000"},
        {"xml", {"--screen", "99999999999x2", "a.xml"}, "xml: --screen needs WIDTHxHEIGHT (1 to 16384 each)"},
    };
    // Every case must exit 1 with exactly "tolvik-tool: ", the message and a newline on stderr.
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.command, c.arguments, false);
        EXPECT_EQ(run.exitCode, 1) << c.err;
        EXPECT_EQ(run.err, std::string("tolvik-tool: ") + c.err + "\n");
    }
}

TEST(DataCommands, HelpAndVersionGoToStdout)
{
    // rfind with position 0 is a starts-with check: help must begin with the usage line, mention
    // render-layout and leave stderr empty.
    const ToolRun help = runTool("--help", {}, false);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: tolvik-tool COMMAND", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("tolvik-tool render-layout"), std::string::npos);
    EXPECT_TRUE(help.err.empty());
    // The version line goes to stdout and begins with the tool name.
    const ToolRun version = runTool("--version", {}, false);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("tolvik-tool ", 0), 0u) << version.out;
}

TEST(DataCommands, AFailedWriteToStdoutIsExitOne)
{
    // One small input file serves all the commands below that read a file.
    const std::string plain = write("stdout.xml", "<a/>");
    const struct {
        const char* command;
        std::vector<std::string> arguments;
    } cases[] = {
        {"hash", {"x"}},
        {"levels", {}},
        {"dump", {plain}},
        {"unseal", {plain, "-"}},
        {"xml", {plain}},
    };
    // Each command first succeeds normally, so the later exit 1 can only come from the output. The
    // second run passes /dev/full, where every write fails for lack of space. "unseal" with "-"
    // writes to stdout.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(runTool(c.command, c.arguments, false).exitCode, 0);
        const ToolRun full = runTool(c.command, c.arguments, false, "/dev/full");
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_NE(full.err.find("cannot write the output"), std::string::npos) << full.err;
    }
}

TEST(DataCommands, OutputFollowsSymbolicLinksAndLeavesOtherFilesAlone)
{
    const std::string text = "<a/>";
    const std::string plain = write("link_source.xml", text);
    // The target starts with "old", so a write that misses it leaves old content behind.
    const std::string target = write("link_target.xml", "old");
    const std::string link = outputPath("link.xml");
    // A link left from an earlier run would make symlink fail, so it is removed first.
    std::remove(link.c_str());
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    // Unsealing plain text copies it unchanged; here it must be written through the link.
    ASSERT_EQ(runTool("unseal", {plain, link}, false).exitCode, 0);
    struct stat info {};
    // lstat looks at the link itself, not at its target: it must still be a link while the target
    // now holds the text.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";
    EXPECT_EQ(read(target), text);

    // Device outputs are refused before any write, even /dev/null, which would accept the bytes.
    // Afterwards each device must still be a character device.
    for (const char* device : {"/dev/full", "/dev/null"}) {
        SCOPED_TRACE(device);
        const ToolRun run = runTool("unseal", {plain, device}, false);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, std::string("tolvik-tool: unseal: cannot write ") + device + ": it is not a regular file\n");
        ASSERT_EQ(stat(device, &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }
    // A folder as the output is refused as well.
    const ToolRun folder = runTool("unseal", {plain, TOLVIK_TEST_OUTPUT}, false);
    EXPECT_EQ(folder.exitCode, 1);

    // "-" sends the result to stdout.
    const ToolRun out = runTool("unseal", {plain, "-"}, false);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.out, text);
}

TEST(DataCommands, DumpTellsTheKindOfFileByItsContent)
{
    // An empty statistics history under a name that says nothing, and a sealed text named
    // like a statistics file.
    const std::string statistics = write("history.bin", std::string(16, '\0'));
    // Sixteen zero bytes under a neutral name dump as a statistics history: four modes with zero
    // samples each.
    const ToolRun binary = runTool("dump", {statistics}, false);
    EXPECT_EQ(binary.exitCode, 0) << binary.err;
    EXPECT_EQ(binary.out, "mode 0 samples 0\nmode 1 samples 0\nmode 2 samples 0\nmode 3 samples 0\n");

    // The sealed file gets a .dat name like a statistics file. Dump still prints the unsealed
    // text, which gains a trailing newline.
    const std::string plain = write("dump_plain.xml", "<a/>");
    const std::string sealed = outputPath("statistics_named.dat");
    ASSERT_EQ(runTool("seal", {plain, sealed}, false).exitCode, 0);
    const ToolRun text = runTool("dump", {sealed}, false);
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "<a/>\n");
}

TEST(DataCommands, SealAndUnsealRoundTripAndDamageIsExitOne)
{
    const std::string text = "<settings><sound value=\"0.5\"/></settings>\n";
    const std::string plain = write("plain.xml", text);
    const std::string sealed = outputPath("sealed.dat");
    const std::string back = outputPath("back.xml");
    // Three ways of sealing: defaults, compression and a key. Each sealed file must differ from
    // the plain text, and each must unseal back to it.
    for (const std::vector<std::string>& options :
        {std::vector<std::string> {}, {"--compress"}, {"--key", "k3y"}}) {
        std::vector<std::string> sealArguments = options;
        sealArguments.insert(sealArguments.end(), {plain, sealed});
        ASSERT_EQ(runTool("seal", sealArguments, false).exitCode, 0);
        EXPECT_NE(read(sealed), text);
        // Unsealing needs the key but not the compression flag: the trailer says how the body is stored.
        const bool keyed = !options.empty() && options[0] == "--key";
        // Only the keyed case passes its options to unseal.
        std::vector<std::string> unsealArguments = keyed ? options : std::vector<std::string> {};
        unsealArguments.insert(unsealArguments.end(), {sealed, back});
        ASSERT_EQ(runTool("unseal", unsealArguments, false).exitCode, 0);
        EXPECT_EQ(read(back), text);
    }

    // Text that was never sealed unseals unchanged.
    ASSERT_EQ(runTool("unseal", {plain, back}, false).exitCode, 0) << "plain text unseals to itself";
    EXPECT_EQ(read(back), text);

    // The loop's last case left a keyed seal in "sealed". Flipping bit 0x20 of its first byte must
    // make unseal fail with "is damaged".
    std::string damaged = read(sealed);
    damaged[0] = static_cast<char>(damaged[0] ^ 0x20);
    const ToolRun run = runTool("unseal", {write("damaged.dat", damaged), back}, false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("is damaged"), std::string::npos) << run.err;
}

TEST(DataCommands, XmlPrintsTheReaderEventsForTheScreen)
{
    // The input has an os block that depends on the screen, an entity, a tab inside an attribute
    // and CDATA holding a quote and a backslash.
    const std::string file = write("events.xml",
        "<?xml version=\"1.0\"?>\n"
        "<layout><os value=\"xlarge_screen\"><big/></os><item id=\"a &amp; b\" t=\"x\ty\"/>"
        "<![CDATA[q\"\\]]></layout>");
    // By default the entity is decoded and the tab becomes a space. Text is printed quoted, with
    // its quote and backslash escaped.
    const std::string common
        = "start item id=\"a & b\" t=\"x y\"\nend item\ntext \"q\\\"\\\\\"\nend layout\ndocument-end\n";
    // Without --screen the os block's content is left out; with 1280x800 its <big/> element
    // appears.
    const ToolRun small = runTool("xml", {file}, false);
    EXPECT_EQ(small.exitCode, 0);
    EXPECT_EQ(small.out, "start layout\n" + common);
    const ToolRun large = runTool("xml", {"--screen", "1280x800", file}, false);
    EXPECT_EQ(large.out, "start layout\nstart big\nend big\n" + common);
    // --keep-spaces keeps the tab, printed as \t.
    const ToolRun kept = runTool("xml", {"--keep-spaces", file}, false);
    EXPECT_NE(kept.out.find("t=\"x\\ty\""), std::string::npos) << kept.out;
    // A screen that is not WIDTHxHEIGHT, and an input that does not exist, both exit 1.
    EXPECT_EQ(runTool("xml", {"--screen", "wide", file}, false).exitCode, 1);
    EXPECT_EQ(runTool("xml", {outputPath("missing.xml")}, false).exitCode, 1);
}

TEST(DataCommands, ExpandPrintsTheTextAfterIncludesAndMacros)
{
    const std::string folder = outputPath("expand-res/");
    // Removing the old include file and ignoring mkdir's result lets the test run again when the
    // folder already exists.
    std::remove((folder + "parts.xml").c_str());
    ::mkdir(folder.c_str(), 0755);
    // The macro takes one argument, which $0 refers to in its body.
    std::ofstream(folder + "parts.xml") << "#define BUTTON\n<b id=\"$0\" n=\"$#defnr\"/>\n#enddef\n";
    const std::string file = write("expand.xml", "#include parts.xml\n<l>BUTTON(play)BUTTON(bet)</l>");
    // Each call of BUTTON becomes an element carrying its own argument, and no #define line is
    // left in the output.
    const ToolRun run = runTool("expand", {"--res", folder, file}, false);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("<b id=\"play\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("<b id=\"bet\""), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("#define"), std::string::npos) << run.out;
}


TEST(DataCommands, CheckLayoutNamesEachMistakeAndFailsOnlyWhenThereIsOne)
{
    const std::string folder = outputPath("check-res/");
    ::mkdir(folder.c_str(), 0755);
    // res.xml lists pic.png, and the picture file must exist, but its content is never read.
    // parts.xml defines WIDE, which expands to a size the checker must reject.
    std::ofstream(folder + "res.xml") << "<res><textures><item value='pic.png'/></textures></res>";
    std::ofstream(folder + "pic.png") << "only its name is checked";
    std::ofstream(folder + "parts.xml") << "#define WIDE\n<size value='9x'/>\n#enddef\n";
    const std::string clean = write("check-clean.xml", "<layout><item id='a'><picture value='pic'/></item></layout>");
    const std::string faulty = write("check-faulty.xml",
        "#include parts.xml\n<layout>\n<item id='a'>\n  WIDE\n  <picture value='pix'/>\n</item>\n</layout>");
    // A layout with no mistakes prints nothing and exits 0.
    const ToolRun good = runTool("check-layout", {"--res", folder, clean}, false);
    EXPECT_EQ(good.exitCode, 0) << good.out << good.err;
    EXPECT_EQ(good.out, "");
    // With a clean and a faulty file, only the faulty one's mistakes are printed, as
    // file:line:column. The bad size is reported where WIDE is written, not inside parts.xml.
    const ToolRun bad = runTool("check-layout", {"--res", folder, clean, faulty}, false);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out,
        faulty + ":4:3: bad number \"9x\" in <size>\n" + faulty + ":5:3: no picture named \"pix\" in res.xml\n");
}

} // namespace
