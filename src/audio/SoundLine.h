// SoundLine: one voice of the sound manager, an OpenAL source that plays one
// sound at a time. Owned by the SoundManager, which creates its 32 lines
// while its context is current. User-interface thread only.
#pragma once

#include <cstdint>

namespace JX {

class Sound;

class SoundLine {
public:
    SoundLine() = default;
    SoundLine(const SoundLine&) = delete;
    SoundLine& operator=(const SoundLine&) = delete;
    ~SoundLine();

    // Generates the source (pitch 1, gain 1, reference distance 1); false when none could be made.
    bool create();

    bool isPlaying() const;
    // Plays the sound from its start at the position (three floats; null for the origin).
    void start(Sound& sound, const float* position, float effectiveGain);
    // Stops the source, detaches the sound's buffer and forgets the sound.
    void stop();
    // Applies the sound's volume times the effective gain, when the line holds a sound.
    void updateGain(float effectiveGain);

    // The id of the sound last started here (0 for none) and that sound (not owned).
    uint32_t key() const { return key_; }
    const Sound* sound() const { return sound_; }
    unsigned int source() const { return source_; }

private:
    uint32_t key_ = 0;
    Sound* sound_ = nullptr;
    unsigned int source_ = 0;
};

} // namespace JX
