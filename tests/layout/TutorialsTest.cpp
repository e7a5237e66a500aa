// The tutorial overlay's bookkeeping without a window: registering, the queue of offered
// hints, which screen a queued hint waits for or is dropped on, hints switched off, and the
// shown flags in tutorials.dat across runs (a damaged file shows every hint again).
#include "support/TempFolder.h"

#include "core/TString.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "layout/Layout.h"
#include "layout/Tutorials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace JX;

namespace {

// Stands in for the game: CurrentScreen reports whatever the test last wrote into screen, and no
// sound or music manager is given to the overlay.
class FakeHost final : public TutorialHost {
public:
    TutorialScreen screen;
    TutorialScreen CurrentScreen() const override { return screen; }
    LayoutSoundManager* TutorialSound() const override { return nullptr; }
    LayoutMusicManager* TutorialMusic() const override { return nullptr; }
};

class TutorialsTest : public testing::Test {
protected:
    // Registers ids 0 to 4 at places 0 to 4 and id 7 at place 5. This is why Find(3) lands on its
    // own place and why ToText lists 7 last.
    void SetUp() override
    {
        // Hints 0..4 on screen 10, hint 7 on screen 18.
        for (int id : {0, 1, 2, 3, 4})
            tutorials.Register(id, "play", 10);
        tutorials.Register(7, "txt6", 18);
        tutorials.SetHost(&host);
    }

    // Walks the queue front to back through QueuedCount and Queued, so a test can compare the
    // whole queue, order included, in one check.
    std::vector<int> QueuedIds() const
    {
        std::vector<int> ids;
        for (size_t i = 0; i < tutorials.QueuedCount(); ++i)
            ids.push_back(tutorials.Queued(i)->id);
        return ids;
    }

    FakeHost host;
    Tutorials tutorials;
};

// The player-data folder in a temporary place for one test.
class PlayerFolder {
public:
    // Reads the current player-data folder into saved_ before pointing the slot at the temporary
    // folder. saved_ is declared before folder_, so it is filled first.
    PlayerFolder()
        : saved_(PathBuilder::instance().directory(PathBuilder::Slot_PlayerData))
    {
        PathBuilder::instance().setDirectory(PathBuilder::Slot_PlayerData, folder_.path().c_str());
    }
    // Puts the old folder back before folder_ is destroyed. With copies deleted, this happens
    // exactly once per object.
    ~PlayerFolder() { PathBuilder::instance().setDirectory(PathBuilder::Slot_PlayerData, saved_.c_str()); }
    PlayerFolder(const PlayerFolder&) = delete;
    PlayerFolder& operator=(const PlayerFolder&) = delete;

    // An unreadable or missing file reads as an empty string, the same as an empty file.
    std::string Read(const char* name) const
    {
        TString text;
        return readWholeFile(name, PathBuilder::Slot_PlayerData, text) ? text.c_str() : "";
    }
    void Write(const char* name, const std::string& text) const
    {
        // A failed write ends this helper through the assertion. The calling test goes on.
        ASSERT_TRUE(writeWholeFile(name, PathBuilder::Slot_PlayerData, text.data(), text.size()));
    }

private:
    TString saved_;
    TempFolder folder_;
};

} // namespace

TEST_F(TutorialsTest, RegisteringGivesANewHintWithNothingFilledIn)
{
    // Each field of a new hint is checked at its starting value. The target is the hash of the
    // item name.
    Tutorial_Item* item = tutorials.Register(38, "crown", 10);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->id, 38);
    EXPECT_EQ(item->target, nameHash("crown"));
    EXPECT_EQ(item->screenId, 10);
    EXPECT_FALSE(item->shown);
    EXPECT_FALSE(item->modal);
    EXPECT_TRUE(item->text.empty());
    // An empty item name gives target 0, not a hash.
    EXPECT_EQ(tutorials.Register(22, "", 14)->target, 0u) << "a hint without an item to point at";
    // Id 38 sits at place 6 after the six hints from SetUp, so Find must search for it. Id 99
    // matches neither a place nor an id.
    EXPECT_EQ(tutorials.Find(38), item) << "found by a search when its number is not its place";
    EXPECT_EQ(tutorials.Find(3)->id, 3) << "found by its place";
    EXPECT_EQ(tutorials.Find(99), nullptr);
}

TEST_F(TutorialsTest, OfferingQueuesEachHintOnceAndNeverAShownOne)
{
    const struct Case {
        const char* name;
        std::vector<int> offers;
        std::vector<int> queued;
    } cases[] = {
        {"in the order offered", {2, 0, 4}, {2, 0, 4}},
        {"the same hint twice is queued once", {1, 1, 3, 1}, {1, 3}},
        {"a shown hint is not queued", {7, 4, 1}, {4, 1}},
        {"an unknown number is ignored", {55, 0}, {0}},
    };
    // Hint 7 is marked shown once, before every case. ClearQueue empties only the queue and leaves
    // this flag set.
    tutorials.Find(7)->shown = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tutorials.ClearQueue();
        for (int id : c.offers)
            tutorials.Offer(id, nullptr);
        EXPECT_EQ(QueuedIds(), c.queued);
    }
}

