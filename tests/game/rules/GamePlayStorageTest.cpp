/*
 * Tests GamePlayStorage, which writes a GameplayController's four stored mode games plus its
 * experience and total play time as one tagged text, seals it into a file and reads it back. The
 * fixture points the player-data slot at a fresh temporary folder, so saves and loads touch real
 * files. save_gameplay goes through build_text and the sealing layer, and load_gameplay reads,
 * checks and parses. load_text parses plain text directly, so the parser's rules can be checked
 * without sealing. A damaged file must leave a controller exactly as constructed, and an
 * unreadable one is set aside under a new name.
 */
#include "game/rules/GamePlayStorage.h"

#include "GameplayTestSupport.h"
#include "core/FileIO.h"
#include "data/PathBuilder.h"
#include "data/SealedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace Tolvik {
namespace {

// The block a freshly constructed controller writes for every mode: cash 100, bet 1, both
// multipliers 1, frustometer 0.1 and a finished game, with floats printed with six decimals.
constexpr const char* fresh_block = "<cash value=\"100\"/><bet value=\"1\"/><multiplier value=\"1\"/>"
                                    "<multiplier2 value=\"1\"/><bet_factor value=\"0.000000\"/>"
                                    "<frustometer value=\"0.100000\"/><lost_cash_in_a_row value=\"0\"/>"
                                    "<lost_games_in_a_row value=\"0\"/><poker_hands_count value=\"0\"/>"
                                    "<game_time value=\"0.000000\"/><game_finished value=\"1\"/>"
                                    "<experience value=\"0\"/><total_play_time value=\"0.000000\"/>"
                                    "<start_date value=\"0\"/><current_play_time value=\"0.000000\"/>"
                                    "<score_salt value=\"0\"/>";

// A game with a different value in every saved field.
void fill(GameplayRecord& game, int32_t seed)
{
    // The cash does not fit in 32 bits, and poker_hands_count and score_salt sit near the top of
    // the unsigned 32-bit range, so a narrowing read or write would show up as a mismatch.
    game.cash = 1'000'000'000'000 + seed;
    game.bet = 500 + seed;
    game.multiplier = 6 + seed;
    game.multiplier2 = -2 - seed;
    // Quarter and eighth steps are exact binary fractions, so they survive the six-decimal text
    // unchanged; seed 3 gives 0.75 and 0.875.
    game.bet_factor = 0.25f * static_cast<float>(seed);
    game.frustometer = 0.5f + 0.125f * static_cast<float>(seed);
    game.lost_cash_in_a_row = 77 + seed;
    game.lost_games_in_a_row = 3u + static_cast<uint32_t>(seed);
    game.poker_hands_count = 4'000'000'000u + static_cast<uint32_t>(seed);
    game.game_time = 1799.5f - static_cast<float>(seed);
    // Odd modes are stored finished and even ones running, so both values of the flag are
    // round-tripped.
    game.game_finished = seed % 2 == 1;
    game.start_date = 1'600'000'000 + seed;
    game.current_play_time = 12.75f + static_cast<float>(seed);
    game.score_salt = 4'000'000'001u + static_cast<uint32_t>(seed);
}

void expect_saved_fields_equal(const GameplayRecord& a, const GameplayRecord& b, int32_t mode)
{
    EXPECT_EQ(a.cash, b.cash) << "mode " << mode;
    EXPECT_EQ(a.bet, b.bet) << "mode " << mode;
    EXPECT_EQ(a.multiplier, b.multiplier) << "mode " << mode;
    EXPECT_EQ(a.multiplier2, b.multiplier2) << "mode " << mode;
    EXPECT_EQ(a.bet_factor, b.bet_factor) << "mode " << mode;
    EXPECT_EQ(a.frustometer, b.frustometer) << "mode " << mode;
    EXPECT_EQ(a.lost_cash_in_a_row, b.lost_cash_in_a_row) << "mode " << mode;
    EXPECT_EQ(a.lost_games_in_a_row, b.lost_games_in_a_row) << "mode " << mode;
    EXPECT_EQ(a.poker_hands_count, b.poker_hands_count) << "mode " << mode;
    EXPECT_EQ(a.game_time, b.game_time) << "mode " << mode;
    EXPECT_EQ(a.game_finished, b.game_finished) << "mode " << mode;
    EXPECT_EQ(a.start_date, b.start_date) << "mode " << mode;
    EXPECT_EQ(a.current_play_time, b.current_play_time) << "mode " << mode;
    EXPECT_EQ(a.score_salt, b.score_salt) << "mode " << mode;
    EXPECT_EQ(a.mode, b.mode) << "mode " << mode;
}

class GamePlayStorageTest : public test::GameplayFixture {
protected:
    GamePlayStorageTest()
    {
        char pattern[] = "/tmp/tolvik-gameplay-XXXXXX";
        // mkdtemp rewrites the X's in place, which is why the pattern is a writable array and not
        // a pointer to a literal.
        folder_ = mkdtemp(pattern);
        // path() appends the file name directly, so the folder needs its trailing slash.
        folder_ += '/';
        JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_PlayerData, folder_.c_str());
    }
    ~GamePlayStorageTest() override
    {
        // The data file goes first because removing a directory only succeeds once it is empty.
        std::remove(path().c_str());
        std::remove(folder_.c_str());
    }

