/*
 * Manages a fixed table of up to eight named load parameters: set fills or overwrites a slot, find
 * and isTrue look one up, and a name of 0 marks a free slot.
 */
#include "data/Resource.h"

#include "core/NameHash.h"

namespace JX {

bool ResourceParameters::set(uint32_t name, const TString& value)
{
    ResourceParameter* target = nullptr;
    // One pass: a slot with the same name wins even after an earlier free slot was noted;
    // otherwise the first free slot is used.
    for (ResourceParameter& slot : slots) {
        if (slot.name == name) {
            target = &slot;
            break;
        }
        if (slot.name == 0 && !target)
            target = &slot;
    }
    if (!target)
        return false;
    target->name = name;
    target->value = value;
    target->valueHash = nameHash(value.c_str());
    return true;
}

const ResourceParameter* ResourceParameters::find(uint32_t name) const
{
    for (const ResourceParameter& slot : slots)
        if (slot.name == name && name != 0)
            return &slot;
    return nullptr;
}

bool ResourceParameters::isTrue(uint32_t name) const
{
    const ResourceParameter* parameter = find(name);
    return parameter && parameter->valueHash == nameHash("true");
}

void ResourceParameters::clear()
{
    for (ResourceParameter& slot : slots) {
        slot.name = 0;
        slot.valueHash = 0;
        slot.value.clear();
    }
}

} // namespace JX
