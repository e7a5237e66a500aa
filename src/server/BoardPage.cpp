#include "server/BoardPage.h"

#include "server/BoardWords.h"
#include "server/RequestHandler.h"
#include "server/ScoreReplies.h"

#include <algorithm>
#include <ctime>

namespace JX {

namespace {

// Shared layout: a centred column that fills a phone's width and stays
// readable on a desktop; the themes below only choose colours. The table's
// columns are fixed (the score column as wide as the page's widest score, set
// per page), so a long name is cut short with an ellipsis in its own cell and
// nothing draws outside its row. On a phone the date moves under the name.
constexpr const char* baseStyle =
    "*{box-sizing:border-box}"
    "body{margin:0;font:16px/1.4 system-ui,'DejaVu Sans',sans-serif}"
    "main{max-width:44rem;margin:0 auto;padding:1rem}"
    "h1{font-size:1.5rem;margin:.5rem 0 1rem;overflow-wrap:anywhere}"
    "nav,form{display:flex;flex-wrap:wrap;gap:.5rem;margin:.5rem 0;align-items:center}"
    "nav a,nav span{padding:.3rem .7rem;border-radius:1rem;text-decoration:none}"
    "input,button{font:inherit;padding:.2rem .5rem}input{width:8rem}"
    "table{width:100%;border-collapse:collapse;table-layout:fixed}"
    "th,td{padding:.45rem .5rem;text-align:left;overflow:hidden;white-space:nowrap}"
    "th.rank{width:4.5rem}th.date{width:7.5rem}"
    ".rank,.score{text-align:right;font-variant-numeric:tabular-nums}"
    "td.name{text-overflow:ellipsis}td.name em{opacity:.75}"
    "td.name span.when{display:none}"
    "p.empty{padding:1rem 0}"
    "@media (max-width:30rem){body{font-size:14px}main{padding:.5rem}th,td{padding:.4rem .25rem}"
    "th.rank{width:2.75rem}.score{font-size:.8rem}th.date,td.date{display:none}"
    "td.name span.when{display:block;font-size:.75rem;opacity:.8}}";

struct Style {
    const char* name;
    const char* colours;
};

constexpr Style styles[] = {
    {"felt",
        "body{background:#0F7247;color:#F6F0DC}h1{color:#F7DE8E}"
        "th{color:#F7DE8E;border-bottom:2px solid #D4AF37}td{border-bottom:1px solid #074029}"
        "tr:nth-child(even) td{background:#0c6640}"
        "nav a{color:#F6F0DC;border:1px solid #D4AF37}nav span{background:#D4AF37;color:#161616}"},
    {"ivory",
        "body{background:#F6F0DC;color:#161616}h1{color:#8E1B1B}"
        "th{color:#8E1B1B;border-bottom:2px solid #8F6D17}td{border-bottom:1px solid #e3dcc4}"
        "tr:nth-child(even) td{background:#efe8d0}"
        "nav a{color:#8E1B1B;border:1px solid #8F6D17}nav span{background:#8E1B1B;color:#F6F0DC}"},
};

std::string dateText(int64_t seconds)
{
    const auto time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    char text[16] = "";
    if (gmtime_r(&time, &parts))
        std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

const char* styleName(const std::string& name)
{
    for (const Style& style : styles)
        if (name == style.name)
            return style.name;
    return styles[0].name;
}

// A link to another view of the same table; every value in it was checked
// (table names are letters, digits and "_-."; style names come from the list).
std::string pageLink(const BoardPageRequest& request, TimeRange range, int start)
{
    std::string link = "?cmd=show&amp;leaderboard=" + request.board + "&amp;start=" + std::to_string(start)
        + "&amp;count=" + std::to_string(request.count) + "&amp;nav=1&amp;timerange="
        + std::to_string(static_cast<int>(range)) + "&amp;css=" + styleName(request.style);
    return link;
}

void appendNavItem(std::string& out, bool current, const std::string& link, const char* label)
{
    if (current)
        out += std::string("<span aria-current=\"page\">") + label + "</span>";
    else
        out += "<a href=\"" + link + "\">" + label + "</a>";
}

void appendRangeNavigation(std::string& out, const BoardPageRequest& request, const BoardWords& words)
{
    out += std::string("<nav aria-label=\"") + words.rangesLabel + "\">";
    for (int value = 1; value <= 3; ++value) {
        const auto range = static_cast<TimeRange>(value);
        appendNavItem(out, range == request.range, pageLink(request, range, 1), words.ranges[value - 1]);
    }
    out += "</nav>";
}

// Better and next ranks to the end of the board, and a jump to any rank.
void appendPageNavigation(std::string& out, const BoardPageRequest& request, bool full, const BoardWords& words)
{
    const bool hasPrevious = request.start > 1;
    const bool hasNext = full && request.start + request.count <= maxPageRank;
    out += std::string("<nav aria-label=\"") + words.pagesLabel + "\">";
    if (hasPrevious)
        out += "<a rel=\"prev\" href=\"" + pageLink(request, request.range, std::max(1, request.start - request.count))
            + "\">" + words.previous + "</a>";
    if (hasNext)
        out += "<a rel=\"next\" href=\"" + pageLink(request, request.range, request.start + request.count) + "\">"
            + words.next + "</a>";
    out += "</nav><form method=\"get\" action=\"" + std::string(RequestHandler::scriptPath)
        + "\"><input type=\"hidden\" name=\"cmd\" value=\"show\"><input type=\"hidden\" name=\"leaderboard\" value=\""
        + request.board + "\"><input type=\"hidden\" name=\"count\" value=\"" + std::to_string(request.count)
        + "\"><input type=\"hidden\" name=\"timerange\" value=\"" + std::to_string(static_cast<int>(request.range))
        + "\"><input type=\"hidden\" name=\"css\" value=\"" + styleName(request.style) + "\"><label>" + words.goToRank
        + " <input type=\"number\" name=\"start\" min=\"1\" max=\"" + std::to_string(maxPageRank) + "\" value=\""
        + std::to_string(request.start) + "\"></label><button>" + words.go + "</button></form>";
}

// The width of the score column: the widest score of the page in digits (ch,
// the width of a tabular digit), half a digit for each dot and room for the
// " $" and the cell's padding. The header's bold digits are a little wider
// than the cells', which leaves some room over.
std::string scoreColumnWidth(const std::vector<ScoreRow>& rows)
{
    uint64_t highest = 0;
    for (const ScoreRow& row : rows)
        highest = std::max(highest, row.score);
    const size_t digits = std::to_string(highest).size();
    const size_t halfDigits = 2 * digits + (digits - 1) / 3 + 4;
    return "calc(" + std::to_string(halfDigits / 2) + (halfDigits % 2 ? ".5" : "") + "ch + 1rem)";
}

// Whether a name shows nothing (only blanks).
bool isBlank(const std::string& name)
{
    return name.find_first_not_of(' ') == std::string::npos;
}

void appendRows(std::string& out, const BoardPageRequest& request, const std::vector<ScoreRow>& rows,
    const BoardWords& words)
{
    if (rows.empty()) {
        out += std::string("<p class=\"empty\">") + words.noScores + "</p>";
        return;
    }
    std::vector<std::string> scores;
    for (const ScoreRow& row : rows)
        scores.push_back(moneyText(row.score));
    out += "<table><thead><tr><th class=\"rank\">" + std::string(words.rank) + "</th><th class=\"name\">" + words.name
        + "</th><th class=\"score\" style=\"width:" + scoreColumnWidth(rows) + "\">" + words.score
        + "</th><th class=\"date\">" + words.date + "</th></tr></thead><tbody>";
    int rank = request.start;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ScoreRow& row = rows[i];
        const std::string date = dateText(row.date);
        out += "<tr><td class=\"rank\">" + std::to_string(rank++) + "</td><td class=\"name\">";
        if (isBlank(row.name))
            out += std::string("<em>") + words.noName + "</em>";
        else
            appendEscaped(out, row.name);
        out += "<span class=\"when\">" + date + "</span></td><td class=\"score\">" + scores[i] + "</td><td class=\"date\">"
            + date + "</td></tr>";
    }
    out += "</tbody></table>";
}

} // namespace

const char* styleSheet(const std::string& name)
{
    for (const Style& style : styles)
        if (name == style.name)
            return style.colours;
    return styles[0].colours;
}

std::string pageView(const BoardPageRequest& request)
{
    return std::string("page nav=") + (request.navigation ? "1" : "0") + " css=" + styleName(request.style)
        + " lang=" + boardWordsFor(request.acceptLanguage).language;
}

std::string boardPage(const BoardPageRequest& request, const std::vector<ScoreRow>& rows)
{
    const BoardWords& words = boardWordsFor(request.acceptLanguage);
    const std::string title = boardTitle(words, request.board);
    std::string out = std::string("<!DOCTYPE html><html lang=\"") + words.language
        + "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>";
    appendEscaped(out, title);
    out += std::string(" – ") + words.title + "</title><style>";
    out += baseStyle;
    out += styleSheet(request.style);
    out += "</style></head><body><main><h1>";
    appendEscaped(out, title);
    out += "</h1>";
    if (request.navigation)
        appendRangeNavigation(out, request, words);
    appendRows(out, request, rows, words);
    if (request.navigation)
        appendPageNavigation(out, request, static_cast<int>(rows.size()) == request.count, words);
    out += "</main></body></html>";
    return out;
}

} // namespace JX
