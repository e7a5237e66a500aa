// AllStatistics: the cash histories of the four game modes and their file,
// statistics.dat in the player-data folder (little-endian: per mode a sample
// count, then 16 bytes per sample). One process-wide instance, created on
// first use, which reads the file; user-interface thread only.
#pragma once

#include "core/TString.h"
#include "data/UnreadableFiles.h"
#include "game/rules/GameModes.h"
#include "game/rules/Statistics.h"

#include <cstddef>
#include <cstdint>

namespace Tolvik {

class Canvas;

class AllStatistics {
public:
    static constexpr const char* file_name = "statistics.dat";
    static constexpr size_t sample_size = 16;

    // The process-wide histories, read from the player-data folder at first use.
    static AllStatistics& instance();

    // Empty histories tied to no file (tools and tests); save fails.
    AllStatistics() = default;
    // Histories kept in the file at path (a full path), read now; a missing or
    // short file leaves the unreadable records empty.
    explicit AllStatistics(const char* path);
    AllStatistics(const AllStatistics&) = delete;
    AllStatistics& operator=(const AllStatistics&) = delete;

    // Replaces the histories with the records of a file's contents. A record
    // that is cut short stays empty and ends the reading (the records after it
    // stay empty too). Answers the number of records read completely: 4 for an intact file.
    int read(const uint8_t* bytes, size_t size);
    // The file's contents for the current histories.
    JX::TString to_bytes() const;

    // Appends the cash, taken now, to the mode's history; nothing outside modes 0..3.
    void sample(int32_t mode, int64_t cash);
    void sample(int32_t mode, int64_t cash, int32_t time);
    // Empties the mode's history and writes the file.
    void clear(int32_t mode);
    // Writes the file atomically. When that fails the previous file stays as it
    // was (whole, only older); the histories in memory stay.
    bool save() const;
    // Draws the mode's chart into the canvas; nothing outside modes 0..3.
    void draw_chart(int32_t mode, Canvas& canvas) const;

    // The mode's history; null outside modes 0..3.
    const Statistics* record(int32_t mode) const;
    const JX::TString& path() const { return path_; }

private:
    // Reads statistics.dat from the player-data folder; a damaged one is set aside whole and
    // every history starts empty.
    JX::FileLoad load_player_file();
    Statistics* history(int32_t mode);

    Statistics records_[mode_count];
    JX::TString path_;
};

} // namespace Tolvik
