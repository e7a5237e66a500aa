// The number conventions of layout variables: texts read as floats or
// integers from their leading part (an empty or non-numeric text reads as 0),
// numbers written as "%f" or "%d". Pure functions; any thread.
#pragma once

#include "core/TString.h"

namespace JX {

// Reads the number at the start of text; end (if given) gets where reading stopped, text
// itself when there is no number. The one number reader of layout values.
float LayoutReadFloat(const char* text, const char** end);
float LayoutTextToFloat(const char* text);
inline float LayoutTextToFloat(const TString& text)
{
    return LayoutTextToFloat(text.c_str());
}
// Saturates at the int range.
int LayoutTextToInt(const char* text);
inline int LayoutTextToInt(const TString& text)
{
    return LayoutTextToInt(text.c_str());
}
// Truncates toward zero, saturating at the int range; NaN gives 0.
int LayoutTruncateToInt(double x);

void LayoutFormatFloat(TString& out, float x);
void LayoutFormatInt(TString& out, long long n);

} // namespace JX
