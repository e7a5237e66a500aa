/*
 * Keeps each preference as a heap entry in a list kept in registration order, with a hash index
 * from name hash to list position, so every lookup goes by name hash. load passes settings.dat to
 * the Reader, a SimpleXML subclass, which hands each direct child of the settings root to
 * readFileValue. That step overwrites registered keys and adds unknown ones, up to a limit. set,
 * reset, registration and loading all bump changes_ and recompute the cached volumes. Effects
 * reach the installed SettingsEffects only through applyKey, which set, apply, applyAll and
 * loading call. toText writes every entry back as an element with an escaped value attribute.
 */
#include "appcore/Settings.h"

#include "core/NameHash.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "data/SimpleXML.h"
#include "data/UnreadableFiles.h"
#include "data/XmlEscape.h"

#include <cstdlib>
#include <new>

namespace JX {

namespace {

// Keys are compared by name hash, so two names with the same hash count as one key everywhere in
// this file.
constexpr uint32_t soundKey = nameHash("sound");
constexpr uint32_t musicKey = nameHash("music");
constexpr uint32_t fullScreenKey = nameHash("fullscreen");
constexpr uint32_t languageKey = nameHash("language");
constexpr uint32_t settingsRoot = nameHash("settings");

// A function-local static, so effects_ always points at a receiver and applyKey never checks for
// null.
SettingsEffects& noEffects()
{
    static SettingsEffects none;
    return none;
}

// A volume within 0..1; text that is no number, or is out of range, is clamped.
float volumeOf(const TString& text)
{
    // strtod reads the leading number and gives 0 for text that is no number. The negated test
    // also sends NaN to 0. For example "0.5" gives 0.5, "7" gives 1 and "abc" gives 0.
    const double value = std::strtod(text.c_str(), nullptr);
    if (!(value > 0.0))
        return 0.0f;
    return value < 1.0 ? static_cast<float>(value) : 1.0f;
}

// Names read back as one element name, so a key from the file that could not
// be written and read again the same way is not kept.
bool isWritableKey(const TString& name)
{
    if (name.empty())
        return false;
    // toText writes the name unescaped as an element name, so "music_2" is kept, while "a b" or
    // "x<y" are refused.
    for (size_t i = 0; i < name.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '_' && c != '-' && c != '.')
            return false;
    }
    return true;
}

} // namespace

// Only the children of a root named "settings" are values; a file with any
// other root is not a settings file and is left unread.
class Settings::Reader final : public SimpleXML {
public:
    explicit Reader(Settings& settings)
        : settings_(settings)
    {
    }

    bool foundSettings() const { return foundSettings_; }
    // The settings root was read to its end and nothing else stood at the top.
    bool complete() const { return foundSettings_ && rootEnded_ && roots_ == 1; }

    bool elementStart(const TString& name, StringPairs& attributes) override
    {
        // The first element at depth 0 is a root. Each new top-level element counts as another
        // root and sets foundSettings_ again, and complete() insists on exactly one. After the
        // increment, depth 2 means a direct child of the root; deeper elements are ignored.
        if (depth_++ == 0) {
            foundSettings_ = nameHash(name.c_str()) == settingsRoot;
            ++roots_;
        }
        else if (depth_ == 2 && foundSettings_)
            settings_.readFileValue(name, attributes.valueOf("value", 5));
        return true;
    }

    bool elementEnd(const TString& /*name*/) override
    {
        // The depth > 0 guard keeps a stray end tag from driving the depth negative. Falling back
        // to 0 marks the root as closed.
        if (depth_ > 0 && --depth_ == 0)
            rootEnded_ = true;
        return true;
    }

private:
    Settings& settings_;
    int depth_ = 0;
    int roots_ = 0;
    bool foundSettings_ = false;
    bool rootEnded_ = false;
};

// Created on the first call and never replaced, so every caller shares one store.
Settings& Settings::instance()
{
    static Settings settings;
    return settings;
}

Settings::Settings()
    : effects_(&noEffects())
{
}

void Settings::registerCoreKeys()
{
    // registerKey keeps the first default it sees, so keys the game registered before this call
    // keep their own defaults.
    registerKey("fullscreen", "1");
    registerKey("sound", "1");
    registerKey("music", "1");
    registerKey("language", "en");
}

void Settings::registerKey(const char* name, const char* defaultValue)
{
    // A null name or an already registered hash is ignored, leaving the first default and current
    // value as they are.
    if (!name || find(name))
        return;
    // If adding fails for lack of memory, the store is left unchanged and the change counter is
    // not bumped.
    if (!add(name, defaultValue, defaultValue))
        return;
    ++changes_;
    // Registering "sound" or "music" gives the cached volume a real value in place of the 1.0 used
    // while the key is absent.
    refreshVolumes();
}

const TString& Settings::get(const char* name) const
{
    const Settings_Value* entry = find(name);
    return entry ? entry->value : TString::emptyString();
}

bool Settings::set(const char* name, const char* text)
{
    Settings_Value* entry = find(name);
    // A null text is stored as the empty string.
    if (!text)
        text = "";
    // Setting the value it already holds answers false and triggers no effect and no change count.
    if (!entry || entry->value.equals(text))
        return false;
    entry->value = text;
    ++changes_;
    // Only the two volume keys feed the cached volumes. Every other change still reaches its
    // effect through applyKey.
    if (entry->hash == soundKey || entry->hash == musicKey)
        refreshVolumes();
    applyKey(entry->hash);
    return true;
}

