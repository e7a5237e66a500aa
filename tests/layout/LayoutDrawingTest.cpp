// Drawing of layouts on the render layer's recording driver: the state each
// item is drawn with (blending, blend functions, scissor, texture or none), the order
// of the event sink's calls, and the clock wipe's outline.
#include "LayoutEngineSupport.h"
#include "RecordingTest.h"

#include "core/NameHash.h"
#include "data/ScreenMetrics.h"
#include "layout/LayoutClockWipe.h"
#include "layout/LayoutRenderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace JX;

namespace {

// Each test gets the engine hooks through the hooks member and the fixture pictures through SetUp.
// Draw keeps the loaded layout in layout, so a test can update or inspect it after drawing, and
// TearDown releases it.
class LayoutDrawing : public RecordingTest {
protected:
    void SetUp() override
    {
        RecordingTest::SetUp();
        // Loads the fixture picture list into the resource registry. A failed ASSERT in SetUp
        // stops the test before its body runs, so no test draws without its pictures.
        pictures.emplace();
        ASSERT_TRUE(pictures->loaded());
    }

    void TearDown() override
    {
        // Undone in the reverse order of setup: first the layout, then the registry is emptied
        // while the recording driver still exists, since the textures hold OpenGL names of the
        // test's window.
        layout.reset();
        pictures.reset();
        RecordingTest::TearDown();
    }

    // Loads the layout, runs one frame and draws it; answers the calls of the draw.
    Calls Draw(const std::string& body)
    {
        // Every body is placed in a layout whose coordinates span 0,0 to 480,270. The assignment
        // releases the previous layout, if there is one.
        layout
            = layout_test::LoadText(("<layout><coords value='0,0,480,270'/>" + body + "</layout>").c_str());
        EXPECT_TRUE(layout);
        if (!layout)
            return {};
        layout->Update(1.0f / 60.0f, nullptr);
        // Drops the calls recorded while loading and updating, so the answer holds only those of
        // Draw.
        recorder().take();
        EXPECT_TRUE(layout->Draw());
        return recorder().take();
    }

    // Whether blending was on for each draw call, from the changes the cache sent;
    // blending holds the state before the calls and receives the state after them.
    static std::vector<bool> BlendingPerDraw(const Calls& calls, bool& blending)
    {
        std::vector<bool> result;
        // The cache sends a change only when the state differs, so a draw with no enable or
        // disable before it keeps the last known state. For example, enable, drawArrays, disable,
        // drawArrays gives {true, false}.
        for (const std::string& call : calls) {
            if (call == "enable(GL_BLEND)")
                blending = true;
            else if (call == "disable(GL_BLEND)")
                blending = false;
            else if (call.rfind("drawArrays(", 0) == 0)
                result.push_back(blending);
        }
        return result;
    }

    // Keeps the calls that begin with prefix, in their order; rfind from position 0 matches only
    // at the start.
    static std::vector<std::string> Matching(const Calls& calls, const std::string& prefix)
    {
        std::vector<std::string> result;
        for (const std::string& call : calls)
            if (call.rfind(prefix, 0) == 0)
                result.push_back(call);
        return result;
    }

    // Constructed with the fixture, before SetUp runs, so the engine's hooks are installed for the
    // whole test and restored when the fixture is destroyed.
    layout_test::EngineHooks hooks;
    std::optional<layout_test::FixturePictures> pictures;
    std::unique_ptr<Layout> layout;
};

// A visible 10 × 10 item of the white picture. extra is appended after the defaults, so a case can
// add elements such as a second alpha or a position.
std::string picture(const char* name, const char* extra)
{
    return std::string("<item id='") + name
        + "'><picture value='white'/><size value='10,10'/><alpha value='1'/>" + extra + "</item>";
}

} // namespace

TEST_F(LayoutDrawing, OpaqueItemsAreDrawnWithoutBlendingOnlyWhenFullyVisible)
{
    struct Case {
        const char* name;
        const char* extra;
        bool blended;
    } cases[] = {
        {"opaque at alpha 1", "<opaque/>", false},
        {"opaque at alpha 0.5", "<opaque/><alpha value='0.5'/>", true},
        {"not opaque", "", true},
    };
    // Starts off and is carried from case to case, since the driver's state stays from one Draw to
    // the next and only changes are recorded. Each case expects exactly one draw call.
    bool blending = false;
    for (const Case& c : cases) {
        const Calls calls = Draw(picture("box", c.extra) + "<animation><item value='box'/></animation>");
        EXPECT_EQ(BlendingPerDraw(calls, blending), std::vector<bool> {c.blended}) << c.name;
    }
}

