// ConditionSource: the screen metrics and online state that conditional sections
// test. Higher layers install a derived source at start-up (not owned); until then
// the defaults stand. User-interface thread only.
#pragma once

#include "data/ScreenMetrics.h"

namespace JX {

// The base class answers the defaults: a 1024 x 768 landscape surface of
// density 240, and no online services.
class ConditionSource {
public:
    virtual ~ConditionSource() = default;

    virtual ScreenMetrics screen() const { return ScreenMetrics(); }
    // True when the score tables have an online score service configured.
    virtual bool onlineScores() const { return false; }
    // True when an internet connection is available.
    virtual bool internet() const { return false; }

    // The installed source, or the built-in defaults.
    static const ConditionSource& current();
    // Installs a source that outlives its use by readers; null restores the defaults.
    static void install(const ConditionSource* source);
};

} // namespace JX
