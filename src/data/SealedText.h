// The sealed text container: a text scrambled with the key of SealKey,
// optionally compressed, escaped so it holds no zero byte, and followed by a
// checksum and a magic trailer. Readers unseal every file, so plain and sealed
// files read the same way. Free functions; the forms without a key use the shared
// key of SealKey (user-interface thread only), the forms with one any thread.
#pragma once

#include "core/TString.h"

namespace JX {

// Replaces the text with its sealed form; false (text unchanged) when memory ran out
// or a text to compress is larger than maxUncompressedSize.
bool seal(TString& text, bool compress);
bool seal(TString& text, bool compress, const TString& key);

// Replaces a sealed text with its plain form. A text without the trailer is
// plain and stays as it is (true). A damaged text gives false and stays as it is.
[[nodiscard]] bool unseal(TString& text);
[[nodiscard]] bool unseal(TString& text, const TString& key);

// True when the text ends with the container's trailer (a sealed text, intact or not).
bool hasSealTrailer(const TString& text);

} // namespace JX
