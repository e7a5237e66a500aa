/*
 * Tests the reel that turns a pack of cards: a fixed 66-card pack, a reset that starts a seeded
 * spin towards a blank, stop rules that weigh a minimum turn, early sightings of the target and
 * extra passes, a hurried finish that must land where frame-by-frame updates land, a spin sound
 * tied to the reel's delay, and marking of used cards. Most tests call JX::seed before building a
 * Slot so the starting speed, and so every counted turn, repeats from run to run.
 */
#include "game/rules/Slot.h"

#include "CardNotation.h"
#include "core/Random.h"
#include "game/rules/SlotSounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tolvik {
namespace {

using test::card;

// One 60 Hz frame, the step the tests use unless a case asks for a longer one.
constexpr float frame = 1.0f / 60.0f;
// A turn count not checked: with long frames the shown card jumps.
constexpr int not_counted = -1;

// Logs every call as text so a test can compare the exact sequence, and hands out ids that depend
// only on how many calls came before.
class RecordingSounds final : public SlotSounds {
public:
    uint32_t registerSound(const char* name) override
    {
        calls.push_back(std::string("register ") + name);
        // The count is taken after the push, so a first registration returns 41, which is the id
        // the sound test expects.
        return 40 + static_cast<uint32_t>(calls.size());
    }
    void play(uint32_t id) override { calls.push_back("play " + std::to_string(id)); }
    void stopSound(uint32_t id) override { calls.push_back("stop " + std::to_string(id)); }

