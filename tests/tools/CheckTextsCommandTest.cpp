// `tolvik-tool check-texts` as a black box: every layout of the game fits its texts in every
// language with the game's longest run-time texts, and on a small resource folder of its own
// the command reports exactly the texts that leave their boxes and the keys without a text.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Splits at each '\n' and drops the newlines; text after the last newline is lost, so "a\nb" gives
// {"a"}. The tool's output ends every line with '\n', so nothing of it is lost.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

// At every window shape the game is played at: the design's 16:9, 4:3, 3:2, a handheld's 16:10
// and a small handheld's 800 x 480; one tool start checks them all.
TEST(CheckTexts, EveryLayoutOfTheGameFitsInEveryLanguageAtEveryShape)
{
    // The resources come from the res folder beside the tool program, so the real layouts are
    // checked, not a copy made for the test.
    const fs::path resources = fs::path(TOLVIK_TOOL).parent_path() / "res";
    std::vector<std::string> arguments = {"--res", resources.string(), "--samples", TOLVIK_TEXT_SAMPLES,
        "--panels", TOLVIK_TEXT_PANELS, "--allow", TOLVIK_TEXT_ALLOWED};
    // Each shape is its own --screen option. One run then reports every layout at all five shapes,
    // naming the shape in each report, as in "[en 1280x720]" below.
    for (const char* shape : {"1280x720", "1024x768", "1440x960", "1280x800", "800x480"})
        arguments.insert(arguments.end(), {"--screen", shape});
    // Every layout_*.xml is checked here, including the demo that the next test leaves out.
    for (const auto& entry : fs::directory_iterator(resources)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("layout_") && name.ends_with(".xml"))
            arguments.push_back(entry.path().string());
    }
    ASSERT_GT(arguments.size(), 10u);
    const ToolRun run = runTool("check-texts", arguments);
    // Exit 0 and empty output: a single report in any language or shape fails the test.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "") << "texts that do not fit or leave their panel or the screen, items that stick "
                              "out, texts too small to read or buttons too small to touch";
    EXPECT_EQ(run.err, "");
}

