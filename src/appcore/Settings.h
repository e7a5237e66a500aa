// Settings: the process-wide store of the player's preferences and small
// persistent flags, kept as settings.dat in the player-data folder. Keys are
// registered with a default before use; values are text. User-interface thread only.
#pragma once

#include "appcore/SettingsEffects.h"
#include "core/Array.h"
#include "core/HashIndex.h"
#include "core/TString.h"
#include "data/UnreadableFiles.h"

#include <cstdint>

namespace JX {

struct Settings_Value {
    uint32_t hash;
    TString name;
    TString value;
    TString defaultValue;
};

class Settings {
public:
    static constexpr const char* fileName = "settings.dat";
    // A settings file holds a few kilobytes; a larger one is damaged and is not read at all,
    // so it cannot hold up the start.
    static constexpr size_t maxFileBytes = 256 * 1024;
    // Keys from the file that nothing registered are kept (a screen may register them later)
    // and written back, up to this many; the rest are dropped.
    static constexpr size_t maxUnknownKeys = 256;

    // The process-wide store, created on first use with no key registered.
    static Settings& instance();

    Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Registers "fullscreen" ("1"), "sound" ("1"), "music" ("1") and "language" ("en").
    // Keys registered earlier keep their defaults, so the game registers its own first.
    void registerCoreKeys();
    // Adds a key whose value is its default (null for none); a key already
    // registered (same name hash) keeps its first default and value.
    void registerKey(const char* name, const char* defaultValue);
    bool isRegistered(const char* name) const { return find(name) != nullptr; }

    // The current value; the shared empty string for an unregistered key.
    const TString& get(const char* name) const;
    // Stores and applies the text; false when the key is not registered or the text is unchanged.
    bool set(const char* name, const char* text);
    bool setBool(const char* name, bool flag);
    bool setInt(const char* name, int n);
    bool setFloat(const char* name, float x);

    // Every value becomes its default.
    void reset();
    // Resets, then reads settings.dat whole and applies every key. A file that is missing,
    // larger than maxFileBytes, malformed or no settings file leaves every key at its default;
    // a damaged one is set aside (UnreadableFiles).
    FileLoad load();
    // As load, from a text in memory (null or empty reads as a missing file); true only for a
    // complete settings document.
    [[nodiscard]] bool loadText(const char* text);
    // Writes settings.dat atomically; false when it could not be written (the old file stays).
    bool save() const;
    // The text save writes: every key in registration order.
    TString toText() const;

    // Carries out the immediate effect of one key, or of every key in order.
    void apply(const char* name);
    void applyAll();
    // Installs the receiver of the effects; null restores the one that does nothing.
    void setEffects(SettingsEffects* effects);

    // The numeric values of "sound" and "music", within 0..1 (1 while unregistered).
    float soundVolume() const { return soundVolume_; }
    float musicVolume() const { return musicVolume_; }

    // Grows whenever a value may have changed (set, reset, load): a reader with no notice of its
    // own (one that also draws without a game, say) compares it instead of reading a value.
    uint32_t changes() const { return changes_; }

    size_t count() const { return values_.count(); }
    const Settings_Value& at(size_t index) const { return *values_[index]; }

private:
    // The reader of settings.dat.
    class Reader;

    Settings_Value* find(const char* name) const;
    Settings_Value* findHash(uint32_t hash) const;
    Settings_Value* add(const char* name, const char* value, const char* defaultValue);
    void applyKey(uint32_t hash);
    void refreshVolumes();
    void readFileValue(const TString& name, const TString& text);

    Array<Settings_Value*, DeletePolicy_Delete> values_;
    HashIndex index_;
    size_t unknownKeys_ = 0;
    uint32_t changes_ = 0;
    TString number_;
    float soundVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    SettingsEffects* effects_;
};

} // namespace JX
