// The colour notation of every file the engine reads: "#" and up to four two-digit
// hexadecimal bytes (red, green, blue, alpha). Pure function; any thread.
#pragma once

#include <cstdint>

namespace JX {

// The value of one hexadecimal digit, -1 for any other character.
int hexDigitValue(char c);

// Reads "#RRGGBBAA" into out. Components the text does not give stay 255; a byte of one
// digit counts as that digit's value and ends the colour. False when text does not start
// with '#' (out untouched).
bool parseHexColour(const char* text, uint8_t out[4]);

} // namespace JX
