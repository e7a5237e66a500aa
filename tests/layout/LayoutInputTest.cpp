// Touches, drags, event codes, keyboard focus and the text field of a layout,
// driven through the input records as the window fills them.
#include "LayoutEngineSupport.h"

#include "appcore/Input.h"
#include "layout/LayoutFocusNavigation.h"
#include "layout/LayoutInputHandler.h"
#include "layout/LayoutTextEditing.h"
#include "layout/LayoutTextInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace JX;
using layout_test::AnimationItem;

namespace {

// Buttons are 40 × 40 squares at the given top-left corner; their events count into
// NAME_enter, NAME_leave, NAME_click and NAME_drag. Layout coordinates are 480 × 270.
const char* const macros
    = "#define button\n"
      "<item id='$0'><position value='$1,$2'/><size value='40,40'/><alpha value='1'/>$3</item>\n"
      "#enddef\n"
      "#define events\n"
      "<item value='$0'><on_enter id='$0_enter' value='+1'/><on_leave id='$0_leave' value='+1'/>"
      "<on_click id='$0_click' value='+1'/><on_drag id='$0_drag' value='+1'/>$1</item>\n"
      "#enddef\n";

class LayoutInput : public testing::Test {
protected:
    // Prepends the macros and wraps the body in a 480 × 270 layout with instant_input, then runs
    // one frame, so every test starts after the layout's first update (for example, 357 expects
    // the focus already placed). ASSERT_TRUE inside this helper returns only from Load, so the
    // test goes on; each later step dereferences layout.
    void Load(const std::string& body)
    {
        const std::string text = std::string(macros) + "<layout><coords value='0,0,480,270'/><instant_input/>"
            + body + "</layout>";
        layout = layout_test::LoadText(text.c_str());
        ASSERT_TRUE(layout);
        Frame();
    }

    // Each frame opens a new input record and advances the layout by a fixed sixtieth of a second.
    // Every helper below ends in one such frame, so each call is one frame.
    void Frame()
    {
        input.beginFrame();
        layout->Update(1.0f / 60.0f, &input);
    }

    // Takes layout coordinates and stores them as fractions of the 480 × 270 area: 120,120 becomes
    // 0.25, 0.444. The id keeps simultaneous touches apart; tests that press several pointers give
    // each its own id.
    void Pointer(int kind, float x, float y, int id = 1)
    {
        PointerEvent event;
        event.kind = kind;
        event.id = id;
        event.x = x / 480.0f;
        event.y = y / 270.0f;
        event.time = 1.0;
        // The event is added before Frame, and Frame begins the record and then updates, so the
        // layout sees the event in the very frame this call runs.
        input.addPointerEvent(event);
        Frame();
    }
    void Press(float x, float y, int id = 1) { Pointer(PointerEvent::Press, x, y, id); }
    void Move(float x, float y, int id = 1) { Pointer(PointerEvent::Drag, x, y, id); }
    void Release(float x, float y, int id = 1) { Pointer(PointerEvent::Release, x, y, id); }

    // The code is taken after beginFrame, so it sits in the record this Update reads. After the
    // update, frameCode tells whether the layout used the code (None) or left it for others.
    void Code(int code)
    {
        input.beginFrame();
        input.takeCode(code);
        layout->Update(1.0f / 60.0f, &input);
    }

    // A counter that no event has set yet reads as 0, as the hover test at 782 expects.
    int Count(const std::string& variable) { return layout->GetVariable(variable.c_str()).toInt(); }
    // Joins the enter, leave and click counts into three digits: "110" means entered once, left
    // once, never clicked. This reads correctly only while each count stays below 10.
    std::string Counts(const char* name)
    {
        const std::string n(name);
        return std::to_string(Count(n + "_enter")) + std::to_string(Count(n + "_leave"))
            + std::to_string(Count(n + "_click"));
    }
    Layout_Animation& Animation() { return *layout->current; }
    Layout_AnimationItem* Focused() { return Animation().focusedItem; }
    Layout_AnimationItem* Named(const char* name) { return AnimationItem(*layout, name); }

    // Members are destroyed in reverse order, so layout goes first, while hooks and the input it
    // was updated with still exist.
    layout_test::EngineHooks hooks;
    Input input;
    std::unique_ptr<Layout> layout;
};

} // namespace

TEST_F(LayoutInput, PressHoldAndReleaseOnAButtonClicks)
{
    Load("button(ok,100,100,)<animation>events(ok,)</animation>");
    // 120,120 lies inside ok's square, which spans 100..140 on both axes.
    Press(120, 120);
    EXPECT_EQ(Counts("ok"), "100") << "enter, leave, click";
    EXPECT_EQ(Focused(), Named("ok")) << "the touched item takes the focus";
    Move(125, 125);
    Move(130, 130);
    EXPECT_EQ(Count("ok_drag"), 2) << "one drag event per frame the touch is held";
    Release(130, 130);
    EXPECT_EQ(Counts("ok"), "111");
    // After the release the first touch slot no longer holds any item.
    EXPECT_EQ(Animation().touches[0].item, nullptr);
    Frame();
    EXPECT_EQ(Counts("ok"), "111") << "a released pointer starts nothing";
}

