/*
 * Holds the installed hooks in one file-local copy that SetLayoutHooks replaces and GetLayoutHooks
 * returns by reference.
 */
#include "layout/LayoutHooks.h"

namespace JX {

namespace {
LayoutHooks installedHooks;
}

const LayoutHooks& GetLayoutHooks()
{
    return installedHooks;
}

void SetLayoutHooks(const LayoutHooks& hooks)
{
    installedHooks = hooks;
}

} // namespace JX
