#include "audio/MusicManager.h"

#include "audio/Song_Ogg.h"
#include "core/NameHash.h"
#include "data/FileData.h"
#include "data/Resources.h"

#include <new>

namespace JX {

uint32_t MusicManager::loadSong(uint32_t id)
{
    if (id == 0)
        return 0;
    if (song(id))
        return id;
    const Resource* entry = Resources::instance().find(id);
    if (entry && entry->kind() != ResourceKind_Song)
        entry = nullptr;
    if (entry && fileTypeOf(entry->path().c_str()) == FileType_Mod)
        return 0;
    auto* created = new (std::nothrow) Song_Ogg(id);
    if (!created)
        return 0;
    if (entry) {
        created->setParameters(entry->parameters());
        created->open(entry->path().c_str());
    }
    if (songs_.append(created) == 0) {
        created->release();
        return 0;
    }
    return id;
}

uint32_t MusicManager::loadSong(const char* name)
{
    return loadSong(nameHash(name));
}

void MusicManager::playSong(uint32_t id)
{
    if (Song* listed = song(id)) {
        listed->setGain(listed->volume() * volume_);
        listed->play();
    }
}

void MusicManager::stopSong(uint32_t id, bool rewind)
{
    for (Song* listed : songs_)
        if (id == 0 || listed->id() == id)
            listed->stop(rewind);
}

void MusicManager::setVolume(float v)
{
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