TEST_F(LayoutInput, ReleasingOutsideAButtonGivesNoClick)
{
    Load("button(ok,100,100,)button(other,200,100,)<animation>events(ok,)events(other,)</animation>");
    Press(120, 120);
    // 300,200 is outside ok's 100..140 square and also outside other's 200..240 square, so the
    // touch ends on ok without starting anywhere.
    Move(300, 200);
    EXPECT_EQ(Counts("ok"), "110") << "leaving the hit rectangle ends the touch";
    Release(300, 200);
    EXPECT_EQ(Counts("ok"), "110");
}

TEST_F(LayoutInput, ATouchMovedOntoAnotherButtonStartsThere)
{
    Load("button(ok,100,100,)button(other,200,100,)<animation>events(ok,)events(other,)</animation>");
    Press(120, 120);
    // 220,120 lies in other's square, so the touch leaves ok (leave counted, no click) and enters
    // other, which is then clicked on release.
    Move(220, 120);
    EXPECT_EQ(Counts("ok"), "110");
    EXPECT_EQ(Counts("other"), "100");
    Release(220, 120);
    EXPECT_EQ(Counts("other"), "111");
}

TEST_F(LayoutInput, WithoutKeepTouchTheTouchStaysWherever)
{
    // With keep_touch the touch stays with ok although 400,250 is far outside its square, so the
    // one move counts one drag and the release there still clicks.
    Load("button(ok,100,100,)<animation>events(ok,<keep_touch/>)</animation>");
    Press(120, 120);
    Move(400, 250);
    EXPECT_EQ(Count("ok_drag"), 1);
    Release(400, 250);
    EXPECT_EQ(Counts("ok"), "111");
}

TEST_F(LayoutInput, NonInteractivePictureCoversWhatIsBelow)
{
    struct Case {
        const char* name;
        const char* coverEvents;
        const char* expected;
    } cases[] = {
        {"plain picture", "", "000"},
        {"picture without touches", "<no_touches/>", "100"},
    };
    for (const Case& c : cases) {
        // The cover item is placed at 90,90, so it lies over the press point 120,120 inside ok.
        // Load replaces the whole layout, so each case starts with fresh counts.
        Load(std::string("button(ok,100,100,)button(cover,90,90,<size value='80;80'/>)<animation>events(ok,)"
                         "<item value='cover'>")
            + c.coverEvents + "</item></animation>");
        Press(120, 120);
        EXPECT_EQ(Counts("ok"), c.expected) << c.name;
        Release(120, 120);
    }
}

TEST_F(LayoutInput, TopmostInteractiveItemTakesTheTouch)
{
    // high spans 110..150 and low 100..140, so 130,130 is inside both; the item declared later in
    // the body is the one expected to take it.
    Load("button(low,100,100,)button(high,110,110,)<animation>events(low,)events(high,)</animation>");
    Press(130, 130);
    EXPECT_EQ(Counts("high"), "100");
    EXPECT_EQ(Counts("low"), "000");
    // A second pointer with id 2 at the same point finds high already held and leaves its slot
    // empty rather than falling through to low.
    Press(130, 130, 2);
    EXPECT_EQ(Counts("high"), "100") << "an item held by one touch is not taken again";
    EXPECT_EQ(Counts("low"), "000") << "and the second touch is not passed below";
    EXPECT_EQ(Animation().touches[1].item, nullptr);
}

TEST_F(LayoutInput, TenTouchesAtOnce)
{
    std::string body;
    std::string events;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "b" + std::to_string(i);
        // Buttons sit at x = 0, 45, 90 … 405, each 40 wide, leaving 5 units between them; pressing
        // at i*45 + 20, y 30 hits the centre of button i.
        body += "button(" + name + "," + std::to_string(i * 45) + ",10,)";
        events += "events(" + name + ",)";
    }
    Load(body + "<animation>" + events + "</animation>");
    for (int i = 0; i < 10; ++i)
        Press(i * 45 + 20.0f, 30, i + 1);
    // Only the first touchSlotCount slots are checked; touch i+1 is expected in slot i, in the
    // order of the presses.
    for (int i = 0; i < Layout_Animation::touchSlotCount; ++i) {
        EXPECT_EQ(Animation().touches[i].item, Named(("b" + std::to_string(i)).c_str())) << "slot " << i;
        EXPECT_EQ(Animation().touches[i].id, static_cast<uint32_t>(i + 1)) << "slot " << i;
    }
    Release(20, 30, 1);
    EXPECT_EQ(Counts("b0"), "111");
    // Releasing the touch in slot 0 moves the remaining ones down, so b1 is now in slot 0.
    EXPECT_EQ(Animation().touches[0].item, Named("b1")) << "occupied slots close up";
    for (int i = 1; i < 10; ++i)
        Release(i * 45 + 20.0f, 30, i + 1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Counts(("b" + std::to_string(i)).c_str()), "111") << "button " << i;
}

