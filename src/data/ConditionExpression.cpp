/*
 * Splits an expression into terms at the four operator characters, evaluates each term through a
 * hash switch over condition names, and folds the results left to right into a running result that
 * starts at true. The screen metrics are fetched once per evaluation and used by every term.
 * Unknown names fall back to reading the whole expression as a minimum window size.
 */
#include "data/ConditionExpression.h"

#include "core/NameHash.h"

#include <cstdlib>

namespace JX {

namespace {

// Longer terms cannot name a known condition.
constexpr size_t longestKnownTerm = 16;

bool isOperator(char c)
{
    return c == '&' || c == '+' || c == ',' || c == '|';
}

bool isOr(char c)
{
    return c == ',' || c == '|';
}

class TermEvaluator {
public:
    TermEvaluator(const TString& expression, const ConditionSource& source)
        : expression_(expression)
        , source_(source)
        , screen_(source.screen())
    {
    }

    bool value(const char* term, size_t length) const
    {
        // Long terms skip the hash lookup and go straight to the numeric fallback.
        if (length > longestKnownTerm)
            return minimumSize();
        // An empty term, as from an empty expression or a lone "!", is hashed as the empty name.
        const uint32_t hash = length ? nameHash(term, static_cast<int>(length)) : nameHash("");
        switch (hash) {
        case nameHash("win32"):
        case nameHash("windows"):
        case nameHash("desktop"):
            return true;
        case nameHash("ldpi"):
            // The four density ranges do not overlap and together cover every value: up to 130,
            // above 130 to 200, above 200 to 260, and above 260.
            return screen_.density <= 130;
        case nameHash("mdpi"):
            return screen_.density > 130 && screen_.density <= 200;
        case nameHash("hdpi"):
            return screen_.density > 200 && screen_.density <= 260;
        case nameHash("xhdpi"):
            return screen_.density > 260;
        case nameHash("aspect_4x3"):
            return screen_.aspectClass() == 0;
        case nameHash("aspect_3x4"):
            return screen_.aspectClass() == 1;
        case nameHash("aspect_3x2"):
            return screen_.aspectClass() == 2;
        case nameHash("aspect_2x3"):
            return screen_.aspectClass() == 3;
        case nameHash("aspect_16x9"):
            return screen_.aspectClass() == 4;
        case nameHash("aspect_9x16"):
            return screen_.aspectClass() == 5;
        case nameHash("aspect_16x10"):
            return screen_.aspectClass() == 6;
        case nameHash("aspect_10x16"):
            return screen_.aspectClass() == 7;
        case nameHash("aspect_wide"):
            // True for every class above 3, which includes the 16x9 and 16x10 classes 4 to 7 in
            // both orientations.
            return screen_.aspectClass() > 3;
        case nameHash("small_screen"):
            return screen_.sizeClass() == 0;
        case nameHash("normal_screen"):
            return screen_.sizeClass() == 1;
        case nameHash("large_screen"):
            return screen_.sizeClass() == 2;
        case nameHash("xlarge_screen"):
            return screen_.sizeClass() == 3;
        case nameHash("onlinescores"):
            return source_.onlineScores();
        case nameHash("internet"):
            return source_.internet();
        default:
            return minimumSize();
        }
    }

private:
    // The whole expression, not the term, is the number: "800" alone is the usual form.
    bool minimumSize() const
    {
        // "800&desktop" still reads as 800 because strtol stops at the first non-digit; text that
        // does not start with a number gives 0 and so false.
        const long minimum = std::strtol(expression_.c_str(), nullptr, 10);
        return minimum != 0 && screen_.maxDimension >= minimum;
    }

    const TString& expression_;
    const ConditionSource& source_;
    // A copy taken at construction, so every term sees the same metrics.
    const ScreenMetrics screen_;
};

} // namespace

bool evaluateCondition(const TString& expression, const ConditionSource& source)
{
    const TermEvaluator evaluator(expression, source);
    const char* text = expression.data();
    const size_t length = expression.length();
    // The first term is joined with "and", so the result starts as that term's value.
    bool result = true;
    bool joinWithOr = false;
    size_t start = 0;
    while (start <= length) {
        size_t end = start;
        while (end < length && !isOperator(text[end]))
            ++end;
        // Only a leading '!' negates; comparing with negated flips the term's value when it is
        // set.
        const bool negated = end > start && text[start] == '!';
        const size_t nameStart = negated ? start + 1 : start;
        const bool term = evaluator.value(text + nameStart, end - nameStart) != negated;
        // Strictly left to right with no precedence: "a|b&c" is (a or b) and c.
        result = joinWithOr ? (result || term) : (result && term);
        // Stops after the term that reaches the end, so a trailing operator still adds one empty
        // term.
        if (end == length)
            break;
        joinWithOr = isOr(text[end]);
        start = end + 1;
    }
    return result;
}

} // namespace JX