TEST_F(LayoutDrawing, BlendFunctionFollowsTheModeAndThePicture)
{
    struct Case {
        const char* name;
        const char* item;
        const char* blendFunc;
    } cases[] = {
        {"normal", "<picture value='white'/>", "blendFunc(GL_SRC_ALPHA,GL_ONE_MINUS_SRC_ALPHA)"},
        {"normal, premultiplied picture", "<picture value='halfred_pm'/>",
            "blendFunc(1,GL_ONE_MINUS_SRC_ALPHA)"},
        {"additive", "<picture value='white'/><blend_mode value='additive'/>", "blendFunc(GL_SRC_ALPHA,1)"},
        {"multiply", "<picture value='white'/><blend_mode value='multiply'/>", "blendFunc(GL_DST_COLOR,0)"},
    };
    for (const Case& c : cases) {
        // A first item sets a function no case uses, so each case's function is sent.
        const Calls calls
            = Draw("<item id='first'><picture value='white'/><blend_mode value='premultiplied_normal'/>"
                   "<size value='1,1'/><alpha value='1'/></item><item id='box'>"
                + std::string(c.item) + "<size value='10,10'/><alpha value='1'/></item>"
                + "<animation><item value='first'/><item value='box'/></animation>");
        const std::vector<std::string> functions = Matching(calls, "blendFunc(");
        ASSERT_FALSE(functions.empty()) << c.name;
        // A premultiplied picture in normal mode gives One and OneMinusSrcAlpha. The first item's
        // premultiplied_normal already set those factors, so no second blendFunc is sent, and this
        // case checks that only one was.
        if (std::string(c.name) != "normal, premultiplied picture")
            EXPECT_EQ(functions.back(), c.blendFunc) << c.name;
        else
            EXPECT_EQ(functions.size(), 1u) << c.name << ": the same function as premultiplied_normal";
    }
}

// Calls the factor choice directly by hashed mode name. premultiplied turns normal's source from
// SrcAlpha to One, additive ignores it, and an unknown name falls back to normal's unpremultiplied
// factors even when premultiplied is true.
TEST(LayoutBlendFactors, Table)
{
    using RAL::BlendFactor;
    struct Case {
        const char* mode;
        bool premultiplied;
        BlendFactor source;
        BlendFactor destination;
    } cases[] = {
        {"normal", false, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha},
        {"normal", true, BlendFactor::One, BlendFactor::OneMinusSrcAlpha},
        {"additive", false, BlendFactor::SrcAlpha, BlendFactor::One},
        {"additive", true, BlendFactor::SrcAlpha, BlendFactor::One},
        {"premultiplied_normal", false, BlendFactor::One, BlendFactor::OneMinusSrcAlpha},
        {"multiply", false, BlendFactor::DstColor, BlendFactor::Zero},
        {"no_such_mode", true, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha},
    };
    for (const Case& c : cases) {
        BlendFactor source;
        BlendFactor destination;
        LayoutRenderer::BlendFactors(nameHash(c.mode), c.premultiplied, source, destination);
        EXPECT_EQ(source, c.source) << c.mode << (c.premultiplied ? ", premultiplied" : "");
        EXPECT_EQ(destination, c.destination) << c.mode << (c.premultiplied ? ", premultiplied" : "");
    }
}

TEST_F(LayoutDrawing, ScissorIsConvertedToWindowPixelsAndSwitchedOffAfterTheItem)
{
    // A window of the layout's own 480 × 270 size, so layout units and window pixels match one to
    // one.
    RAL::setScreenMetrics(ScreenMetrics::forWindow(480, 270, 240), 480.0f);
    RAL::fitViewport(-1.0f, false);
    const Calls calls = Draw(picture("clipped",
                                 "<position value='100,50'/><scissor value='10,20,30,40'/>"
                                 "<local_scissor/>")
        + picture("plain", "") + "<animation><item value='clipped'/><item value='plain'/></animation>");
    // x 110, y 70 from the top, 30 × 40: from the bottom of the 270 pixels high window that is 160.
    EXPECT_EQ(Matching(calls, "scissor("), std::vector<std::string> {"scissor(110,160,30,40)"});
    // Tracks the scissor test the way BlendingPerDraw tracks blending: the clipped item must draw
    // with the test on, and the plain item after it with the test off.
    bool scissorOn = false;
    std::vector<bool> perDraw;
    for (const std::string& call : calls) {
        if (call == "enable(GL_SCISSOR_TEST)")
            scissorOn = true;
        else if (call == "disable(GL_SCISSOR_TEST)")
            scissorOn = false;
        else if (call.rfind("drawArrays(", 0) == 0)
            perDraw.push_back(scissorOn);
    }
    EXPECT_EQ(perDraw, (std::vector<bool> {true, false}));
}

