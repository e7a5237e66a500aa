/*
 * Tests JX::StringPairs, an ordered list of key-value pairs: lookup ignores case but needs equal
 * length, the first of two equal keys wins, a miss returns the shared empty TString, and add
 * copies the key text.
 */
#include "core/StringPairs.h"

#include <gtest/gtest.h>

TEST(StringPairs, LookupIgnoresCaseButNeedsTheSameLength)
{
    JX::StringPairs pairs;
    pairs.add("id", "first");
    pairs.add("value", "v");
    pairs.add("ID", "duplicate");
    EXPECT_STREQ(pairs.valueOf("ID").c_str(), "first");
    EXPECT_STREQ(pairs.valueOf("Value").c_str(), "v");
    EXPECT_TRUE(pairs.valueOf("i").empty());
    EXPECT_TRUE(pairs.valueOf("idx").empty());
    // The length argument limits the key to its first two characters, "id".
    EXPECT_STREQ(pairs.valueOf("identity", 2).c_str(), "first");
    EXPECT_EQ(&pairs.valueOf("missing"), &JX::TString::emptyString());
}

TEST(StringPairs, KeepsInsertionOrderAndCopies)
{
    JX::StringPairs pairs;
    char key[] = "name";
    pairs.add(key, "a");
    // Changing the buffer after add leaves the stored key alone, so add kept its own copy.
    key[0] = 'x';
    pairs.add("name", "b");
    ASSERT_EQ(pairs.count(), 2u);
    EXPECT_STREQ(pairs.at(0).key.c_str(), "name");
    EXPECT_STREQ(pairs.at(1).value.c_str(), "b");
    pairs.clear();
    EXPECT_EQ(pairs.count(), 0u);
}
