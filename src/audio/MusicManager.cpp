/*
 * Keeps the listed songs in an array that releases each one on removal, searched linearly by id.
 * loadSong creates a Song_Ogg set up from the registry entry, and opens it only while the context
 * is open. playSong with the context closed queues the id. setContextOpen(true) opens the unopened
 * songs, reapplies the volume and plays the queued ids.
 */
#include "audio/MusicManager.h"

#include "audio/Song_Ogg.h"
#include "core/NameHash.h"
#include "data/FileData.h"
#include "data/Resources.h"

#include <algorithm>
#include <new>

namespace JX {

uint32_t MusicManager::loadSong(uint32_t id)
{
    // Id 0 is never listed; stopSong reads 0 as every song.
    if (id == 0)
        return 0;
    // A song already listed answers its id without a second copy.
    if (song(id))
        return id;
    const Resource* entry = Resources::instance().find(id);
    // An entry of another kind counts as none. The song is then listed with default parameters,
    // unopened and silent.
    if (entry && entry->kind() != ResourceKind_Song)
        entry = nullptr;
    if (entry && fileTypeOf(entry->path().c_str()) == FileType_Mod)
        return 0;
    auto* created = new (std::nothrow) Song_Ogg(id);
    if (!created)
        return 0;
    if (entry)
        created->setParameters(entry->parameters());
    if (entry && contextOpen_)
        openFromResource(*created);
    // An append answering 0 counts as failure, and release drops the only reference.
    if (songs_.append(created) == 0) {
        created->release();
        return 0;
    }
    return id;
}

void MusicManager::openFromResource(Song& song)
{
    const Resource* entry = Resources::instance().find(song.id());
    if (entry && entry->kind() == ResourceKind_Song)
        song.open(entry->path().c_str());
}

void MusicManager::setContextOpen(bool open)
{
    if (open == contextOpen_)
        return;
    contextOpen_ = open;
    if (!open)
        return;
    for (Song* listed : songs_)
        if (!listed->isOpen())
            openFromResource(*listed);
    applyVolume();
    std::vector<uint32_t> toPlay;
    // The queue is moved out first, so toPlay_ is empty while the waiting ids are played.
    toPlay.swap(toPlay_);
    for (const uint32_t id : toPlay)
        playSong(id);
}

uint32_t MusicManager::loadSong(const char* name)
{
    return loadSong(nameHash(name));
}

void MusicManager::playSong(uint32_t id)
{
    Song* listed = song(id);
    if (!listed)
        return;
    if (!contextOpen_) {
        // A song asked to play several times is queued only once.
        if (std::find(toPlay_.begin(), toPlay_.end(), id) == toPlay_.end())
            toPlay_.push_back(id);
        return;
    }
    // The gain is always song volume times master volume, set before playing.
    listed->setGain(listed->volume() * volume_);
    listed->play();
}

void MusicManager::stopSong(uint32_t id, bool rewind)
{
    for (Song* listed : songs_)
        if (id == 0 || listed->id() == id)
            listed->stop(rewind);
    // Waiting ids are dropped too, so a stopped song does not start when the context opens.
    const auto stopped = [id](uint32_t waiting) { return id == 0 || waiting == id; };
    toPlay_.erase(std::remove_if(toPlay_.begin(), toPlay_.end(), stopped), toPlay_.end());
}

void MusicManager::setVolume(float v)
{
    // Clamped to 0..1; a NaN fails the first test and becomes 0.
    volume_ = v > 0.0f ? (v > 1.0f ? 1.0f : v) : 0.0f;
    applyVolume();
}

void MusicManager::applyVolume()
{
    for (Song* listed : songs_)
        listed->setGain(listed->volume() * volume_);
}

void MusicManager::update()
{
    for (Song* listed : songs_)
        listed->update();
}

void MusicManager::resumeAll()
{
    for (Song* listed : songs_)
        listed->play();
}

void MusicManager::releaseAll()
{
    // The queue is emptied so that no closed song starts when the context opens.
    toPlay_.clear();
    for (Song* listed : songs_)
        listed->close();
    songs_.clear();
}

Song* MusicManager::song(uint32_t id) const
{
    for (Song* listed : songs_)
        if (listed->id() == id)
            return listed;
    return nullptr;
}

} // namespace JX
