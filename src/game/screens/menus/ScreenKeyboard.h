// ScreenKeyboard: a keyboard drawn on the screen ("layout_keyboard.xml") for typing into a text
// field with a game controller alone (or the mouse, or the arrows and Enter): rows of keys in
// the player's language, shift, space, delete and done. What is typed goes straight into the
// parent's field, which keeps it as if it had been typed there. Registered with and owned by
// the screen whose fields it types into; user-interface thread only.
#pragma once

#include "core/TString.h"
#include "game/screens/base/StateWithButtons.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace JX {
class Input;
} // namespace JX

namespace Tolvik {

// A text field the keyboard can type into: the parent layout's variable, its room, and the
// text that names it.
struct KeyboardField {
    const char* variable;
    size_t limit;
    const char* label_key;
};

class ScreenKeyboard final : public StateWithButtons {
public:
    static constexpr int id = screen_keyboard;
    // Four rows of ten keys that type; the layout's "typed" holds the key pressed (1 and up).
    static constexpr size_t rows = 4;
    static constexpr size_t columns = 10;
    static constexpr size_t key_count = rows * columns;
    enum Command : int { key_shift = key_count + 1, key_space, key_delete, key_done };

    ScreenKeyboard();

    // The field of the parent's main layout to type into on the next visit.
    void edit(const KeyboardField& field) { field_ = &field; }

    bool Enter() override;
    void Update() override;

    // The field of these to type on the keyboard, when the player has just chosen one with a
    // game controller (its typing in the layout ends) and the system offers no keyboard of its
    // own; null otherwise. Called before the layout takes this frame's input.
    static const KeyboardField* chosen_field(
        JX::Layout& layout, const JX::Input& input, const KeyboardField* fields, size_t count);

private:
    // The keys' captions in the player's language, shifted or not, and the texts that name the
    // controller's buttons or the keys, whichever the player used last.
    void write_texts() override;
    void press(int key);
    // The parent's field and the line at the top, with the place the next character goes.
    void show_text();

    const KeyboardField* field_ = nullptr;
    JX::TString text_;
    // The characters of the keys, row after row, and of the shifted keys.
    std::array<char, key_count> keys_ {};
    std::array<char, key_count> shifted_ {};
    bool shift_ = false;
    bool pad_texts_ = false;
};

} // namespace Tolvik
