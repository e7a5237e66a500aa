// The arrows on the casino's real layouts: from an item, an arrow moves the focus to the nearest
// item in that direction, keeps it in its row, and never wraps round to the other side of the
// screen. One table of moves per layout. And wherever Tab takes the focus on a screen played with
// the keys, a focus glow shows it.
#include "ScreenTestSupport.h"

#include "app/GameState_Layouts.h"
#include "appcore/Input.h"
#include "core/NameHash.h"
#include "appcore/Settings.h"
#include "layout/LayoutFocusNavigation.h"
#include "layout/Layout_Animation.h"

#include <algorithm>
#include <string>
#include <vector>

using screen_test::ScreenTest;
using JX::Input;

namespace {

// Vertical moves are sent as the wheel's forward and backward codes and side moves as Left and
// Right; the tables below use only these four codes.
constexpr int up = Input::Code_WheelForward;
constexpr int down = Input::Code_WheelBackward;
constexpr int left = Input::Code_Left;
constexpr int right = Input::Code_Right;

// One check: the focus is put on from, keys are pressed in order, and the focused item must then
// be expected; an expected equal to from means the key at that edge leaves the focus where it is
// rather than wrapping.
struct Move {
    const char* from;
    std::vector<int> keys;
    const char* expected;
};

// One layout file and its moves, all checked on a single showing of that layout.
struct LayoutMoves {
    const char* file;
    std::vector<Move> moves;
};

// Sequences such as right, right, left, left check that a path back ends on the item it started
// from, not just that single steps work.
const LayoutMoves layouts[] = {
    {"layout_mainmenu.xml",
        {
            {"mode2", {left}, "mode1"},
            {"mode1", {left}, "mode0"},
            {"mode0", {left}, "mode0"},
            {"mode3", {right}, "mode3"},
            {"mode0", {right, right, left, left}, "mode0"},
            {"mode2", {left, left}, "mode0"},
            {"mode0", {down}, "rules"},
            {"mode1", {down}, "options"},
            {"mode2", {down}, "achievements"},
            {"mode3", {down}, "quit"},
            {"rules", {up}, "mode0"},
            {"options", {up}, "mode1"},
            {"quit", {up}, "mode3"},
            {"rules", {left}, "rules"},
            {"options", {left}, "rules"},
            {"options", {right, right}, "quit"},
            {"quit", {right}, "quit"},
            {"mode1", {up}, "mode1"},
        }},
    {"layout_options.xml",
        {
            {"musicvol", {down}, "soundvol"},
            {"soundvol", {up}, "musicvol"},
            {"soundvol", {down}, "lang_en"},
            {"lang_en", {right}, "lang_de"},
            {"lang_de", {left}, "lang_en"},
            {"lang_en", {left}, "lang_en"},
            {"autohold", {down}, "fullscreen"},
            {"fullscreen", {up}, "autohold"},
            {"autohold", {up}, "autohold"},
            {"musicvol", {up}, "musicvol"},
            {"gamespeed", {down}, "fourcolour"},
            {"fourcolour", {up}, "gamespeed"},
            {"reducedmotion", {right}, "gamespeed"},
            // The coach's chip takes the side arrows itself: they move its choice on.
            {"coach", {right}, "coach"},
            {"fourcolour", {left}, "coach"},
            // The row under the language chips, from either chip, then the coach's row.
            {"lang_en", {down}, "reducedmotion"},
            {"lang_de", {down}, "reducedmotion"},
            {"reducedmotion", {up}, "lang_en"},
            {"reducedmotion", {down}, "coach"},
            {"coach", {up}, "reducedmotion"},
        }},
    {"layout_options_ingame.xml",
        {
            {"lang_en", {down}, "reducedmotion"},
            {"lang_de", {down}, "reducedmotion"},
            {"reducedmotion", {down}, "coach"},
            {"coach", {down}, "exit"},
            {"exit", {up}, "coach"},
            {"fourcolour", {down}, "back"},
        }},
    {"layout_welcome.xml",
        {
            {"username", {down}, "email"},
            {"username", {up}, "username"},
            {"email", {up}, "username"},
            {"lang_en", {up}, "email"},
            {"lang_en", {right}, "lang_de"},
            {"lang_en", {down}, "useonlinescores"},
            {"useonlinescores", {down}, "back"},
            {"back", {up}, "useonlinescores"},
            {"back", {down}, "back"},
        }},
    {"layout_login.xml",
        {
            {"username", {down}, "email"},
            {"email", {down}, "back"},
            {"back", {up}, "email"},
            {"username", {up}, "username"},
            {"back", {left}, "back"},
        }},
    {"layout_quit_question.xml",
        {
            {"quit", {right}, "stay"},
            {"stay", {left}, "quit"},
            {"stay", {right}, "stay"},
            {"quit", {left}, "quit"},
        }},
    {"layout_feedback.xml",
        {
            {"positive_face", {right}, "negative_face"},
            {"negative_face", {left}, "positive_face"},
            {"positive_face", {down}, "dontask"},
            {"negative_face", {down}, "later"},
            {"dontask", {right}, "later"},
            {"later", {up}, "negative_face"},
            {"positive_face", {left}, "positive_face"},
            {"later", {down}, "later"},
        }},
    {"layout_adjust_bet.xml",
        {
            {"minus_button", {right}, "plus_button"},
            {"plus_button", {left}, "minus_button"},
            {"minus_button", {down}, "okay"},
            {"plus_button", {down}, "okay"},
            {"okay", {down}, "okay"},
            {"minus_button", {up}, "betfactor"},
            // The slider takes the arrows itself: they step the bet.
            {"betfactor", {left, down, right, up}, "betfactor"},
        }},
};

class FocusNavigationScreensTest : public ScreenTest {
protected:
    // Restarts the manager and registers a new layouts state with the file as its main layout,
    // then plays 1.5 seconds so the layout is built before its current animation is returned.
    JX::Layout_Animation& Show(const char* file)
    {
        RestartManager();
        JX::GameState_Layouts::Files files;
        files.main = file;
        state = new JX::GameState_Layouts(1, files);
        manager->RegisterState(state);
        PlayFor(1.5);
        return *Main(*state).current;
    }

