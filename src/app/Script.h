// Script: the commands of a play script (`tolvik --script FILE`), read from its text and
// checked before anything runs, so that a typo never leaves a game half played. A plain
// value owned by the script runner; any thread.
#pragma once

#include <string>
#include <vector>

namespace JX {

struct ScriptCommand {
    enum Kind {
        Wait,
        Settle,
        Until,
        Click,
        Hold,
        Release,
        Point,
        Key,
        Pad,
        Set,
        Print,
        Screens,
        Game,
        Online,
        Hint,
        Notice,
        Title,
        Shot,
        Quit,
    };

    Kind kind = Wait;
    // The line in the file, from 1.
    int line = 0;
    // The item, key, game controller button, variable or file name.
    std::string name;
    // The value of `set`.
    std::string value;
    // The seconds of `wait`, `settle` and `until`.
    double seconds = 0.0;
    // The screen id of `until`.
    int screen = 0;
    // The place of `point`, in fractions of the window's width and height.
    double x = 0.0;
    double y = 0.0;
};

class Script {
public:
    // How long `until` waits when the line does not say.
    static constexpr double defaultTimeout = 30.0;
    // No wait or time-out is longer (a week of game time).
    static constexpr double longestWait = 7.0 * 24.0 * 3600.0;

    // Reads the text; false on the first bad line, with its number and the reason kept.
    bool Parse(const std::string& text);

    const std::vector<ScriptCommand>& Commands() const { return commands_; }
    int ErrorLine() const { return errorLine_; }
    const std::string& Error() const { return error_; }

private:
    bool ParseLine(int line, const std::string& text);
    bool Fail(int line, const std::string& reason);

    std::vector<ScriptCommand> commands_;
    int errorLine_ = 0;
    std::string error_;
};

// The keys `key` knows besides one printable character.
bool isScriptKeyName(const std::string& name);

} // namespace JX
