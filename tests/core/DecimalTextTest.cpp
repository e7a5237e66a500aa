/*
 * Checks that parseDecimal accepts only plain digit strings no larger than the given maximum and
 * leaves the output untouched when it refuses.
 */
#include "core/DecimalText.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalText, ReadsWholeNumbersUpToTheMaximumOnly)
{
    const struct Case {
        const char* text;
        uint64_t maximum;
        bool read;
        uint64_t value;
    } cases[] = {
        {"0", 9, true, 0},
        {"42", 42, true, 42},
        {"43", 42, false, 0},
        {"4294967295", UINT32_MAX, true, UINT32_MAX},
        {"4294967296", UINT32_MAX, false, 0},
        {"18446744073709551615", UINT64_MAX, true, UINT64_MAX},
        {"18446744073709551616", UINT64_MAX, false, 0},
        {"000000000000000000001", UINT64_MAX, false, 0},
        {"", UINT64_MAX, false, 0},
        {"-1", UINT64_MAX, false, 0},
        {"+1", UINT64_MAX, false, 0},
        {" 1", UINT64_MAX, false, 0},
        {"1x", UINT64_MAX, false, 0},
    };
    for (const Case& c : cases) {
        uint64_t out = 7;
        EXPECT_EQ(JX::parseDecimal(c.text, c.maximum, out), c.read) << c.text;
        // On refusal the output must keep its start value of 7.
        EXPECT_EQ(out, c.read ? c.value : 7u) << c.text;
    }
}

} // namespace
