/*
 * Parses a play script into ScriptCommand values, checking every argument so a bad line stops the
 * parse before anything runs. Parse splits the text on '\n' and passes each line, numbered from 1,
 * to ParseLine. ParseLine reads the command word and finds its kind in the name table. It then
 * reads and checks the arguments for that kind and rejects anything left over on the line. Fail
 * keeps the first failing line and its reason. Commands parsed before a failure stay in the list.
 * Blank lines and lines whose first word starts with '#' are skipped.
 */
#include "app/Script.h"

#include "app/PadButtons.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace JX {

namespace {

// The key names the runner maps to key codes; any other name must be one printable character.
constexpr const char* keyNames[] = {"Enter", "Escape", "Left", "Right", "Up", "Down", "Tab", "Backspace", "Pause"};

bool isBlank(char c)
{
    // '\n' never reaches here because Parse splits on it; counting '\r' as blank lets CRLF files
    // parse.
    return c == ' ' || c == '\t' || c == '\r';
}

// The next word from at on (at moves past it); empty at the end of the line.
std::string nextWord(const std::string& text, size_t& at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    const size_t start = at;
    while (at < text.size() && !isBlank(text[at]))
        ++at;
    // At the end of the line start equals at, so the word is empty.
    return text.substr(start, at - start);
}

// What is left of the line from at on, without the blanks around it.
std::string rest(const std::string& text, size_t at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    size_t end = text.size();
    while (end > at && isBlank(text[end - 1]))
        --end;
    return text.substr(at, end - at);
}

// A finite decimal number from 0 to high, the whole word.
bool parseSeconds(const std::string& word, double high, double& value)
{
    if (word.empty())
        return false;
    // strtod also reads forms such as "1e3"; the *end check rejects trailing text like "5s", and
    // isfinite rejects "inf" and "nan".
    char* end = nullptr;
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value) && value >= 0.0 && value <= high;
}

// A whole number from 0 to 9999, the whole word.
bool parseScreenId(const std::string& word, int& value)
{
    // At most four digits, so the value stays within 0 to 9999 and cannot overflow; a sign is
    // rejected as a non-digit.
    if (word.empty() || word.size() > 4)
        return false;
    value = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

struct CommandName {
    const char* name;
    ScriptCommand::Kind kind;
};

constexpr CommandName commandNames[] = {
    {"wait", ScriptCommand::Wait},
    {"settle", ScriptCommand::Settle},
    {"until", ScriptCommand::Until},
    {"click", ScriptCommand::Click},
    {"hold", ScriptCommand::Hold},
    {"release", ScriptCommand::Release},
    {"point", ScriptCommand::Point},
    {"key", ScriptCommand::Key},
    {"pad", ScriptCommand::Pad},
    {"set", ScriptCommand::Set},
    {"print", ScriptCommand::Print},
    {"screens", ScriptCommand::Screens},
    {"game", ScriptCommand::Game},
    {"online", ScriptCommand::Online},
    {"hint", ScriptCommand::Hint},
    {"notice", ScriptCommand::Notice},
    {"title", ScriptCommand::Title},
    {"shot", ScriptCommand::Shot},
    {"quit", ScriptCommand::Quit},
};

} // namespace

bool isScriptKeyName(const std::string& name)
{
    for (const char* key : keyNames)
        if (name == key)
            return true;
    // One character from '!' to '~'; space and control characters are excluded.
    return name.size() == 1 && name[0] > ' ' && name[0] <= '~';
}

bool Script::Parse(const std::string& text)
{
    commands_.clear();
    errorLine_ = 0;
    error_.clear();
    size_t start = 0;
    for (int line = 1; start <= text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (!ParseLine(line, text.substr(start, end - start)))
            return false;
        // Past a final '\n' this is size()+1, which ends the loop.
        start = end + 1;
    }
    return true;
}

bool Script::Fail(int line, const std::string& reason)
{
    errorLine_ = line;
    error_ = reason;
    return false;
}