// Words a layout may show as written: the game's name. Other texts written into a layout are
// symbols and numbers only; everything a player reads is a key of the text files.
bool languageNeutral(const std::string& text)
{
    // The game's name is matched whole; "Tolvik!" still has letters side by side and is refused by
    // the loop below.
    if (text == "Tolvik")
        return true;
    // Two letters in a row count as a word, so "x2", "+5 %" and a lone "A" pass while "OK" does
    // not. The unsigned char casts keep isalpha defined for bytes above 127.
    for (size_t i = 1; i < text.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i - 1]))
            && std::isalpha(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

TEST(CheckTexts, EveryWordOfTheGamesLayoutsIsAKey)
{
    const fs::path resources = fs::path(TOLVIK_TOOL).parent_path() / "res";
    // --all makes the tool print a line for each text it checked, not only for faults, so every
    // text written into a layout reaches the parse below.
    std::vector<std::string> arguments = {"--res", resources.string(), "--lang", "en", "--all"};
    for (const auto& entry : fs::directory_iterator(resources)) {
        const std::string name = entry.path().filename().string();
        // The demo shows the layout engine to authors; the game never opens it.
        if (name.starts_with("layout_") && name.ends_with(".xml") && name != "layout_demo.xml")
            arguments.push_back(entry.path().string());
    }
    const ToolRun run = runTool("check-texts", arguments);
    ASSERT_EQ(run.err, "");
    std::string written;
    for (const std::string& line : lines(run.out)) {
        // Only texts written into a layout appear quoted after a space, as in item brand "Tolvik"
        // [en]:. Keys such as %button have no quotes, and samples such as $amount="…" have '='
        // before the quote, so both are skipped.
        const size_t start = line.find(" \"");
        const size_t end = line.find("\" [en]: ");
        // Lines without both markers, in that order, are not the checked texts of a layout.
        if (start == std::string::npos || end == std::string::npos || end <= start)
            continue;
        if (!languageNeutral(line.substr(start + 2, end - start - 2)))
            written += line.substr(0, end + 1) + "\n";
    }
    EXPECT_EQ(written, "") << "texts written into layouts instead of keys of both text files";
}

// A resource folder with one font, two languages and one layout; each test has its own, as
// ctest runs them side by side.
class CheckTextsFolder : public testing::Test {
protected:
    void SetUp() override
    {
        // Named after the current test. remove_all first clears whatever an earlier run of the
        // same test left, so only the files written below are present.
        const char* test = testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = outputPath(std::string("check-texts-res-") + test);
        fs::remove_all(folder);
        fs::create_directories(folder + "/fonts");
        // The one font is copied in, because res.xml names it relative to this folder.
        fs::copy_file(
            std::string(TOLVIK_FONTS_DIR) + "/DejaVuSans-Bold.ttf", folder + "/fonts/DejaVuSans-Bold.ttf");
        // label_font at size 30 is the only font, and every text item below uses it.
        write("res.xml",
            "<resources><fonts><item id='label_font' value='fonts/DejaVuSans-Bold.ttf'>"
            "<param id='size' value='30'/></item></fonts></resources>\n");
        // english_only exists in the English texts but not the German ones, which gives the "no
        // text" report in [de].
        write("locale_en.xml",
            "<locale><button value='OK'/><note value='Short note.'/><english_only "
            "value='Hello'/></locale>\n");
        // The German texts are longer: the button label grows past its face, and the note outgrows
        // the height of its 300 x 30 box.
        write("locale_de.xml",
            "<locale><button value='Einverstanden und weiter'/>"
            "<note value='Ein sehr langer Hinweis, der in zwei Zeilen umbricht'/></locale>\n");
        // face is a button face with its label centred on it as a child. note has a fixed 300 x 30
        // box, greeting uses the key only English has, and amount is a variable with a box 200
        // wide. brand is a written text centred at x 1260 of the 1280-wide design.
        write("layout_texts.xml", R"(<layout value='texts'>
  <coords value='0,0,1280,720'/>
  <item id='face'><size value='256,88'/><hit_area_offset value='8,4,-8,-12'/><alpha value='1'/></item>
  <item id='face_label'><font value='label_font'/><text value='%button'/><halign value='center'/>
    <valign value='center'/><position value='128,40'/><alpha value='1'/></item>
  <item id='note'><font value='label_font'/><text value='%note'/><size value='300,30'/>
    <position value='100,300'/><alpha value='1'/></item>
  <item id='greeting'><font value='label_font'/><text value='%english_only'/><position value='100,400'/>
    <alpha value='1'/></item>
  <item id='amount'><font value='label_font'/><text value='$amount'/><size value='200,0'/>
    <position value='100,500'/><alpha value='1'/></item>
  <item id='brand'><font value='label_font'/><text value='Tolvik'/><halign value='center'/>
    <position value='1260,600'/><alpha value='1'/></item>
  <animation id='main'>
    <item value='face'><key value='0'><alpha value='1'/></key></item>
    <item value='face_label'><parent value='face'/><key value='0'><alpha value='1'/></key></item>
    <item value='note'><key value='0'><alpha value='1'/></key></item>
    <item value='greeting'><key value='0'><alpha value='1'/></key></item>
    <item value='amount'><key value='0'><alpha value='1'/></key></item>
    <item value='brand'><key value='0'><alpha value='1'/></key></item>
  </animation>
</layout>
)");
        // Each report line starts with this path.
        layout = folder + "/layout_texts.xml";
    }

    // Overwrites one file of the folder; the tests use it to replace the layout before checking
    // again.
    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    }

    // Every run gets this folder as --res and the layout as the last argument, after the test's
    // own options.
    ToolRun check(std::vector<std::string> options) const
    {
        options.insert(options.begin(), {"--res", folder});
        options.push_back(layout);
        return runTool("check-texts", options);
    }

    std::string folder;
    std::string layout;
};

