// How sounds and songs read their parameters from the resource list.
#include "audio/Song.h"
#include "audio/Sound.h"

#include "core/NameHash.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using JX::nameHash;
using JX::ResourceParameters;

// Hashes each name with nameHash and sets its value in the order given, so that each case can
// write its keys as plain text.
ResourceParameters parametersOf(const std::vector<std::pair<const char*, const char*>>& pairs)
{
    ResourceParameters parameters;
    for (const auto& [name, value] : pairs)
        parameters.set(nameHash(name), value);
    return parameters;
}

TEST(SoundParameters, ReadVolumeLoopAndSingleInstance)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> pairs;
        float volume;
        bool loop;
        bool singleInstance;
    };
    // Only the exact lowercase word "true" turns a flag on. Any other word, and a volume that does
    // not parse as a number, leaves the default of volume 1, no loop and not single instance.
    const Case cases[] = {
        {"defaults", {}, 1.0f, false, false},
        {"all set", {{"volume", "0.25"}, {"loop", "true"}, {"single_instance", "true"}}, 0.25f, true, true},
        {"other words are off", {{"loop", "yes"}, {"single_instance", "TRUE"}}, 1.0f, false, false},
        {"volume that is no number", {{"volume", "loud"}}, 1.0f, false, false},
        {"unknown keys ignored", {{"pitch", "2"}}, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        // A fresh sound for each case, so no setting carries over from the case before; its id
        // must stay the hash it was made with, whatever the parameters say.
        JX::Sound sound(nameHash("click"));
        sound.setParameters(parametersOf(c.pairs));
        EXPECT_FLOAT_EQ(sound.volume(), c.volume) << c.name;
        EXPECT_EQ(sound.loop(), c.loop) << c.name;
        EXPECT_EQ(sound.singleInstance(), c.singleInstance) << c.name;
        EXPECT_EQ(sound.id(), nameHash("click")) << c.name;
    }
}

TEST(SongParameters, LoopIsOnUnlessTheListSaysOtherwise)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> pairs;
        bool loop;
    };
    // Unlike a sound, a song loops when nothing is set; only the missing key or "true" keep it
    // looping, and any other value turns it off. No case sets a volume, so it stays 1.
    const Case cases[] = {
        {"default loops", {}, true},
        {"true", {{"loop", "true"}}, true},
        {"false", {{"loop", "false"}}, false},
        {"any other word", {{"loop", "1"}}, false},
    };
    for (const Case& c : cases) {
        JX::Song song(nameHash("theme"));
        song.setParameters(parametersOf(c.pairs));
        EXPECT_EQ(song.loop(), c.loop) << c.name;
        EXPECT_FLOAT_EQ(song.volume(), 1.0f) << c.name;
    }
}

} // namespace