TEST_F(LayoutInput, TouchLostFromTheInputEndsAsARelease)
{
    Load("button(ok,100,100,)<animation>events(ok,)</animation>");
    Press(120, 120);
    // Eleven pressed pointers make the input forget every record.
    for (int id = 2; id <= 11; ++id) {
        PointerEvent event;
        event.kind = PointerEvent::Press;
        event.id = id;
        event.x = 0.99f;
        event.y = 0.99f;
        input.addPointerEvent(event);
    }
    Frame();
    // The touch on ok, dropped from the input, is ended as a release on the item, so ok counts
    // enter, leave and click.
    EXPECT_EQ(Counts("ok"), "111");
    for (const Layout_TouchSlot& touch : Animation().touches)
        EXPECT_EQ(touch.item, nullptr);
}

TEST_F(LayoutInput, DragTracking)
{
    // ?xr is read back as a number at 334, the x at which the item follows the pointer.
    Load("button(ok,100,100,)<animation>events(ok,<keep_touch/><on_drag id='follow' "
         "value='?xr'/>)</animation>");
    Press(110, 115);
    Layout_AnimationItem& ok = *Named("ok");
    EXPECT_TRUE(ok.dragging);
    // Pressed at 110,115 on an item at 100,100: the offset is item minus pointer, 100 − 110 = −10
    // and 100 − 115 = −15.
    EXPECT_NEAR(ok.dragOffset[0], -10.0f, 1e-3) << "where the item is relative to the pointer";
    EXPECT_NEAR(ok.dragOffset[1], -15.0f, 1e-3);
    EXPECT_FLOAT_EQ(ok.pointerDelta[0], 0.0f);
    Move(140, 125);
    // Moving from the press at 110,115 to 140,125 gives a delta of 30 and 10, measured from where
    // the drag started.
    EXPECT_NEAR(ok.pointerDelta[0], 30.0f, 1e-3);
    EXPECT_NEAR(ok.pointerDelta[1], 10.0f, 1e-3);
    EXPECT_NEAR(ok.pointerPosition[0], 140.0f, 1e-3);
    // follow = pointer x plus drag offset: 140 + (−10) = 130, so the item keeps the same distance
    // from the pointer.
    EXPECT_NEAR(std::stof(layout->GetVariable("follow").c_str()), 130.0f, 1e-3)
        << "?xr gives where the item must go to follow the drag";
    Release(140, 125);
    // Release ends the drag and zeroes the delta, so nothing keeps moving the item after the
    // finger lifts.
    EXPECT_FALSE(ok.dragging);
    EXPECT_FLOAT_EQ(ok.pointerDelta[0], 0.0f);
}

TEST_F(LayoutInput, CodesClickItemsByShortcut)
{
    struct Case {
        const char* name;
        int code;
        const char* clicked;
    } cases[] = {
        {"back clicks the cancel shortcut", Input::Code_Back, "no"},
        {"pause clicks the pause shortcut", Input::Code_Pause, "hold"},
        {"confirm clicks the focused item", Input::Code_Confirm, "ok"},
        {"P clicks the pay-table shortcut", Input::Code_PayTable, "table"},
    };
    for (const Case& c : cases) {
        // Reloaded for each case so clicks from the previous case don't add up; ok is the only one
        // of the four without a shortcut.
        Load("button(ok,10,10,)button(no,60,10,)button(hold,110,10,)button(table,160,10,)<animation>events(ok,)"
             "events(no,<shortcut value='cancel'/>)events(hold,<shortcut value='pause'/>)"
             "events(table,<shortcut value='paytable'/>)</animation>");
        EXPECT_EQ(Focused(), Named("ok")) << "the first focusable item has the focus";
        Code(c.code);
        EXPECT_EQ(Count(std::string(c.clicked) + "_click"), 1) << c.name;
        // A code that clicked something is taken out of the frame record so no other layout acts
        // on it too.
        EXPECT_EQ(input.frameCode(), Input::Code_None) << c.name << ": a used code is removed";
    }
}

TEST_F(LayoutInput, ConfirmWithoutAClickableFocusUsesThePrimaryShortcut)
{
    // label has no events and go refuses the focus with can_focus 0, so nothing is focused and
    // Confirm falls back to the primary shortcut.
    Load("button(label,10,10,)button(go,60,10,)<animation><item value='label'/>"
         "events(go,<shortcut value='primary'/><can_focus value='0'/>)</animation>");
    EXPECT_EQ(Focused(), nullptr);
    Code(Input::Code_Confirm);
    EXPECT_EQ(Count("go_click"), 1);
}

// The controller's X presses the primary button wherever the focus is; a layout without one
// (two equal choices) takes it as Confirm on the focused item.
TEST_F(LayoutInput, PrimaryPressesThePrimaryButtonElseTheFocusedItem)
{
    Load("button(left,10,10,)button(right,60,10,)<animation>events(left,)"
         "events(right,<shortcut value='primary'/>)</animation>");
    // The focus is set on left by hand, so the click on right at 381 comes from the primary
    // shortcut, not from the focus.
    Animation().focusedItem = Named("left");
    Code(Input::Code_Primary);
    EXPECT_EQ(Count("right_click"), 1);
    EXPECT_EQ(Count("left_click"), 0) << "the focus does not choose";

    // Clears the code the last call left so the reloaded layout's first frame starts without a
    // code.
    input.takeCode(Input::Code_None);
    // Without any primary shortcut, Primary acts as Confirm and clicks the focused right.
    Load("button(left,10,10,)button(right,60,10,)<animation>events(left,)events(right,)</animation>");
    Animation().focusedItem = Named("right");
    Code(Input::Code_Primary);
    EXPECT_EQ(Count("right_click"), 1);
    EXPECT_EQ(Count("left_click"), 0);
}

