// SettingsEffects: what changing a setting does to the running game (volumes,
// full screen, texts). The settings store calls it; the layers that own those
// parts install one at start-up. The base does nothing. User-interface thread only.
#pragma once

#include <cstdint>

namespace JX {

class SettingsEffects {
public:
    virtual ~SettingsEffects() = default;

    // The music manager re-reads the "music" volume.
    virtual void musicVolumeChanged() { }
    // The sound manager re-reads the "sound" volume.
    virtual void soundVolumeChanged() { }
    // Full screen on or off; the receiver passes on only requests that differ from its last one.
    virtual void fullScreenRequested(bool /*on*/) { }
    // The texts are reloaded for the "language" setting.
    virtual void languageChanged() { }
    // The value of any other key (its name hash) changed or was loaded: whoever keeps something
    // derived from it reads it again.
    virtual void settingChanged(uint32_t /*key*/) { }
};

} // namespace JX
