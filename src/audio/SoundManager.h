// SoundManager: owns the OpenAL device and context (which the music also
// uses), a pool of 32 voices and the sounds the current screen registered.
// Owned by the game manager; without an audio device every call does
// nothing, but sounds registered before init are kept and registered by it.
// User-interface thread only (OpenAL mixes on its own threads).
#pragma once

#include "audio/Sound.h"
#include "audio/SoundLine.h"
#include "core/Array.h"

#include <AL/alc.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace JX {

class SoundManager {
public:
    static constexpr int lineCount = 32;
    // The gain of the whole mix (the listener's), -3 dB: music and effects are each levelled
    // close to full scale, so together they would clip; this keeps a win's fanfare over the
    // music under -1 dBFS.
    static constexpr float mixGain = 0.71f;

    SoundManager() = default;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    ~SoundManager() { shutdown(); }

    // Starts opening the default device and its context on a thread of their own (a sound
    // server may take a while to answer); init takes them over, waiting for it if need be.
    void openAhead();
    // Opens the default device (or takes the one opened ahead), makes a context current and
    // creates the lines, then registers the sounds asked for before; false leaves the manager
    // silent.
    bool init();
    // Releases every sound, the lines, the context and the device.
    void shutdown();
    // Makes the context current again after the game rebuilt its resources.
    void resume();
    bool isAvailable() const { return lines_ != nullptr; }

    // Lists the registry's sound of that id for this screen; answers the id,
    // or 0 when there is no such sound or audio is unavailable. Before init the
    // id waits for it (answering the id, which plays once init has run).
    uint32_t registerSound(uint32_t id);
    uint32_t registerSound(const char* name);

    // Plays a registered sound on the next free line (see chooseLine).
    void play(uint32_t id);
    void play(uint32_t id, float x, float y, float z);
    void stopSound(uint32_t id);
    void stopAll();
    // Stops every line, frees every listed sound's buffer and empties the list (at screen changes),
    // the sounds waiting for init too.
    void releaseAll();

    // The master factor, clamped to 0..1.
    void setVolume(float v);
    float volume() const { return volume_; }
    // Recomputes the effective gain from the "sound" setting and the master
    // volume and applies it to every line that holds a sound.
    void applyVolume();
    // Called once per frame; voices need no bookkeeping.
    void update() { }

    // The lines (null while audio is unavailable) and the round-robin cursor.
    const SoundLine* line(int index) const { return lines_ ? &lines_[index] : nullptr; }
    int nextLine() const { return nextLine_; }
    size_t soundCount() const { return sounds_.count(); }
    // Sounds registered before init, waiting for it.
    size_t waitingCount() const { return waiting_.size(); }

private:
    // The device and its context: on the opening thread when opened ahead.
    void openDevice();
    // Queues a registry sound until init; answers its id, or 0.
    uint32_t waitForDevice(uint32_t id);
    void play(uint32_t id, const float* position);
    Sound* findSound(uint32_t id) const;
    SoundLine& takeLine();
    SoundLine* chooseLine();
    bool isPlayingAnywhere(const Sound& sound);
    void releaseRegistrySounds();

    std::unique_ptr<SoundLine[]> lines_;
    int nextLine_ = 0;
    Array<Sound*, DeletePolicy_Release> sounds_;
    std::vector<uint32_t> waiting_;
    bool initTried_ = false;
    float volume_ = 1.0f;
    float effectiveGain_ = 1.0f;
    // Touched by the opening thread until it is joined.
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::thread opener_;
};

} // namespace JX
