// SourceMap: where each part of a macro-expanded text came from, so that a reader of the
// expanded text can name the file, line and column an author wrote. A span copied from a
// file maps to that file's lines; a span a macro use produced maps to the place of the use.
// Owned by whoever expands (only when diagnostics are wanted); user-interface thread only.
#pragma once

#include "core/TString.h"
#include "data/Diagnostics.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace JX {

class SourceMap {
public:
    // The map of a text not yet expanded: all of it is file's own, from line 1.
    explicit SourceMap(const char* file);

    // Records that text[from, to) is being replaced by length bytes: the contents of the
    // file named includedFile (from its line 1), or, for null, text a macro produced at from.
    // text is the text before the replacement. Replacements made in one sweep over a text
    // are recorded from the last to the first.
    void replace(const TString& text, size_t from, size_t to, size_t length, const char* includedFile);

    // The place an offset of the expanded text came from.
    SourcePosition locate(std::string_view text, size_t offset) const;

private:
    struct Piece {
        size_t start; // offset in the current text
        size_t file; // index into files_
        size_t line;
        size_t column;
        bool copied; // false: every offset maps to line and column
    };

    const Piece& pieceAt(size_t offset) const;
    Piece continuation(std::string_view text, size_t offset) const;

    std::vector<TString> files_;
    std::vector<Piece> pieces_;
};

} // namespace JX
