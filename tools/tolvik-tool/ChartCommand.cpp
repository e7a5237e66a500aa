// tolvik-tool chart: draws the statistics chart of one mode, as the game's
// screens show it, and writes it as an RGBA PNG.
#include "Commands.h"

#include "core/FileIO.h"
#include "data/PathBuilder.h"
#include "game/rules/AllStatistics.h"
#include "game/rules/Canvas.h"
#include "render/PngEncoder.h"

#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The canvas's 0xAARRGGBB pixels as rows of R, G, B, A bytes.
Bytes rgbaRows(const Tolvik::Canvas& canvas)
{
    Bytes rows;
    rows.reserve(canvas.pixel_count() * 4);
    for (size_t i = 0; i < canvas.pixel_count(); ++i) {
        const uint32_t pixel = canvas.pixels()[i];
        rows.push_back(static_cast<unsigned char>(pixel >> 16));
        rows.push_back(static_cast<unsigned char>(pixel >> 8));
        rows.push_back(static_cast<unsigned char>(pixel));
        rows.push_back(static_cast<unsigned char>(pixel >> 24));
    }
    return rows;
}

} // namespace

int ToolCommands::chart(int argc, char** argv)
{
    if (argc != 3)
        return fail("chart: expected STATISTICS_FILE MODE OUT.png");
    const char* in = argv[0];
    const char* outPath = argv[2];
    char* end = nullptr;
    const long mode = std::strtol(argv[1], &end, 10);
    if (*argv[1] == '\0' || *end != '\0' || mode < 0 || mode >= Tolvik::mode_count)
        return fail("chart: MODE must be 0, 1, 2 or 3, not %s", argv[1]);

    JX::TString bytes;
    if (!JX::readFileBytes(in, bytes) && !JX::PathBuilder::isReadable(in))
        return fail("chart: cannot read %s", in);
    Tolvik::AllStatistics statistics;
    statistics.read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.length());
    Tolvik::Canvas canvas;
    statistics.draw_chart(static_cast<int32_t>(mode), canvas);

    if (!JX::writePng(outPath, rgbaRows(canvas).data(), canvas.width(), canvas.height()))
        return fail("chart: cannot write %s", outPath);
    return 0;
}
