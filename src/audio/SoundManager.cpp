#include "audio/SoundManager.h"

#include "appcore/Settings.h"
#include "core/NameHash.h"
#include "data/Resources.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>
#include <new>

namespace JX {

void SoundManager::openAhead()
{
    if (initTried_ || opener_.joinable())
        return;
    opener_ = std::thread([this] { openDevice(); });
}

void SoundManager::openDevice()
{
    device_ = alcOpenDevice(nullptr);
    // No effect slots are used: voices without auxiliary sends are smaller (about 3 KB each of
    // the hundreds the library makes). A library without effects ignores the attribute.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    if (device_)
        context_ = alcCreateContext(device_, attributes);
}

bool SoundManager::init()
{
    if (isAvailable())
        return true;
    initTried_ = true;
    if (opener_.joinable())
        opener_.join();
    else
        openDevice();
    if (context_ && alcMakeContextCurrent(context_)) {
        alListenerf(AL_GAIN, mixGain);
        lines_.reset(new (std::nothrow) SoundLine[lineCount]);
        for (int i = 0; lines_ && i < lineCount; ++i)
            if (!lines_[i].create())
                lines_.reset();
    }
    if (!lines_) {
        shutdown();
        return false;
    }
    nextLine_ = 0;
    applyVolume();
    std::vector<uint32_t> waiting;
    waiting.swap(waiting_);
    for (const uint32_t id : waiting)
        registerSound(id);
    return true;
}

void SoundManager::shutdown()
{
    if (opener_.joinable())
        opener_.join();
    if (context_)
        alcMakeContextCurrent(context_);
    releaseAll();
    if (context_)
        releaseRegistrySounds();
    lines_.reset();
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_) {
        alcCloseDevice(device_);
        device_ = nullptr;
    }
}

// Sounds loaded outside this manager's list still hold buffers of this
// device; they are freed while the context exists, so that no buffer name
// outlives its device.
void SoundManager::releaseRegistrySounds()
{
    const Resources& registry = Resources::instance();
    for (size_t i = 0; i < registry.count(); ++i)
        if (registry.at(i)->kind() == ResourceKind_Sound)
            registry.at(i)->releaseDeviceData();
}

void SoundManager::resume()
{
    if (!lines_)
        return;
    alcMakeContextCurrent(context_);
    alcProcessContext(context_);
}

uint32_t SoundManager::registerSound(uint32_t id)
{
    if (!lines_)
        return waitForDevice(id);
    if (findSound(id))
        return id;
    Sound* sound = Resources::instance().acquire<Sound>(id);
    if (!sound)
        return 0;
    sound->addRef();
    if (sounds_.append(sound) == 0) {
        sound->release();
        return 0;
    }
    return sound->id();
}

uint32_t SoundManager::waitForDevice(uint32_t id)
{
    // Before init (not after a failed one): a sound the registry lists is registered once the
    // device is open, so the id answered now plays then.
    const Resource* entry = Resources::instance().find(id);
    if (initTried_ || !entry || entry->kind() != ResourceKind_Sound)
        return 0;
    if (std::find(waiting_.begin(), waiting_.end(), id) == waiting_.end())
        waiting_.push_back(id);
    return id;
}

uint32_t SoundManager::registerSound(const char* name)
{
    return registerSound(nameHash(name));
}

void SoundManager::play(uint32_t id)
{
    play(id, nullptr);
}

void SoundManager::play(uint32_t id, float x, float y, float z)
{
    const float position[3] = {x, y, z};
    play(id, position);
}

void SoundManager::play(uint32_t id, const float* position)
{
    Sound* sound = findSound(id);
    if (!sound || !lines_)
        return;
    if (sound->singleInstance() && isPlayingAnywhere(*sound))
        return;
    chooseLine()->start(*sound, position, effectiveGain_);
}

Sound* SoundManager::findSound(uint32_t id) const
{
    for (Sound* sound : sounds_)
        if (sound->id() == id)
            return sound;
    return nullptr;
}

SoundLine& SoundManager::takeLine()
{
    SoundLine& line = lines_[nextLine_];
    nextLine_ = (nextLine_ + 1) % lineCount;
    return line;
}

// Walks the whole pool from the cursor; the cursor ends where the walk stopped.
bool SoundManager::isPlayingAnywhere(const Sound& sound)
{
    for (int i = 0; i < lineCount; ++i) {
        const SoundLine& line = takeLine();
        if (line.sound() == &sound && line.isPlaying())
            return true;
    }
    return false;
}

// The first line from the cursor that is not playing; when 31 lines in a row
// are busy, the 32nd is taken anyway.
SoundLine* SoundManager::chooseLine()
{
    for (int i = 0; i < lineCount - 1; ++i) {
        SoundLine& line = takeLine();
        if (!line.isPlaying())
            return &line;
    }
    return &takeLine();
}

void SoundManager::stopSound(uint32_t id)
{
    if (!lines_)
        return;
    for (int i = 0; i < lineCount; ++i)
        if (lines_[i].key() == id)
            lines_[i].stop();
}

void SoundManager::stopAll()
{
    if (!lines_)
        return;
    for (int i = 0; i < lineCount; ++i)
        lines_[i].stop();
}

void SoundManager::releaseAll()
{
    waiting_.clear();
    stopAll();
    for (Sound* sound : sounds_)
        sound->releaseDeviceData();
    sounds_.clear();
}

void SoundManager::setVolume(float v)
{
    volume_ = v > 0.0f ? (v > 1.0f ? 1.0f : v) : 0.0f;
    applyVolume();
}

void SoundManager::applyVolume()
{
    effectiveGain_ = Settings::instance().soundVolume() * volume_;
    if (!lines_)
        return;
    for (int i = 0; i < lineCount; ++i)
        lines_[i].updateGain(effectiveGain_);
}

} // namespace JX
