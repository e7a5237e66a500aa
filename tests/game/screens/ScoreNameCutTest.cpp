// Cutting a score row's name to fit beside its score: the longest prefix with "..." that fits in
// 480 pixels, never below five characters, never through a character.
#include "game/screens/menus/ScoreNameCut.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tolvik;

namespace {

// Every character (code point) is 10 pixels wide.
class TenPixels final : public TextWidth {
public:
    float width(const char* text) override { return 10.0f * static_cast<float>(character_count(text)); }
};

TEST(ScoreNameCut, KeepsTheLongestPrefixThatFitsButNeverFewerThanFiveCharacters)
{
    const struct Case {
        const char* name;
        const char* input;
        float score_width;
        const char* expected;
    } cases[] = {
        {"fits", "Ingrid Halvorsen", 100.0f, "Ingrid Halvorsen"},
        // 60 characters (600 px) beside a 100 px score: 34 characters and "..." make 470 px, 35 make 480.
        {"too long", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01234567", 100.0f,
            "abcdefghijklmnopqrstuvwxyzABCDEFGH..."},
        // Reaching the row's width counts as too wide: 40 characters beside 80 px make 480.
        {"reaching the width", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN", 80.0f,
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ..."},
        {"score leaves no room", "Ingrid Halvorsen", 500.0f, "Ingri..."},
        {"five characters stay whole", "Ingri", 500.0f, "Ingri"},
        {"six characters are cut", "Ingrid", 500.0f, "Ingri..."},
        // Two-byte characters count as one each and are never split.
        {"UTF-8", "\xc3\x85s\xc3\xa6 \xc3\x98stby-Lindqvist", 500.0f, "\xc3\x85s\xc3\xa6 \xc3\x98..."},
    };
    TenPixels measure;
    for (const Case& c : cases) {
        JX::TString name(c.input);
        JX::TString scratch;
        cut_name_to_fit(name, c.score_width, measure, scratch);
        EXPECT_STREQ(name.c_str(), c.expected) << c.name;
        if (std::strcmp(c.input, c.expected) != 0 && character_count(c.expected) > score_name_min_characters + 3) {
            EXPECT_LT(c.score_width + measure.width(name.c_str()), score_row_width) << c.name;
        }
    }
}

} // namespace
