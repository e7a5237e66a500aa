/*
 * Checks the score outbox: a list of pending board, score, salt and mail entries, saved as sealed
 * text in the player folder and loaded back. The tests cover round trips at the numeric limits, a
 * capacity limit that drops the oldest entries, and duplicates keyed by salt and mail together.
 * They also cover entries whose fields the one-line text form cannot carry. Damaged, oversized and
 * badly sealed files are each refused whole, leaving the list empty and other files in the folder
 * unchanged.
 */
#include "support/SlotFolders.h"

#include "core/FileIO.h"
#include "data/SealedText.h"
#include "online/Outbox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using JX::Outbox;
using JX::OutboxEntry;

namespace {

OutboxEntry entry(uint32_t salt, const char* mail = "ann@example.org")
{
    // The score is 1000 plus the salt, so entry(7) has score 1007.
    return OutboxEntry {"casino", 1000 + salt, salt, mail};
}

void writeRaw(const std::string& path, const std::string& bytes)
{
    // Writes the bytes as given, without the outbox's own saving, so tests can plant damaged
    // files.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Outbox, SavesSealedAndReadsBack)
{
    SlotFolders folders;
    Outbox outbox;
    ASSERT_TRUE(outbox.add(entry(1)));
    // The largest score and salt, and a mail with a quote and blanks, must survive the round trip.
    ASSERT_TRUE(outbox.add(OutboxEntry {"time.10-min_x", UINT64_MAX, UINT32_MAX, "o'hara @ example.org"}));
    ASSERT_TRUE(outbox.Save());
    JX::TString raw;
    ASSERT_TRUE(JX::readFileBytes((folders.playerData() + Outbox::fileName).c_str(), raw));
    EXPECT_TRUE(JX::hasSealTrailer(raw));
    Outbox read;
    ASSERT_EQ(read.Load(), JX::FileLoad::Loaded);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_STREQ(read.entries()[1].board.c_str(), "time.10-min_x");
    EXPECT_EQ(read.entries()[1].score, UINT64_MAX);
    EXPECT_EQ(read.entries()[1].salt, UINT32_MAX);
    EXPECT_STREQ(read.entries()[1].mail.c_str(), "o'hara @ example.org");
    // remove matches salt and mail together. A second remove of the same pair finds nothing, and
    // the right salt with another mail removes nothing.
    EXPECT_TRUE(read.remove(1, "ann@example.org"));
    EXPECT_FALSE(read.remove(1, "ann@example.org"));
    EXPECT_FALSE(read.remove(UINT32_MAX, "other@example.org")) << "salt and mail together";
}

TEST(Outbox, AFullOutboxDropsTheOldest)
{
    Outbox outbox;
    // Adds capacity + 3 entries, and every add succeeds. Salts 1 to 3 are dropped, so the front
    // holds salt 4 and the back holds the last salt added.
    for (uint32_t salt = 1; salt <= Outbox::capacity + 3; ++salt)
        ASSERT_TRUE(outbox.add(entry(salt)));
    ASSERT_EQ(outbox.size(), Outbox::capacity);
    EXPECT_EQ(outbox.front().salt, 4u);
    EXPECT_EQ(outbox.entries().back().salt, Outbox::capacity + 3);
    Outbox read;
    const JX::TString text = outbox.toText();
    // toText output parses back into a full outbox.
    ASSERT_TRUE(read.parse(text.c_str(), text.length()));
    EXPECT_EQ(read.size(), Outbox::capacity);
}

TEST(Outbox, AScoreAlreadyWaitingIsNotAddedTwice)
{
    Outbox outbox;
    ASSERT_TRUE(outbox.add(entry(7)));
    OutboxEntry again = entry(7);
    again.score = 99;
    // An add with the same salt and mail reports success but keeps the first entry, so its score
    // stays 1007, not 99.
    EXPECT_TRUE(outbox.add(again)) << "the same score, waiting already";
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox.front().score, 1007u) << "the first stays as it was";
    EXPECT_TRUE(outbox.add(entry(7, "bob@example.org"))) << "another player's salt is another score";
    EXPECT_TRUE(outbox.add(entry(8)));
    EXPECT_EQ(outbox.size(), 3u);
}

TEST(Outbox, RefusesEntriesTheFileCannotHold)
{
    // A zero score, an empty board, a board with a blank, an empty mail and a mail with a line
    // break each make add fail and leave the list empty.
    const OutboxEntry bad[] = {
        {"casino", 0, 1, "a@b"},
        {"", 5, 1, "a@b"},
        {"with blank", 5, 1, "a@b"},
        {"casino", 5, 1, ""},
        {"casino", 5, 1, "line\nbreak@b"},
    };
    for (const OutboxEntry& e : bad) {
        Outbox outbox;
        EXPECT_FALSE(outbox.add(e)) << e.board.c_str() << " " << e.mail.c_str();
        EXPECT_TRUE(outbox.empty());
    }
}

// A damaged or oversized file is refused as a whole, and nothing else in the folder is touched.
TEST(Outbox, ADamagedOrOversizedFileIsRefused)
{
    // The text form is a header line, then one add line of board, score, salt and mail per entry,
    // each ending in a newline.
    const std::string good = "outbox 1\nadd casino 5 1 a@b\n";
    const struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"another header", "outbox 2\nadd casino 5 1 a@b\n"},
        {"a line cut short", "outbox 1\nadd casino 5 1 a@b"},
        {"a score of 0", "outbox 1\nadd casino 0 1 a@b\n"},
        {"a score past 64 bits", "outbox 1\nadd casino 18446744073709551616 1 a@b\n"},
        {"a salt past 32 bits", "outbox 1\nadd casino 5 4294967296 a@b\n"},
        {"a signed number", "outbox 1\nadd casino -5 1 a@b\n"},
        {"an unknown line", "outbox 1\ndel casino 5 1 a@b\n"},
        {"a zero byte", std::string("outbox 1\nadd casino 5 1 a@b\0\n", 29)},
        {"too many", [] {
             std::string text = "outbox 1\n";
             // Writes capacity + 1 lines, one more than the outbox holds.
             for (size_t i = 0; i <= Outbox::capacity; ++i)
                 text += "add casino 5 " + std::to_string(i) + " a@b\n";
             return text;
         }()},
        {"oversized", good + std::string(Outbox::maxFileSize, '\n')},
        {"a broken seal", [&good] {
             JX::TString sealed(good.c_str());
             JX::seal(sealed, false);
             std::string bytes(sealed.c_str(), sealed.length());
             // Flips one bit of the sealed bytes, so the seal no longer matches.
             bytes[3] ^= 0x20;
             return bytes;
         }()},
    };
    for (const Case& c : cases) {
        SlotFolders folders;
        // A neighbouring file whose bytes must survive every refused load.
        writeRaw(folders.playerData() + "settings.dat", "<settings/>");
        writeRaw(folders.playerData() + Outbox::fileName, c.bytes);
        Outbox outbox;
        EXPECT_NE(outbox.Load(), JX::FileLoad::Loaded) << c.name;
        EXPECT_TRUE(outbox.empty()) << c.name;
        JX::TString settings;
        ASSERT_TRUE(JX::readFileBytes((folders.playerData() + "settings.dat").c_str(), settings)) << c.name;
        EXPECT_STREQ(settings.c_str(), "<settings/>") << c.name;
    }
    SlotFolders folders;
    // An unsealed file in the valid text form loads as well.
    writeRaw(folders.playerData() + Outbox::fileName, good);
    Outbox plain;
    EXPECT_EQ(plain.Load(), JX::FileLoad::Loaded) << "a plain file reads as a sealed one";
    EXPECT_EQ(plain.size(), 1u);
}

} // namespace
