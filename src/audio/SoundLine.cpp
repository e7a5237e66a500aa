/*
 * Wraps one OpenAL source. start attaches a sound's buffer, places the source and plays it. stop
 * detaches the buffer, and updateGain recomputes the gain from the sound it remembers.
 */
#include "audio/SoundLine.h"

#include "audio/Sound.h"
#include "audio/VolumeCurve.h"

#include <AL/al.h>

namespace JX {

namespace {

constexpr float origin[3] = {0.0f, 0.0f, 0.0f};

} // namespace

SoundLine::~SoundLine()
{
    if (source_ != 0)
        alDeleteSources(1, &source_);
}

bool SoundLine::create()
{
    alGetError();
    alGenSources(1, &source_);
    if (source_ == 0 || alGetError() != AL_NO_ERROR)
        return false;
    alSourcef(source_, AL_PITCH, 1.0f);
    alSourcef(source_, AL_GAIN, 1.0f);
    alSourcef(source_, AL_REFERENCE_DISTANCE, 1.0f);
    return true;
}

bool SoundLine::isPlaying() const
{
    // If the query fails, state stays AL_STOPPED and the line counts as free.
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void SoundLine::start(Sound& sound, const float* position, float effectiveGain)
{
    sound_ = &sound;
    // Stops the source first, because a new buffer cannot be attached to a playing source.
    alSourceStop(source_);
    alSourcefv(source_, AL_POSITION, position ? position : origin);
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(sound.buffer()));
    alSourcei(source_, AL_LOOPING, sound.loop() ? AL_TRUE : AL_FALSE);
    // sound_ is already set above, so updateGain applies this sound's own volume.
    updateGain(effectiveGain);
    alSourcePlay(source_);
    key_ = sound.id();
}

void SoundLine::stop()
{
    alSourceStop(source_);
    // A buffer still attached to a source cannot be deleted.
    alSourcei(source_, AL_BUFFER, 0);
    key_ = 0;
    sound_ = nullptr;
}

void SoundLine::updateGain(float effectiveGain)
{
    // Without a sound the gain stays as it was. For example, volume 0.5 and effective gain 0.8
    // pass 0.4 to the curve.
    if (sound_)
        alSourcef(source_, AL_GAIN, volumeCurve(sound_->volume() * effectiveGain));
}

} // namespace JX
