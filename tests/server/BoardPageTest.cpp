/*
 * Checks the HTML leaderboard page that JX::boardPage builds from a request and score rows. Scores
 * are printed with dots between thousands and a no-break space before the dollar sign, and a blank
 * name gets a placeholder in the request's language. Paging links and a rank field let any rank be
 * reached.
 */
#include "server/BoardPage.h"

#include <gtest/gtest.h>

namespace {

using JX::BoardPageRequest;
using JX::ScoreRow;

// Scores fall from 1000000 by one per row, so row i ranks above row i+1; every row has the same
// date and the name "P" followed by its index.
std::vector<ScoreRow> rowsOf(size_t count)
{
    std::vector<ScoreRow> rows;
    for (size_t i = 0; i < count; ++i)
        rows.push_back({1000000 - i, 1700000000, "P" + std::to_string(i)});
    return rows;
}

TEST(BoardPage, ScoresAreMoneyAndABlankNameHasAPlaceholder)
{
    BoardPageRequest request;
    request.board = "DORUREVARAR";
    // The first score is the largest uint64_t, so the formatting must not overflow; the second
    // name is only spaces and must count as blank; the third row has date 0.
    const std::vector<ScoreRow> rows = {{18446744073709551615u, 1700000000, "Ann"}, {7, 1700000000, "   "}, {1234567, 0, "Bob"}};
    const std::string page = JX::boardPage(request, rows);
    EXPECT_NE(page.find(">18.446.744.073.709.551.615\u00A0$<"), std::string::npos);
    EXPECT_NE(page.find(">7\u00A0$<"), std::string::npos);
    EXPECT_NE(page.find(">1.234.567\u00A0$<"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"name\"><em>(no name)</em>"), std::string::npos) << page;
    request.acceptLanguage = "de";
    EXPECT_NE(JX::boardPage(request, rows).find("<em>(ohne Namen)</em>"), std::string::npos);
}

// Every rank can be reached: better and next ranks past the game's first hundred, and a jump to a rank.
TEST(BoardPage, EveryRankCanBeReached)
{
    BoardPageRequest request;
    request.board = "CHALLENGE30";
    // With 25 rows from start 976 the page covers ranks 976 to 1000: the next link starts at 1001,
    // the previous at 951 (976 - 25), and the last row shows rank 1000.
    request.start = 976;
    const std::string full = JX::boardPage(request, rowsOf(25));
    EXPECT_NE(full.find("rel=\"next\" href=\"?cmd=show&amp;leaderboard=CHALLENGE30&amp;start=1001&amp;"), std::string::npos)
        << full;
    EXPECT_NE(full.find("rel=\"prev\" href=\"?cmd=show&amp;leaderboard=CHALLENGE30&amp;start=951&amp;"), std::string::npos);
    EXPECT_NE(full.find("<input type=\"number\" name=\"start\""), std::string::npos) << "no jump to a rank";
    EXPECT_NE(full.find("<td class=\"rank\">1000</td>"), std::string::npos);
    // Three rows from 976 are fewer than a full page, so this page is the board's end.
    const std::string last = JX::boardPage(request, rowsOf(3));
    EXPECT_EQ(last.find("rel=\"next\""), std::string::npos) << "a next page after the board's end";
}

} // namespace
