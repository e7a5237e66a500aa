/*
 * Checks the player-name rules. normalisedPlayerName refuses empty or over-64-byte names, bad or
 * overlong UTF-8, surrogates, controls, invisible or blank-looking characters, private-use,
 * unassigned and noncharacter code points, and a mark with no letter or more than two marks on one
 * letter; accepted names come back in composed form. playerNameSkeleton gives look-alike names one
 * key and different names different keys.
 */
#include "server/PlayerName.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerName, NamesThatDrawNothingOrPassForOthersAreRefused)
{
    const struct {
        const char* what;
        // A std::string rather than a C string, so that a case can hold text built at run time,
        // like the thirty marks below.
        std::string text;
        bool valid;
    } cases[] = {
        {"plain", "Ann", true},
        {"accents, symbols and CJK", "Zo\u00EB \u2660 \u5F20\u4F1F \U0001F0A1", true},
        {"two accents on one letter", "A\u0301\u0308nn", true},
        {"inner spaces", "Ann Lee", true},
        {"empty", "", false},
        {"65 bytes", std::string(65, 'a'), false},
        {"bad UTF-8", "A\xC3nn", false},
        {"overlong UTF-8", "A\xC0\xAFnn", false},
        {"encoded surrogate", "A\xED\xA0\x80nn", false},
        {"control", "A\x01nn", false},
        {"zero-width space", "A\u200Bnn", false},
        {"combining grapheme joiner", "A\u034Fnn", false},
        {"variation selector", "Ann\uFE0F", false},
        {"Hangul filler", "\u3164", false},
        {"Hangul choseong filler", "A\u115Fnn", false},
        {"blank Braille pattern", "\u2800", false},
        {"no-break space", "Ann\u00A0Lee", false},
        {"ideographic space", "Ann\u3000Lee", false},
        {"spaces only", "   ", false},
        {"private use", "Ann\uE000", false},
        {"unassigned", "Ann\U0003FFFD", false},
        {"noncharacter", "Ann\uFDD0", false},
        {"three accents on one letter", "A\u0301\u0308\u0300nn", false},
        {"thirty accents", "A" + [] {
             // Thirty combining acute accents on one letter, far past the three that are already
             // refused.
             std::string marks;
             for (int i = 0; i < 30; ++i)
                 marks += "\u0301";
             return marks;
         }(), false},
        {"a mark with no letter", "\u0301Ann", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JX::normalisedPlayerName(c.text).has_value(), c.valid) << c.what;
}

TEST(PlayerName, NamesAreKeptInComposedForm)
{
    // An e followed by a combining diaeresis is composed into the single code point, and an
    // already composed name is returned unchanged.
    EXPECT_EQ(JX::normalisedPlayerName("Zoe\u0308"), "Zo\u00EB");
    EXPECT_EQ(JX::normalisedPlayerName("Zo\u00EB"), "Zo\u00EB");
}

TEST(PlayerName, LookAlikesShareASkeletonAndOthersDoNot)
{
    // The skeleton must not be empty, so that the equal skeletons below are not equal only because
    // both are empty.
    const std::string ann = JX::playerNameSkeleton("Ann");
    EXPECT_FALSE(ann.empty());
    EXPECT_EQ(JX::playerNameSkeleton("\u0410nn"), ann) << "Cyrillic A";
    // A digit one and a lowercase L must give the same skeleton.
    EXPECT_EQ(JX::playerNameSkeleton("Paypa1"), JX::playerNameSkeleton("Paypal"));
    EXPECT_NE(JX::playerNameSkeleton("Anna"), ann);
    EXPECT_NE(JX::playerNameSkeleton("Bob"), ann);
}

} // namespace