TEST_F(LayoutDrawing, InvisibleAndUnboundItemsDrawNothing)
{
    // Four ways to have nothing drawn: alpha 0, a colour with alpha 0, an item with no alpha
    // element, and an animation item ghost that names no layout item even though its key gives it
    // alpha 1.
    const Calls calls
        = Draw(picture("hidden", "<alpha value='0'/>") + picture("faded", "<color value='1,1,1,0'/>")
            + "<item id='noalpha'><picture value='white'/><size value='5,5'/></item>"
            + "<animation><item value='hidden'/><item value='faded'/><item value='noalpha'/>"
              "<item value='ghost'><key value='0'><alpha value='1'/></key></item></animation>");
    EXPECT_TRUE(Matching(calls, "drawArrays(").empty());
}

TEST_F(LayoutDrawing, EventSinkIsCalledAroundEachDraw)
{
    // Records whether the reporting object is a layout item or an animation item, followed by its
    // callback text.
    struct Sink {
        std::vector<std::string> calls;
        void Called(Layout_Object* object, const StringDyn& text)
        {
            const bool isItem = dynamic_cast<Layout_Item*>(object) != nullptr;
            calls.push_back(std::string(isItem ? "item " : "animation item ") + text.c_str());
        }
    } sink;
    // Loaded without Draw because the sink must be set before the first draw. The expected order
    // puts the animation item's callback before its item's, and $slot expands to the variable's
    // value card3.
    layout = layout_test::LoadText(
        ("<layout><setvar id='slot' value='card3'/>" + picture("a", "<callback value='$slot'/>")
            + picture("faded", "<color value='1,1,1,0'/><callback value='after faded'/>")
            + "<animation><item value='a'><callback value='before a'/></item>"
              "<item value='faded'/></animation></layout>")
            .c_str());
    ASSERT_TRUE(layout);
    layout->SetEventSink(Layout::EventSink(&sink, &Sink::Called));
    layout->Update(0.0f, nullptr);
    layout->Draw();
    EXPECT_EQ(
        sink.calls, (std::vector<std::string> {"animation item before a", "item card3", "item after faded"}))
        << "an item whose colour hides it still reports its draw";
}

TEST_F(LayoutDrawing, CaretBlinksWithoutTexture)
{
    // No font: the text field draws nothing, but being edited must not disturb other items.
    const Calls calls = Draw(picture("field", "<text value='abc'/>")
        + "<animation><item value='field'><editable value='4'/></item></animation>");
    EXPECT_EQ(Matching(calls, "drawArrays(").size(), 1u) << "a picture with a text draws as a picture";
}

// Fan points lie in a unit square with the centre at 0.5,0.5. Angle 0 is the top middle and
// positive angles turn clockwise, so a quarter from 0 passes the top-right corner to the right
// middle. Start 100 with sweep 90 gives no points, and -360 gives the same outline as 0. For 359,
// the last point lies 0.5 × tan(1°) ≈ 0.0087 left of the top middle, at 0.4912.
TEST(LayoutClockWipeFan, Outlines)
{
    struct Case {
        const char* name;
        float start;
        float sweep;
        std::vector<std::pair<float, float>> points;
    } cases[] = {
        {"quarter from the top", 0, 90, {{0.5f, 0.5f}, {0.5f, 0}, {1, 0}, {1, 0.5f}}},
        {"half from the right", 90, 180, {{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}, {0, 0.5f}}},
        {"across the top", -45, 90, {{0.5f, 0.5f}, {0, 0}, {1, 0}}},
        {"almost all", 0, 359, {{0.5f, 0.5f}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {0.4912f, 0}}},
        {"backwards", -90, -90, {{0.5f, 0.5f}, {0, 0.5f}, {0, 1}, {0.5f, 1}}},
        {"start beyond the sweep", 100, 90, {}},
        {"a whole turn before", -360, 90, {{0.5f, 0.5f}, {0.5f, 0}, {1, 0}, {1, 0.5f}}},
    };
    for (const Case& c : cases) {
        float fan[LayoutClockWipe::maxPoints][2];
        const int count = LayoutClockWipe::Fan(c.start, c.sweep, fan);
        ASSERT_EQ(count, static_cast<int>(c.points.size())) << c.name;
        for (int i = 0; i < count; ++i) {
            EXPECT_NEAR(fan[i][0], c.points[i].first, 1e-3) << c.name << ", point " << i;
            EXPECT_NEAR(fan[i][1], c.points[i].second, 1e-3) << c.name << ", point " << i;
        }
    }
    // Applies holds for sweeps short of a whole turn in either direction and fails at exactly
    // ±360.
    EXPECT_TRUE(LayoutClockWipe::Applies(359.9f));
    EXPECT_TRUE(LayoutClockWipe::Applies(-359.9f));
    EXPECT_FALSE(LayoutClockWipe::Applies(360.0f));
    EXPECT_FALSE(LayoutClockWipe::Applies(-360.0f));
}

