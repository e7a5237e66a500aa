/*
 * Parses layout texts as floats or integers with the C library readers, clamps integers into the
 * int range, and writes numbers back through TString::format. The text-to-float wrapper goes
 * through the one float reader.
 */
#include "layout/LayoutNumbers.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace JX {

float LayoutReadFloat(const char* text, const char** end)
{
    // A null text reads as 0, and end is set to null.
    if (!text) {
        if (end)
            *end = text;
        return 0.0f;
    }
    char* stop = nullptr;
    const float value = std::strtof(text, &stop);
    if (end)
        *end = stop;
    return value;
}

float LayoutTextToFloat(const char* text)
{
    return LayoutReadFloat(text, nullptr);
}

int LayoutTextToInt(const char* text)
{
    if (!text)
        return 0;
    const long long n = std::strtoll(text, nullptr, 10);
    // Values beyond the int range saturate; for example "3000000000" gives INT_MAX.
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return static_cast<int>(n);
}

int LayoutTruncateToInt(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (x <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(x);
}

void LayoutFormatFloat(TString& out, float x)
{
    out.format("%f", static_cast<double>(x));
}

void LayoutFormatInt(TString& out, long long n)
{
    out.format("%lld", n);
}

} // namespace JX
