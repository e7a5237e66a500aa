// SealKey: the process-wide scrambling key of the sealed text container. It
// holds the game's file key until something else is set; ScopedSealKey swaps
// in another key (the online query key) for one scope. User-interface thread only.
#pragma once

#include "core/TString.h"

namespace JX {

class SealKey {
public:
    // The key of the game's sealed data files. It is part of the file format,
    // not a secret: changing it makes every existing save unreadable.
    static constexpr const char* fileKey = "PtYgj-mUh%Bel31iEl?2h^pCh~YgCf@rL1s=p~N@";
    // The default key of online score queries, shared by the game and the score
    // server; both let a setting or option replace it.
    static constexpr const char* defaultQueryKey = "vqzmhtrkwla";

    static const TString& current();
    static void set(const char* key);
};

class ScopedSealKey {
public:
    explicit ScopedSealKey(const char* key);
    ~ScopedSealKey();
    ScopedSealKey(const ScopedSealKey&) = delete;
    ScopedSealKey& operator=(const ScopedSealKey&) = delete;

private:
    TString previous_;
};

} // namespace JX