bool Settings::setBool(const char* name, bool flag)
{
    return setInt(name, flag ? 1 : 0);
}

bool Settings::setInt(const char* name, int n)
{
    // number_ is a reused buffer. setBool stores "1" or "0", which is the form SettingSwitch
    // reads.
    number_.format("%d", n);
    return set(name, number_.c_str());
}

bool Settings::setFloat(const char* name, float x)
{
    // "%f" gives six decimals: 0.5f is stored as "0.500000", which volumeOf reads back as 0.5.
    number_.format("%f", static_cast<double>(x));
    return set(name, number_.c_str());
}

void Settings::reset()
{
    // Values only; no effect is applied here. Loading applies effects afterwards through applyAll.
    for (Settings_Value* entry : values_)
        entry->value = entry->defaultValue;
    ++changes_;
    refreshVolumes();
}

FileLoad Settings::load()
{
    // A missing file reads as empty: every key keeps its default. A damaged one is refused
    // whole and set aside, never read in part.
    TString text;
    const FileLoad read = readPlayerFile(fileName, text, maxFileBytes);
    // The file counts as intact only when it was loaded and its text is one complete settings
    // document.
    const bool intact = read == FileLoad::Loaded && loadText(text.c_str());
    if (!intact)
        (void)loadText(nullptr);
    return UnreadableFiles::instance().settle(fileName, read, intact);
}

bool Settings::loadText(const char* text)
{
    // Keys the text does not mention fall back to their defaults instead of keeping values from an
    // earlier load.
    reset();
    Reader reader(*this);
    const bool parsed = text && reader.parse(text);
    ++changes_;
    refreshVolumes();
    // applyAll runs even when parsing failed, so the effects always see the values as they stand.
    applyAll();
    return parsed && reader.complete();
}

bool Settings::save() const
{
    const TString text = toText();
    return writeWholeFile(fileName, PathBuilder::Slot_PlayerData, text.c_str(), text.length());
}

TString Settings::toText() const
{
    // Each entry becomes one element: "sound" holding "0.5" is written as <sound value="0.5"/>.
    TString text("<settings>");
    for (const Settings_Value* entry : values_) {
        text.append('<').append(entry->name).append(" value=\"");
        appendXmlEscaped(text, entry->value);
        text.append("\"/>");
    }
    text.append("</settings>");
    return text;
}

void Settings::apply(const char* name)
{
    // A name that was never registered still reaches settingChanged through the default branch of
    // applyKey.
    if (name)
        applyKey(nameHash(name));
}

void Settings::applyAll()
{
    for (const Settings_Value* entry : values_)
        applyKey(entry->hash);
}

void Settings::setEffects(SettingsEffects* effects)
{
    effects_ = effects ? effects : &noEffects();
}

Settings_Value* Settings::find(const char* name) const
{
    return name ? findHash(nameHash(name)) : nullptr;
}

Settings_Value* Settings::findHash(uint32_t hash) const
{
    // index_ maps a name hash to that entry's position in values_.
    const size_t position = index_.find(hash);
    return position == HashIndex::notFound ? nullptr : values_[position];
}

Settings_Value* Settings::add(const char* name, const char* value, const char* defaultValue)
{
    Settings_Value* entry = new (std::nothrow) Settings_Value {nameHash(name), name, value, defaultValue};
    if (!entry)
        return nullptr;
    // The position is taken before appending, so the index points at the new entry's slot.
    const size_t position = values_.count();
    if (values_.append(entry) == 0) {
        delete entry;
        return nullptr;
    }
    if (!index_.add(entry->hash, position)) {
        // The entry is popped again so that values_ and index_ stay aligned position for position.
        delete values_.popLast();
        return nullptr;
    }
    return entry;
}

void Settings::applyKey(uint32_t hash)
{
    switch (hash) {
    case musicKey:
        effects_->musicVolumeChanged();
        break;
    case soundKey:
        effects_->soundVolumeChanged();
        break;
    case fullScreenKey:
        // Full screen takes the current value as a flag. The other cases only announce the change,
        // and their receivers read the value themselves.
        effects_->fullScreenRequested(get("fullscreen").toBool());
        break;
    case languageKey:
        effects_->languageChanged();
        break;
    default:
        effects_->settingChanged(hash);
        break;
    }
}

void Settings::refreshVolumes()
{
    const Settings_Value* sound = findHash(soundKey);
    const Settings_Value* music = findHash(musicKey);
    // An unregistered volume key counts as full volume.
    soundVolume_ = sound ? volumeOf(sound->value) : 1.0f;
    musicVolume_ = music ? volumeOf(music->value) : 1.0f;
}

void Settings::readFileValue(const TString& name, const TString& text)
{
    Settings_Value* entry = find(name.c_str());
    // An empty value in the file restores the key's default.
    if (entry)
        entry->value = text.empty() ? entry->defaultValue : text;
    else if (unknownKeys_ < maxUnknownKeys && isWritableKey(name) && add(name.c_str(), text.c_str(), text.c_str()))
        ++unknownKeys_;
}

} // namespace JX
