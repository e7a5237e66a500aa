// Escaping of text written into the attribute values of our XML-like data
// files, so that the reader gives every value back unchanged. Pure function;
// any thread.
#pragma once

#include "core/TString.h"

namespace JX {

// Appends value for use between double quotes: markup characters as named
// entities, control characters (which the reader would turn into spaces) as
// numeric ones. The value ends at its first NUL.
void appendXmlEscaped(TString& out, const TString& value);

} // namespace JX
