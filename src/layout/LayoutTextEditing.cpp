/*
 * Applies typed characters to the text field an animation is editing and, on Enter, moves on as a
 * form does. Update finds the edited string (the item's text or a '$' variable) and lets
 * ConsumeTypedCharacter copy the shared edit buffer into it. It then caps the string's length.
 * MoveOn picks the next field, or presses the primary button.
 */
#include "layout/LayoutTextEditing.h"

#include "core/NameHash.h"
#include "layout/Layout.h"
#include "layout/LayoutTextInput.h"
#include "layout/Layout_Events.h"

namespace JX {

namespace {

constexpr uint32_t shortcutPrimary = nameHash("primary");

// A field can take text when it has a layout item, a positive maximum length, can take the focus,
// is not disabled and is visible.
bool TakesText(const Layout_AnimationItem& candidate)
{
    return candidate.item && candidate.editable > 0 && candidate.canFocus && !candidate.IsDisabled()
        && candidate.current.alpha.value > 0.0f;
}

// Enter in a text field moves on as on a form: to the next text field, edited at once, and from
// the last one to the layout's primary button, which it presses.
void MoveOn(Layout_Animation& animation, const Layout_AnimationItem& field)
{
    // after turns true only once the field itself has been passed. The search therefore starts
    // with the item after it in update order and never returns the field.
    bool after = false;
    for (Layout_AnimationItem* candidate : animation.items) {
        if (after && TakesText(*candidate)) {
            animation.focusedItem = candidate;
            animation.SetTextEditItem(candidate);
            return;
        }
        after = after || candidate == &field;
    }
    const auto& order = animation.drawOrder;
    // The drawing order is searched from its end, so the topmost clickable primary button is the
    // one pressed.
    for (size_t k = order.count(); k-- > 0;) {
        if (order[k]->item && order[k]->shortcut == shortcutPrimary && order[k]->IsClickable()) {
            animation.focusedItem = order[k];
            order[k]->FireEvent(LayoutEvent_Click);
            return;
        }
    }
}

} // namespace

bool LayoutTextEditing::ConsumeTypedCharacter(LayoutTextInput& textInput, TString& target)
{
    if (!textInput.active)
        return false;
    // Clearing pending makes each typed character apply once. Enter (10 or 13) lies outside 32 to
    // 126, so it is never appended.
    const char c = textInput.pending;
    textInput.pending = 0;
    if (c == backspace)
        textInput.buffer.dropLast(1);
    else if (c >= 32 && c <= 126)
        textInput.buffer.append(c);
    target = textInput.buffer;
    return c == '\n' || c == '\r';
}

void LayoutTextEditing::Update(Layout_Animation& animation)
{
    Layout_AnimationItem* editing = animation.textEditItem;
    if (!editing || !editing->item)
        return;
    Layout_Item& item = *editing->item;
    TString& target
        = item.text[0] == '$' ? animation.layout->GetVariable(nameHash(item.text.c_str() + 1)) : item.text;
    LayoutTextInput& textInput = LayoutTextInput::instance();
    if (ConsumeTypedCharacter(textInput, target)) {
        // Editing is cleared first so that text input is switched off when there is no next field.
        // MoveOn may then start it again on the next field.
        animation.SetTextEditItem(nullptr);
        MoveOn(animation, *editing);
        return;
    }
    const size_t limit = static_cast<size_t>(editing->editable);
    // Example: with a limit of 8, a nine-character text is cut to 8. The buffer is reset to match,
    // so further typing builds on the shortened text.
    if (target.length() >= limit) {
        target.truncateAt(limit);
        textInput.buffer = target;
    }
}

} // namespace JX
