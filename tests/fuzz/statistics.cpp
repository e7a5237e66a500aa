// Reads arbitrary bytes as statistics.dat and draws every mode's chart. The
// histories read must write to bytes that read back completely to the same bytes.
#include "game/rules/AllStatistics.h"
#include "game/rules/Canvas.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tolvik::AllStatistics statistics;
    statistics.read(data, size);
    Tolvik::Canvas canvas;
    for (int32_t mode = 0; mode < Tolvik::mode_count; ++mode)
        statistics.draw_chart(mode, canvas);

    const JX::TString bytes = statistics.to_bytes();
    Tolvik::AllStatistics copy;
    const auto* written = reinterpret_cast<const uint8_t*>(bytes.data());
    if (copy.read(written, bytes.length()) != Tolvik::mode_count || !copy.to_bytes().equals(bytes))
        __builtin_trap();
    return 0;
}