TEST_F(LayoutInput, UnusedCodesStayAndPassKeysKeepsUsedOnes)
{
    Load("button(ok,10,10,)<animation>events(ok,)</animation>");
    Code(Input::Code_Back);
    EXPECT_EQ(input.frameCode(), Input::Code_Back) << "no item has the cancel shortcut";

    input.takeCode(Input::Code_None);
    // pass_keys makes the layout click ok yet leave Back in the record, which 402 checks.
    Load("<pass_keys/>button(ok,10,10,)<animation>events(ok,<shortcut value='cancel'/>)</animation>");
    Code(Input::Code_Back);
    EXPECT_EQ(Count("ok_click"), 1);
    EXPECT_EQ(input.frameCode(), Input::Code_Back) << "pass_keys leaves the code for other layouts";
}

TEST_F(LayoutInput, WheelAndArrowsMoveTheFocus)
{
    // A cross of buttons around "mid", and "aside" up to the right, nearer than "right" but 40 degrees off.
    Load("button(mid,220,115,)button(up,220,15,)button(down,220,215,)button(left,20,115,)button(right,420,"
         "115,)"
         "button(aside,330,15,)"
         "<animation>events(mid,)events(up,)events(down,)events(left,)events(right,)events(aside,)</"
         "animation>");
    // Item origins relative to mid (220,115): up is 100 straight above, right 200 straight to the
    // right, aside 110 right and 100 up, about 149 away, so it is nearer than right but well off
    // its line.
    struct Case {
        const char* name;
        int code;
        const char* expected;
    } cases[] = {
        {"wheel forward goes up", Input::Code_WheelForward, "up"},
        {"wheel backward goes down", Input::Code_WheelBackward, "down"},
        {"left", Input::Code_Left, "left"},
        {"right keeps to a well aligned item over a nearer one farther off the line", Input::Code_Right,
            "right"},
    };
    for (const Case& c : cases) {
        // The focus is reset to mid and the code record cleared before each case, so every move
        // starts from the centre of the cross.
        Animation().focusedItem = Named("mid");
        input.takeCode(Input::Code_None);
        Code(c.code);
        EXPECT_EQ(Focused(), Named(c.expected)) << c.name;
        // focusChanged reports that the code moved the focus, which 442 shows stays false when
        // nothing moved.
        EXPECT_TRUE(input.focusChanged()) << c.name;
    }
}

TEST_F(LayoutInput, DirectionEventsComeBeforeNavigation)
{
    Load("button(mid,200,100,)button(up,200,40,)<animation>events(mid,<on_up id='mid_up' "
         "value='+1'/>)events(up,)"
         "</animation>");
    Animation().focusedItem = Named("mid");
    // mid's on_up takes the wheel step first, so the focus stays on mid even though up lies
    // straight above it.
    Code(Input::Code_WheelForward);
    EXPECT_EQ(Count("mid_up"), 1);
    EXPECT_EQ(Focused(), Named("mid"));
    EXPECT_FALSE(input.focusChanged());
}

