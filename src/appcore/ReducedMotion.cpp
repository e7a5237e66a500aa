/*
 * Registers the reduced-motion key as off ("0") by default, and reads it as on only when the
 * stored text is exactly "1".
 */
#include "appcore/ReducedMotion.h"

#include "appcore/Settings.h"

namespace JX {

void registerReducedMotion(Settings& settings)
{
    settings.registerKey(reducedMotionKey, "0");
}

bool reducedMotionOf(const Settings& settings)
{
    return settings.get(reducedMotionKey) == "1";
}

} // namespace JX