TEST_F(CheckTextsFolder, ReportsEveryTextOutsideItsBoxAndEveryKeyWithoutText)
{
    // Of the two samples of $amount, only the twelve W's exceed the 200-pixel box, so only that
    // sample is reported, once in each language.
    const ToolRun run = check({"--sample", "amount= 1.000 $", "--sample", "amount=WWWWWWWWWWWW"});
    // Exit 1 whenever anything is reported.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, "");
    // What is reported, in language order and then the layout's order; the numbers are the
    // font's, so only the boxes are given.
    const struct Expected {
        // The report's text after the layout path, up to where its numbers begin.
        const char* start;
        // The box size the report must name; 0 marks a report without numbers.
        float box;
    } expected[] = {
        {": item face_label %button [de]: width ", 186.0f},
        {": item note %note [de]: height ", 30.0f},
        {": item greeting %english_only [de]: no text", 0.0f},
        {": item amount $amount=\"WWWWWWWWWWWW\" [de]: width ", 200.0f},
        {": item brand \"Tolvik\" [de]: width ", 40.0f},
        {": item amount $amount=\"WWWWWWWWWWWW\" [en]: width ", 200.0f},
        {": item brand \"Tolvik\" [en]: width ", 40.0f},
    };
    const std::vector<std::string> reported = lines(run.out);
    // The count is checked first, so a missing or extra report fails before the lines are compared
    // by position.
    ASSERT_EQ(reported.size(), std::size(expected)) << run.out;
    for (size_t i = 0; i < reported.size(); ++i) {
        const std::string start = layout + expected[i].start;
        // ASSERT stops at the first line out of place, because every later line would then be
        // compared against the wrong expectation.
        ASSERT_EQ(reported[i].substr(0, start.size()), start) << run.out;
        if (expected[i].box == 0.0f)
            continue;
        float measured = 0.0f;
        float box = 0.0f;
        // After the prefix a report reads "MEASURED > box BOX", and both numbers must parse.
        ASSERT_EQ(std::sscanf(reported[i].c_str() + start.size(), "%f > box %f", &measured, &box), 2)
            << reported[i];
        // Box sizes come from the layout: amount's 200 from its size 200,0, note's 30 from its
        // size 300,30, and brand's 40 is twice the 20 between its centre at 1260 and the 1280
        // edge.
        EXPECT_EQ(box, expected[i].box) << reported[i];
        // The measure must exceed the box, so each report is a real overflow, not a text that just
        // fits.
        EXPECT_GT(measured, box) << reported[i];
    }
}

TEST_F(CheckTextsFolder, OneLanguageThatFitsReportsNothing)
{
    // With English alone only the brand is reported: its 40 pixels of room at the right edge are
    // too narrow for "Tolvik", as the English lines of the test above show.
    const ToolRun run = check({"--lang", "en", "--sample", "amount= 1.000 $"});
    EXPECT_EQ(run.exitCode, 1) << "the brand is too wide at the edge: " << run.out;
    // A single English text at 10,10 without a size, which fits.
    write("layout_texts.xml",
        "<layout><coords value='0,0,1280,720'/>"
        "<item id='t'><font value='label_font'/><text value='%button'/><position value='10,10'/>"
        "</item><animation id='main'><item value='t'><key value='0'><alpha value='1'/></key>"
        "</item></animation></layout>\n");
    // --all adds the line of the checked text; such a line is no fault, so the exit code stays 0.
    const ToolRun fits = check({"--lang", "en", "--all"});
    EXPECT_EQ(fits.exitCode, 0) << fits.err;
    // 1270 is the room from x 10 to the 1280 design edge; 48.7 and 30.0 are the font's measures of
    // "OK".
    EXPECT_EQ(
        fits.out, layout + ": item t %button [en]: checked: width 48.7 height 30.0 in box 1270.0 x 0.0\n");
}

