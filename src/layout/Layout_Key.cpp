/*
 * Keeps a key's assignment list: AddAssignment owns new records, RunAssignments applies them in
 * order through the layout, and ClearCaches drops each record's cache.
 */
#include "layout/Layout_Key.h"

#include "layout/Layout.h"

#include <new>

namespace JX {

Layout_Variable* Layout_Key::AddAssignment(const char* variable, const char* text)
{
    Layout_Variable* assignment = new (std::nothrow) Layout_Variable;
    if (!assignment)
        return nullptr;
    assignment->Set(variable, text);
    // A record that fails to append is freed here.
    if (!assignments.append(assignment)) {
        delete assignment;
        return nullptr;
    }
    return assignment;
}

void Layout_Key::RunAssignments(Layout& layout)
{
    for (Layout_Variable* assignment : assignments)
        layout.ApplyVariable(assignment->name, assignment->value.c_str(), false, assignment);
}

void Layout_Key::ClearCaches()
{
    for (Layout_Variable* assignment : assignments)
        assignment->cache = nullptr;
}

} // namespace JX
