/*
 * Chooses the page's words from an Accept-Language header, names the game's boards in those words
 * and writes scores as money. boardWordsFor splits the header at commas and keeps a weight for
 * English and for German. boardTitle then tells the languages apart by the address of the table it
 * is given, so it expects a reference that boardWordsFor returned.
 */
#include "server/BoardWords.h"

#include <cstdlib>

namespace JX {

namespace {

constexpr BoardWords english = {"en", "Tolvik scores", {"All time", "This week", "Today"}, "Rank", "Name", "Score",
    "Date", "No scores yet", "(no name)", "Better ranks", "Next ranks", "Go to rank", "Go", "Time range", "Pages"};
constexpr BoardWords german = {"de", "Tolvik-Bestenliste", {"Alle Zeiten", "Diese Woche", "Heute"}, "Rang", "Name",
    "Ergebnis", "Datum", "Noch keine Einträge", "(ohne Namen)", "Bessere Ränge", "Nächste Ränge", "Zu Rang", "Los",
    "Zeitraum", "Seiten"};

// The game's boards and their names (as its mode titles say them).
struct BoardName {
    const char* id;
    const char* english;
    const char* german;
};
constexpr BoardName gameBoards[] = {
    {"DORUREVARAR", "Casino", "Casino"},
    {"CHALLENGE10", "10 Minutes Challenge", "10-Minuten-Challenge"},
    {"CHALLENGE30", "30 Minutes Challenge", "30-Minuten-Challenge"},
    {"CHALLENGEWEEKLY", "24 Hours Challenge", "24-Stunden-Challenge"},
};

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // Example: "  de  " gives first 2 and last 3, so a length of 2 and "de".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The weight of one Accept-Language entry ("de-AT;q=0.8"): its q, 1 without one.
double weightOf(std::string_view entry)
{
    const size_t q = entry.find(";q=");
    if (q == std::string_view::npos)
        return 1.0;
    const std::string value(trimmed(entry.substr(q + 3)));
    char* end = nullptr;
    const double weight = std::strtod(value.c_str(), &end);
    // Trailing text or a q outside 0..1 gives 0, so "q=0.8x" or "q=2" counts as if the language
    // were refused.
    return end && *end == '\0' && weight >= 0.0 && weight <= 1.0 ? weight : 0.0;
}

// Whether an entry's language tag is of the language ("de", "de-AT", "DE").
bool isOf(std::string_view entry, std::string_view language)
{
    const std::string_view tag = trimmed(entry.substr(0, entry.find(';')));
    // The tag must be the language itself or start with it and a '-': "de-AT" matches "de", "deu"
    // does not.
    if (tag.size() < language.size() || (tag.size() > language.size() && tag[language.size()] != '-'))
        return false;
    for (size_t i = 0; i < language.size(); ++i)
        if ((tag[i] | 0x20) != language[i])
            return false;
    return true;
}

} // namespace

const BoardWords& boardWordsFor(std::string_view acceptLanguage)
{
    double englishWeight = 0.0;
    double germanWeight = 0.0;
    while (!acceptLanguage.empty()) {
        const size_t comma = acceptLanguage.find(',');
        const std::string_view entry = acceptLanguage.substr(0, comma);
        // The first entry with a nonzero weight wins; one weighted 0 leaves the slot open for a
        // later entry.
        if (isOf(entry, "en") && englishWeight == 0.0)
            englishWeight = weightOf(entry);
        if (isOf(entry, "de") && germanWeight == 0.0)
            germanWeight = weightOf(entry);
        acceptLanguage = comma == std::string_view::npos ? std::string_view() : acceptLanguage.substr(comma + 1);
    }
    // Equal weights, including an empty header, give English.
    return germanWeight > englishWeight ? german : english;
}

std::string boardTitle(const BoardWords& words, const std::string& board)
{
    for (const BoardName& name : gameBoards)
        if (board == name.id)
            return &words == &german ? name.german : name.english;
    return board;
}

std::string moneyText(uint64_t score)
{
    const std::string digits = std::to_string(score);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A dot goes before each group of three digits counted from the right: 1234567 gives
        // "1.234.567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += '.';
        out += digits[i];
    }
    return out + "\u00A0$";
}

} // namespace JX
