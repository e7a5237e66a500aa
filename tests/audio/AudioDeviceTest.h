// Test fixture with an open audio device (OpenAL Soft writing to a wave file),
// a sound and a music manager, and a resource registry that holds only what
// the test adds.
#pragma once

#include "AudioTestSupport.h"
#include "audio/AudioResources.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "core/NameHash.h"
#include "data/Resources.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace audio_test {

// A short song fixture: 4410 frames, mono, 16 bits.
inline const std::string shortSong = TOLVIK_FIXTURES "/audio/short_mono.ogg";
constexpr ALint shortSongBytes = 4410 * 2;

} // namespace audio_test

class AudioDeviceTest : public testing::Test {
protected:
    using Parameters = std::vector<std::pair<const char*, const char*>>;

    void SetUp() override
    {
        ResetRegistry();
        ASSERT_TRUE(sound.init());
        ASSERT_TRUE(music.init());
    }

    // A device to be had and an empty registry that knows the audio kinds.
    static void ResetRegistry()
    {
        audio_test::setDeviceAvailable(true);
        JX::Resources::instance().clear();
        JX::registerAudioResources();
    }

    // The bytes an OpenAL buffer holds.
    static ALint bufferSize(unsigned int buffer)
    {
        ALint size = -1;
        alGetBufferi(buffer, AL_SIZE, &size);
        return size;
    }

    void TearDown() override
    {
        music.releaseAll();
        sound.shutdown();
        JX::Resources::instance().clear();
    }

    // Registers a resource of the kind under the name for the file at path.
    static uint32_t addResource(
        const char* name, const std::string& path, int kind, const Parameters& parameters = {})
    {
        JX::Resources& registry = JX::Resources::instance();
        registry.add(name, path.c_str(), kind);
        JX::Resource* entry = registry.find(JX::nameHash(name));
        if (!entry)
            return 0;
        for (const auto& [key, value] : parameters)
            entry->parameters().set(JX::nameHash(key), value);
        return entry->hash();
    }

    // Writes the WAV bytes to a file and registers them as a sound resource.
    static uint32_t addSound(const char* name, const std::string& wav, const Parameters& parameters = {})
    {
        const std::string path = audio_test::folder() + name + ".wav";
        audio_test::writeFile(path, wav);
        return addResource(name, path, JX::ResourceKind_Sound, parameters);
    }

    static ALint sourceInt(unsigned int source, ALenum what)
    {
        ALint value = -1;
        alGetSourcei(source, what, &value);
        return value;
    }

    static float sourceGain(unsigned int source)
    {
        float gain = -1.0f;
        alGetSourcef(source, AL_GAIN, &gain);
        return gain;
    }

    JX::SoundManager sound;
    JX::MusicManager music;
};
