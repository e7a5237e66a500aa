/*
 * Keeps the shared key in one function-local static that starts as the file key; ScopedSealKey
 * saves it, sets another, and restores it on destruction.
 */
#include "data/SealKey.h"

#include <utility>

namespace JX {

namespace {

TString& slot()
{
    static TString key(SealKey::fileKey);
    return key;
}

} // namespace

const TString& SealKey::current()
{
    return slot();
}

void SealKey::set(const char* key)
{
    slot() = key;
}

ScopedSealKey::ScopedSealKey(const char* key)
    : previous_(slot())
{
    SealKey::set(key);
}

ScopedSealKey::~ScopedSealKey()
{
    slot() = std::move(previous_);
}

} // namespace JX