TEST_F(LayoutInput, NavigationWithoutCandidateKeepsTheFocus)
{
    // a sits alone to the left, b above c in one column, so each case below asks for a side where
    // no item lies.
    Load("button(a,10,100,)button(b,300,100,)button(c,300,200,)<animation>events(a,)events(b,)events(c,)"
         "</animation>");
    const struct Case {
        const char* name;
        const char* from;
        int code;
    } cases[] = {
        {"nothing above b", "b", Input::Code_WheelForward},
        {"nothing to the right of c", "c", Input::Code_Right},
        {"nothing to the left of a", "a", Input::Code_Left},
        {"nothing below c", "c", Input::Code_WheelBackward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animation().focusedItem = Named(c.from);
        input.takeCode(Input::Code_None);
        Code(c.code);
        EXPECT_EQ(Focused(), Named(c.from)) << "no wrap round to the other side";
        // Even with nowhere to go the code is taken, so it does not reach other layouts.
        EXPECT_EQ(input.frameCode(), Input::Code_None) << "the key is used all the same";
    }
}

// A row of four cards over a row of three buttons, as on the main menu: the arrows go to the
// neighbour in the row, and up and down to the best aligned item of the other row.
TEST_F(LayoutInput, ArrowsKeepToTheRowAndGoToTheNearestAlignedItemAcrossRows)
{
    // Cards span x 20..100, 130..210, 240..320 and 350..430 at y 40..150; buttons span 40..140,
    // 190..290 and 340..440 at y 200..236.
    Load("<item id='c0'><position value='20,40'/><size value='80,110'/><alpha value='1'/></item>"
         "<item id='c1'><position value='130,40'/><size value='80,110'/><alpha value='1'/></item>"
         "<item id='c2'><position value='240,40'/><size value='80,110'/><alpha value='1'/></item>"
         "<item id='c3'><position value='350,40'/><size value='80,110'/><alpha value='1'/></item>"
         "<item id='b0'><position value='40,200'/><size value='100,36'/><alpha value='1'/></item>"
         "<item id='b1'><position value='190,200'/><size value='100,36'/><alpha value='1'/></item>"
         "<item id='b2'><position value='340,200'/><size value='100,36'/><alpha value='1'/></item>"
         "<animation>events(c0,)events(c1,)events(c2,)events(c3,)events(b0,)events(b1,)events(b2,)"
         "</animation>");
    // Across rows, c1's span 130..210 overlaps b1's 190..290 but not b0's 40..140, and c3's
    // 350..430 lies within b2's 340..440; at a row's end the focus stays put.
    const struct Case {
        const char* from;
        int code;
        const char* expected;
    } cases[] = {
        {"c2", Input::Code_Left, "c1"},
        {"c1", Input::Code_Left, "c0"},
        {"c0", Input::Code_Left, "c0"},
        {"c0", Input::Code_Right, "c1"},
        {"c3", Input::Code_Right, "c3"},
        {"c0", Input::Code_WheelBackward, "b0"},
        {"c1", Input::Code_WheelBackward, "b1"},
        {"c3", Input::Code_WheelBackward, "b2"},
        {"b0", Input::Code_WheelForward, "c0"},
        {"b2", Input::Code_WheelForward, "c3"},
        {"b0", Input::Code_Right, "b1"},
        {"b2", Input::Code_Right, "b2"},
        {"b1", Input::Code_WheelBackward, "b1"},
        {"c1", Input::Code_WheelForward, "c1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " code " + std::to_string(c.code));
        Animation().focusedItem = Named(c.from);
        input.takeCode(Input::Code_None);
        Code(c.code);
        EXPECT_EQ(Focused(), Named(c.expected));
    }
}

// Enter on a slider, whose click sets it where the pointer is, leaves it alone and goes to the
// primary button, if any; its arrows still move it.
TEST_F(LayoutInput, EnterOnAnItemWithoutKeyClicksLeavesItAloneAndGoesToThePrimaryButton)
{
    // go has no events here and no item has the primary shortcut, so Confirm on the slider clicks
    // nothing at all; the Right arrow still reaches the slider's on_right.
    Load("button(slider,100,100,)button(go,300,100,)button(other,300,200,)<animation>events(slider,<no_key_click/>"
         "<on_right id='slider_right' value='+1'/>)events(other,)</animation>");
    Animation().focusedItem = Named("slider");
    Code(Input::Code_Confirm);
    EXPECT_EQ(Count("slider_click"), 0);
    EXPECT_EQ(Count("other_click"), 0);
    Code(Input::Code_Right);
    EXPECT_EQ(Count("slider_right"), 1);

    // In the second layout go carries the primary shortcut, so Confirm on the slider clicks go
    // instead.
    Load("button(slider,100,100,)button(go,300,100,)<animation>events(slider,<no_key_click/>)"
         "events(go,<shortcut value='primary'/>)</animation>");
    Animation().focusedItem = Named("slider");
    Code(Input::Code_Confirm);
    EXPECT_EQ(Count("slider_click"), 0);
    EXPECT_EQ(Count("go_click"), 1);
}

TEST_F(LayoutInput, TabAndShiftTabCycleTheFocusInItemOrder)
{
    // Tab follows the order of the items in the animation, a, b, c, regardless of their places on
    // screen.
    Load("button(a,10,100,)button(b,300,100,)button(c,300,200,)<animation>events(a,)events(b,)events(c,)"
         "</animation>");
    const struct Case {
        const char* name;
        const char* from;
        int code;
        const char* expected;
    } cases[] = {
        {"Tab moves on", "a", Input::Code_FocusNext, "b"},
        {"Tab wraps at the end", "c", Input::Code_FocusNext, "a"},
        {"Shift+Tab moves back", "b", Input::Code_FocusPrevious, "a"},
        {"Shift+Tab wraps at the start", "a", Input::Code_FocusPrevious, "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animation().focusedItem = Named(c.from);
        input.takeCode(Input::Code_None);
        Code(c.code);
        EXPECT_EQ(Focused(), Named(c.expected));
        // The code is consumed even when the focus wraps round.
        EXPECT_EQ(input.frameCode(), Input::Code_None) << "the code is used";
    }
}

// A status bar over a screen sees the keys first; with nothing of its own to focus it must
// leave Tab and the arrows to the screen under it.
TEST_F(LayoutInput, ALayoutWithNothingToFocusLeavesTabAndTheArrowsToTheNext)
{
    // bar is the only item and it refuses the focus, so each navigation code below must stay in
    // the frame record untouched.
    Load("button(bar,100,100,)<animation>events(bar,<can_focus value='0'/>)</animation>");
    for (const int code : {Input::Code_FocusNext, Input::Code_FocusPrevious, Input::Code_Left, Input::Code_Right,
             Input::Code_WheelForward, Input::Code_WheelBackward}) {
        Code(code);
        EXPECT_EQ(Focused(), nullptr) << code;
        EXPECT_EQ(input.frameCode(), code) << "the code is left for the next layout: " << code;
    }
}

// DirectionOf gives degrees with 0 straight up and 90 to the right, y growing downward, and
// returns the squared distance: 50 units away gives 2500.
TEST(LayoutFocusNavigation, DirectionsAndAngles)
{
    const float origin[2] = {100, 100};
    struct Case {
        const char* name;
        float to[2];
        float direction;
    } cases[] = {
        {"above", {100, 50}, 0},
        {"right", {150, 100}, 90},
        {"below", {100, 150}, 180},
        {"left", {50, 100}, -90},
    };
    for (const Case& c : cases) {
        float distance = 0;
        // Adding 360 and taking fmod puts −90 and 270 on the same value, so either form of the
        // result passes.
        EXPECT_NEAR(std::fmod(LayoutFocusNavigation::DirectionOf(origin, c.to, distance) + 360.0f, 360.0f),
            std::fmod(c.direction + 360.0f, 360.0f), 1e-3)
            << c.name;
        EXPECT_FLOAT_EQ(distance, 2500.0f) << c.name;
    }
    // AngleBetween measures the short way round: 170 and −170 are 20 apart, not 340.
    EXPECT_FLOAT_EQ(LayoutFocusNavigation::AngleBetween(170, -170), 20.0f);
    EXPECT_FLOAT_EQ(LayoutFocusNavigation::AngleBetween(-90, 90), 180.0f);
}

TEST_F(LayoutInput, LinksOpenOnClick)
{
    // Static so the lambda, which captures nothing and so can be passed as a plain opener, can
    // still reach the list; cleared in case the test runs again.
    static std::vector<std::string> opened;
    opened.clear();
    LayoutInputHandler::SetUrlOpener([](const TString& url) { opened.push_back(url.c_str()); });
    Load("button(link,10,10,<url value='https://example.org/help'/>)<animation><item "
         "value='link'/></animation>");
    Press(20, 20);
    Release(20, 20);
    // The opener is removed before the assertions, so a failing ASSERT that returns early does not
    // leave it set for later tests.
    LayoutInputHandler::SetUrlOpener(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.org/help");
}

TEST_F(LayoutInput, IdleNeedsNoTypedCharacterWaiting)
{
    input.beginFrame();
    input.beginFrame();
    // After two frames with nothing added the input counts as idle.
    EXPECT_TRUE(LayoutInputHandler::IsIdle(input));
    // The typed-character holder is one shared instance, so the test puts pending back to 0 before
    // leaving to keep other tests clean.
    LayoutTextInput::instance().pending = 'x';
    EXPECT_FALSE(LayoutInputHandler::IsIdle(input));
    LayoutTextInput::instance().pending = 0;
}

// ---- The text field ----

class LayoutTextField : public LayoutInput {
protected:
    // name shows $player and takes at most 8 characters; player is set after Load, so the press
    // and release that follow start editing with "Ann" in the buffer.
    void SetUp() override
    {
        Load("button(name,10,10,<text value='$player'/>)button(other,100,10,)"
             "<animation>events(name,<editable value='8'/>)events(other,)</animation>");
        layout->GetVariable("player") = "Ann";
        Press(20, 20);
        Release(20, 20);
    }
    // The text input outlives each layout, so editing is ended here or the next test would begin
    // with it active.
    void TearDown() override { LayoutTextInput::instance().End(); }

    // Hands one character to the shared text input and runs the editing step directly, without a
    // whole frame.
    void Type(char c)
    {
        LayoutTextInput::instance().pending = c;
        LayoutTextEditing::Update(Animation());
    }
    std::string Player() { return layout->GetVariable("player").c_str(); }
};

TEST_F(LayoutTextField, ClickingAnEditableItemStartsEditing)
{
    EXPECT_EQ(Animation().textEditItem, Named("name"));
    EXPECT_TRUE(LayoutTextInput::instance().active);
    EXPECT_EQ(LayoutTextInput::instance().buffer, "Ann");
}

TEST_F(LayoutTextField, TypingIsKeptToTheMaximumLength)
{
    for (char c : std::string("abcdefghij"))
        Type(c);
    // "Ann" has 3 characters, so of the ten typed only five fit: 3 + 5 = 8, the editable limit.
    EXPECT_EQ(Player(), "Annabcde");
    Type(LayoutTextEditing::backspace);
    EXPECT_EQ(Player(), "Annabcd");
    Type('\x01');
    EXPECT_EQ(Player(), "Annabcd") << "control characters are dropped";
    Type('\r');
    EXPECT_EQ(Animation().textEditItem, nullptr) << "Enter ends editing";
    EXPECT_FALSE(LayoutTextInput::instance().active);
    Type('z');
    EXPECT_EQ(Player(), "Annabcd") << "after editing typing goes nowhere";
}

TEST_F(LayoutTextField, TouchingAnotherItemEndsEditing)
{
    Press(120, 20);
    EXPECT_EQ(Animation().textEditItem, nullptr);
    EXPECT_FALSE(LayoutTextInput::instance().active);
}

TEST_F(LayoutTextField, ConfirmOnTheFocusedFieldEditsIt)
{
    // Touching other first ends the editing SetUp started, so the Confirm below has to start it
    // again.
    Press(120, 20);
    Release(120, 20);
    Animation().focusedItem = Named("name");
    Code(Input::Code_Confirm);
    EXPECT_EQ(Animation().textEditItem, Named("name"));
    Type('!');
    EXPECT_EQ(Player(), "Ann!");
}

TEST_F(LayoutTextField, TabEditsTheFieldItReachesAndArrowsAwayEndTheTyping)
{
    const struct Case {
        const char* name;
        const char* from;
        int code;
        const char* focused;
        const char* editing;
    } cases[] = {
        {"Tab onto the field edits it", "other", Input::Code_FocusNext, "name", "name"},
        {"Tab off the field ends the typing", "name", Input::Code_FocusNext, "other", nullptr},
        {"an arrow off the field ends the typing", "name", Input::Code_Right, "other", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animation().focusedItem = Named(c.from);
        // Each case starts with editing on when coming from name and off otherwise, matching what
        // Tab or a click would have left.
        Animation().SetTextEditItem(std::string(c.from) == "name" ? Named("name") : nullptr);
        input.takeCode(Input::Code_None);
        Code(c.code);
        EXPECT_EQ(Focused(), Named(c.focused));
        EXPECT_EQ(Animation().textEditItem, c.editing ? Named(c.editing) : nullptr);
        EXPECT_EQ(LayoutTextInput::instance().active, c.editing != nullptr);
    }
}

TEST_F(LayoutInput, TabVisitsTheItemsWithAFocusGlowAndPassesOverHiddenOnes)
{
    // b is hidden by its key setting alpha 0; glow carries focus_item but no event of its own.
    Load("button(a,10,100,)button(b,300,100,)button(c,300,200,)button(glow,0,0,)"
         "<animation>events(a,<focus_item value='glow'/>)"
         "<item value='b'><on_click id='b_click' value='1'/><focus_item value='glow'/>"
         "<key value='0'><alpha value='0'/></key></item>"
         "events(c,<focus_item value='glow'/>)<item value='glow'><focus_item value='glow'/></item></animation>");
    Frame();
    Animation().focusedItem = Named("a");
    Code(Input::Code_FocusNext);
    EXPECT_EQ(Focused(), Named("c")) << "b is hidden";
    input.takeCode(Input::Code_None);
    Code(Input::Code_FocusNext);
    EXPECT_EQ(Focused(), Named("a")) << "the glow itself never takes the focus";
}

// Each case begins a fresh text input with the start text; the consumed result is written into
// target, which starts empty, and the return value is true only for Enter.
TEST(LayoutTextEditingConsume, TypedCharacters)
{
    struct Case {
        const char* name;
        const char* start;
        char typed;
        const char* expected;
        bool enter;
    } cases[] = {
        {"printable characters append", "ab", 'c', "abc", false},
        {"backspace removes the last byte", "abc", '\b', "ab", false},
        {"backspace on an empty text", "", '\b', "", false},
        {"a tab is dropped", "ab", '\t', "ab", false},
        {"a byte above 126 is dropped", "ab", '\xe9', "ab", false},
        {"carriage return is Enter", "ab", '\r', "ab", true},
        {"line feed is Enter", "ab", '\n', "ab", true},
    };
    for (const Case& c : cases) {
        LayoutTextInput text;
        text.Begin(c.start);
        text.pending = c.typed;
        TString target;
        EXPECT_EQ(LayoutTextEditing::ConsumeTypedCharacter(text, target), c.enter) << c.name;
        EXPECT_EQ(target, c.expected) << c.name;
        // Whatever the character, it is taken from pending, so it is never handled twice.
        EXPECT_EQ(text.pending, 0) << c.name;
    }
    LayoutTextInput inactive;
    inactive.pending = 'x';
    TString target = "kept";
    // Inactive text input leaves the character pending and target untouched.
    EXPECT_FALSE(LayoutTextEditing::ConsumeTypedCharacter(inactive, target));
    EXPECT_EQ(target, "kept");
    EXPECT_EQ(inactive.pending, 'x') << "without text input the character waits";
}

// Hover hints: an item with on_hover / on_unhover learns when the resting mouse comes onto it
// or leaves it, and when it takes or loses the keyboard focus; an item that takes touches
// lying over it hides it from the mouse, a picture that lets touches through does not.
namespace {

// shown_NAME is 1 while the item is pointed at; hovers_NAME counts how often it came to be.
std::string hoverEvents(const std::string& name, const std::string& extra = "")
{
    // Two on_hover entries on one item: the first sets shown_NAME to 1, the second adds 1 to
    // hovers_NAME; on_unhover sets shown back to 0.
    return "<item value='" + name + "'><on_hover id='shown_" + name + "' value='1'/><on_unhover id='shown_" + name
        + "' value='0'/><on_hover id='hovers_" + name + "' value='+1'/>" + extra + "</item>";
}

class LayoutHover : public LayoutInput {
protected:
    // Sets a resting mouse position, not a pointer event, scaled to the 480 × 270 area like
    // touches, and runs one frame.
    void Rest(float x, float y)
    {
        input.setHover(x / 480.0f, y / 270.0f);
        Frame();
    }
};

} // namespace

TEST_F(LayoutHover, TheRestingMouseShowsAndHidesTheHint)
{
    Load("button(badge,100,100,<no_touches/>)<animation>" + hoverEvents("badge") + "</animation>");
    EXPECT_EQ(Count("shown_badge"), 0) << "nothing before the mouse comes";
    Rest(120, 120);
    EXPECT_EQ(Count("shown_badge"), 1);
    // 130,125 is still inside badge's 100..140 square, so the hover does not fire again.
    Rest(130, 125);
    EXPECT_EQ(Count("hovers_badge"), 1) << "moving over the item fires once";
    Rest(300, 200);
    EXPECT_EQ(Count("shown_badge"), 0);
    // Coming back over the item fires hover a second time; clearing the hover position then ends
    // it as if the mouse left the window.
    Rest(120, 120);
    input.clearHover();
    Frame();
    EXPECT_EQ(Count("shown_badge"), 0) << "the mouse left the window";
    EXPECT_EQ(Count("hovers_badge"), 2);
}

TEST_F(LayoutHover, AHoverEventLetsTouchesThroughAndAButtonOverTheItemHidesIt)
{
    // badge spans 100..140 and cover 110..150, so 105,105 falls only on badge while 130,130 falls
    // on both, with cover on top and taking clicks.
    Load("button(badge,100,100,<no_touches/>)button(cover,110,110,)<animation>" + hoverEvents("badge")
        + "<item value='cover'><on_click id='clicked' value='1'/></item></animation>");
    // no_touches makes badge non-interactive, yet its hover events still fire.
    EXPECT_FALSE(Named("badge")->interactive);
    Rest(105, 105);
    EXPECT_EQ(Count("shown_badge"), 1) << "the part the button leaves free";
    Rest(130, 130);
    EXPECT_EQ(Count("shown_badge"), 0) << "the button lies over the item there";
}

TEST_F(LayoutHover, TheKeyboardFocusShowsTheHintToo)
{
    Load("button(first,100,100,)button(second,200,100,)<animation>"
        + hoverEvents("first", "<on_click id='a' value='1'/>") + hoverEvents("second", "<on_click id='b' value='1'/>")
        + "</animation>");
    // Which item gets the first focus is not checked, only that exactly one of the two shows its
    // hint.
    Code(Input::Code_FocusNext);
    const bool firstFocused = Count("shown_first") == 1;
    EXPECT_NE(firstFocused, Count("shown_second") == 1) << "one hint, the focused item's";
    Code(Input::Code_None); // a key held down repeats nothing: it is let go first
    Code(Input::Code_FocusNext);
    EXPECT_NE(firstFocused, Count("shown_first") == 1) << "the hint follows the focus";
    EXPECT_NE(Count("shown_first"), Count("shown_second"));
}

TEST_F(LayoutInput, ADisabledButtonTakesNoFocusClickOrKeyAndPassesOnTheFocusItHad)
{
    // b is disabled while off is 1; it starts enabled with the focus on it.
    Load("<setvar id='off' value='0'/>button(a,10,100,)button(b,100,100,)button(c,200,100,)"
         "<animation>events(a,)"
         "<item value='b'><on_enter id='b_enter' value='+1'/><on_click id='b_click' value='+1'/>"
         "<shortcut value='primary'/>"
         "<if id='off' value='1'><disabled/><key value='0'><alpha value='1'/></key></if>"
         "<if><key value='0'><alpha value='1'/></key></if></item>events(c,)</animation>");
    // b holds the focus while still enabled; setting off to 1 and running a frame disables it.
    Animation().focusedItem = Named("b");
    layout->GetVariable("off") = "1";
    Frame();
    EXPECT_TRUE(Named("b")->IsDisabled());
    // Once b is disabled the focus moves from it to the next item, c.
    EXPECT_EQ(Focused(), Named("c")) << "the focus moved on from the button as it was disabled";
    const struct Case {
        const char* name;
        int code;
        const char* focusBefore;
        const char* focusAfter;
    } cases[] = {
        {"Right passes over it", Input::Code_Right, "a", "c"},
        {"Left passes over it", Input::Code_Left, "c", "a"},
        {"Tab passes over it", Input::Code_FocusNext, "a", "c"},
        {"Shift+Tab passes over it", Input::Code_FocusPrevious, "c", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is cleared and the focus set before each code, so each case starts from a or
        // c beside the disabled b.
        input.takeCode(Input::Code_None);
        Animation().focusedItem = Named(c.focusBefore);
        Code(c.code);
        EXPECT_EQ(Focused(), Named(c.focusAfter));
    }
    // With no focus, Confirm falls back to the primary shortcut, which is b's, and b being
    // disabled must not be clicked.
    Animation().focusedItem = nullptr;
    input.takeCode(Input::Code_None);
    Code(Input::Code_Confirm);
    input.takeCode(Input::Code_None);
    // 120,120 is inside b's square at 100..140; the press finds the button disabled, so neither
    // enter nor click is counted.
    Press(120, 120);
    Release(120, 120);
    EXPECT_EQ(Count("b_click"), 0) << "neither its key nor a click reaches it";
    EXPECT_EQ(Count("b_enter"), 0);

    // Setting off back to 0 and running a frame enables b again, so the same press and release now
    // count one click.
    layout->GetVariable("off") = "0";
    Frame();
    Press(120, 120);
    Release(120, 120);
    EXPECT_EQ(Count("b_click"), 1) << "enabled again, it takes clicks";
}
