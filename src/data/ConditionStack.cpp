/*
 * Each slot holds its section's activity, which is the AND of the slot below and the section's
 * condition; slot 0 stays true.
 */
#include "data/ConditionStack.h"

namespace JX {

void ConditionStack::push(bool condition)
{
    // The tenth push overflows, because pushes one to nine fill slots 1 to 9.
    if (top_ + 1 >= slotCount || overflow_ > 0) {
        ++overflow_;
        return;
    }
    slots_[top_ + 1] = slots_[top_] && condition;
    ++top_;
}

void ConditionStack::pop()
{
    if (overflow_ > 0)
        --overflow_;
    else if (top_ > 0)
        --top_;
}

void ConditionStack::clear()
{
    for (bool& slot : slots_)
        slot = false;
    slots_[0] = true;
    top_ = 0;
    overflow_ = 0;
}

} // namespace JX
