/*
 * Holds the single shared typing state: Begin loads the buffer and switches input on, End switches
 * it off, and both drop any pending character.
 */
#include "layout/LayoutTextInput.h"

namespace JX {

LayoutTextInput& LayoutTextInput::instance()
{
    static LayoutTextInput state;
    return state;
}

void LayoutTextInput::Begin(const TString& target)
{
    active = true;
    pending = 0;
    buffer = target;
}

void LayoutTextInput::End()
{
    active = false;
    pending = 0;
}

} // namespace JX
