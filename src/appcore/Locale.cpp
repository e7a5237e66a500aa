/*
 * Keeps texts as heap entries keyed by name hash, appended unsorted and sorted by hash at the
 * first lookup after an addition. While the table is unsorted, indexOf scans linearly, so add can
 * still find duplicates; once sorted, it binary-searches. loadFile builds a file name from a
 * checked code, reads and unseals the resource, then clears the table and refills it through
 * LocaleFromXML. textOf tries the variant key first and falls back to the plain key.
 */
#include "appcore/Locale.h"

#include "appcore/LocaleFromXML.h"
#include "core/NameHash.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "data/SealedText.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace JX {

namespace {

// Codes of 1 to 15 characters are accepted.
constexpr size_t maxCodeLength = 15;
// Ranges with fewer elements are left to insertionSort.
constexpr ptrdiff_t shortestPartitioned = 5;

// A language code names a file, so it may hold only letters, digits, '_' and '-'.
bool isPlainCode(const char* code)
{
    // A null code counts as empty and is refused, like one longer than 15 characters.
    const size_t length = code ? std::strlen(code) : 0;
    if (length == 0 || length > maxCodeLength)
        return false;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '_' && c != '-')
            return false;
    }
    return true;
}

bool lessByHash(const LocaleString* a, const LocaleString* b)
{
    return a->hash < b->hash;
}

// Quicksort with a median-of-three pivot that leaves ranges shorter than five
// alone; the final insertion pass finishes them cheaply.
void quicksort(LocaleString** items, ptrdiff_t low, ptrdiff_t high)
{
    while (high - low + 1 >= shortestPartitioned) {
        const ptrdiff_t middle = low + (high - low) / 2;
        // Orders low, middle and high so that middle holds their median: hashes 9, 2, 5 become 2,
        // 5, 9 with pivot 5.
        if (lessByHash(items[middle], items[low]))
            std::swap(items[middle], items[low]);
        if (lessByHash(items[high], items[low]))
            std::swap(items[high], items[low]);
        if (lessByHash(items[high], items[middle]))
            std::swap(items[high], items[middle]);
        const uint32_t pivot = items[middle]->hash;
        ptrdiff_t i = low;
        ptrdiff_t j = high;
        // The median-of-three leaves items[low] <= pivot <= items[high], which stops both inner
        // scans inside the range; equal hashes may end up on either side.
        while (i <= j) {
            while (items[i]->hash < pivot)
                ++i;
            while (items[j]->hash > pivot)
                --j;
            if (i <= j)
                std::swap(items[i++], items[j--]);
        }
        // Recurse into the smaller part so the stack stays logarithmic.
        if (j - low < high - i) {
            quicksort(items, low, j);
            low = i;
        } else {
            quicksort(items, i, high);
            high = j;
        }
    }
}

void insertionSort(LocaleString** items, size_t count)
{
    // Quicksort leaves only runs of at most four unordered entries, each between runs already in
    // order, so every entry moves just a few places here.
    for (size_t i = 1; i < count; ++i) {
        LocaleString* item = items[i];
        size_t j = i;
        for (; j > 0 && lessByHash(item, items[j - 1]); --j)
            items[j] = items[j - 1];
        items[j] = item;
    }
}

} // namespace

bool Locale::fileNameFor(const char* baseName, const char* code, TString& out)
{
    out.clear();
    if (!baseName || !isPlainCode(code))
        return false;
    out = baseName;
    const size_t length = out.length();
    // The ".xml" suffix is dropped only when it ends the name: "locale.xml" and "fr" give
    // locale_fr.xml, and "texts" and "fr" give texts_fr.xml.
    if (length >= 4 && std::strcmp(out.c_str() + length - 4, ".xml") == 0)
        out.truncateAt(length - 4);
    out.appendFormat("_%s.xml", code);
    return true;
}

