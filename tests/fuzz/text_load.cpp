// Decodes arbitrary bytes as a text file (plain or UTF-16 by byte-order mark).
#include "core/TString.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JX::TString text;
    JX::decodeTextFile(data, size, text);
    if (text.length() > size || text.c_str()[text.length()] != '\0')
        __builtin_trap();
    return 0;
}
