// The bytes of a font file of the system's fonts folder, for the font tests. Test thread only.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::vector<uint8_t> fontFile(const char* name = "DejaVuSans.ttf")
{
    std::ifstream in(std::string(TOLVIK_FONTS_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t> {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
