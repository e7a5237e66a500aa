// The card table's reel sounds: a reel coming to rest plays the card-stop sound once, after
// its spinning sound was stopped; without that sound in the resources nothing more plays.
#include "game/rules/Card.h"
#include "game/rules/Slot.h"
#include "game/screens/base/CardStopSounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tolvik;

namespace {

// Sounds by name, each with its own id (0 for names left out); records every call.
class RecordingSounds final : public SlotSounds {
public:
    explicit RecordingSounds(bool has_card_stop)
        : has_card_stop_(has_card_stop)
    {
    }

    uint32_t registerSound(const char* name) override
    {
        const std::string wanted = name;
        if (wanted == CardStopSounds::card_stop && !has_card_stop_)
            return 0;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == wanted)
                return static_cast<uint32_t>(i + 1);
        names.push_back(wanted);
        return static_cast<uint32_t>(names.size());
    }
    void play(uint32_t id) override { calls.push_back("play " + name_of(id)); }
    void stopSound(uint32_t id) override { calls.push_back("stop " + name_of(id)); }

    std::vector<std::string> names;
    std::vector<std::string> calls;

private:
    std::string name_of(uint32_t id) const { return id == 0 ? "none" : names.at(id - 1); }
    bool has_card_stop_;
};

struct Case {
    const char* what;
    bool has_card_stop;
    std::vector<std::string> calls;
};

TEST(CardStopSoundsTest, AReelComingToRestPlaysTheCardStopSound)
{
    const Case cases[] = {
        {"with the sound", true, {"play shuffle2", "stop shuffle2", "play snd_card_stop"}},
        {"without it", false, {"play shuffle2", "stop shuffle2"}},
    };
    for (const Case& c : cases) {
        RecordingSounds recording(c.has_card_stop);
        CardStopSounds sounds(recording);
        Slot reel;
        reel.attach(2, &sounds);
        reel.target() = Card {1, 9, false};
        int frames = 0;
        while (reel.is_spinning() && frames < 60 * 30) {
            reel.update(1.0f / 60.0f);
            ++frames;
            if (reel.is_spinning()) {
                EXPECT_LE(recording.calls.size(), 1u) << c.what << ": only the spin sound while spinning";
            }
        }
        ASSERT_FALSE(reel.is_spinning()) << c.what;
        EXPECT_EQ(recording.calls, c.calls) << c.what;
    }
}

} // namespace
