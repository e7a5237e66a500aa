// The layout runtime's edge cases written as layout files and driven through
// the real loader: each table row is a file, a number of frames and what the
// layout must show or hold afterwards.
#include "LayoutEngineSupport.h"

#include "app/Input.h"
#include "layout/LayoutNumbers.h"

#include <gtest/gtest.h>

#include <string>

using namespace JX;
using layout_test::AnimationItem;

namespace {

// Frames of 1/8 s: key times and section clocks land exactly on binary fractions.
constexpr float frameStep = 0.125f;

// A layout loaded from the body of a <layout> element (480 × 270 coordinates) and
// played for whole frames; the input, when given, is fed to every frame.
class FileCase {
public:
    explicit FileCase(const std::string& body)
        : layout_(layout_test::LoadText(
            ("<layout><coords value='0,0,480,270'/><instant_input/>" + body + "</layout>").c_str()))
    {
    }

    bool loaded() const { return layout_ != nullptr; }
    Layout& layout() { return *layout_; }

    // Runs frames until the last one has run with the layout's clock at the given time.
    void PlayUntil(float seconds)
    {
        while (layout_->time <= seconds + frameStep * 0.5f)
            Frame();
    }

    void Frame()
    {
        input_.beginFrame();
        layout_->Update(frameStep, &input_);
    }

    void Code(int code)
    {
        input_.beginFrame();
        input_.takeCode(code);
        layout_->Update(frameStep, &input_);
    }

    Layout_AnimationItem* Named(const char* name) { return AnimationItem(*layout_, name); }
    Layout_AnimationItem* Focused() { return layout_->current->focusedItem; }
    std::string Variable(const char* name) { return layout_->GetVariable(name).c_str(); }

private:
    layout_test::EngineHooks hooks_;
    std::unique_ptr<Layout> layout_;
    Input input_;
};

// A 40 × 40 button at (x, y) whose click counts into NAME_click.
std::string button(const std::string& name, int x, int y, const std::string& alpha = "1")
{
    return "<item id='" + name + "'><position value='" + std::to_string(x) + "," + std::to_string(y)
        + "'/><size value='40,40'/><alpha value='" + alpha + "'/></item>";
}

std::string clickable(const std::string& name)
{
    return "<item value='" + name + "'><on_click id='" + name + "_click' value='+1'/></item>";
}

} // namespace

// ---- Groups, item-less animation items and the focus at activation ----

TEST(LayoutFileCases, GroupChildrenArePlacedFromTheGroupsAnimationValuesEveryFrame)
{
    // The group slides from x 100 to x 200 in one second; its child sits 10 to its right.
    FileCase file("<group id='group'><position value='100,50'/>"
                  "<item id='child'><position value='10,0'/><size value='5,5'/><alpha value='1'/></item></group>"
                  "<animation><item value='group'>"
                  "<key value='0'><position value='100,50'/></key><key value='1'><position value='200,50'/></key>"
                  "</item></animation>");
    ASSERT_TRUE(file.loaded());
    const Layout_Item* child = layout_test::Item(file.layout(), "child");
    struct Case {
        const char* name;
        float seconds;
        float x;
    } cases[] = {
        {"first frame, nothing drawn yet", 0.0f, 110.0f},
        {"half way, in the same frame", 0.5f, 160.0f},
        {"at the end", 1.0f, 210.0f},
    };
    for (const Case& c : cases) {
        file.PlayUntil(c.seconds);
        EXPECT_FLOAT_EQ(child->current.world[0], c.x) << c.name;
        EXPECT_FLOAT_EQ(child->current.world[1], 50.0f) << c.name;
    }
}

TEST(LayoutFileCases, AnimationItemsWithoutLayoutItemTakeNoTouchAndNoFocus)
{
    // "ghost" names no layout item but a key makes it visible and it has a click event.
    FileCase file(button("real", 200, 100)
        + "<animation><item value='ghost'><key value='0'><alpha value='1'/><size value='480,270'/></key>"
          "<on_click id='ghost_click' value='+1'/></item>"
        + clickable("real") + "</animation>");
    ASSERT_TRUE(file.loaded());
    file.Frame();
    Layout_AnimationItem* ghost = file.Named("ghost");
    ASSERT_NE(ghost, nullptr);
    ASSERT_GT(ghost->current.alpha.value, 0.0f);
    EXPECT_EQ(ghost->HitTest(10.0f, 10.0f, nullptr), 0) << "a hit test passes it by";
    struct Case {
        const char* name;
        int direction;
    } cases[] = {{"from the start", 0}, {"forward", 1}, {"backward", -1}};
    for (const Case& c : cases) {
        file.layout().current->focusedItem = ghost;
        file.layout().current->CycleFocus(c.direction);
        EXPECT_EQ(file.Focused(), file.Named("real")) << c.name;
    }
    file.layout().current->focusedItem = nullptr;
    file.Code(Input::Code_WheelForward);
    EXPECT_EQ(file.Focused(), file.Named("real")) << "the wheel without a focus cycles from the start";
}

TEST(LayoutFileCases, FocusAtActivationReadsAlphasThatFollowVariables)
{
    struct Case {
        const char* name;
        const char* shown;
        bool focused;
    } cases[] = {
        {"shown by its variable", "1", true},
        {"hidden by its variable", "0", false},
    };
    for (const Case& c : cases) {
        FileCase file("<setvar id='shown' value='" + std::string(c.shown) + "'/>" + button("ok", 10, 10, "$shown")
            + "<animation>" + clickable("ok") + "</animation>");
        ASSERT_TRUE(file.loaded());
        EXPECT_EQ(file.layout().animations[0]->focusedItem == file.Named("ok"), c.focused) << c.name;
    }
}
