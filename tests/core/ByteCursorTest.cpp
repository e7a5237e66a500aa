/*
 * Checks that the cursor reads little-endian values in order and that a read past the end fails
 * without writing its output and leaves the cursor failed.
 */
#include "core/ByteCursor.h"

#include <gtest/gtest.h>

TEST(ByteCursor, ReadsLittleEndianValues)
{
    const uint8_t bytes[] = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F};
    JX::ByteCursor cursor(bytes, sizeof bytes);
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    int32_t s32 = 0;
    float f32 = 0;
    // The reads take 1, 2, 4, 4 and 4 bytes, which is all 15 bytes, so the cursor ends exactly at
    // the end.
    ASSERT_TRUE(cursor.readU8(u8) && cursor.readU16LE(u16) && cursor.readU32LE(u32) && cursor.readS32LE(s32) &&
                cursor.readF32LE(f32));
    EXPECT_EQ(u8, 1);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_EQ(s32, -2);
    EXPECT_EQ(f32, 1.0f);
    EXPECT_TRUE(cursor.atEnd());
}

TEST(ByteCursor, ReadPastTheEndFailsAndLeavesTheOutput)
{
    const uint8_t bytes[] = {1, 2, 3};
    JX::ByteCursor cursor(bytes, sizeof bytes);
    uint32_t value = 7;
    EXPECT_FALSE(cursor.readU32LE(value));
    EXPECT_EQ(value, 7u);
    EXPECT_TRUE(cursor.failed());
    uint8_t byte = 9;
    EXPECT_FALSE(cursor.readU8(byte)) << "a failed cursor stays failed";
    EXPECT_EQ(byte, 9);

    JX::ByteCursor other(bytes, sizeof bytes);
    // Skipping SIZE_MAX bytes must fail rather than wrap around, and seeking one byte past a
    // 3-byte buffer fails. A view of exactly the whole length succeeds and points into the
    // caller's buffer.
    EXPECT_FALSE(other.skip(SIZE_MAX));
    EXPECT_FALSE(JX::ByteCursor(bytes, 3).seek(4));
    const uint8_t* view = nullptr;
    JX::ByteCursor viewer(bytes, 3);
    EXPECT_TRUE(viewer.view(view, 3));
    EXPECT_EQ(view, bytes);
}
