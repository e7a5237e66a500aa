/*
 * Turns the stored "gamespeed" text into a speed, and a speed into the factor the animations run
 * at.
 */
#include "appcore/GameSpeed.h"

#include "appcore/Settings.h"

namespace JX {

void registerGameSpeed(Settings& settings)
{
    settings.registerKey(gameSpeedKey, "0");
}

GameSpeed gameSpeedOf(const Settings& settings)
{
    const TString& value = settings.get(gameSpeedKey);
    if (value == "1")
        return GameSpeed::Fast;
    if (value == "2")
        return GameSpeed::Turbo;
    // Anything but "1" or "2", an empty value included, reads as Normal.
    return GameSpeed::Normal;
}

float speedFactor(GameSpeed speed)
{
    switch (speed) {
    case GameSpeed::Fast:
        return 2.0f;
    case GameSpeed::Turbo:
        return 4.0f;
    case GameSpeed::Normal:
        break;
    }
    // Normal, and any value outside the enum, gives a factor of 1.
    return 1.0f;
}

} // namespace JX
