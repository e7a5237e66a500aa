// tolvik-tool dump: prints a player-data file as text — a sealed file
// (gameplay.dat, leaderboards.dat) unsealed, statistics.dat sample by sample. The kind is
// told by the content, whatever the file is called.
#include "Commands.h"

#include "core/FileIO.h"
#include "data/PathBuilder.h"
#include "data/SealedText.h"
#include "game/rules/AllStatistics.h"

#include <cstdio>
#include <cstring>

namespace {

// statistics.dat is binary, its counts and times holding zero bytes; sealed and plain texts
// never hold one.
bool isStatisticsFile(const JX::TString& bytes)
{
    return std::memchr(bytes.data(), '\0', bytes.length()) != nullptr;
}

int dumpSealed(const char* path, JX::TString& text)
{
    if (!JX::unseal(text))
        return ToolCommands::fail("dump: %s is damaged (checksum or compressed body does not match)", path);
    std::fwrite(text.data(), 1, text.length(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

int dumpStatistics(const char* path, const JX::TString& bytes)
{
    Tolvik::AllStatistics statistics;
    const int complete = statistics.read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.length());
    if (complete < Tolvik::mode_count)
        return ToolCommands::fail("dump: %s is damaged (the record of mode %d is cut short)", path, complete);
    size_t expected = 0;
    for (int32_t mode = 0; mode < Tolvik::mode_count; ++mode)
        expected += 4 + statistics.record(mode)->count() * Tolvik::AllStatistics::sample_size;
    if (bytes.length() != expected)
        return ToolCommands::fail(
            "dump: %s is damaged (%zu bytes after the last record)", path, bytes.length() - expected);
    for (int32_t mode = 0; mode < Tolvik::mode_count; ++mode) {
        const Tolvik::Statistics& record = *statistics.record(mode);
        std::printf("mode %d samples %zu\n", mode, record.count());
        for (const Tolvik::Statistics_Sample& sample : record)
            std::printf("%lld %d\n", static_cast<long long>(sample.cash), sample.time);
    }
    return 0;
}

} // namespace

int ToolCommands::dump(int argc, char** argv)
{
    if (argc != 1)
        return fail("dump: expected one FILE");
    const char* path = argv[0];
    JX::TString bytes;
    if (!JX::readFileBytes(path, bytes) && !JX::PathBuilder::isReadable(path))
        return fail("dump: cannot read %s", path);
    return isStatisticsFile(bytes) ? dumpStatistics(path, bytes) : dumpSealed(path, bytes);
}
