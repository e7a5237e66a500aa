// ScoreNameCut: shortens the name of a score row until the name and its score fit side by
// side in the row (480 pixels), keeping at least five characters. Free functions over a
// width measure the caller provides; user-interface thread only.
#pragma once

#include "core/TString.h"

namespace Tolvik {

// The width of a text in pixels as the row's font draws it.
class TextWidth {
public:
    virtual ~TextWidth() = default;
    virtual float width(const char* text) = 0;
};

// A score row's room for name and score together, in pixels.
constexpr float score_row_width = 480.0f;
// A cut name keeps at least this many characters before its "...".
constexpr size_t score_name_min_characters = 5;

// Number of characters (UTF-8 code points) of the text.
size_t character_count(const char* text);

// When name and score together are score_row_width or wider and the name has more than five
// characters, the name becomes its longest prefix of at least five characters that, followed by
// "...", fits beside the score (five characters and "..." when none fits). A cut never splits a
// character. scratch is working room, kept by the caller so that rows cut every frame allocate
// nothing.
void cut_name_to_fit(JX::TString& name, float score_width, TextWidth& measure, JX::TString& scratch);

} // namespace Tolvik
