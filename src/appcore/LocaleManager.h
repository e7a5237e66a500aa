// LocaleManager: the process-wide table of the texts of the chosen language,
// read from the file named by the "language" setting with English as the
// fallback. Created on first use; user-interface thread only.
#pragma once

#include "appcore/Locale.h"
#include "core/Closure.h"

namespace JX {

class Settings;

class LocaleManager : public Locale {
public:
    // The base name of the text files: locale_<code>.xml.
    static constexpr const char* baseName = "locale.xml";
    static constexpr const char* fallbackCode = "en";

    // The process-wide manager, reading the process-wide settings.
    static LocaleManager& instance();

    explicit LocaleManager(const Settings& settings);

    // Loads the texts of the "language" setting, or the English ones when that
    // fails, then asks for a relayout so that every layout takes the new texts.
    void Load();
    // Installs what a relayout request calls; an unbound closure asks nothing.
    void setRelayoutRequest(const Closure<void>& request) { relayout_ = request; }

private:
    const Settings& settings_;
    Closure<void> relayout_;
};

} // namespace JX
