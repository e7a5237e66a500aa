/*
 * Loads the chosen language's texts into the process-wide manager, falls back to English, then
 * calls the installed relayout closure.
 */
#include "appcore/LocaleManager.h"

#include "appcore/Settings.h"

namespace JX {

LocaleManager& LocaleManager::instance()
{
    static LocaleManager manager(Settings::instance());
    return manager;
}

LocaleManager::LocaleManager(const Settings& settings)
    : settings_(settings)
{
}

void LocaleManager::Load()
{
    const TString& code = settings_.get("language");
    // English is tried only when the chosen code is not already "en"; its result is ignored.
    if (!loadFile(baseName, code.c_str()) && !code.equals(fallbackCode))
        static_cast<void>(loadFile(baseName, fallbackCode)); // without it, every text is empty
    if (relayout_.isBound())
        relayout_.invoke();
}

} // namespace JX