    // Each key is dispatched for one frame and then released with Code_None for another, so
    // repeated keys such as right, right arrive as separate presses.
    void Key(int code)
    {
        manager->DispatchEvent(code);
        Frame();
        manager->DispatchEvent(Input::Code_None);
        Frame();
    }

    // Items hold only the hash of their name, so the name is found again by hashing each name from
    // the table; for example, an item whose name equals nameHash("mode1") gives "mode1". Null
    // gives "nothing" and an unlisted item gives "another item", so failures read as names.
    static std::string NameOf(const JX::Layout_AnimationItem* item, const std::vector<std::string>& names)
    {
        if (!item)
            return "nothing";
        for (const std::string& name : names)
            if (JX::nameHash(name.c_str()) == item->name)
                return name;
        return "another item";
    }

    // Replaced by each call to Show with the state it registered.
    JX::GameState_Layouts* state = nullptr;
};

TEST_F(FocusNavigationScreensTest, ArrowsGoToTheNearestItemInTheirDirectionAndNeverWrap)
{
    for (const LayoutMoves& layout : layouts) {
        SCOPED_TRACE(layout.file);
        JX::Layout_Animation& animation = Show(layout.file);
        // Every from and expected name of the layout is collected, duplicates included, so NameOf
        // can turn any focused item the table mentions back into its name.
        std::vector<std::string> names;
        for (const Move& move : layout.moves)
            names.insert(names.end(), {move.from, move.expected});
        for (const Move& move : layout.moves) {
            // Fails the rest of this test at once if the table names an item the layout does not
            // have.
            JX::Layout_AnimationItem* from = animation.FindItem(JX::nameHash(move.from));
            ASSERT_NE(from, nullptr) << move.from;
            // The focus is set directly, so each move starts from its own item whatever the move
            // before it left focused.
            animation.focusedItem = from;
            for (int key : move.keys)
                Key(key);
            EXPECT_EQ(NameOf(animation.focusedItem, names), move.expected)
                << "from " << move.from << " with " << move.keys.size() << " key(s)";
        }
    }
}

// On both option screens, in both languages, the arrows lead from every item to every other:
// nothing is left out of the keyboard's and the pad's reach.
TEST_F(FocusNavigationScreensTest, OnTheOptionsTheArrowsReachEveryItemFromEveryItem)
{
    // The language is set before Show, so each layout is built with that language's texts.
    for (const char* language : {"en", "de"}) {
        JX::Settings::instance().set("language", language);
        for (const char* file : {"layout_options.xml", "layout_options_ingame.xml"}) {
            SCOPED_TRACE(std::string(file) + " in " + language);
            JX::Layout_Animation& animation = Show(file);
            std::vector<JX::Layout_AnimationItem*> focusable;
            // Only items that have an item, can take the focus and are clickable count as targets;
            // this is the set every start must reach.
            for (JX::Layout_AnimationItem* item : animation.items)
                if (item->item && item->canFocus && item->IsClickable())
                    focusable.push_back(item);
            // Guards against a layout that failed to load or lost its items, which would otherwise
            // pass with almost nothing to reach.
            ASSERT_GT(focusable.size(), 10u);
            for (JX::Layout_AnimationItem* start : focusable) {
                std::vector<JX::Layout_AnimationItem*> reached = {start};
                // A breadth-first walk over the items reached so far. An index is used instead of
                // iterators because push_back inside the loop can reallocate the vector.
                for (size_t next = 0; next < reached.size(); ++next) {
                    // Up, right, down, left.
                    for (float angle : {0.0f, 90.0f, 180.0f, -90.0f}) {
                        animation.focusedItem = reached[next];
                        // Moves the focus by angle directly, without dispatching keys or playing
                        // frames.
                        JX::LayoutFocusNavigation::Move(animation, angle);
                        // Only an item not yet reached is appended; a move that leaves the focus
                        // unchanged adds nothing.
                        if (std::find(reached.begin(), reached.end(), animation.focusedItem) == reached.end())
                            reached.push_back(animation.focusedItem);
                    }
                }
                // Items have no readable name here, so a failure is reported by the world position
                // of the start item.
                EXPECT_EQ(reached.size(), focusable.size())
                    << "from the item at " << start->current.world[0] << "," << start->current.world[1] << " only "
                    << reached.size() << " of " << focusable.size() << " items";
            }
        }
    }
    // Puts the language back to English so later tests are not affected by the German run.
    JX::Settings::instance().set("language", "en");
}

// The screens of a hand and its end, played with the keys alone: the focus starts where Enter
// does what the screen is for, and every item Tab reaches draws a glow round it.
TEST_F(FocusNavigationScreensTest, EveryItemTabReachesShowsTheFocus)
{
    // Each screen's layout file and the name of the item the focus must be on as soon as it shows,
    // before any key.
    const struct Screen {
        const char* file;
        const char* first;
    } screens[] = {
        {"layout_poker.xml", "play"},
        {"layout_adjust_bet.xml", "betfactor"},
        {"layout_you_win.xml", "cashin"},
        {"layout_you_win2.xml", "cashin"},
        {"layout_gameover.xml", "close"},
        {"layout_timeover_10.xml", "close"},
        {"layout_timeover_30.xml", "close"},
        {"layout_timeover_marathon.xml", "close"},
        {"layout_quit_question.xml", "quit"},
        {"layout_mainmenu.xml", "mode0"},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.file);
        JX::Layout_Animation& animation = Show(screen.file);
        ASSERT_NE(animation.focusedItem, nullptr);
        EXPECT_EQ(animation.focusedItem->name, JX::nameHash(screen.first));
        // The glow is checked before each of eight Tabs, so the starting item and the next seven
        // Tab stops are all checked.
        for (int tab = 0; tab < 8; ++tab) {
            const JX::Layout_AnimationItem* focused = animation.focusedItem;
            ASSERT_NE(focused, nullptr);
            // focusMarker holds the hash of the glow item: it must be non-zero and must name an
            // item that exists in the same animation.
            EXPECT_NE(focused->focusMarker, 0u) << "no glow after " << tab << " Tab(s)";
            EXPECT_NE(animation.FindItem(focused->focusMarker), nullptr) << "the glow is missing";
            Key(Input::Code_FocusNext);
        }
    }
}

} // namespace
