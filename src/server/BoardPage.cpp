#include "server/BoardPage.h"

#include "server/ScoreReplies.h"

#include <algorithm>
#include <ctime>

namespace JX {

namespace {

// Shared layout: a centred column that fills a phone's width and stays
// readable on a desktop; the themes below only choose colours.
constexpr const char* baseStyle =
    "*{box-sizing:border-box}"
    "body{margin:0;font:16px/1.4 system-ui,'DejaVu Sans',sans-serif}"
    "main{max-width:40rem;margin:0 auto;padding:1rem}"
    "h1{font-size:1.5rem;margin:.5rem 0 1rem}"
    "nav{display:flex;flex-wrap:wrap;gap:.5rem;margin:.5rem 0}"
    "nav a,nav span{padding:.3rem .7rem;border-radius:1rem;text-decoration:none}"
    "table{width:100%;border-collapse:collapse}"
    "th,td{padding:.45rem .5rem;text-align:left}"
    "td.rank,td.score,th.rank,th.score{text-align:right;font-variant-numeric:tabular-nums}"
    "td.name{overflow-wrap:anywhere}"
    "td.date{white-space:nowrap}"
    "p.empty{padding:1rem 0}"
    // On a phone the widest score (20 digits) breaks over two lines rather
    // than push the date out of the window.
    "@media (max-width:30rem){body{font-size:15px}main{padding:.5rem}th,td{padding:.4rem .25rem}"
    "td.score{word-break:break-all;min-width:5ch}}";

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

constexpr const char* rangeNames[] = {"All time", "Last 7 days", "Last day"};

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

void appendRangeNavigation(std::string& out, const BoardPageRequest& request)
{
    out += "<nav aria-label=\"Time range\">";
    for (int value = 1; value <= 3; ++value) {
        const auto range = static_cast<TimeRange>(value);
        appendNavItem(out, range == request.range, pageLink(request, range, 1), rangeNames[value - 1]);
    }
    out += "</nav>";
}

void appendPageNavigation(std::string& out, const BoardPageRequest& request, bool full)
{
    const bool hasPrevious = request.start > 1;
    const bool hasNext = full && request.start + request.count <= maxRank;
    if (!hasPrevious && !hasNext)
        return;
    out += "<nav aria-label=\"Pages\">";
    if (hasPrevious)
        out += "<a rel=\"prev\" href=\"" + pageLink(request, request.range, std::max(1, request.start - request.count))
            + "\">Better ranks</a>";
    if (hasNext)
        out += "<a rel=\"next\" href=\"" + pageLink(request, request.range, request.start + request.count)
            + "\">Next ranks</a>";
    out += "</nav>";
}

void appendRows(std::string& out, const BoardPageRequest& request, const std::vector<ScoreRow>& rows)
{
    if (rows.empty()) {
        out += "<p class=\"empty\">No scores yet.</p>";
        return;
    }
    out += "<table><thead><tr><th class=\"rank\">Rank</th><th class=\"name\">Name</th>"
           "<th class=\"score\">Score</th><th class=\"date\">Date</th></tr></thead><tbody>";
    int rank = request.start;
    for (const ScoreRow& row : rows) {
        out += "<tr><td class=\"rank\">" + std::to_string(rank++) + "</td><td class=\"name\">";
        appendEscaped(out, row.name);
        out += "</td><td class=\"score\">" + std::to_string(row.score) + "</td><td class=\"date\">"
            + dateText(row.date) + "</td></tr>";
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

std::string boardPage(const BoardPageRequest& request, const std::vector<ScoreRow>& rows)
{
    std::string out = "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>";
    appendEscaped(out, request.board);
    out += " – Tolvik scores</title><style>";
    out += baseStyle;
    out += styleSheet(request.style);
    out += "</style></head><body><main><h1>";
    appendEscaped(out, request.board);
    out += "</h1>";
    if (request.navigation)
        appendRangeNavigation(out, request);
    appendRows(out, request, rows);
    if (request.navigation)
        appendPageNavigation(out, request, static_cast<int>(rows.size()) == request.count);
    out += "</main></body></html>";
    return out;
}

} // namespace JX
