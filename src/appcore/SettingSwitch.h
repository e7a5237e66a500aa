// SettingSwitch: a choice of the player kept in settings.dat under one key as "1" (on) or "0"
// (off, the default); a file without the key, or with any other text in it, reads as off.
// Constant data over the settings store; user-interface thread only.
#pragma once

namespace JX {

class Settings;

struct SettingSwitch {
    const char* key;

    // Registers the key with off ("0") as its default.
    void registerIn(Settings& settings) const;
    // True when the stored value is "1".
    bool isOn(const Settings& settings) const;
};

} // namespace JX