    std::vector<std::string> calls;
};

// Updates until the reel stops; the number of cards it turned, or -1 when it
// was still spinning after the limit.
int run_until_stopped(Slot& slot, float dt, int limit = 2000)
{
    // An update that moves the shown card counts as one turn, however many cards it passed, so the
    // count is only exact when each frame moves at most one card.
    int turned = 0;
    size_t shown = slot.pack().index();
    // Stops at the limit as well, so a reel that never comes to rest cannot hang the test.
    for (int i = 0; i < limit && slot.is_spinning(); ++i) {
        slot.update(dt);
        if (slot.pack().index() != shown)
            ++turned;
        shown = slot.pack().index();
    }
    return slot.is_spinning() ? -1 : turned;
}

TEST(SlotTest, PackIsTheReelDeckWithThirteenBlanks)
{
    const Slot slot;
    EXPECT_EQ(slot.pack().size(), 66u);
    EXPECT_FALSE(slot.is_spinning());
    EXPECT_TRUE(slot.pack().at(0)->is_blank());
    EXPECT_EQ(*slot.pack().at(1), card("2s"));
    EXPECT_EQ(*slot.pack().at(65), card("L*"));
}

// The card is marked before attach so the test can show that attach clears the used count.
TEST(SlotTest, ResetSpinsTowardsABlankWithAFreshSpeed)
{
    JX::seed(7);
    Slot slot;
    slot.mark(card("9d"));
    slot.attach(0, nullptr);
    EXPECT_TRUE(slot.is_spinning());
    EXPECT_TRUE(slot.target().is_blank());
    // The fresh speed lies in [20, 26).
    EXPECT_GE(slot.speed(), 20.0f);
    EXPECT_LT(slot.speed(), 26.0f);
    EXPECT_EQ(slot.used(card("9d")), 0u) << "reset forgets the deal's used cards";
}

// The pack of a reel, from position 4: blank, Kh, 3s, Kd, blank, 4c, Qh, 4s, blank, ...
TEST(SlotTest, StopRules)
{
    // Worked counts from index 4: the next blank is 8, four turns away, while a card needs at
    // least five turns (4c at 9). Kh at 5 is met after one turn, too early, so the reel goes round
    // the 66-card pack to meet it again: 1 + 66 = 67. Each extra pass adds 66 (Qh: 6, 72, 138),
    // but an early sighting uses one up, so Kh with a pass is still 67. The lucky card at 65 is 61
    // turns from 4.
    struct Case {
        const char* name;
        const char* target;
        int extra_passes;
        float dt;
        size_t stop;
        int turned;
    } const cases[] = {
        {"blank target stops on the first blank, inside the minimum turn", "--", 0, frame, 8, 4},
        {"blank target with an extra pass comes round once more", "--", 1, frame, 8, 70},
        {"card exactly at the minimum turn stops", "4c", 0, frame, 9, 5},
        {"card after the minimum turn stops", "Qh", 0, frame, 10, 6},
        {"card met too early stops at its next appearance", "Kh", 0, frame, 5, 67},
        {"extra pass runs a full turn past the target", "Qh", 1, frame, 10, 72},
        {"extra pass is used up by a sighting too early", "Kh", 1, frame, 5, 67},
        {"two extra passes run two full turns", "Qh", 2, frame, 10, 138},
        {"the lucky card is on the reel", "L*", 0, frame, 65, 61},
        {"a long frame passes no card unchecked", "Qh", 0, 0.5f, 10, not_counted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same seed every case makes the first settle land on the blank at 4, so every case
        // starts from the same card.
        JX::seed(3);
        Slot slot;
        slot.attach(1, nullptr);
        ASSERT_EQ(run_until_stopped(slot, frame), 4) << "settles on the blank at 4 first";
        ASSERT_EQ(slot.pack().index(), 4u);

        // target() gives a reference, so this assignment changes the card the next spin aims at.
        slot.target() = card(c.target);
        slot.start();
        for (int i = 0; i < c.extra_passes; ++i)
            slot.add_pass();
        const int turned = run_until_stopped(slot, c.dt);
        ASSERT_NE(turned, -1) << "the reel never stopped";
        if (c.turned != not_counted) {
            EXPECT_EQ(turned, c.turned);
        }
        EXPECT_EQ(slot.pack().index(), c.stop);
        // Exact float equality: the reel must snap onto the card's position, not just pass near
        // it.
        EXPECT_EQ(slot.position(), static_cast<float>(c.stop)) << "stops exactly on the card";
        EXPECT_EQ(*slot.pack().current(), card(c.target));

        // Hurried, the same reel comes to rest at once on the same card.
        JX::seed(3);
        // Replays the same seed and steps with finish(), which must leave the reel at rest on the
        // same card without any frame-by-frame update.
        Slot hurried;
        hurried.attach(1, nullptr);
        hurried.finish(frame);
        hurried.target() = card(c.target);
        hurried.start();
        for (int i = 0; i < c.extra_passes; ++i)
            hurried.add_pass();
        hurried.finish(c.dt);
        EXPECT_FALSE(hurried.is_spinning());
        EXPECT_EQ(hurried.pack().index(), c.stop);
        EXPECT_EQ(hurried.position(), static_cast<float>(c.stop));
    }
}

TEST(SlotTest, StoppedReelStaysPut)
{
    Slot slot;
    slot.attach(0, nullptr);
    ASSERT_NE(run_until_stopped(slot, frame), -1);
    const float position = slot.position();
    // A full second of update on a stopped reel must not move it.
    slot.update(1.0f);
    EXPECT_EQ(slot.position(), position);
    EXPECT_FALSE(slot.is_spinning());
}

TEST(SlotTest, SoundStartsAfterTheReelsDelayAndStopsWithIt)
{
    RecordingSounds sounds;
    Slot slot;
    // Attaching registers the reel's sound at once, before any update.
    slot.attach(4, &sounds);
    ASSERT_EQ(sounds.calls, std::vector<std::string> {"register shuffle4"});
    // The first and only registration returned 40 + 1.
    const std::string id = "41";

    // Reel 4 waits 4 × 0.034 s: eight frames are not enough, the ninth is.
    for (int i = 0; i < 8; ++i)
        slot.update(frame);
    // 8/60 s is about 0.133 s, short of the 0.136 s delay, and 9/60 s is 0.15 s, past it.
    EXPECT_EQ(sounds.calls.size(), 1u);
    slot.update(frame);
    ASSERT_EQ(sounds.calls.size(), 2u);
    EXPECT_EQ(sounds.calls[1], "play " + id);

    ASSERT_NE(run_until_stopped(slot, frame), -1);
    EXPECT_EQ(sounds.calls, (std::vector<std::string> {"register shuffle4", "play " + id, "stop " + id}))
        << "played once, stopped once";
}

// mark() gives back a non-null result only for the first copy; marking the same card again returns
// nullptr and leaves the used count at 1.
TEST(SlotTest, MarkRecordsTheOneCopyOfACard)
{
    Slot slot;
    EXPECT_NE(slot.mark(card("7h")), nullptr);
    EXPECT_EQ(slot.mark(card("7h")), nullptr);
    EXPECT_EQ(slot.used(card("7h")), 1u);
    EXPECT_EQ(slot.used(card("7c")), 0u);
}

} // namespace
} // namespace Tolvik
