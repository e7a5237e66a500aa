#include "layout/LayoutFormats.h"

#include <cstdlib>

namespace JX {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads one byte of one or two hex digits at text, advancing past them; false when none is there.
bool readHexByte(const char*& text, int& out)
{
    const int high = hexDigit(text[0]);
    if (high < 0)
        return false;
    const int low = hexDigit(text[1]);
    if (low < 0) {
        out = high;
        text += 1;
    } else {
        out = high * 16 + low;
        text += 2;
    }
    return true;
}

} // namespace

int LayoutParseNumbers(const char* text, float* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = 0.0f;
    if (!text)
        return 0;
    int read = 0;
    const char* at = text;
    while (read < count) {
        char* end = nullptr;
        const float value = std::strtof(at, &end);
        if (end == at)
            break;
        out[read++] = value;
        if (*end != ',')
            break;
        at = end + 1;
    }
    return read;
}

void LayoutParseColour(const char* text, BoundValue out[4])
{
    if (!text)
        return;
    if (text[0] != '#') {
        Layout_Values::ParseComponents(text, out, 4);
        return;
    }
    const char* at = text + 1;
    for (int i = 0; i < 4; ++i) {
        int byte = 255;
        if (at && !readHexByte(at, byte))
            at = nullptr;
        out[i] = {static_cast<float>(byte) / 255.0f, 0};
    }
}

} // namespace JX
