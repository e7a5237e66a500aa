/*
 * Stores each pair as a heap entry owned by the array, copying key and value by length, and finds
 * keys by a linear search that returns the first entry whose key matches ignoring case.
 */
#include "core/StringPairs.h"

#include <cstring>
#include <new>

namespace JX {

bool StringPairs::add(const char* key, const char* value)
{
    // A null key or value is copied as length 0.
    return add(key, key ? std::strlen(key) : 0, value, value ? std::strlen(value) : 0);
}

bool StringPairs::add(const char* key, size_t keyLength, const char* value, size_t valueLength)
{
    // Non-throwing new, so running out of memory gives false instead of an exception.
    auto* entry = new (std::nothrow) StringPairs_Entry;
    if (!entry)
        return false;
    entry->key.assign(key, keyLength);
    entry->value.assign(value, valueLength);
    // A zero result from append counts as failure; the entry is deleted here because the array did
    // not take it.
    if (entries_.append(entry) == 0) {
        delete entry;
        return false;
    }
    return true;
}

const StringPairs_Entry* StringPairs::find(const char* name, size_t length) const
{
    for (const StringPairs_Entry* entry : entries_)
        if (entry->key.equalsNoCase(name, length))
            return entry;
    return nullptr;
}

const TString& StringPairs::valueOf(const char* name) const
{
    return valueOf(name, name ? std::strlen(name) : 0);
}

const TString& StringPairs::valueOf(const char* name, size_t length) const
{
    const StringPairs_Entry* entry = find(name, length);
    // Returns the shared empty string when nothing matches, so callers never get a null reference.
    return entry ? entry->value : TString::emptyString();
}

} // namespace JX
