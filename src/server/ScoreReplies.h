// ScoreReplies: the XML documents the score server answers the game with, in
// the elements the game's score-table reader knows. Pure functions; any thread.
#pragma once

#include "server/ScoreStore.h"

#include <string>
#include <vector>

namespace JX {

// Confirms a registration: the player's own mail and name, result code 0.
std::string registerReply(const std::string& mail, const std::string& name);
// Confirms a stored score.
std::string addReply();
// One online_entry per row with its rank (from firstRank on), score, date and name.
std::string fetchReply(const std::string& board, const std::vector<ScoreRow>& rows, int firstRank);
// The refusal of a registration whose name looks like another player's (status
// 403); the game shows its own text for it.
inline constexpr const char* nameTakenMessage = "That name is already taken";
// A refused or failed command: the HTTP status as the code and a short message.
std::string errorReply(int code, const std::string& message);

// Appends text escaped for an XML or HTML attribute value or element content.
void appendEscaped(std::string& out, const std::string& text);

} // namespace JX
