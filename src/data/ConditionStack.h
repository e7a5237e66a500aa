// ConditionStack: the open conditional sections of one XML reader, as a stack
// of "is this part of the document active" flags over a permanent true base.
// Owned by its reader; used by the reader's thread only.
#pragma once

#include <cstddef>

namespace JX {

class ConditionStack {
public:
    // Nine sections may be open at once above the base slot.
    static constexpr size_t slotCount = 10;

    ConditionStack() { clear(); }

    // Opens a section: active when the enclosing one is active and the condition holds.
    // Sections nested deeper than the slots allow are inactive and still counted, so
    // their ends close them and not an enclosing section.
    void push(bool condition);
    // Opens a section that is active exactly when the enclosing one is.
    void pushUnchanged() { push(true); }
    // Closes the innermost section; nothing when none is open.
    void pop();
    bool isActive() const { return overflow_ == 0 && slots_[top_]; }
    size_t depth() const { return top_ + overflow_; }
    void clear();

private:
    bool slots_[slotCount];
    size_t top_ = 0;
    size_t overflow_ = 0;
};

} // namespace JX
