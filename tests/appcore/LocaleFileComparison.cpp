/*
 * Implements the comparison of two language files. Each file's entries are first checked on their
 * own for repeated keys and empty texts. Then every key of the first file is matched by name
 * against the second, and the two texts' printf placeholders must agree as sequences. Placeholders
 * are found by a small scanner that skips flags, widths and precisions and keeps length modifiers
 * with the conversion. Problems are appended as plain strings in the order they are found.
 */
#include "LocaleFileComparison.h"

#include <cctype>
#include <cstring>
#include <map>

namespace LocaleFiles {

namespace {

// Rebuilds a readable list for messages: {"s", "u"} becomes "%s %u", and an empty list gives "".
std::string joined(const std::vector<std::string>& conversions)
{
    std::string text;
    for (const std::string& conversion : conversions)
        text += (text.empty() ? "%" : " %") + conversion;
    return text;
}

void checkOwnEntries(const char* name, const std::vector<Entry>& entries, std::vector<std::string>& problems)
{
    std::map<std::string, int> seen;
    for (const Entry& entry : entries) {
        // The count equals 2 only once, so a key written three times is reported once; empty texts
        // are reported for every entry.
        if (++seen[entry.key] == 2)
            problems.push_back(entry.key + ": twice in " + name);
        if (entry.text.empty())
            problems.push_back(entry.key + ": empty in " + name);
    }
}

} // namespace

std::vector<std::string> placeholders(const std::string& text)
{
    static constexpr char flags[] = "-+ #0";
    static constexpr char lengths[] = "hlLqjzt";
    static constexpr char conversions[] = "diouxXeEfFgGaAcspn";
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        size_t at = i + 1;
        // "%%" skips both characters, so the second percent sign cannot start a conversion.
        if (at < text.size() && text[at] == '%') {
            i = at;
            continue;
        }
        while (at < text.size() && std::strchr(flags, text[at]))
            ++at;
        while (at < text.size()
            && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.' || text[at] == '*'))
            ++at;
        const size_t lengthStart = at;
        while (at < text.size() && std::strchr(lengths, text[at]))
            ++at;
        // A percent sign that starts no conversion is a plain character to printf's readers
        // only by luck; it is reported as a placeholder of its own kind so it is seen.
        const bool known = at < text.size() && std::strchr(conversions, text[at]);
        // For "%-8.2f" the flag and the width are skipped and only "f" is kept. When no conversion
        // follows, "?" is recorded and i stays put, so the next character is scanned as ordinary
        // text.
        found.push_back(known ? text.substr(lengthStart, at - lengthStart + 1) : "?");
        i = known ? at : i;
    }
    return found;
}

std::vector<std::string> compare(const char* firstName, const std::vector<Entry>& first,
    const char* secondName, const std::vector<Entry>& second)
{
    std::vector<std::string> problems;
    checkOwnEntries(firstName, first, problems);
    checkOwnEntries(secondName, second, problems);
    std::map<std::string, const Entry*> secondByKey;
    for (const Entry& entry : second)
        secondByKey.emplace(entry.key, &entry);
    std::map<std::string, bool> firstKeys;
    for (const Entry& entry : first) {
        // A key repeated in the first file is compared only once.
        if (!firstKeys.emplace(entry.key, true).second)
            continue;
        const auto other = secondByKey.find(entry.key);
        if (other == secondByKey.end()) {
            problems.push_back(entry.key + ": only in " + firstName);
            continue;
        }
        const std::vector<std::string> mine = placeholders(entry.text);
        const std::vector<std::string> theirs = placeholders(other->second->text);
        if (mine != theirs)
            problems.push_back(entry.key + ": placeholders \"" + joined(mine) + "\" in " + firstName
                + " but \"" + joined(theirs) + "\" in " + secondName);
    }
    for (const Entry& entry : second)
        if (firstKeys.emplace(entry.key, true).second)
            problems.push_back(entry.key + ": only in " + secondName);
    return problems;
}

} // namespace LocaleFiles
