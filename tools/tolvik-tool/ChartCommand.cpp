// tolvik-tool chart: draws the statistics chart of one mode, as the game's
// screens show it, and writes it as an RGBA PNG.
#include "Commands.h"

#include "core/FileIO.h"
#include "data/PathBuilder.h"
#include "game/AllStatistics.h"
#include "game/Canvas.h"

#include <png.h>

#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) { }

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

// Encodes the pixels into out; false when libpng reported an error. Nothing
// with a destructor lives between setjmp and libpng's calls, so its longjmp is safe.
bool encodePng(const Bytes& rgba, int width, int height, Bytes& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_const_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (png_const_bytep row : rows)
        png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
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

    Bytes png;
    if (!encodePng(rgbaRows(canvas), canvas.width(), canvas.height(), png))
        return fail("chart: cannot encode the PNG");
    if (!JX::writeFileAtomic(outPath, png.data(), png.size()))
        return fail("chart: cannot write %s", outPath);
    return 0;
}
