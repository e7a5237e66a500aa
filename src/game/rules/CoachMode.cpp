/*
 * Stores the coach choice under "coach" with "0" as its default. Reading compares the text
 * exactly: "1" gives hints, "2" gives trainer, and anything else gives off.
 */
#include "game/rules/CoachMode.h"

#include "appcore/Settings.h"

namespace Tolvik {

void register_coach_setting(JX::Settings& settings)
{
    settings.registerKey(coach_setting, "0");
}

CoachMode coach_mode_of(const JX::Settings& settings)
{
    const JX::TString& value = settings.get(coach_setting);
    if (value == "1")
        return CoachMode::hints;
    if (value == "2")
        return CoachMode::trainer;
    return CoachMode::off;
}

} // namespace Tolvik
