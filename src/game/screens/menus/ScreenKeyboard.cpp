#include "game/screens/menus/ScreenKeyboard.h"

#include "app/GameManager.h"
#include "appcore/Input.h"
#include "appcore/LocaleManager.h"
#include "core/NameHash.h"
#include "layout/Layout.h"
#include "layout/LayoutTextInput.h"
#include "layout/Layout_Animation.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace Tolvik {

namespace {
constexpr uint32_t typed = JX::nameHash("typed");
constexpr uint32_t shift_on = JX::nameHash("shift_lit");
constexpr uint32_t shown_text = JX::nameHash("text");
constexpr uint32_t field_name = JX::nameHash("field_name");
constexpr uint32_t hint = JX::nameHash("hint");

// The keys when the player's language gives none of its own; the shifted top row types the
// signs a mail address may hold.
constexpr char english_rows[] = "1234567890qwertyuiopasdfghjkl@zxcvbnm.-_";
constexpr char shifted_digits[] = "!#$%&'*+=?";
static_assert(sizeof english_rows == ScreenKeyboard::key_count + 1);
static_assert(sizeof shifted_digits == ScreenKeyboard::columns + 1);

// The captions of the four wide keys and the line under the keys, from the text table (whose
// "pad" variants name the controller's buttons).
struct Caption {
    uint32_t variable;
    const char* key;
};
constexpr Caption captions[] = {
    {JX::nameHash("shift_label"), "keyboard_shift"},
    {JX::nameHash("space_label"), "keyboard_space"},
    {JX::nameHash("delete_label"), "keyboard_delete"},
    {JX::nameHash("done_label"), "keyboard_done"},
    {hint, "keyboard_hint"},
};

bool is_pad(const JX::Input& input)
{
    return input.lastDevice() == JX::Input::Device::Pad;
}

uint32_t hash_of(const char* format, const char* name)
{
    char text[64];
    std::snprintf(text, sizeof text, format, name);
    return JX::nameHash(text);
}
} // namespace

ScreenKeyboard::ScreenKeyboard()
    : StateWithButtons(id)
{
    flags |= Flag_Modal;
}

bool ScreenKeyboard::Enter()
{
    const bool loaded
        = LoadLayouts("layout_enter_sub.xml", "layout_keyboard.xml", "layout_exit_sub.xml", nullptr, nullptr);
    shift_ = false;
    const JX::GameState* parent = Parent();
    JX::Layout* field_layout = parent ? parent->GetLayout(Slot_Main) : nullptr;
    text_ = field_ && field_layout ? field_layout->GetVariable(field_->variable) : JX::TString();
    write_texts();
    show_text();
    return StateWithButtons::Enter() && loaded;
}

void ScreenKeyboard::write_texts()
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    const char* rows = locale->textOf("keyboard_rows").c_str();
    if (std::strlen(rows) != key_count)
        rows = english_rows;
    for (size_t k = 0; k < key_count; ++k) {
        keys_[k] = rows[k];
        shifted_[k] = k < columns ? shifted_digits[k]
                                  : static_cast<char>(std::toupper(static_cast<unsigned char>(rows[k])));
        char name[8];
        std::snprintf(name, sizeof name, "key%zu", k);
        const char caption[2] = {shift_ ? shifted_[k] : keys_[k], 0};
        layout->GetVariable(name) = caption;
    }
    pad_texts_ = is_pad(manager->GetInput());
    for (const Caption& caption : captions)
        layout->GetVariable(caption.variable) = locale->textOf(caption.key);
    if (field_)
        layout->GetVariable(field_name) = locale->textOf(field_->label_key);
    layout->SetVariableInt(shift_on, shift_ ? 1 : 0);
}

void ScreenKeyboard::Update()
{
    StateWithButtons::Update();
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    // The captions name the keys or the controller's buttons, whichever the player used last.
    if (is_pad(manager->GetInput()) != pad_texts_)
        write_texts();
    if (const GameState* parent = Parent();
        !parent || parent->Children().IsSwitching() || switching_screens())
        return;
    const int key = layout->GetVariable(typed).toInt();
    if (key == 0)
        return;
    layout->SetVariableInt(typed, 0);
    press(key);
}

void ScreenKeyboard::press(int key)
{
    if (key >= 1 && key <= static_cast<int>(key_count)) {
        const size_t k = static_cast<size_t>(key - 1);
        if (field_ && text_.length() < field_->limit)
            text_.append(shift_ ? shifted_[k] : keys_[k]);
        // Shift holds for one character, as on a phone.
        if (shift_) {
            shift_ = false;
            write_texts();
        }
    } else if (key == key_shift) {
        shift_ = !shift_;
        write_texts();
    } else if (key == key_space) {
        if (field_ && text_.length() < field_->limit)
            text_.append(' ');
    } else if (key == key_delete) {
        text_.dropLast(1);
    } else if (key == key_done) {
        close();
        return;
    }
    show_text();
}

void ScreenKeyboard::show_text()
{
    JX::Layout* layout = main_layout();
    if (!layout || !field_)
        return;
    // The underline marks where the next character goes while there is room for one.
    JX::TString& shown = layout->GetVariable(shown_text);
    shown = text_;
    if (text_.length() < field_->limit)
        shown.append('_');
    if (GameState* parent = Parent())
        if (JX::Layout* field_layout = parent->GetLayout(Slot_Main))
            field_layout->GetVariable(field_->variable) = text_;
}

const KeyboardField* ScreenKeyboard::chosen_field(
    JX::Layout& layout, const JX::Input& input, const KeyboardField* fields, size_t count)
{
    JX::LayoutTextInput& text_input = JX::LayoutTextInput::instance();
    if (!is_pad(input) || text_input.systemKeyboard || !layout.current)
        return nullptr;
    JX::Layout_Animation& animation = *layout.current;
    const JX::Layout_AnimationItem* editing = animation.textEditItem;
    // A with the focus on a field: its click; A while a field is edited (as it is when the
    // screen starts on it): the Enter that would end the typing.
    const bool confirmed = text_input.pending == '\n' || text_input.pending == '\r';
    for (size_t i = 0; i < count; ++i) {
        const KeyboardField& field = fields[i];
        const uint32_t click = hash_of("%s_click", field.variable);
        const bool clicked = layout.HasVariable(click) && layout.GetVariable(click).toInt() != 0;
        const bool edited = confirmed && editing && editing->item && editing->item->text[0] == '$'
            && std::strcmp(editing->item->text.c_str() + 1, field.variable) == 0;
        if (!clicked && !edited)
            continue;
        layout.SetVariableInt(click, 0);
        animation.SetTextEditItem(nullptr);
        return &field;
    }
    return nullptr;
}

} // namespace Tolvik
