// BoardWords: the words of the board page in the languages the game speaks
// (English, German), as the game itself says them, and the page's language
// chosen from a browser's Accept-Language. Pure functions; any thread.
#pragma once

#include "server/ScoreCommand.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace JX {

struct BoardWords {
    const char* language; // the HTML lang value
    const char* title; // after the board's name in the window title
    const char* ranges[3]; // all time, this week, today
    const char* rank;
    const char* name;
    const char* score;
    const char* date;
    const char* noScores;
    const char* noName; // shown for a name of blanks
    const char* previous;
    const char* next;
    const char* goToRank;
    const char* go;
    const char* rangesLabel;
    const char* pagesLabel;
};

// The words of the language an Accept-Language value prefers most among the
// page's (English when it names none of them).
const BoardWords& boardWordsFor(std::string_view acceptLanguage);

// The game's name of a board in the words' language; a board the game does
// not have keeps its id.
std::string boardTitle(const BoardWords& words, const std::string& board);

// A score as the game shows money: digits grouped in threes by '.', then " $"
// (with a no-break space).
std::string moneyText(uint64_t score);

} // namespace JX
