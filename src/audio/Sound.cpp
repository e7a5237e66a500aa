/*
 * Loads a WAV file's bytes into one OpenAL buffer and reads the sound's volume, loop and
 * single-instance parameters. The buffer is freed by releaseDeviceData, which the destructor also
 * calls.
 */
#include "audio/Sound.h"

#include "audio/WavData.h"
#include "core/NameHash.h"

#include <AL/al.h>

#include <cstdlib>

namespace JX {

namespace {

constexpr uint32_t volumeKey = nameHash("volume");
constexpr uint32_t loopKey = nameHash("loop");
constexpr uint32_t singleInstanceKey = nameHash("single_instance");

ALenum formatOf(const WavData& wav)
{
    // readWav answers only 8 or 16 bits, so any value other than 8 means 16 here.
    if (wav.channels == 1)
        return wav.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return wav.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

} // namespace

Sound::~Sound()
{
    releaseDeviceData();
}

void Sound::setParameters(const ResourceParameters& parameters)
{
    if (const ResourceParameter* volume = parameters.find(volumeKey)) {
        char* end = nullptr;
        // strtof leaves end at the start when no number is found, so a value such as "loud" keeps
        // the previous volume.
        const float value = std::strtof(volume->value.c_str(), &end);
        if (end != volume->value.c_str())
            volume_ = value;
    }
    // Both flags are set again on every call, so a parameter missing now turns its flag off.
    loop_ = parameters.isTrue(loopKey);
    singleInstance_ = parameters.isTrue(singleInstanceKey);
}

bool Sound::loadBytes(const uint8_t* bytes, size_t size)
{
    WavData wav;
    // ALsizei is an int, so a larger sample size could not be passed to alBufferData.
    if (!readWav(bytes, size, wav) || wav.size > static_cast<size_t>(INT32_MAX))
        return false;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (buffer == 0 || alGetError() != AL_NO_ERROR)
        return false;
    alBufferData(buffer, formatOf(wav), wav.samples, static_cast<ALsizei>(wav.size),
        static_cast<ALsizei>(wav.sampleRate));
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return false;
    }
    // The old buffer is deleted only once the new one holds the data, so a failed load keeps the
    // sound playable.
    releaseDeviceData();
    buffer_ = buffer;
    return true;
}

void Sound::releaseDeviceData()
{
    if (buffer_ == 0)
        return;
    alDeleteBuffers(1, &buffer_);
    buffer_ = 0;
}

} // namespace JX