    std::string path() const { return folder_ + GamePlayStorage::file_name; }

    void fill_all()
    {
        for (int32_t mode = 0; mode < mode_count; ++mode)
            fill(*controller.stored(mode), mode);
        controller.set_experience(37);
        controller.set_total_play_time(1234.5f);
    }

    // A second controller that starts as constructed.
    void expect_untouched(const GameplayController& other)
    {
        // A controller built with no services or loads is the reference for nothing having been
        // read.
        const GameplayController constructed;
        for (int32_t mode = 0; mode < mode_count; ++mode)
            expect_saved_fields_equal(*other.stored(mode), *constructed.stored(mode), mode);
        EXPECT_EQ(other.experience(), 0u);
        EXPECT_EQ(other.total_play_time(), 0.0f);
    }

    // Reads a plain text of gameplay.dat into a fresh controller.
    void load_plain(GameplayController& other, const char* text)
    {
        JX::TString contents(text);
        GamePlayStorage storage(other);
        // Expected true even for the texts below that contain invalid blocks, because bad blocks
        // are skipped rather than failing the load.
        EXPECT_TRUE(storage.load_text(contents));
    }

    std::string folder_;
};

TEST_F(GamePlayStorageTest, TheTextIsOneLineOfFourBlocks)
{
    // build_text reads the controller's stored games only; for a constructed controller every mode
    // gets the fresh block, in mode order, with no line breaks.
    const JX::TString text = GamePlayStorage::build_text(controller);
    std::string expected = "<controllers>";
    for (int mode = 0; mode < mode_count; ++mode)
        expected += "<controller value=\"" + std::to_string(mode) + "\">" + fresh_block + "</controller>";
    expected += "</controllers>";
    EXPECT_EQ(std::string(text.c_str()), expected);
}

TEST_F(GamePlayStorageTest, SavedGamesReadBackUnchanged)
{
    fill_all();
    GamePlayStorage storage(controller);
    ASSERT_TRUE(storage.save_gameplay());
    // A save also asks the host to save its records, once per save.
    EXPECT_EQ(host.records_saved, 1);

    JX::TString bytes;
    ASSERT_TRUE(JX::readFileBytes(path().c_str(), bytes));
    // The file must end with the sealing trailer, showing the text was sealed and not written
    // plain.
    EXPECT_TRUE(std::string(bytes.c_str()).ends_with("JXTXT1+-")) << "sealed and compressed";

    // Reading into a second controller proves the values come from the file and not from shared
    // state.
    GameplayController loaded;
    GamePlayStorage reader(loaded);
    ASSERT_EQ(reader.load_gameplay(), JX::FileLoad::Loaded);
    for (int32_t mode = 0; mode < mode_count; ++mode)
        expect_saved_fields_equal(*loaded.stored(mode), *controller.stored(mode), mode);
    EXPECT_EQ(loaded.experience(), 37u);
    EXPECT_EQ(loaded.total_play_time(), 1234.5f);
}

