// StringPairs: ordered key/value strings, such as the attributes of an XML
// element. Insertion order, duplicates kept; lookups ignore case but require
// the same length. Owned by value; single-threaded.
#pragma once

#include "core/Array.h"
#include "core/TString.h"

namespace JX {

struct StringPairs_Entry {
    TString key;
    TString value;
};

class StringPairs {
public:
    // Adds a copy of the key and value; false when memory ran out.
    bool add(const char* key, const char* value);
    bool add(const char* key, size_t keyLength, const char* value, size_t valueLength);

    // The value of the first entry whose key equals name ignoring case; the shared empty string otherwise.
    const TString& valueOf(const char* name) const;
    const TString& valueOf(const char* name, size_t length) const;
    // The first entry with that key, or null.
    const StringPairs_Entry* find(const char* name, size_t length) const;

    size_t count() const { return entries_.count(); }
    const StringPairs_Entry& at(size_t index) const { return *entries_[index]; }
    void clear() { entries_.clear(); }

private:
    Array<StringPairs_Entry*, DeletePolicy_Delete> entries_;
};

} // namespace JX