bool Script::ParseLine(int line, const std::string& text)
{
    size_t at = 0;
    const std::string word = nextWord(text, at);
    // '#' marks a comment only as the first word; "wait 1 # x" fails, because "# x" is too much on
    // the line.
    if (word.empty() || word[0] == '#')
        return true;
    const CommandName* found = nullptr;
    // Linear search without a break; the names are distinct, so at most one matches.
    for (const CommandName& command : commandNames)
        if (word == command.name)
            found = &command;
    if (!found)
        return Fail(line, "unknown command " + word);

    ScriptCommand command;
    command.kind = found->kind;
    command.line = line;
    // Read for every kind; kinds that take no argument step back over it below.
    const std::string first = nextWord(text, at);
    std::string extra;
    switch (command.kind) {
    case ScriptCommand::Wait:
    case ScriptCommand::Settle:
        if (!parseSeconds(first, longestWait, command.seconds))
            return Fail(line, word + " needs seconds from 0 to 604800, not '" + first + "'");
        extra = rest(text, at);
        break;
    case ScriptCommand::Until: {
        if (!parseScreenId(first, command.screen))
            return Fail(line, "until needs a screen id (a whole number), not '" + first + "'");
        const std::string timeout = nextWord(text, at);
        command.seconds = defaultTimeout;
        // Without a time-out word the default of 30 s stays; a given time-out must be above 0, so
        // "until 5 0" fails.
        if (!timeout.empty() && (!parseSeconds(timeout, longestWait, command.seconds) || command.seconds <= 0.0))
            return Fail(line, "until needs a time-out in seconds above 0 and up to 604800, not '" + timeout + "'");
        extra = rest(text, at);
        break;
    }
    case ScriptCommand::Click:
    case ScriptCommand::Hold:
    case ScriptCommand::Release:
    case ScriptCommand::Print:
        if (first.empty())
            return Fail(line, word + (command.kind == ScriptCommand::Print ? " needs a variable" : " needs an item"));
        command.name = first;
        extra = rest(text, at);
        break;
    case ScriptCommand::Point: {
        const std::string second = nextWord(text, at);
        // Both fractions use the seconds parser with 1.0 as the upper limit.
        if (!parseSeconds(first, 1.0, command.x) || !parseSeconds(second, 1.0, command.y))
            return Fail(line, "point needs two fractions of the window from 0 to 1, not '" + first + " " + second + "'");
        extra = rest(text, at);
        break;
    }
    case ScriptCommand::Key:
        if (!isScriptKeyName(first))
            return Fail(line,
                "key needs Enter, Escape, Left, Right, Up, Down, Tab, Backspace, Pause or one printable character, not '"
                    + first + "'");
        command.name = first;
        extra = rest(text, at);
        break;
    case ScriptCommand::Pad:
        if (!PadButtons::Named(first))
            return Fail(line, "pad needs " + PadButtons::NameList() + ", not '" + first + "'");
        command.name = first;
        extra = rest(text, at);
        break;
    case ScriptCommand::Set:
        if (first.empty())
            return Fail(line, "set needs a variable and a value");
        command.name = first;
        // The value is the rest of the line with inner blanks kept; it may be empty.
        command.value = rest(text, at);
        break;
    case ScriptCommand::Shot:
        // Stepping back by first.size() returns to the start of the first word, so a file name
        // keeps its inner blanks: "shot my shot.png" names "my shot.png".
        command.name = rest(text, at - first.size());
        if (command.name.empty())
            return Fail(line, "shot needs a file name");
        break;
    case ScriptCommand::Screens:
    case ScriptCommand::Game:
    case ScriptCommand::Online:
    case ScriptCommand::Hint:
    case ScriptCommand::Notice:
    case ScriptCommand::Title:
    case ScriptCommand::Quit:
        // The same step back makes any word after these commands count as too much on the line.
        extra = rest(text, at - first.size());
        break;
    }
    if (!extra.empty())
        return Fail(line, "too much on the line for " + word + ": '" + extra + "'");
    // Only a fully checked line reaches the list.
    commands_.push_back(command);
    return true;
}

} // namespace JX