// A hint is taken only when its screen is the current one and no other sub-screen is open over it,
// or when its screen is the open sub-screen. It is also taken only when the layout it was offered
// for is the one Update is called with. It waits while no screen has an id, and is dropped on
// another screen.
TEST_F(TutorialsTest, AQueuedHintWaitsForItsScreenOrIsDropped)
{
    // No window can be built here (there is no font), so a hint that may show is marked
    // shown and skipped; the queue and the flags tell what Update decided.
    Layout statusBar(nullptr, nullptr, nullptr);
    const struct Case {
        const char* name;
        TutorialScreen screen;
        int offered;
        Layout* offeredFor;
        Layout* updatedWith;
        bool stillQueued;
        bool shown;
    } cases[] = {
        {"no screen yet: it waits", {}, 0, nullptr, nullptr, true, false},
        {"its screen: it is taken", {10, TutorialScreen::none, nullptr, nullptr}, 0, nullptr, nullptr, false, true},
        {"its screen under a sub-screen: it waits", {10, 19, nullptr, nullptr}, 0, nullptr, nullptr, true, false},
        {"another screen: dropped, not shown", {11, TutorialScreen::none, nullptr, nullptr}, 0, nullptr, nullptr,
            false, false},
        {"its screen is the open sub-screen: taken", {10, 18, nullptr, nullptr}, 7, nullptr, nullptr, false, true},
        {"offered for the status bar, updated for the screen: it waits", {10, TutorialScreen::none, nullptr, nullptr},
            0, &statusBar, nullptr, true, false},
        {"offered for the screen, updated for the status bar: it waits", {10, TutorialScreen::none, nullptr, nullptr},
            0, nullptr, &statusBar, true, false},
        {"offered for the status bar and updated with it: taken", {10, TutorialScreen::none, nullptr, nullptr}, 0,
            &statusBar, &statusBar, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tutorials.ClearQueue();
        // A case that takes the hint marks it shown. The flag is cleared here so the next case can
        // queue it again.
        tutorials.Find(c.offered)->shown = false;
        host.screen = c.screen;
        tutorials.Offer(c.offered, c.offeredFor);
        // Update returns false in every case, because no window is ever built.
        EXPECT_FALSE(tutorials.Update(0.1f, nullptr, c.updatedWith));
        EXPECT_EQ(tutorials.QueuedCount(), c.stillQueued ? 1u : 0u);
        EXPECT_EQ(tutorials.Find(c.offered)->shown, c.shown);
        EXPECT_FALSE(tutorials.IsShowing());
        EXPECT_FALSE(tutorials.IsModal());
    }
}

// In one frame the status bar updates the overlay with its own layout after the screens
// offered theirs, and the game manager without one: every hint gets its turn, in order.
TEST_F(TutorialsTest, HintsOfTheScreenAndOfTheStatusBarEachShowInTheirOwnUpdate)
{
    Layout statusBar(nullptr, nullptr, nullptr);
    host.screen = {10, TutorialScreen::none, nullptr, nullptr};
    tutorials.Offer(0, nullptr);
    tutorials.Offer(4, &statusBar);
    tutorials.Offer(1, nullptr);
    // The status bar's update takes only hint 4, which was offered for its layout. Hints 0 and 1
    // stay queued in their order.
    tutorials.Update(0.1f, nullptr, &statusBar);
    EXPECT_TRUE(tutorials.Find(4)->shown);
    EXPECT_EQ(QueuedIds(), (std::vector<int> {0, 1}));
    // The update without a layout takes 0. It cannot build a window, so it marks 0 shown and takes
    // 1 in the same call.
    tutorials.Update(0.1f, nullptr, nullptr);
    EXPECT_TRUE(tutorials.Find(0)->shown);
    EXPECT_TRUE(tutorials.Find(1)->shown) << "no window could be built for 0: the next one was taken";
    EXPECT_EQ(QueuedIds(), std::vector<int> {});
}

TEST_F(TutorialsTest, SwitchedOffNothingIsQueuedAndTheQueueIsDropped)
{
    tutorials.Offer(0, nullptr);
    // Switching hints off drops what is queued. Offers made while off are ignored.
    tutorials.SetEnabled(false);
    EXPECT_EQ(tutorials.QueuedCount(), 0u);
    tutorials.Offer(1, nullptr);
    EXPECT_EQ(tutorials.QueuedCount(), 0u);
    host.screen.id = 10;
    EXPECT_FALSE(tutorials.Update(0.1f, nullptr, nullptr));
    EXPECT_FALSE(tutorials.Find(1)->shown) << "a hint not seen stays unseen for a later game";
    // Switching hints back on queues new offers again. Hint 1 was never marked shown, so it can
    // still be queued.
    tutorials.SetEnabled(true);
    tutorials.Offer(1, nullptr);
    EXPECT_EQ(QueuedIds(), std::vector<int>{1});
}

TEST_F(TutorialsTest, TheFileListsEveryHintInRegistrationOrder)
{
    tutorials.Find(1)->shown = true;
    tutorials.Find(7)->shown = true;
    // Every registered hint is written, shown or not, as value 1 or 0, in the order it was
    // registered.
    EXPECT_STREQ(tutorials.ToText().c_str(),
        "<tutorials><item id=\"0\" value=\"0\"/><item id=\"1\" value=\"1\"/><item id=\"2\" value=\"0\"/>"
        "<item id=\"3\" value=\"0\"/><item id=\"4\" value=\"0\"/><item id=\"7\" value=\"1\"/></tutorials>");
}

TEST_F(TutorialsTest, ShownHintsStayShownInTheNextRun)
{
    PlayerFolder folder;
    tutorials.Find(2)->shown = true;
    tutorials.Find(7)->shown = true;
    // Save writes to the player-data slot, which PlayerFolder has pointed at the temporary folder.
    ASSERT_TRUE(tutorials.Save());

    // The next run registers the same hints and reads the file on its first frame.
    Tutorials next;
    for (int id : {0, 1, 2, 3, 4})
        next.Register(id, "play", 10);
    next.Register(7, "txt6", 18);
    // Load is called after the same hints are registered, so each flag in the file finds its hint.
    next.Load();
    for (int id : {0, 1, 2, 3, 4, 7})
        EXPECT_EQ(next.Find(id)->shown, id == 2 || id == 7) << "hint " << id;
    next.Offer(2, nullptr);
    EXPECT_EQ(next.QueuedCount(), 0u) << "a hint seen in an earlier run is not offered again";
    // The saved file is exactly the text ToText gives for the first run's flags.
    EXPECT_EQ(folder.Read(Tutorials::fileName), tutorials.ToText().c_str());
}

TEST_F(TutorialsTest, WithoutHintsNothingIsReadOrWritten)
{
    PlayerFolder folder;
    Tutorials empty;
    // With no hints registered, Save reports success but writes no file. Load then leaves even a
    // damaged file in place.
    EXPECT_TRUE(empty.Save());
    EXPECT_EQ(folder.Read(Tutorials::fileName), "");
    folder.Write(Tutorials::fileName, "damaged");
    empty.Load();
    EXPECT_EQ(folder.Read(Tutorials::fileName), "damaged");
}

TEST_F(TutorialsTest, AMissingFileChangesNothing)
{
    PlayerFolder folder;
    tutorials.Find(3)->shown = true;
    // When there is no file to read, every flag keeps the value it had.
    tutorials.Load();
    EXPECT_TRUE(tutorials.Find(3)->shown);
}

// LoadText returns whether the text was intact. An intact text sets only the hints it names, and
// the others keep their flags. A damaged one clears every flag. For example, "written by the game"
// gives 0 unshown and 7 shown, while 1 to 4 stay shown.
TEST_F(TutorialsTest, ReadingTheFile)
{
    const struct Case {
        const char* name;
        const char* text;
        bool intact;
        // Shown flags of hints 0, 1, 2, 3, 4 and 7 afterwards (all set before reading).
        const char* shown;
    } cases[] = {
        {"written by the game", "<tutorials><item id=\"0\" value=\"0\"/><item id=\"7\" value=\"1\"/></tutorials>",
            true, "011111"},
        {"booleans as words, unknown ids and other elements ignored",
            "<tutorials><item id='1' value='false'/><item id='2' value='true'/><item id='42' value='0'/>"
            "<note id='3' value='0'/></tutorials>",
            true, "101111"},
        {"empty", "", false, "000000"},
        {"another root", "<settings><item id='0' value='1'/></settings>", false, "000000"},
        {"cut off before the root closes", "<tutorials><item id='0' value='1'/><item id='1'", false, "000000"},
        {"an id that is no whole number", "<tutorials><item id='x1' value='1'/></tutorials>", false, "000000"},
        {"an id too long to be a hint", "<tutorials><item id='12345678901234567890' value='1'/></tutorials>", false,
            "000000"},
        {"what follows the root is not read", "<tutorials><item id='3' value='0'/></tutorials><item id='4' value='0'/>",
            true, "111011"},
    };
    const int ids[] = {0, 1, 2, 3, 4, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every flag is set before each read. A 0 afterwards can only come from the file or from
        // clearing after damage.
        for (int id : ids)
            tutorials.Find(id)->shown = true;
        EXPECT_EQ(tutorials.LoadText(c.text), c.intact);
        std::string shown;
        for (int id : ids)
            shown += tutorials.Find(id)->shown ? '1' : '0';
        EXPECT_EQ(shown, c.shown);
    }
}
