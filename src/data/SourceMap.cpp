/*
 * Keeps a sorted list of pieces of the expanded text, each giving the file, line and column where
 * the piece starts and whether its characters were copied from that file. replace rebuilds the
 * list around a replaced span, and locate finds the piece holding an offset and walks its copied
 * characters to the exact line and column.
 */
#include "data/SourceMap.h"

#include <algorithm>

namespace JX {

SourceMap::SourceMap(const char* file)
{
    files_.emplace_back(file ? file : "");
    pieces_.push_back({0, 0, 1, 1, true});
}

const SourceMap::Piece& SourceMap::pieceAt(size_t offset) const
{
    auto after = std::upper_bound(pieces_.begin(), pieces_.end(), offset,
        [](size_t value, const Piece& piece) { return value < piece.start; });
    // Steps back from the first piece starting after offset; the first piece always starts at 0.
    return *(after == pieces_.begin() ? after : after - 1);
}

SourceMap::Piece SourceMap::continuation(std::string_view text, size_t offset) const
{
    Piece piece = pieceAt(offset);
    if (piece.copied) {
        const size_t end = std::min(offset, text.size());
        for (size_t i = std::min(piece.start, end); i < end; ++i) {
            const char c = text[i];
            // LF and a lone CR each end a line; a CR followed by LF counts once, at the LF.
            const bool lineBreak = c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
            if (lineBreak) {
                ++piece.line;
                piece.column = 1;
            } else {
                ++piece.column;
            }
        }
    }
    piece.start = offset;
    return piece;
}

void SourceMap::replace(const TString& text, size_t from, size_t to, size_t length, const char* includedFile)
{
    if (to < from)
        return;
    const std::string_view before(text.data(), text.length());
    Piece inserted = continuation(before, from);
    if (includedFile) {
        files_.emplace_back(includedFile);
        inserted = {from, files_.size() - 1, 1, 1, true};
    } else {
        inserted.copied = false;
    }
    // The position at to in the old text is where the text after the replacement resumes, now at
    // from + length.
    Piece rest = continuation(before, to);
    rest.start = from + length;

    std::vector<Piece> pieces;
    pieces.reserve(pieces_.size() + 2);
    // Pieces starting inside [from, to] are dropped: they belong to the replaced span or are
    // replaced by rest.
    for (const Piece& piece : pieces_)
        if (piece.start < from)
            pieces.push_back(piece);
    if (length > 0)
        pieces.push_back(inserted);
    pieces.push_back(rest);
    for (const Piece& piece : pieces_)
        if (piece.start > to) {
            pieces.push_back(piece);
            // Later pieces shift by the change in length: replacing [10, 20) with 5 bytes moves a
            // piece at 30 to 15.
            pieces.back().start = piece.start - (to - from) + length;
        }
    pieces_ = std::move(pieces);
}

SourcePosition SourceMap::locate(std::string_view text, size_t offset) const
{
    const Piece piece = continuation(text, offset);
    return {files_[piece.file].c_str(), piece.line, piece.column};
}

} // namespace JX
