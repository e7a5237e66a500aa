// LayoutTextEditing: typing into the text field of an animation. Each frame
// the field being edited takes the one character the window stored (Backspace
// deletes, printable ASCII is appended, Enter ends editing and moves on to the
// next text field, or from the last one presses the primary button) and is kept
// to its maximum length. Stateless; user-interface thread only.
#pragma once

#include "core/TString.h"

namespace JX {

class Layout_Animation;
struct LayoutTextInput;

class LayoutTextEditing {
public:
    static constexpr char backspace = 8;

    // While text input is active: applies the pending character to the edit
    // buffer and copies the buffer into target; true when the character was
    // Enter (LF or CR). The pending character is gone afterwards.
    static bool ConsumeTypedCharacter(LayoutTextInput& textInput, TString& target);

    // The text-edit step of drawing an animation: the item's text (or the
    // variable its "$name" text shows) receives the typed character.
    static void Update(Layout_Animation& animation);
};

} // namespace JX
