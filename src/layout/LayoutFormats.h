// The value formats of layout files besides bound components: plain number
// lists written "%f,%f,..." (vectors, pairs, quads) and colours written
// "#RRGGBBAA" or as components. Pure functions; any thread.
#pragma once

#include "layout/Layout_Values.h"

namespace JX {

// Reads up to count numbers separated by ","; reading stops at the first text
// that is not a number. Numbers not read are 0. Answers the number read.
int LayoutParseNumbers(const char* text, float* out, int count);

// "#" followed by up to four two-digit hexadecimal bytes R, G, B, A, each
// divided by 255 (bytes not given are FF), or up to four components as
// Layout_Values::ParseComponents reads them (components not given keep their value).
void LayoutParseColour(const char* text, BoundValue out[4]);

} // namespace JX
