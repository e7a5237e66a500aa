// format_with_argument: fills the one "%s" of a text from the language file. The text is
// outside data, so it is never handed to printf. Stateless; any thread.
#pragma once

#include "core/TString.h"

namespace Tolvik {

// out = format with its first "%s" replaced by argument and "%%" by "%"; any other "%" is
// copied as it is, and a format without "%s" is copied whole.
void format_with_argument(JX::TString& out, const char* format, const char* argument);

} // namespace Tolvik