TEST_F(GamePlayStorageTest, SavingStoresTheLiveGameFirst)
{
    // Only the live game's cash is changed, so the stored copy holds 8888 only if save_gameplay
    // stores the live game before it builds the text.
    start(2);
    game().cash = 8888;
    GamePlayStorage storage(controller);
    ASSERT_TRUE(storage.save_gameplay());

    GameplayController loaded;
    GamePlayStorage reader(loaded);
    ASSERT_EQ(reader.load_gameplay(), JX::FileLoad::Loaded);
    EXPECT_EQ(loaded.stored(2)->cash, 8888);
    EXPECT_FALSE(loaded.stored(2)->game_finished);
}

TEST_F(GamePlayStorageTest, SavingTwiceWritesTheSameBytes)
{
    fill_all();
    GamePlayStorage storage(controller);
    ASSERT_TRUE(storage.save_gameplay());
    JX::TString first;
    ASSERT_TRUE(JX::readFileBytes(path().c_str(), first));
    ASSERT_TRUE(storage.save_gameplay());
    JX::TString second;
    ASSERT_TRUE(JX::readFileBytes(path().c_str(), second));
    // The same state must give byte-identical files, so nothing in the output may vary between
    // saves.
    EXPECT_TRUE(first == second);
}

TEST_F(GamePlayStorageTest, ADamagedFileChangesNothing)
{
    fill_all();
    GamePlayStorage storage(controller);
    ASSERT_TRUE(storage.save_gameplay());
    JX::TString sealed;
    ASSERT_TRUE(JX::readFileBytes(path().c_str(), sealed));

    // The corruptions: the first byte replaced, the character just before the eight-character
    // trailer flipped between '0' and '1', the first 40 bytes dropped, and a file holding nothing
    // but a trailer.
    const struct Case {
        const char* name;
        std::string contents; // empty: no file at all
    } cases[] = {
        {"missing file", ""},
        {"a body byte changed", std::string("#") + (sealed.c_str() + 1)},
        {"a checksum digit changed",
            std::string(sealed.c_str(), sealed.length() - 9)
                + (sealed[sealed.length() - 9] == '0' ? "1" : "0") + "JXTXT1+-"},
        {"cut short", std::string(sealed.c_str() + 40)},
        {"only the trailer", "00000001JXTXT1+-"},
    };
    for (const Case& c : cases) {
        // The file is removed every round, so the empty case really finds no file.
        std::remove(path().c_str());
        if (!c.contents.empty()) {
            ASSERT_TRUE(JX::writeFileAtomic(path().c_str(), c.contents.data(), c.contents.size())) << c.name;
        }
        GameplayController other;
        GamePlayStorage reader(other);
        // Any result other than Loaded passes; what matters is that the controller is untouched.
        EXPECT_NE(reader.load_gameplay(), JX::FileLoad::Loaded) << c.name;
        expect_untouched(other);
    }
}

TEST_F(GamePlayStorageTest, AnUnreadableFileIsKeptAsideAndTheGamesKeepTheirHistories)
{
    // The unreadable-files registry is process-wide, so it is cleared before and after to keep the
    // entry count exact.
    JX::UnreadableFiles::instance().clear();
    // One text is well-formed but holds no games, and the other is not tagged text at all; both
    // must be read as unreadable.
    for (const char* contents : {"<nothing/>", "not a file of games"}) {
        SCOPED_TRACE(contents);
        ASSERT_TRUE(JX::writeFileAtomic(path().c_str(), contents, std::strlen(contents)));
        GameplayController other;
        other.set_services(&host);
        GamePlayStorage reader(other);
        EXPECT_EQ(reader.load_gameplay(), JX::FileLoad::Unreadable);
        expect_untouched(other);
        // Calls from earlier rounds are dropped first, so the check below sees only this
        // load_mode.
        host.statistics.clear();
        other.load_mode(0, false);
        // Loading a mode after an unreadable file must make no statistics call at all, so the lost
        // game's history survives.
        EXPECT_TRUE(host.statistics.empty()) << "the lost game's history was cleared";
        // The kept copy is removed so the destructor can delete the folder.
        std::remove((path() + ".unreadable").c_str());
    }
    // One registry entry per unreadable load, kept under the data file's name with the suffix.
    ASSERT_EQ(JX::UnreadableFiles::instance().entries().size(), 2u);
    EXPECT_STREQ(JX::UnreadableFiles::instance().entries()[0].keptAs.c_str(), "gameplay.dat.unreadable");
    JX::UnreadableFiles::instance().clear();
}

