// Reads arbitrary bytes as settings.dat; writing the result and reading that
// back must give the same text again, so nothing a damaged file holds can
// make a save that reads differently.
#include "appcore/GameSpeed.h"
#include "appcore/Settings.h"

#include <cstdint>
#include <string>

namespace {

void registerKeys(JX::Settings& settings)
{
    settings.registerCoreKeys();
    settings.registerKey("username", nullptr);
    JX::registerGameSpeed(settings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    JX::Settings first;
    registerKeys(first);
    static_cast<void>(first.loadText(text.c_str()));
    if (!(first.soundVolume() >= 0.0f && first.soundVolume() <= 1.0f))
        __builtin_trap();
    const float speed = JX::speedFactor(JX::gameSpeedOf(first));
    if (speed != 1.0f && speed != 2.0f && speed != 4.0f)
        __builtin_trap();
    const JX::TString saved = first.toText();

    JX::Settings second;
    registerKeys(second);
    if (!second.loadText(saved.c_str()) || !second.toText().equals(saved))
        __builtin_trap();
    return 0;
}
