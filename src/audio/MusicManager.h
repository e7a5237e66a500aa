// MusicManager: the songs the current screen has loaded, played and stopped
// by id, with the master music volume. Songs use the OpenAL context of the
// SoundManager; while that is not open yet, songs are listed unopened and
// open (and start, when asked to play) once it is. Owned by the game manager;
// user-interface thread only.
#pragma once

#include "audio/Song.h"
#include "core/Array.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace JX {

class MusicManager {
public:
    MusicManager() = default;
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;
    ~MusicManager() { releaseAll(); }

    // Nothing to open: the context belongs to the SoundManager.
    bool init() { return true; }
    // Whether the SoundManager's context is open (it is unless told otherwise). Opening lists
    // nothing new: the songs listed meanwhile open from their start, and those asked to play
    // start.
    void setContextOpen(bool open);

    // Lists the song of that resource, opened ready to play, and answers its id.
    // A song whose file could not be opened is listed too and stays silent;
    // a tracker module ("mod") is not played and answers 0.
    uint32_t loadSong(uint32_t id);
    uint32_t loadSong(const char* name);

    void playSong(uint32_t id);
    // Stops the song of that id, or every song for id 0; with rewind they start over on the next play.
    void stopSong(uint32_t id, bool rewind);

    // The master music volume, clamped to 0..1.
    void setVolume(float v);
    float volume() const { return volume_; }
    // Applies song volume x master volume to every song (the "music" setting scales both).
    void applyVolume();

    // Called once per frame: keeps every song's stream fed.
    void update();
    // Plays every listed song again after the game rebuilt its resources.
    void resumeAll();
    // Closes every song and empties the list (at screen changes that drop the music).
    void releaseAll();

    Song* song(uint32_t id) const;
    size_t songCount() const { return songs_.count(); }

private:
    // Opens a listed song from its resource's file.
    static void openFromResource(Song& song);

    Array<Song*, DeletePolicy_Release> songs_;
    // Songs asked to play while the context was not open.
    std::vector<uint32_t> toPlay_;
    float volume_ = 1.0f;
    bool contextOpen_ = true;
};

} // namespace JX
