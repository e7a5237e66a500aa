/*
 * Tests AllStatistics, which keeps one history of (cash, time) samples per mode and saves all of
 * them to one file. The helpers write the file format by hand: for each mode in order, a 4-byte
 * little-endian count, then for each sample an 8-byte cash, a 4-byte time and 4 reserved bytes.
 * With these bytes read can be fed intact, short or inconsistent files directly. The other tests
 * cover a save followed by a load through the constructor, modes out of range, growth in capacity
 * steps, clear writing the file at once, and a failed atomic write that leaves the previous file
 * in place.
 */
#include "support/TempFolder.h"

#include "core/FileIO.h"
#include "game/rules/AllStatistics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace Tolvik {
namespace {

struct Sample {
    int64_t cash;
    int32_t time;
};
using Record = std::vector<Sample>;

// Appends the low bytes of value, least significant first; for example 0x0102 with bytes 2 gives
// 0x02 then 0x01.
void put_le(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

// One record as the file stores it: the count, then 16 bytes per sample.
std::string record_bytes(const Record& record, uint32_t count)
{
    std::string out;
    put_le(out, count, 4);
    for (const Sample& s : record) {
        put_le(out, static_cast<uint64_t>(s.cash), 8);
        put_le(out, static_cast<uint32_t>(s.time), 4);
        put_le(out, 0xAAAAAAAA, 4); // reserved: ignored when read
    }
    return out;
}

// Takes the count from the record itself; the other overload lets a count disagree with the
// samples that follow it.
std::string record_bytes(const Record& record)
{
    return record_bytes(record, static_cast<uint32_t>(record.size()));
}

// Copies the history into plain Samples so that gtest can compare it with ==. record(mode) is
// dereferenced, so mode must be a real mode, since record returns null for others.
Record record_of(const AllStatistics& statistics, int32_t mode)
{
    Record out;
    for (const Statistics_Sample& s : *statistics.record(mode))
        out.push_back({s.cash, s.time});
    return out;
}

bool operator==(const Sample& a, const Sample& b)
{
    return a.cash == b.cash && a.time == b.time;
}

class AllStatisticsTest : public testing::Test {
protected:
    std::string path() const { return folder / AllStatistics::file_name; }
    TempFolder folder;
};

TEST_F(AllStatisticsTest, RoundTrip)
{
    AllStatistics saved(path().c_str());
    saved.sample(0, 100, 1'700'000'000);
    saved.sample(0, -200, 1'700'000'060);
    saved.sample(3, 1'000'000'000'000'000'000, -1);
    ASSERT_TRUE(saved.save());
    // Four modes of 4-byte counts make 16 bytes, plus 3 samples of sample_size each.
    EXPECT_EQ(std::filesystem::file_size(path()), 4 * 4 + 3 * AllStatistics::sample_size);

    AllStatistics loaded(path().c_str());
    for (int32_t mode = 0; mode < mode_count; ++mode)
        EXPECT_EQ(record_of(loaded, mode), record_of(saved, mode)) << mode;
    // A loaded history of two samples has room for a whole capacity step beyond them.
    EXPECT_EQ(loaded.record(0)->capacity(), 2 + Statistics::capacity_step);
}

TEST_F(AllStatisticsTest, ReadsShortFilesRecordByRecord)
{
    const Record one {{5, 50}};
    const Record two {{7, 70}, {8, 80}};
    struct Case {
        const char* name;
        std::string bytes;
        int complete;
        std::vector<Record> expected;
    } cases[] = {
        {"empty file", "", 0, {{}, {}, {}, {}}},
        {"intact", record_bytes(one) + record_bytes(two) + record_bytes({}) + record_bytes(one), 4,
            {one, two, {}, one}},
        {"bytes after the last record are ignored",
            record_bytes(one) + record_bytes({}) + record_bytes({}) + record_bytes(two) + "xyz", 4,
            {one, {}, {}, two}},
        {"second record cut inside its samples", record_bytes(one) + record_bytes(two).substr(0, 20), 1,
            {one, {}, {}, {}}},
        {"count cut short", record_bytes(two) + "\x01\x00", 1, {two, {}, {}, {}}},
        {"huge count without samples", record_bytes({}, 0xFFFFFFFF) + record_bytes(one), 0, {{}, {}, {}, {}}},
        {"last record missing", record_bytes(one) + record_bytes(one) + record_bytes(one), 3,
            {one, one, one, {}}},
    };
    // Each case uses a fresh object holding one sample in mode 0, so a read that left mode 0 alone
    // would show up as 999. read returns the number of complete records. Records after the first
    // incomplete one stay empty: a count of 0xFFFFFFFF with no samples gives 0, and even the
    // intact record behind it is not read.
    for (const Case& c : cases) {
        AllStatistics statistics(path().c_str());
        statistics.sample(0, 999, 9); // replaced by the read
        EXPECT_EQ(
            statistics.read(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.complete)
            << c.name;
        for (int32_t mode = 0; mode < mode_count; ++mode)
            EXPECT_EQ(record_of(statistics, mode), c.expected[mode]) << c.name << ", mode " << mode;
    }
}

TEST_F(AllStatisticsTest, MissingFileGivesEmptyHistories)
{
    // With no file, every mode has an empty history rather than a null one.
    AllStatistics statistics((folder / "absent.dat").c_str());
    for (int32_t mode = 0; mode < mode_count; ++mode)
        EXPECT_TRUE(statistics.record(mode)->empty());
}

TEST_F(AllStatisticsTest, SamplesOnlyRealModes)
{
    AllStatistics statistics(path().c_str());
    // -1, 4 and 7 lie outside modes 0 to 3 and are dropped without touching any history.
    for (int32_t mode : {-1, 4, 7})
        statistics.sample(mode, 10);
    statistics.sample(2, 10);
    EXPECT_EQ(statistics.record(4), nullptr);
    EXPECT_EQ(statistics.record(2)->count(), 1u);
    EXPECT_EQ(
        statistics.record(0)->count() + statistics.record(1)->count() + statistics.record(3)->count(), 0u);
}

TEST_F(AllStatisticsTest, GrowsInSteps)
{
    AllStatistics statistics(path().c_str());
    // capacity_step + 1 samples is one more than a step, which moves the capacity to two steps.
    // The last sample is still stored, with its cash equal to its index.
    for (size_t i = 0; i <= Statistics::capacity_step; ++i)
        statistics.sample(1, static_cast<int64_t>(i), 0);
    EXPECT_EQ(statistics.record(1)->capacity(), 2 * Statistics::capacity_step);
    EXPECT_EQ((*statistics.record(1))[Statistics::capacity_step].cash,
        static_cast<int64_t>(Statistics::capacity_step));
}

TEST_F(AllStatisticsTest, ClearEmptiesTheModeAndWritesTheFile)
{
    AllStatistics statistics(path().c_str());
    statistics.sample(1, 10, 0);
    statistics.sample(2, 20, 0);
    // clear writes the file itself, so a new object reading the path sees mode 1 empty and mode
    // 2's sample, although save was never called.
    statistics.clear(1);
    AllStatistics loaded(path().c_str());
    EXPECT_TRUE(loaded.record(1)->empty());
    EXPECT_EQ(record_of(loaded, 2), (Record {{20, 0}}));
}

// Used as the atomic write hook: it deletes the temporary file it is given, which makes the save
// fail.
void lose_temporary_file(const char* temporary)
{
    std::remove(temporary);
}

TEST_F(AllStatisticsTest, FailedWriteKeepsThePreviousFile)
{
    AllStatistics statistics(path().c_str());
    statistics.sample(0, 10, 0);
    ASSERT_TRUE(statistics.save());
    ASSERT_TRUE(std::filesystem::exists(path()));

    statistics.sample(0, 20, 0);
    JX::setAtomicWriteHook(lose_temporary_file);
    const bool saved = statistics.save();
    // The hook is reset at once, so later saves write normally.
    JX::setAtomicWriteHook(nullptr);
    EXPECT_FALSE(saved);
    AllStatistics previous(path().c_str());
    ASSERT_NE(previous.record(0), nullptr);
    EXPECT_EQ(previous.record(0)->count(), 1u) << "the file still holds the last good save";
    EXPECT_EQ(statistics.record(0)->count(), 2u) << "the history in memory stays";
}

} // namespace
} // namespace Tolvik
