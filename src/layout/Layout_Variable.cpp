/*
 * Names variable records and keeps the layout's variable table: a fixed array of slots whose first
 * count_ entries stay sorted by name hash. Find tries the last index found, then binary-searches.
 * FindOrCreate inserts a new empty slot by shifting larger hashes up one place, and refuses when
 * all 256 slots are used. Clear, ResetValues and ClearCaches each walk only the used slots.
 */
#include "layout/Layout_Variable.h"

#include "core/NameHash.h"

#include <utility>

namespace JX {

void Layout_Variable::Set(const char* variableName, const char* text)
{
    // A null name hashes as the empty string and is never a command; the cache is dropped because
    // it belonged to the old name.
    name = nameHash(variableName ? variableName : "");
    command = variableName && variableName[0] == '!';
    value = text ? text : "";
    cache = nullptr;
}

Layout_Variable* Layout_VariableTable::Find(uint32_t hash)
{
    // The lastIndex_ < count_ check keeps a stale index from being read after Clear sets count_ to
    // 0.
    if (lastIndex_ < count_ && slots_[lastIndex_].name == hash)
        return &slots_[lastIndex_];
    uint32_t low = 0;
    uint32_t high = count_;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const uint32_t found = slots_[middle].name;
        if (found == hash) {
            lastIndex_ = middle;
            return &slots_[middle];
        }
        if (found < hash)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

Layout_Variable* Layout_VariableTable::FindOrCreate(uint32_t hash, bool& created)
{
    created = false;
    if (Layout_Variable* slot = Find(hash))
        return slot;
    // Refused with created left false, so a caller can tell a full table from an existing slot.
    if (count_ >= capacity)
        return nullptr;
    uint32_t index = count_;
    // For example, with hashes {10, 30, 50} and 20 inserted, 50 moves to index 3 and 30 to index
    // 2, the loop stops at 10, and the new slot lands at index 1.
    while (index > 0 && slots_[index - 1].name > hash) {
        Layout_Variable& to = slots_[index];
        Layout_Variable& from = slots_[index - 1];
        to.name = from.name;
        to.value = std::move(from.value);
        to.defaultValue = std::move(from.defaultValue);
        to.command = from.command;
        to.cache = from.cache;
        --index;
    }
    Layout_Variable& slot = slots_[index];
    slot.name = hash;
    slot.value.clear();
    slot.defaultValue.clear();
    slot.command = false;
    slot.cache = nullptr;
    ++count_;
    lastIndex_ = index;
    created = true;
    return &slot;
}

void Layout_VariableTable::Clear()
{
    for (uint32_t i = 0; i < count_; ++i) {
        slots_[i].value.release();
        slots_[i].defaultValue.release();
        slots_[i].command = false;
        slots_[i].cache = nullptr;
    }
    count_ = 0;
    lastIndex_ = 0;
}

void Layout_VariableTable::ResetValues()
{
    for (uint32_t i = 0; i < count_; ++i) {
        slots_[i].value = slots_[i].defaultValue;
        slots_[i].cache = nullptr;
    }
}

void Layout_VariableTable::ClearCaches()
{
    for (uint32_t i = 0; i < count_; ++i)
        slots_[i].cache = nullptr;
}

TString& Layout_VariableTable::Scratch()
{
    // Emptied on each call, so anything a caller wrote into it earlier is gone.
    scratch_.clear();
    return scratch_;
}

} // namespace JX
