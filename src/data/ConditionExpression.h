// Evaluation of the expressions of conditional sections in data files, such as
// "large_screen|xlarge_screen" or "!desktop". Free function over the installed
// ConditionSource; user-interface thread only.
#pragma once

#include "core/TString.h"
#include "data/ConditionSource.h"

namespace JX {

// Terms joined by '&' or '+' (and) and ',' or '|' (or), applied strictly left
// to right starting from true; a term starting with '!' is negated. A term
// that names no known condition is true when the whole expression, read as a
// number, is not 0 and the longer window side is at least that number.
bool evaluateCondition(const TString& expression, const ConditionSource& source);

} // namespace JX
