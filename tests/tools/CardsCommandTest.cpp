// `tolvik-tool cards` as a black box: the sheet in two colours by default, and with
// --four-colour the clubs and diamonds rows in their own colours while spades and hearts stay
// as they were. The sheets go to the output folder for a person to look at.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int suitRows = 4;
// The sheet's rows: the four suits, then the lucky card, the back and the reels.
constexpr int sheetRows = 5;

bool drawSheet(const std::string& name, const std::vector<std::string>& extra, JX::Image& sheet)
{
    const std::string path = outputPath("cards-" + name + ".png");
    std::vector<std::string> arguments = {"--scale", "0.2", "--out", path};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const ToolRun run = runTool("cards", arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.exitCode == 0 && readPicture(path, sheet);
}

// The pixels of one band of rows of the sheet are the same in both pictures.
bool sameBand(const JX::Image& a, const JX::Image& b, int band)
{
    const size_t rowBytes = static_cast<size_t>(a.width) * 4;
    const int top = a.height * band / sheetRows;
    const int bottom = a.height * (band + 1) / sheetRows;
    return std::memcmp(a.pixels.get() + rowBytes * static_cast<size_t>(top),
               b.pixels.get() + rowBytes * static_cast<size_t>(top), rowBytes * static_cast<size_t>(bottom - top))
        == 0;
}

TEST(CardsCommand, FourColourChangesOnlyTheClubsAndDiamonds)
{
    JX::Image two;
    JX::Image four;
    ASSERT_TRUE(drawSheet("two-colours", {}, two));
    ASSERT_TRUE(drawSheet("four-colours", {"--four-colour"}, four));
    ASSERT_EQ(two.width, four.width);
    ASSERT_EQ(two.height, four.height);
    // Rows by suit: clubs, spades, hearts, diamonds.
    const bool changes[suitRows] = {true, false, false, true};
    for (int suit = 0; suit < suitRows; ++suit)
        EXPECT_EQ(!sameBand(two, four, suit), changes[suit]) << "row " << suit;
    EXPECT_TRUE(sameBand(two, four, suitRows)) << "the lucky card, the back and the reels";
}

} // namespace