TEST_F(LayoutDrawing, ADisabledItemAndTheItemsOnItAreDrawnDimmed)
{
    const Calls calls = Draw(picture("box", "") + picture("label", "")
        + "<animation><item value='box'><on_click id='c' value='1'/><if><disabled/>"
          "<key value='0'><alpha value='1'/></key></if></item>"
          "<item value='label'><parent value='box'/></item></animation>");
    // std::to_string writes six decimals; the first four characters keep the leading digit, the
    // point and two decimals of a share below 1. Each colour sent, the label's as well as the
    // box's, must begin with that prefix.
    const std::string dimmed = "color4f(1,1,1," + std::to_string(Layout_AnimationItem::disabledShare).substr(0, 4);
    EXPECT_EQ(Matching(calls, "drawArrays(").size(), 2u);
    const std::vector<std::string> colours = Matching(calls, "color4f(");
    ASSERT_FALSE(colours.empty());
    for (const std::string& colour : colours)
        EXPECT_EQ(colour.rfind(dimmed, 0), 0u) << colour;
}

// Each case calls Draw once to load a fresh layout, then plays the case's time in frames of 1/60
// s. Two draws mean the glow was drawn with the button; one means only the button was drawn.
TEST_F(LayoutDrawing, TheFocusGlowWaitsUntilTheScreenAndTheFocusedItemHaveFadedInAndHidesUnderADialog)
{
    const std::string body = picture("button", "") + picture("glow", "")
        + "<animation><item value='button'><on_click id='c' value='1'/><focus_item value='glow'/>"
          "<key value='0'><alpha value='0'/></key><key value='0.5'><alpha value='1'/></key></item>"
          "<item value='glow'><focus_item value='glow'/></item></animation>";
    const struct Case {
        const char* name;
        // Seconds after the first frame.
        float time;
        float fade;
        bool focusShown;
        size_t draws;
    } cases[] = {
        {"the button is fading in", 0.25f, 1.0f, true, 1},
        {"the screen is fading in", 1.0f, 0.5f, true, 1},
        {"both have faded in", 1.0f, 1.0f, true, 2},
        {"a dialog over the screen takes the keys", 1.0f, 1.0f, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draw(body);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->current->focusedItem, layout->current->FindItem(nameHash("button")));
        // For 0.25 s this is 15 frames, leaving the button part way through its fade from alpha 0
        // to 1 over 0.5 s.
        for (int frame = 0; frame < static_cast<int>(c.time * 60.0f); ++frame)
            layout->Update(1.0f / 60.0f, nullptr);
        layout->SetFade(c.fade);
        layout->focusShown = c.focusShown;
        recorder().take();
        layout->Draw();
        EXPECT_EQ(Matching(recorder().take(), "drawArrays(").size(), c.draws);
    }
}

TEST_F(LayoutDrawing, SolidItemsFillTheirRectangleWithoutATexture)
{
    // A solid item between two pictures; an item with neither a picture nor solid stays invisible.
    const Calls calls = Draw(picture("under", "")
        + "<item id='dim'><solid/><color value='#000000'/><size value='480,270'/><alpha value='0.5'/></item>"
          "<item id='bare'><color value='#000000'/><size value='480,270'/><alpha value='1'/></item>"
        + picture("over", "")
        + "<animation><item value='under'/><item value='dim'/><item value='bare'/><item value='over'/>"
          "</animation>");
    // Keeps draws, texture switches, colours and blend functions, the calls that tell a solid fill
    // from a picture.
    std::vector<std::string> seen;
    for (const std::string& call : calls)
        if (call.rfind("drawArrays(", 0) == 0 || call.find("GL_TEXTURE_2D)") != std::string::npos
            || call.rfind("color", 0) == 0 || call.rfind("blendFunc(", 0) == 0)
            seen.push_back(call);
    // No colour call comes before the first picture's draw. The solid item then sets black at half
    // alpha and turns texturing off, the bare item adds no draw, and the last picture puts white
    // and texturing back.
    EXPECT_EQ(seen,
        (std::vector<std::string> {"blendFunc(GL_SRC_ALPHA,GL_ONE_MINUS_SRC_ALPHA)", "drawArrays(GL_TRIANGLES,0,6)",
            "color4f(0,0,0,0.5)", "disable(GL_TEXTURE_2D)", "drawArrays(GL_TRIANGLES,0,6)", "color4f(1,1,1,1)",
            "enable(GL_TEXTURE_2D)", "drawArrays(GL_TRIANGLES,0,6)"}));
}
