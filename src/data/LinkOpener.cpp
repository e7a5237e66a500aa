/*
 * Keeps one installed opener pointer; current() falls back to a static base instance that opens
 * nothing.
 */
#include "data/LinkOpener.h"

namespace JX {

namespace {

const LinkOpener* installedOpener = nullptr;

} // namespace

const LinkOpener& LinkOpener::current()
{
    static const LinkOpener none;
    return installedOpener ? *installedOpener : none;
}

void LinkOpener::install(const LinkOpener* opener)
{
    installedOpener = opener;
}

} // namespace JX
