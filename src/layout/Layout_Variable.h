// Layout_Variable: one named text variable of a layout, also used as the
// assignment record of keys and events (name = target, value = text to assign).
// Layout_VariableTable: the layout's fixed table of 256 variables sorted by name
// hash. Both owned by value by their layout, key or event; user-interface thread only.
#pragma once

#include "core/TString.h"

#include <cstdint>

namespace JX {

struct Layout_Variable {
    // Name hash of the full name, including a leading "!".
    uint32_t name = 0;
    TString value;
    TString defaultValue;
    // The name begins with "!": as an assignment record it sends an item command.
    bool command = false;
    // For assignment records held by keys: the table slot last written, or null.
    Layout_Variable* cache = nullptr;

    // Names the record (hash and command flag) and sets its text.
    void Set(const char* variableName, const char* text);
};

class Layout_VariableTable {
public:
    static constexpr uint32_t capacity = 256;

    Layout_VariableTable() = default;
    Layout_VariableTable(const Layout_VariableTable&) = delete;
    Layout_VariableTable& operator=(const Layout_VariableTable&) = delete;

    // The slot of that hash, or null; remembers the index found.
    Layout_Variable* Find(uint32_t hash);
    // Finds the slot, or inserts an empty one in hash order (created := true).
    // Null when the table is full: the variable is refused.
    Layout_Variable* FindOrCreate(uint32_t hash, bool& created);

    // Removes every variable.
    void Clear();
    // Every value := its default; every slot's cache cleared.
    void ResetValues();
    void ClearCaches();

    uint32_t Count() const { return count_; }
    Layout_Variable& At(uint32_t index) { return slots_[index]; }
    const Layout_Variable& At(uint32_t index) const { return slots_[index]; }

    // An empty text handed out in place of a refused variable; writes to it go nowhere.
    TString& Scratch();

private:
    Layout_Variable slots_[capacity];
    uint32_t count_ = 0;
    uint32_t lastIndex_ = 0;
    TString scratch_;
};

} // namespace JX
