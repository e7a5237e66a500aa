// The text preprocessor of layout and particle-effect files: inserts included
// files, collects the definitions written between #define and #enddef and
// replaces every use of a defined name by its body, with positional arguments.
// Free functions; the definitions live only for one expansion. User-interface thread.
#pragma once

#include "core/TString.h"
#include "data/SourceMap.h"

#include <cstddef>

namespace JX {

// Reads an included file by name into out (plain text); false when it cannot be read.
using MacroIncludeReader = bool (*)(const char* name, TString& out);

// Reads from the resource slot and unseals; a missing or damaged file gives false.
[[nodiscard]] bool readResourceInclude(const char* name, TString& out);

// Bounds that keep a file whose definitions expand themselves (directly or through
// others) or whose includes include themselves from running away. Expansion stops
// at the first bound reached and the text keeps what was produced until then.
// The work allowed grows with the bytes read: real layouts take about twelve bytes of
// work per byte and a few uses, far below the bound, while a short text built to grow
// stops after little work instead of expanding to megabytes.
struct MacroLimits {
    static constexpr size_t maxIncludes = 128;
    static constexpr size_t maxPasses = 32;
    static constexpr size_t maxLength = 1u << 20;
    // Bytes searched and instantiated for uses over all passes and definitions, each use
    // counting useWork bytes more, may reach this many per byte of the text and of every
    // file it includes.
    static constexpr size_t workPerByte = 256;
    static constexpr size_t useWork = 256;
};

// Rewrites the text in place: includes first, then definitions, then uses.
// The text is always usable afterwards. With a map, records where each part of the result
// came from, and an include that cannot be read is reported to the diagnostics sink.
void expandMacros(TString& text, MacroIncludeReader readInclude = readResourceInclude, SourceMap* map = nullptr);

} // namespace JX
