/*
 * Registers the switch's key with "0" as its default; isOn is true only for a stored "1".
 */
#include "appcore/SettingSwitch.h"

#include "appcore/Settings.h"

namespace JX {

void SettingSwitch::registerIn(Settings& settings) const
{
    settings.registerKey(key, "0");
}

bool SettingSwitch::isOn(const Settings& settings) const
{
    return settings.get(key) == "1";
}

} // namespace JX
