// The player folder's lock: a second holder is refused and told the first one's process id,
// read from the lock file, whose bytes anyone may have written.
#include "support/TempFolder.h"

#include "appcore/PlayerFolderLock.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

using JX::PlayerFolderLock;

namespace {

TEST(PlayerFolderLockTest, ASecondHolderIsRefusedAndToldWhoHoldsTheFolder)
{
    TempFolder folder;
    const std::string path = folder.path() + "/";
    PlayerFolderLock first;
    ASSERT_EQ(first.acquire(path.c_str()), PlayerFolderLock::Result::Locked);
    PlayerFolderLock second;
    EXPECT_EQ(second.acquire(path.c_str()), PlayerFolderLock::Result::HeldByOther);
    EXPECT_EQ(second.otherProcess(), ::getpid());
    first.release();
    EXPECT_EQ(second.acquire(path.c_str()), PlayerFolderLock::Result::Locked);
}

TEST(PlayerFolderLockTest, TheProcessIdIsReadOnlyFromDigitsEndingTheFileOrTheirLine)
{
    const struct Case {
        std::string bytes;
        pid_t expected;
    } cases[] = {
        {"1234\n", 1234},
        {"1234", 1234},
        {"1\nrest", 1},
        {"", 0},
        {"\n", 0},
        {"12a\n", 0},
        {" 12\n", 0},
        {"-12\n", 0},
        {"0\n", 0},
        {"4194303\n", 4194303},
        {"4194304\n", 0},
        {"99999999999999999999999999999999\n", 0},
        {std::string("12\0", 3), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(PlayerFolderLock::parseProcessId(c.bytes.data(), c.bytes.size()), c.expected);
    }
}

} // namespace
