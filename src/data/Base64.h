// Base64 with the standard alphabet and '=' padding, and its URL form
// ('-' and '_' for '+' and '/', padding kept). Free functions; any thread.
#pragma once

#include "core/TString.h"

#include <cstddef>

namespace JX {

TString base64Encode(const void* bytes, size_t size);
TString base64UrlEncode(const void* bytes, size_t size);

// Replaces out with the decoded bytes; false (out unchanged) for text that is
// not padded base64 of the chosen alphabet.
bool base64Decode(const char* text, size_t length, TString& out);
bool base64UrlDecode(const char* text, size_t length, TString& out);

} // namespace JX
