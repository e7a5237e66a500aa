/*
 * Parses '#' followed by hexadecimal digit pairs into four bytes, filling any component the text
 * does not give with 255.
 */
#include "data/HexColour.h"

namespace JX {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool parseHexColour(const char* text, uint8_t out[4])
{
    if (!text || text[0] != '#')
        return false;
    const char* at = text + 1;
    int i = 0;
    for (; i < 4; ++i) {
        const int high = hexDigitValue(at[0]);
        if (high < 0)
            break;
        // Read only after at[0] proved to be a digit, so the terminating null is never read past.
        const int low = hexDigitValue(at[1]);
        if (low < 0) {
            // "#FF8" gives 255, 8, 255, 255: the lone 8 keeps its own value.
            out[i++] = static_cast<uint8_t>(high);
            break;
        }
        out[i] = static_cast<uint8_t>(high * 16 + low);
        at += 2;
    }
    for (; i < 4; ++i)
        out[i] = 255;
    return true;
}

} // namespace JX
