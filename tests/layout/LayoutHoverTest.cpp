// Hover hints: an item with on_hover / on_unhover learns when the resting mouse comes onto it
// or leaves it, and when it takes or loses the keyboard focus; an item that takes touches
// lying over it hides it from the mouse, a picture that lets touches through does not.
#include "LayoutEngineSupport.h"

#include "appcore/Input.h"

#include <gtest/gtest.h>

#include <string>

using namespace JX;

namespace {

// 40 x 40 items at the given top-left corner in a 480 x 270 layout; shown_NAME is 1 while the
// item named is pointed at, hovers_NAME counts how often it came to be.
const char* const macros
    = "#define box\n"
      "<item id='$0'><position value='$1,$2'/><size value='40,40'/><alpha value='1'/>$3</item>\n"
      "#enddef\n"
      "#define pointable\n"
      "<item value='$0'><on_hover id='shown_$0' value='1'/><on_unhover id='shown_$0' value='0'/>"
      "<on_hover id='hovers_$0' value='+1'/>$1</item>\n"
      "#enddef\n";

class LayoutHover : public testing::Test {
protected:
    void Load(const std::string& body)
    {
        const std::string text = std::string(macros) + "<layout><coords value='0,0,480,270'/><instant_input/>"
            + body + "</layout>";
        layout = layout_test::LoadText(text.c_str());
        ASSERT_TRUE(layout);
        Frame();
    }

    void Frame()
    {
        input.beginFrame();
        layout->Update(1.0f / 60.0f, &input);
    }

    void Rest(float x, float y)
    {
        input.setHover(x / 480.0f, y / 270.0f);
        Frame();
    }

    void Code(int code)
    {
        input.beginFrame();
        input.takeCode(code);
        layout->Update(1.0f / 60.0f, &input);
    }

    int Value(const std::string& variable) { return layout->GetVariable(variable.c_str()).toInt(); }

    layout_test::EngineHooks hooks;
    Input input;
    std::unique_ptr<Layout> layout;
};

} // namespace

TEST_F(LayoutHover, TheRestingMouseShowsAndHidesTheTip)
{
    Load("box(badge,100,100,<no_touches/>)<animation>pointable(badge,)</animation>");
    EXPECT_EQ(Value("shown_badge"), 0) << "nothing before the mouse comes";
    Rest(120, 120);
    EXPECT_EQ(Value("shown_badge"), 1);
    Rest(130, 125);
    EXPECT_EQ(Value("hovers_badge"), 1) << "moving over the item fires once";
    Rest(300, 200);
    EXPECT_EQ(Value("shown_badge"), 0);
    Rest(120, 120);
    input.clearHover();
    Frame();
    EXPECT_EQ(Value("shown_badge"), 0) << "the mouse left the window";
    EXPECT_EQ(Value("hovers_badge"), 2);
}

TEST_F(LayoutHover, AHoverEventLetsTouchesThroughAndAButtonOverTheItemHidesIt)
{
    Load("box(badge,100,100,<no_touches/>)box(cover,110,110,)"
         "<animation>pointable(badge,)<item value='cover'><on_click id='clicked' value='1'/></item></animation>");
    EXPECT_FALSE(layout_test::AnimationItem(*layout, "badge")->interactive);
    Rest(105, 105);
    EXPECT_EQ(Value("shown_badge"), 1) << "the part the button leaves free";
    Rest(130, 130);
    EXPECT_EQ(Value("shown_badge"), 0) << "the button lies over the item there";
}

TEST_F(LayoutHover, TheKeyboardFocusShowsTheTipToo)
{
    Load("box(first,100,100,)box(second,200,100,)"
         "<animation>pointable(first,<on_click id='a' value='1'/>)pointable(second,<on_click id='b' value='1'/>)</animation>");
    Code(Input::Code_FocusNext);
    const bool firstFocused = Value("shown_first") == 1;
    EXPECT_NE(firstFocused, Value("shown_second") == 1) << "one tip, the focused item's";
    Code(Input::Code_None); // a key held down repeats nothing: it is let go first
    Code(Input::Code_FocusNext);
    EXPECT_NE(firstFocused, Value("shown_first") == 1) << "the tip follows the focus";
    EXPECT_NE(Value("shown_first"), Value("shown_second"));
}
