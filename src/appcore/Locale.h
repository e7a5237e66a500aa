// Locale: a table of texts by the name hash of their keys, sorted on demand
// for binary search, and the translation of texts that name a key with '%'.
// Owned by value (the text manager derives from it); user-interface thread only.
#pragma once

#include "core/Array.h"
#include "core/TString.h"

#include <cstdint>

namespace JX {

struct LocaleString {
    uint32_t hash;
    TString text;
};

class Locale {
public:
    // The first character of a text that names a key; doubled, it stands for itself.
    static constexpr char keyMarker = '%';

    // Reads the text file of a language from the resource folder: the base name
    // without a trailing ".xml", then "_" + code + ".xml" ("locale.xml", "en" →
    // locale_en.xml). An unreadable file (or a code that is no plain word) clears
    // the table; a damaged sealed file leaves it as it was. Both give false.
    [[nodiscard]] bool loadFile(const char* baseName, const char* code);
    // The name loadFile reads; false (out empty) when the code is not a plain word.
    static bool fileNameFor(const char* baseName, const char* code, TString& out);

    // Replaces the text of a key, or adds it.
    void add(uint32_t hash, const char* text);
    // A variant of the texts (a plain word, or empty for none): a key "name" then reads the
    // text of "name_variant" where there is one ("pad": the texts that name a game
    // controller's buttons instead of keys).
    void setVariant(const char* variant);
    const char* variant() const { return variant_; }

    // The text of the key (of its variant, where it has one); the shared empty string when
    // there is none.
    const TString& textOf(const char* name);
    const TString& textOfHash(uint32_t hash);
    // The text itself unless it starts with '%'; "%%..." gives the text without
    // its first character, "%key" the text of the key.
    const TString& translate(const TString& text);
    void clear();

    size_t count() const { return strings_.count(); }
    // False from an addition until the next lookup sorts the table.
    bool isSorted() const { return !unsorted_; }

private:
    void sortIfNeeded();
    // The index of the key, or count() when it is absent.
    size_t indexOf(uint32_t hash) const;
    // The text of the name hash, or null when there is none.
    const TString* find(uint32_t hash);

    Array<LocaleString*, DeletePolicy_Delete> strings_;
    bool unsorted_ = false;
    TString escaped_;
    // Kept without allocation, so that a lookup never allocates.
    static constexpr size_t variantCapacity = 16;
    char variant_[variantCapacity] = {};
};

} // namespace JX
