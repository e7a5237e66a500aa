// LocaleEntries: the keys of a text file by name, with their texts, in file order, for
// the tools and tests that check the files (the game itself looks texts up by hash
// through Locale). A stack object's result; any one thread.
#pragma once

#include <string>
#include <vector>

namespace JX {

struct LocaleEntry {
    std::string key;
    std::string text;
};

// Every key of a text file as LocaleFromXML reads it (conditional sections honoured,
// whitespace kept), empty texts and repeated keys included.
std::vector<LocaleEntry> readLocaleEntries(const char* fileText);

} // namespace JX