bool Locale::loadFile(const char* baseName, const char* code)
{
    TString name;
    if (!fileNameFor(baseName, code, name)) {
        clear();
        return false;
    }
    FileData file(name.c_str(), PathBuilder::Slot_Resources);
    if (!file.isLoaded()) {
        clear();
        return false;
    }
    // A failed unseal returns before clear, so the previous texts stay.
    if (!unseal(file.contents()))
        return false;
    // The table is emptied only once the file is known good; the reader then refills it through
    // add.
    clear();
    LocaleFromXML reader(*this);
    reader.parse(file.contents().c_str());
    return true;
}

void Locale::add(uint32_t hash, const char* text)
{
    // A repeated hash replaces the text in place, so the table holds one entry per hash.
    const size_t index = indexOf(hash);
    if (index < strings_.count()) {
        strings_[index]->text = text;
        return;
    }
    LocaleString* entry = new (std::nothrow) LocaleString {hash, text};
    if (!entry)
        return;
    // A zero from append counts as not stored, so the entry is deleted here.
    if (strings_.append(entry) == 0) {
        delete entry;
        return;
    }
    // The next lookup sorts the table; until then indexOf scans it linearly.
    unsorted_ = true;
}

void Locale::setVariant(const char* variant)
{
    const size_t length = variant ? std::strlen(variant) : 0;
    // A variant of 16 characters or more is ignored and the old one is kept; null or empty clears
    // it.
    if (length >= variantCapacity)
        return;
    std::memcpy(variant_, variant ? variant : "", length);
    variant_[length] = 0;
}

const TString& Locale::textOf(const char* name)
{
    if (variant_[0] != 0) {
        // Names longer than the room have no variant.
        char key[128];
        // "deal" with variant "pad" looks up "deal_pad"; a key of 128 bytes or more skips straight
        // to the plain name.
        const int length = std::snprintf(key, sizeof key, "%s_%s", name, variant_);
        if (length > 0 && static_cast<size_t>(length) < sizeof key) {
            if (const TString* text = find(nameHash(key)))
                return *text;
        }
    }
    return textOfHash(nameHash(name));
}

const TString& Locale::textOfHash(uint32_t hash)
{
    const TString* text = find(hash);
    return text ? *text : TString::emptyString();
}

const TString* Locale::find(uint32_t hash)
{
    // Lookups may sort the table, which is why find is not const.
    sortIfNeeded();
    const size_t index = indexOf(hash);
    return index < strings_.count() ? &strings_[index]->text : nullptr;
}

const TString& Locale::translate(const TString& text)
{
    if (text[0] != keyMarker)
        return text;
    // "%%50" gives "%50" in escaped_, which every escaped text shares, so the reference holds only
    // until the next one.
    if (text[1] == keyMarker) {
        escaped_.assign(text.c_str() + 1, text.length() - 1);
        return escaped_;
    }
    return textOf(text.c_str() + 1);
}

void Locale::clear()
{
    strings_.clear();
    unsorted_ = false;
}

void Locale::sortIfNeeded()
{
    if (!unsorted_)
        return;
    // A count of 0 gives high -1, and the quicksort loop does not run.
    quicksort(strings_.begin(), 0, static_cast<ptrdiff_t>(strings_.count()) - 1);
    insertionSort(strings_.begin(), strings_.count());
    unsorted_ = false;
}

size_t Locale::indexOf(uint32_t hash) const
{
    const size_t count = strings_.count();
    // The linear scan returns the first match, which is the only one, since add replaces
    // duplicates.
    if (unsorted_) {
        for (size_t i = 0; i < count; ++i)
            if (strings_[i]->hash == hash)
                return i;
        return count;
    }
    size_t low = 0;
    size_t high = count;
    // A half-open search: for hashes 3, 7, 9, looking for 8 moves low to 2 at 7, then high to 2 at
    // 9, and returns 3, the count.
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const uint32_t found = strings_[middle]->hash;
        if (found == hash)
            return middle;
        if (found < hash)
            low = middle + 1;
        else
            high = middle;
    }
    return count;
}

} // namespace JX
