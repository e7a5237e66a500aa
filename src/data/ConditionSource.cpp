/*
 * Keeps one global, unowned pointer to the installed source, and current() falls back to a
 * function-local default instance while that pointer is null.
 */
#include "data/ConditionSource.h"

namespace JX {

namespace {

const ConditionSource* installedSource = nullptr;

} // namespace

const ConditionSource& ConditionSource::current()
{
    static const ConditionSource defaults;
    return installedSource ? *installedSource : defaults;
}

void ConditionSource::install(const ConditionSource* source)
{
    installedSource = source;
}

} // namespace JX