TEST_F(GamePlayStorageTest, AnInvalidBlockIsSkippedUntilTheNextValidOne)
{
    GameplayController other;
    // Mode 7 is out of range, so the first block's cash and experience are ignored; the second
    // block sets only mode 1's bet; the cash after the last block is outside any controller and
    // also ignored.
    load_plain(other,
        "<controllers><controller value=\"7\"><cash value=\"5\"/><experience value=\"9\"/>"
        "</controller><controller value=\"1\"><bet value=\"3\"/></controller>"
        "<cash value=\"66\"/></controllers>");
    for (int32_t mode = 0; mode < mode_count; ++mode)
        EXPECT_EQ(other.stored(mode)->cash, 100) << "mode " << mode;
    EXPECT_EQ(other.stored(1)->bet, 3);
    EXPECT_EQ(other.experience(), 0u);
}

TEST_F(GamePlayStorageTest, TheLastExperienceWins)
{
    GameplayController other;
    // Experience and total play time belong to the whole controller but are written in every
    // block, and each block overwrites them, so the last block gives 4 and 8.
    load_plain(other,
        "<controllers><controller value=\"0\"><experience value=\"12\"/>"
        "<total_play_time value=\"3.5\"/></controller><controller value=\"3\">"
        "<experience value=\"4\"/><total_play_time value=\"8\"/></controller></controllers>");
    EXPECT_EQ(other.experience(), 4u);
    EXPECT_EQ(other.total_play_time(), 8.0f);
}

TEST_F(GamePlayStorageTest, ValuesThatDoNotConvertGiveZero)
{
    GameplayController other;
    // Traced per field: "lots" and "" give 0, "12abc" keeps its leading 12, nan, inf and -1e99
    // give 0.0, "maybe" gives false, the oversized multiplier saturates at the int64 maximum, the
    // unknown tag is ignored and mode comes from the block's value.
    load_plain(other,
        "<controllers><controller value=\"2\"><cash value=\"lots\"/><bet value=\"12abc\"/>"
        "<frustometer value=\"nan\"/><game_time value=\"inf\"/><bet_factor value=\"-1e99\"/>"
        "<game_finished value=\"maybe\"/><start_date value=\"\"/>"
        "<multiplier value=\"99999999999999999999\"/><unknown value=\"1\"/>"
        "</controller></controllers>");
    const GameplayRecord& game = *other.stored(2);
    EXPECT_EQ(game.cash, 0);
    EXPECT_EQ(game.bet, 12);
    EXPECT_EQ(game.frustometer, 0.0f);
    EXPECT_EQ(game.game_time, 0.0f);
    EXPECT_EQ(game.bet_factor, 0.0f);
    EXPECT_FALSE(game.game_finished);
    EXPECT_EQ(game.start_date, 0);
    EXPECT_EQ(game.multiplier, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(game.mode, 2);
}

TEST_F(GamePlayStorageTest, FinishedFlagReadsLikeABoolean)
{
    // Only "1", "yes", "Ja" and "TRUE" among these read as finished; "2" is false, so the rule is
    // not simply non-zero.
    const struct Case {
        const char* value;
        bool finished;
    } cases[] = {
        {"1", true},
        {"0", false},
        {"", false},
        {"yes", true},
        {"Ja", true},
        {"TRUE", true},
        {"2", false},
    };
    for (const Case& c : cases) {
        GameplayController other;
        const std::string text = std::string("<controllers><controller value=\"0\"><game_finished value=\"")
            + c.value + "\"/></controller></controllers>";
        // Starting from the opposite value proves the load wrote the flag rather than leaving it
        // as it was.
        other.stored(0)->game_finished = !c.finished;
        load_plain(other, text.c_str());
        EXPECT_EQ(other.stored(0)->game_finished, c.finished) << "value \"" << c.value << '"';
    }
}

TEST_F(GamePlayStorageTest, TheRestoredLevelRisesWithEarnedAchievements)
{
    // The loaded level 5 is below the level tied to achievement 30, so update_bet_limit raises it
    // to 20.
    load_plain(controller,
        "<controllers><controller value=\"0\"><experience value=\"5\"/></controller>"
        "</controllers>");
    host.earned = {30};
    controller.update_bet_limit();
    EXPECT_EQ(controller.experience(), 20u);
}

} // namespace
} // namespace Tolvik
