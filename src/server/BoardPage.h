// BoardPage: the score server's HTML page of one table (rank, name, score,
// date), with links between the time ranges and pages, in one of the server's
// own style sheets. Pure functions; any thread.
#pragma once

#include "server/ScoreCommand.h"
#include "server/ScoreStore.h"

#include <string>
#include <vector>

namespace JX {

struct BoardPageRequest {
    std::string board;
    TimeRange range = TimeRange::AllTime;
    int start = 1;
    int count = 25;
    bool navigation = true;
    // A style sheet name; names the server does not have fall back to the default.
    std::string style;
    // The browser's Accept-Language, which chooses the page's language.
    std::string acceptLanguage;
};

// The deepest rank a page may start at (a fetch of the game stops at maxRank).
inline constexpr int maxPageRank = 1000000;

std::string boardPage(const BoardPageRequest& request, const std::vector<ScoreRow>& rows);

// What shapes a page besides its window and rows (the links, the style sheet
// and the language it ends up with), as a key for keeping built pages.
std::string pageView(const BoardPageRequest& request);

// The style sheet of a name, or the default one.
const char* styleSheet(const std::string& name);

} // namespace JX
