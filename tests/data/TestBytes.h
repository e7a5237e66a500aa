// Byte-string helpers for the data tests: build strings from byte values and
// compare TString contents as std::string.
#pragma once

#include "core/TString.h"

#include <initializer_list>
#include <string>

inline std::string str(const JX::TString& text)
{
    return std::string(text.data(), text.length());
}

inline JX::TString tstr(const std::string& s)
{
    JX::TString text;
    text.assign(s.data(), s.size());
    return text;
}

// bytes({0x02, 'a', 0xFC}): a string of the given byte values, zeros included.
inline std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int value : values)
        s += static_cast<char>(value);
    return s;
}
