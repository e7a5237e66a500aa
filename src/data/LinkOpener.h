// LinkOpener: opens a web address in the desktop's browser, for the layers
// below the window (the online score service's board page). The window layer
// installs one at start-up (not owned); until then a link opens nowhere.
// User-interface thread only.
#pragma once

#include "core/TString.h"

namespace JX {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    // Hands the address to the desktop's handler, never to a shell. The base does nothing.
    virtual void open(const TString& /*url*/) const { }

    // The installed opener, or the one that does nothing.
    static const LinkOpener& current();
    // Installs an opener that outlives its use; null restores the one that does nothing.
    static void install(const LinkOpener* opener);
};

} // namespace JX
