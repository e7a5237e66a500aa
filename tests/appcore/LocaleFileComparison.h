// Compares the text files of two languages: the same keys, each once and with a
// text, and the same printf placeholders per key, in order and kind. Every
// difference is one line naming the key. Test code; one thread.
#pragma once

#include "appcore/LocaleEntries.h"

#include <string>
#include <vector>

namespace LocaleFiles {

using Entry = JX::LocaleEntry;

// The printf conversions of a text in order, each as its length modifier and
// conversion ("s", "u", "lld"); "%%" is a literal percent sign and no placeholder.
std::vector<std::string> placeholders(const std::string& text);

// One line per difference, in the order of the first file's keys, then the keys
// only the second file has:
//   KEY: only in FIRST / KEY: only in SECOND
//   KEY: twice in NAME / KEY: empty in NAME
//   KEY: placeholders "%s" in FIRST but "%u %s" in SECOND
std::vector<std::string> compare(const char* firstName, const std::vector<Entry>& first,
    const char* secondName, const std::vector<Entry>& second);

} // namespace LocaleFiles
