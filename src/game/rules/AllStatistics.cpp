#include "game/rules/AllStatistics.h"

#include "core/ByteCursor.h"
#include "core/FileIO.h"
#include "data/PathBuilder.h"
#include "data/PlayerFileWriter.h"
#include "data/UnreadableFiles.h"
#include "game/rules/StatisticsChart.h"

#include <array>
#include <ctime>
#include <memory>
#include <vector>

namespace Tolvik {

namespace {

// Reads one record; false (record left empty) when it is cut short.
bool read_record(JX::ByteCursor& in, Statistics& record)
{
    record.clear();
    uint32_t count = 0;
    if (!in.readU32LE(count))
        return false;
    if (!in.has(static_cast<size_t>(count) * AllStatistics::sample_size)) {
        // Like a short read of the whole file: nothing further can be read.
        in.seek(in.size());
        return false;
    }
    if (!record.reserve(static_cast<size_t>(count) + Statistics::capacity_step))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        int64_t cash = 0;
        int32_t time = 0;
        in.readS64LE(cash);
        in.readS32LE(time);
        in.skip(4);
        record.add(cash, time);
    }
    return true;
}

void append_le(JX::TString& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// One mode's record as the file holds it.
void append_record(JX::TString& out, const Statistics_Sample* begin, const Statistics_Sample* end)
{
    append_le(out, static_cast<uint64_t>(end - begin), 4);
    for (const Statistics_Sample* sample = begin; sample != end; ++sample) {
        append_le(out, static_cast<uint64_t>(sample->cash), 8);
        append_le(out, static_cast<uint32_t>(sample->time), 4);
        append_le(out, 0, 4);
    }
}

// The histories as they were when saved, encoded on the writer's thread while the game plays on.
using Snapshot = std::array<std::vector<Statistics_Sample>, mode_count>;

bool encode(const Snapshot& histories, JX::TString& out)
{
    size_t size = 0;
    for (const std::vector<Statistics_Sample>& samples : histories)
        size += 4 + samples.size() * AllStatistics::sample_size;
    if (!out.reserve(size))
        return false;
    for (const std::vector<Statistics_Sample>& samples : histories)
        append_record(out, samples.data(), samples.data() + samples.size());
    return out.length() == size;
}

} // namespace

AllStatistics& AllStatistics::instance()
{
    static AllStatistics statistics;
    static const JX::FileLoad loaded = statistics.load_player_file();
    (void)loaded;
    return statistics;
}

JX::FileLoad AllStatistics::load_player_file()
{
    path_ = JX::PathBuilder::instance().resolve(file_name, JX::PathBuilder::Slot_PlayerData);
    JX::TString bytes;
    const JX::FileLoad read_result = JX::readPlayerFile(file_name, bytes);
    // Every record complete and nothing after them: written back, the file is byte for byte as long.
    const bool intact = read_result == JX::FileLoad::Loaded
        && read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.length()) == mode_count
        && to_bytes().length() == bytes.length();
    if (!intact)
        for (Statistics& record : records_)
            record.clear();
    return JX::UnreadableFiles::instance().settle(file_name, read_result, intact);
}

AllStatistics::AllStatistics(const char* path)
    : path_(path)
{
    JX::TString bytes;
    if (JX::readFileBytes(path_.c_str(), bytes))
        read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.length());
}

int AllStatistics::read(const uint8_t* bytes, size_t size)
{
    JX::ByteCursor in(bytes, size);
    int complete = 0;
    for (Statistics& record : records_)
        if (read_record(in, record))
            ++complete;
    return complete;
}

JX::TString AllStatistics::to_bytes() const
{
    JX::TString out;
    for (const Statistics& record : records_)
        append_record(out, record.begin(), record.end());
    return out;
}

bool AllStatistics::save() const
{
    // A failed write leaves the previous history in place: it is whole, only older. The game's
    // thread only copies the samples (a long history takes milliseconds to encode).
    auto histories = std::make_shared<Snapshot>();
    for (int32_t mode = 0; mode < mode_count; ++mode)
        (*histories)[mode].assign(records_[mode].begin(), records_[mode].end());
    return JX::PlayerFileWriter::instance().write(
        path_, [histories = std::shared_ptr<const Snapshot>(std::move(histories))](JX::TString& bytes) {
            return encode(*histories, bytes);
        });
}

Statistics* AllStatistics::history(int32_t mode)
{
    return mode >= 0 && mode < mode_count ? &records_[mode] : nullptr;
}

const Statistics* AllStatistics::record(int32_t mode) const
{
    return mode >= 0 && mode < mode_count ? &records_[mode] : nullptr;
}

void AllStatistics::sample(int32_t mode, int64_t cash)
{
    sample(mode, cash, static_cast<int32_t>(std::time(nullptr)));
}

void AllStatistics::sample(int32_t mode, int64_t cash, int32_t time)
{
    if (Statistics* record = history(mode))
        record->add(cash, time);
}

void AllStatistics::clear(int32_t mode)
{
    if (Statistics* record = history(mode)) {
        record->clear();
        save();
    }
}

void AllStatistics::draw_chart(int32_t mode, Canvas& canvas) const
{
    if (const Statistics* shown = record(mode))
        draw_statistics_chart(*shown, canvas);
}

} // namespace Tolvik
