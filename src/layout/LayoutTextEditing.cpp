#include "layout/LayoutTextEditing.h"

#include "core/NameHash.h"
#include "layout/Layout.h"
#include "layout/LayoutTextInput.h"

namespace JX {

bool LayoutTextEditing::ConsumeTypedCharacter(LayoutTextInput& textInput, TString& target)
{
    if (!textInput.active)
        return false;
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
        animation.SetTextEditItem(nullptr);
        return;
    }
    const size_t limit = static_cast<size_t>(editing->editable);
    if (target.length() >= limit) {
        target.truncateAt(limit);
        textInput.buffer = target;
    }
}

} // namespace JX