// A panel with a text against its top, a button over its lower edge, a badge in its corner
// ornament and a seal half over another of its ornaments, a text low on the design area (which
// a taller window shows with room below it), one too small for a small screen and a label near
// the end of its face, checked at the design's shape, at 4:3 and at 800 x 480. A button on a
// faded-out item (a page not shown) is not drawn, nor a text there, so their places over the
// panel's edges are no fault.
TEST_F(CheckTextsFolder, ReportsWhatLeavesThePanelOrTheScreenAtEachShape)
{
    write("layout_texts.xml", R"(<layout><coords value='0,0,1280,720'/><full_window/>
  <item id='panel'><picture value='frame'/><size value='400,200'/><position value='100,100'/><alpha value='1'/></item>
  <item id='title'><font value='label_font'/><text value='%button'/><position value='150,127'/><alpha value='1'/></item>
  <item id='ok'><picture value='knob'/><size value='100,40'/><position value='300,280'/><alpha value='1'/></item>
  <item id='badge'><picture value='knob'/><size value='20,20'/><position value='105,105'/><alpha value='1'/></item>
  <item id='seal'><picture value='knob'/><size value='30,20'/><position value='420,240'/><alpha value='1'/></item>
  <item id='low'><font value='label_font'/><text value='%button'/><position value='640,700'/><alpha value='1'/></item>
  <item id='fine'><font value='label_font'/><text value='%button'/><position value='640,400'/><scale value='0.4'/>
    <alpha value='1'/></item>
  <item id='chip'><picture value='knob'/><size value='200,60'/><position value='700,200'/><alpha value='1'/></item>
  <item id='chip_label'><font value='label_font'/><text value='%button'/><halign value='center'/>
    <position value='160,20'/><alpha value='1'/></item>
  <item id='page'><position value='100,100'/><alpha value='0'/></item>
  <item id='hidden'><picture value='knob'/><size value='100,40'/><position value='200,180'/><alpha value='1'/></item>
  <item id='hidden_label'><font value='label_font'/><text value='%button'/><size value='300,0'/><position value='50,27'/><alpha value='1'/></item>
  <animation id='main'>
    <item value='panel'/><item value='title'/><item value='ok'><on_click id='ok_click' value='1'/></item>
    <item value='badge'/><item value='seal'/><item value='low'/><item value='fine'/><item value='chip'/>
    <item value='chip_label'><parent value='chip'/></item>
    <item value='page'/><item value='hidden'><parent value='page'/></item>
    <item value='hidden_label'><parent value='page'/></item>
  </animation>
</layout>
)");
    // One panel picture, frame, 400 x 200, with 20-pixel edges given as LEFT,TOP,RIGHT,BOTTOM (the
    // order the tool's error message names) and an ornament at 300,140.
    write("panels.txt", "# test\nframe 400x200 20,20,20,20 16 300,140,40,30\n");
    // All three shapes in one run; the reports are grouped by shape in the order given.
    const ToolRun run = check({"--lang", "en", "--panels", folder + "/panels.txt", "--screen", "1280x720",
        "--screen", "1024x768", "--screen", "800x480"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, "");
    // The panel covers 100..500 x 100..300, so inside its 20-pixel edges it is 120..480 x
    // 120..280. ok ends at 280 + 40 = 320, which is 40 past that inner bottom; badge starts at
    // 105, 15 short of the inner left and top. Within each shape the text reports come before
    // those of pictures. fine gets a second report at 1024x768 and 800x480, and ok is too small to
    // touch only at 800x480.
    const std::string expected[] = {
        ": item title %button [en 1280x720]: touches the top edge of panel panel (gap 3.7 < 6)",
        ": item low %button [en 1280x720]: crosses the bottom edge of the screen by 10.0",
        ": item fine %button [en 1280x720]: letters 8.8 pixels tall on the screen, less than 9",
        ": item chip_label %button [en 1280x720]: touches the right edge of face chip (gap 15.7 < 22)",
        ": item ok [en 1280x720]: sticks out of panel panel at the bottom by 40.0",
        ": item badge [en 1280x720]: sticks out of panel panel at the left by 15.0",
        ": item badge [en 1280x720]: sticks out of panel panel at the top by 15.0",
        ": item badge [en 1280x720]: sticks into the top left corner ornament of panel panel by 11.0",
        ": item seal [en 1280x720]: sticks into the ornament at 300,140 of panel panel by 20.0",
        ": item title %button [en 1024x768]: touches the top edge of panel panel (gap 3.7 < 6)",
        ": item fine %button [en 1024x768]: 9.6 pixels tall on the screen, less than 10",
        ": item fine %button [en 1024x768]: letters 7.0 pixels tall on the screen, less than 9",
        ": item chip_label %button [en 1024x768]: touches the right edge of face chip (gap 15.7 < 22)",
        ": item ok [en 1024x768]: sticks out of panel panel at the bottom by 40.0",
        ": item badge [en 1024x768]: sticks out of panel panel at the left by 15.0",
        ": item badge [en 1024x768]: sticks out of panel panel at the top by 15.0",
        ": item badge [en 1024x768]: sticks into the top left corner ornament of panel panel by 11.0",
        ": item seal [en 1024x768]: sticks into the ornament at 300,140 of panel panel by 20.0",
        ": item title %button [en 800x480]: touches the top edge of panel panel (gap 3.7 < 6)",
        ": item fine %button [en 800x480]: 7.2 pixels tall on the screen, less than 10",
        ": item fine %button [en 800x480]: letters 5.3 pixels tall on the screen, less than 9",
        ": item chip_label %button [en 800x480]: touches the right edge of face chip (gap 15.7 < 22)",
        ": item ok [en 800x480]: sticks out of panel panel at the bottom by 40.0",
        ": item ok [en 800x480]: 60 x 24 pixels on the screen, less than 32 to touch",
        ": item badge [en 800x480]: sticks out of panel panel at the left by 15.0",
        ": item badge [en 800x480]: sticks out of panel panel at the top by 15.0",
        ": item badge [en 800x480]: sticks into the top left corner ornament of panel panel by 11.0",
        ": item seal [en 800x480]: sticks into the ornament at 300,140 of panel panel by 20.0",
    };
    // Each line gets the layout path in front and a newline after it, as the tool prints it.
    std::string wanted;
    for (const std::string& line : expected)
        wanted += layout + line + "\n";
    EXPECT_EQ(run.out, wanted);

    // Each line names a layout file and an item, with any further words after them. ok, badge,
    // seal and fine are allowed, so their reports vanish and only title, low and chip_label
    // remain.
    write("allowed.txt", "layout_texts.xml ok being reworked\nlayout_texts.xml badge\nlayout_texts.xml seal\nlayout_texts.xml fine\n");
    // Only 1280x720 here, so the result is that shape's part of the list above, without the
    // allowed items.
    const ToolRun allowed = check({"--lang", "en", "--panels", folder + "/panels.txt", "--allow",
        folder + "/allowed.txt", "--screen", "1280x720"});
    EXPECT_EQ(allowed.out,
        layout + ": item title %button [en 1280x720]: touches the top edge of panel panel (gap 3.7 < 6)\n"
            + layout + ": item low %button [en 1280x720]: crosses the bottom edge of the screen by 10.0\n"
            + layout
            + ": item chip_label %button [en 1280x720]: touches the right edge of face chip (gap 15.7 < "
              "22)\n");
}

// A text the game writes later (a variable without a sample) cannot be measured, but its size
// on the screen is known: too small at 800 x 480, it is reported; at its own size it is not.
TEST_F(CheckTextsFolder, ReportsAVariableWrittenLaterThatIsTooSmallToRead)
{
    // later is a variable at scale 0.4 with no sample, and large is one at full size. Only later
    // falls below the limits at 800x480, with the same 7.2 and 5.3 as fine in the test above.
    write("layout_texts.xml",
        "<layout><coords value='0,0,1280,720'/>"
        "<item id='later'><font value='label_font'/><text value='$later'/><position value='100,100'/>"
        "<scale value='0.4'/></item><item id='large'><font value='label_font'/><text value='$large'/>"
        "<position value='100,300'/></item><animation id='main'><item value='later'/><item value='large'/>"
        "</animation></layout>\n");
    // No --sample is given, so neither variable has a text to measure.
    const ToolRun run = check({"--lang", "en", "--screen", "800x480"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out,
        layout + ": item later $later [en 800x480]: 7.2 pixels tall on the screen, less than 10\n" + layout
            + ": item later $later [en 800x480]: letters 5.3 pixels tall on the screen, less than 9\n");
}

TEST_F(CheckTextsFolder, RefusesWhatItCannotCheck)
{
    const struct Case {
        // The wrong options under test.
        std::vector<std::string> options;
        // false only for the case that must find no display.
        bool withDisplay;
        // The expected start of stderr.
        const char* error;
    } cases[] = {
        {{"--lang", "../x"}, true,
            "tolvik-tool: check-texts: --lang needs a language code such as de, not ../x\n"},
        {{"--sample", "=x"}, true, "tolvik-tool: check-texts: --sample needs VAR=TEXT, not =x\n"},
        {{"--lang", "fr"}, true, "tolvik-tool: check-texts: cannot read the texts of fr in "},
        {{"--screen", "480x800"}, true,
            "tolvik-tool: check-texts: --screen needs WIDTHxHEIGHT in landscape, 64 to 8192, not 480x800\n"},
        {{"--panels", "/nonexistent"}, true,
            "tolvik-tool: check-texts: cannot read the panels of /nonexistent (one PICTURE WxH "
            "LEFT,TOP,RIGHT,BOTTOM "
            "a line)\n"},
        {{}, false,
            "tolvik-tool: check-texts: needs a display (DISPLAY is not set); run it as xvfb-run -a "
            "tolvik-tool check-texts ...\n"},
    };
    // Each case runs on the valid folder and layout, so only its own option is at fault.
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        options.insert(options.begin(), {"--res", folder});
        options.push_back(layout);
        const ToolRun run = runTool("check-texts", options, c.withDisplay);
        EXPECT_EQ(run.exitCode, 1) << c.error;
        // Only the start of stderr is compared, because the message for "fr" goes on with a path
        // inside this folder.
        EXPECT_EQ(run.err.substr(0, std::string(c.error).size()), c.error);
        // A refusal writes nothing to stdout.
        EXPECT_EQ(run.out, "");
    }
    // check() is not used, because it would add the layout; without one the tool refuses before
    // checking anything.
    const ToolRun none = runTool("check-texts", {"--res", folder});
    EXPECT_EQ(none.err, "tolvik-tool: check-texts: give one or more layout files\n");
}

} // namespace
