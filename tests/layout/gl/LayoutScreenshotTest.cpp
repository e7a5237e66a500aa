// Layouts drawn by the real driver (Mesa's software renderer under Xvfb):
// pictures, blending, clock wipes, meshes, scissors, groups and texts, checked
// at known pixels and kept as screenshots for a person to look at.
#include "LayoutEngineSupport.h"
#include "Screenshot.h"
#include "WindowSuite.h"

#include "appcore/FrameSchedule.h"
#include "render/RAL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

using namespace JX;
using Pixel = Screenshot::Pixel;

namespace {

constexpr int width = 480;
constexpr int height = 270;
// The clear colour every screenshot starts from.
const Pixel background = {0, 0, 64, 255};

class LayoutScreenshot : public WindowSuite<width, height> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowSuite::SetUp());
        pictures_.emplace();
        ASSERT_TRUE(pictures_->loaded());
        // The text tests use this font under the name "font", at size 24, so a text line is about
        // 24 pixels tall.
        Resources::instance().add("font", TOLVIK_FONTS_DIR "/DejaVuSans.ttf", ResourceKind_Font);
        Resources::instance().find(nameHash("font"))->parameters().set(nameHash("size"), "24");
    }

    void TearDown() override
    {
        layout_.reset();
        pictures_.reset();
    }

    // Loads the layout (480 × 270 coordinates, like the window), plays and draws it
    // frame by frame for the given time in steps of 1/60 s and reads the last frame back.
    void Draw(const std::string& body, float seconds = 0.0f)
    {
        layout_
            = layout_test::LoadText(("<layout><coords value='0,0,480,270'/>" + body + "</layout>").c_str());
        ASSERT_TRUE(layout_);
        // Rounded to whole frames, and the do-while draws one frame more than this: 0 s draws 1
        // frame, 0.1 s gives 6 and draws 7, and 0.4 s draws 25.
        int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        do {
            layout_->Update(1.0f / 60.0f, nullptr);
            RAL::setClearColor(background[0] / 255.0f, background[1] / 255.0f, background[2] / 255.0f, 1.0f);
            RAL::clear(RAL::ClearAllBuffers);
            ASSERT_TRUE(layout_->Draw());
        } while (frames-- > 0);
        ASSERT_TRUE(shot_.take(window()));
        // Each screenshot is saved under the running test's name, so every test leaves one image.
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        EXPECT_FALSE(shot_.save(name.c_str()).empty());
    }

    Pixel At(int x, int y) const { return shot_.at(x, y); }

    // The columns from the first to the last pixel that differs from the background
    // in the rows y0..y1; (-1, -1) when there is none.
    std::pair<int, int> InkColumns(int y0, int y1) const
    {
        // first is lowered to any smaller column and second raised to any larger one; both stay -1
        // if no pixel in the band differs from the background.
        std::pair<int, int> columns {-1, -1};
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != background) {
                    if (columns.first < 0 || x < columns.first)
                        columns.first = x;
                    columns.second = std::max(columns.second, x);
                }
        return columns;
    }
    // The same search turned round: the top and bottom rows holding ink within columns x0..x1,
    // over the whole window height.
    std::pair<int, int> InkRows(int x0, int x1) const
    {
        std::pair<int, int> rows {-1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = x0; x <= x1; ++x)
                if (At(x, y) != background) {
                    // Rows are scanned downwards, so first is set once at the top ink row and
                    // second ends at the last.
                    if (rows.first < 0)
                        rows.first = y;
                    rows.second = y;
                }
        return rows;
    }

    Layout& layout() { return *layout_; }

private:
    layout_test::EngineHooks hooks_;
    std::optional<layout_test::FixturePictures> pictures_;
    std::unique_ptr<Layout> layout_;
    Screenshot shot_;
};

::testing::AssertionResult Near(const Pixel& actual, const Pixel& expected, int tolerance = 3)
{
    // All four channels, alpha included, must lie within the tolerance, 3 steps of 255 unless a
    // test passes more for blended or interpolated pixels.
    for (int i = 0; i < 4; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                << "pixel " << actual[0] << "," << actual[1] << "," << actual[2] << "," << actual[3]
                << " is not " << expected[0] << "," << expected[1] << "," << expected[2] << ","
                << expected[3];
    return ::testing::AssertionSuccess();
}

std::string item(const std::string& name, const std::string& properties)
{
    // Every item built here gets alpha 1 after its own properties.
    return "<item id='" + name + "'>" + properties + "<alpha value='1'/></item>";
}

std::string animation(std::initializer_list<const char*> names, const std::string& extra = "")
{
    // The listed names become animation items. extra is appended inside the same animation
    // element, where the tests put per-item settings such as editable or focus_item.
    std::string text = "<animation>";
    for (const char* name : names)
        text += std::string("<item value='") + name + "'/>";
    return text + extra + "</animation>";
}

} // namespace

TEST_F(LayoutScreenshot, PicturesAtTheirPlaceAndColour)
{
    Draw(
        item("box",
            "<picture value='white'/><position value='20,30'/><size value='100,50'/><color value='#ff8000'/>")
        + item("glass",
            "<picture value='white'/><position value='200,30'/><size value='100,50'/>"
            "<color value='#ffffff80'/>")
        + item("scaled",
            "<picture value='white'/><position value='400,200'/><anchor value='10,10'/>"
            "<size value='20,20'/><scale value='2'/><color value='#00ff00'/>")
        + animation({"box", "glass", "scaled"}));
    // The box covers x 20 to 119 and y 30 to 79: (21, 31) and (118, 78) lie inside, while (122,
    // 31) and (21, 82) lie just outside.
    EXPECT_TRUE(Near(At(21, 31), {255, 128, 0, 255}));
    EXPECT_TRUE(Near(At(118, 78), {255, 128, 0, 255}));
    EXPECT_TRUE(Near(At(122, 31), background)) << "right of the box";
    EXPECT_TRUE(Near(At(21, 82), background)) << "below the box";
    // White at alpha 0x80 over (0, 0, 64): red and green 255 × 0.5 ≈ 128, blue 64 + 191 × 0.5 ≈
    // 160.
    EXPECT_TRUE(Near(At(250, 55), {128, 128, 160, 255})) << "half-transparent white over the background";
    // The anchor (10, 10) scaled by 2 moves the start 20 pixels back from (400, 200), giving a 40
    // × 40 square spanning 380 to 419.
    EXPECT_TRUE(Near(At(382, 182), {0, 255, 0, 255})) << "scaled about its anchor: 40 × 40 from (380, 180)";
    EXPECT_TRUE(Near(At(418, 218), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(376, 176), background));
}

TEST_F(LayoutScreenshot, SourceRectangleAndRotation)
{
    Draw(item("green",
             "<picture value='quadrants'/><position value='20,20'/><size value='80,80'/>"
             "<source_rect value='40,0,80,40'/>")
        + item("turned",
            "<picture value='quadrants'/><position value='240,135'/><size value='80,80'/>"
            "<center_anchor/><rotation value='90'/>")
        + animation({"green", "turned"}));
    // The top-right quarter of the 80 × 80 picture, shown at its own size from the position.
    EXPECT_TRUE(Near(At(80, 30), {0, 255, 0, 255}));
    // The green part starts at x 60, the position 20 plus the source rectangle's x 40, and ends
    // before 100, so (95, 25) is inside and (102, 30) outside.
    EXPECT_TRUE(Near(At(95, 25), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(30, 30), background)) << "the anchor moved with the source rectangle's corner";
    EXPECT_TRUE(Near(At(102, 30), background));
    // Turned a quarter clockwise about its centre: red (top-left) is now top-right, blue top-left.
    EXPECT_TRUE(Near(At(270, 105), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(210, 105), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(At(210, 165), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(270, 165), {0, 255, 0, 255}));
}

TEST_F(LayoutScreenshot, BlendModesAndPremultipliedPictures)
{
    // Both blue 60 × 60 bases span 60 pixels from their positions; the small coloured squares
    // drawn on them test the blend modes.
    const std::string base = "<picture value='white'/><size value='60,60'/><color value='#0000ff'/>";
    Draw(item("b1", base + "<position value='20,20'/>") + item("b2", base + "<position value='120,20'/>")
        + item("add",
            "<picture value='white'/><position value='30,30'/><size value='20,20'/>"
            "<color value='#ff0000'/><blend_mode value='additive'/>")
        + item("mul",
            "<picture value='white'/><position value='130,30'/><size value='20,20'/>"
            "<color value='#80ff00'/><blend_mode value='multiply'/>")
        + item("straight", "<picture value='halfred'/><position value='220,20'/><size value='40,40'/>")
        + item(
            "premultiplied", "<picture value='halfred_pm'/><position value='280,20'/><size value='40,40'/>")
        + animation({"b1", "b2", "add", "mul", "straight", "premultiplied"}));
    // Additive sums the colours: (255, 0, 0) + (0, 0, 255) gives magenta.
    EXPECT_TRUE(Near(At(40, 40), {255, 0, 255, 255})) << "additive: red added to blue";
    // Multiply takes the products per channel: blue (0, 0, 255) times (128, 255, 0) is 0 in every
    // channel.
    EXPECT_TRUE(Near(At(140, 40), {0, 0, 0, 255})) << "multiply: blue times yellow-green";
    // At (70, 70) the blue base shows alone, outside the small square, which spans 30 to 49.
    EXPECT_TRUE(Near(At(70, 70), {0, 0, 255, 255}));
    // Full red at half coverage over the background: red 255 / 2 ≈ 128 and blue 64 / 2 = 32, with
    // the wider tolerance for rounding.
    const Pixel halfRed = {128, 0, 32, 255};
    EXPECT_TRUE(Near(At(240, 40), halfRed, 4)) << "straight alpha";
    EXPECT_TRUE(Near(At(300, 40), halfRed, 4)) << "premultiplied alpha draws the same";
}

TEST_F(LayoutScreenshot, ClockWipe)
{
    // Each wiped square spans 100 pixels from its position, so its centre lies 50 pixels in.
    const std::string square = "<picture value='white'/><size value='100,100'/><color value='#ffff00'/>";
    Draw(item("quarter", square + "<position value='20,20'/><start_angle value='0'/><end_angle value='90'/>")
        + item(
            "three", square + "<position value='180,20'/><start_angle value='90'/><end_angle value='270'/>")
        + item("whole", square + "<position value='340,20'/><end_angle value='360'/>")
        + animation({"quarter", "three", "whole"}));
    const Pixel yellow = {255, 255, 0, 255};
    // Centre of "quarter" at (70, 70): only the top-right quarter is swept.
    EXPECT_TRUE(Near(At(95, 45), yellow));
    EXPECT_TRUE(Near(At(45, 45), background));
    EXPECT_TRUE(Near(At(45, 95), background));
    EXPECT_TRUE(Near(At(95, 95), background));
    // "three" sweeps from the right through the bottom and the left to the top.
    EXPECT_TRUE(Near(At(255, 95), yellow));
    EXPECT_TRUE(Near(At(205, 95), yellow));
    EXPECT_TRUE(Near(At(205, 45), yellow));
    EXPECT_TRUE(Near(At(255, 45), background));
    // (345, 25) and (435, 115) lie near opposite corners of the square spanning 340 to 439,
    // showing that the whole of it is filled.
    EXPECT_TRUE(Near(At(345, 25), yellow)) << "360 draws the whole picture";
    EXPECT_TRUE(Near(At(435, 115), yellow));
}

TEST_F(LayoutScreenshot, FreeFormVerticesScissorAndGroups)
{
    Draw(item("mesh",
             "<picture value='white'/><position value='20,20'/>"
             "<vertex_color value='#ff0000'/><vertex value='0,0'/>"
             "<vertex_color value='#00ff00'/><vertex value='120,0'/>"
             "<vertex_color value='#0000ff'/><vertex value='0,120'/>")
            + item("clipped",
                "<picture value='white'/><position value='160,20'/><size value='120,120'/>"
                "<scissor value='20,20,40,40'/><local_scissor/>")
            + "<group id='group'><alpha value='0.5'/><position value='320,20'/>"
              "<item id='child'><picture value='white'/><size value='40,40'/><alpha "
              "value='1'/></item></group>"
            + animation({"mesh", "clipped", "group"}),
        0.1f);
    // The triangle's corners sit at (20, 20), (140, 20) and (20, 140). The wider tolerance absorbs
    // the colour interpolation near each vertex.
    EXPECT_TRUE(Near(At(21, 21), {255, 0, 0, 255}, 12)) << "each vertex has its colour";
    EXPECT_TRUE(Near(At(137, 21), {0, 255, 0, 255}, 12));
    EXPECT_TRUE(Near(At(21, 137), {0, 0, 255, 255}, 12));
    // (50, 50) is 30 pixels from the red corner on each axis, giving weights green 0.25, blue 0.25
    // and red 0.5: about (128, 64, 64).
    EXPECT_TRUE(Near(At(50, 50), {128, 64, 64, 255}, 24)) << "and the colours blend between them";
    // (130, 130) lies at local (110, 110), and 110 + 110 exceeds 120, so the point is past the
    // triangle's long edge.
    EXPECT_TRUE(Near(At(130, 130), background)) << "outside the triangle";
    // With local_scissor the rectangle is taken relative to the item's position (160, 20), so
    // (200, 60) is inside the clipping.
    EXPECT_TRUE(Near(At(200, 60), {255, 255, 255, 255})) << "inside the scissor rectangle";
    EXPECT_TRUE(Near(At(170, 30), background)) << "outside the scissor rectangle";
    EXPECT_TRUE(Near(At(240, 120), background));
    // The group's alpha 0.5 halves the child's white, giving the same (128, 128, 160) as the
    // half-transparent picture.
    EXPECT_TRUE(Near(At(340, 40), {128, 128, 160, 255})) << "the child is drawn with the group's alpha";
}

TEST_F(LayoutScreenshot, FullWindowKeepsAlignedItemsAtTheEdge)
{
    // A 480 × 270 window shows a 360 × 270 design widened to the window's shape.
    Draw("<coords value='0,0,360,270'/><full_window/>"
        + item("edge",
            "<picture value='white'/><position value='-20,0'/><size value='20,20'/><pos_halign "
            "value='right'/>")
        + item("origin", "<picture value='white'/><size value='20,20'/><color value='#ff0000'/>")
        + animation({"edge", "origin"}));
    // The 360-wide design widened to 480 gains 120 columns, 60 on each side. The right-aligned
    // item at -20 spans window columns 460 to 479.
    EXPECT_TRUE(Near(At(470, 10), {255, 255, 255, 255})) << "aligned to the right edge of the window";
    // The origin square spans window columns 60 to 79, so 70 is red and 50 is background.
    EXPECT_TRUE(Near(At(70, 10), {255, 0, 0, 255})) << "the design's origin sits 60 pixels in";
    EXPECT_TRUE(Near(At(50, 10), background));
}

TEST_F(LayoutScreenshot, TextAlignment)
{
    // A size of 0,0 gives the text no box of its own, so alignment is measured from the position
    // alone.
    const std::string text = "<font value='font'/><text value='Middle'/><size value='0,0'/>";
    Draw(item("left", text + "<position value='240,10'/>")
        + item("center", text + "<position value='240,60'/><halign value='center'/>")
        + item("right", text + "<position value='240,110'/><halign value='right'/>")
        + item("bottom", text + "<position value='20,200'/><valign value='bottom'/>")
        + animation({"left", "center", "right", "bottom"}));
    // Each band covers 36 rows from its item's y, enough for one 24-pixel line.
    const auto left = InkColumns(10, 45);
    const auto centered = InkColumns(60, 95);
    const auto right = InkColumns(110, 145);
    ASSERT_GE(left.first, 0);
    EXPECT_NEAR(left.first, 240, 4) << "left aligned text starts at its position";
    EXPECT_NEAR(right.second, 240, 4) << "right aligned text ends at its position";
    EXPECT_NEAR((centered.first + centered.second) / 2.0, 240.0, 4.0)
        << "centred text is centred on its position";
    // The same word in the same font must be equally wide when centred and when left aligned.
    EXPECT_NEAR(centered.second - centered.first, left.second - left.first, 2);
    // Columns 20 to 120 hold only the "bottom" item, so the returned rows are its own.
    const auto bottom = InkRows(20, 120);
    EXPECT_LT(bottom.second, 200) << "bottom aligned text sits above its position";
    EXPECT_GT(bottom.second, 180);
}

TEST_F(LayoutScreenshot, WrappingAndKeepEnd)
{
    const std::string text = "<font value='font'/><text value='one two three four five six'/>";
    Draw(item("wrapped", text + "<position value='20,10'/><size value='120,0'/>")
        + item("kept", text + "<position value='240,10'/><size value='150,0'/><halign value='keep_end'/>")
        + item("long", text + "<position value='20,220'/>") + animation({"wrapped", "kept", "long"}));
    const auto wrapped = InkRows(20, 200);
    EXPECT_GT(wrapped.second - wrapped.first, 60) << "three or more lines of about 24 pixels";
    EXPECT_LE(InkColumns(10, 100).first, 22);
    const auto kept = InkColumns(10, 40);
    EXPECT_NEAR(kept.second, 240 + 150, 6) << "keep_end shows the end of the line at the box's end";
    EXPECT_LT(kept.first, 240) << "the start has moved out to the left";
    // The long text at y 220 has no width set, so its single line must span more than 200 pixels.
    const auto full = InkColumns(220, 255);
    EXPECT_GT(full.second - full.first, 200) << "without a width nothing wraps";
}

TEST_F(LayoutScreenshot, EditedTextShowsTheCaret)
{
    // The field has the focus at the start, so it is being edited; at 0.4 s the caret is on.
    Draw(item("field",
             "<font value='font'/><text value='$name'/><position value='20,40'/><size value='200,0'/>"
             "<color value='#ffff00'/>")
            + "<setvar id='name' value='Ann'/>"
            + animation({}, "<item value='field'><editable value='8'/><eat_touches/></item>"),
        0.4f);
    // The field is the first item and the layout's text-edit item, so it has the focus and draws
    // its caret.
    ASSERT_EQ(layout().current->textEditItem, layout().current->items[0]);
    // Rows 40 to 60 hold the field's line, and the ink's right end is the caret after "Ann".
    const auto ink = InkColumns(40, 60);
    ASSERT_GE(ink.first, 0);
    // The caret is the last 4 columns of ink: solid yellow from 6 pixels above the line.
    for (int x = ink.second - 3; x <= ink.second; ++x)
        EXPECT_TRUE(Near(At(x, 36), {255, 255, 0, 255})) << "column " << x;
    EXPECT_TRUE(Near(At(ink.second - 1, 32), background)) << "above the caret";
    // It hides at the next third of a second, which is when the window wakes.
    FrameSchedule::instance().beginFrame();
    ASSERT_TRUE(layout().Draw());
    // The caret toggles at whole thirds of a second: at a time of 0.45 s, ceil(1.35) / 3 gives
    // 0.667, so the next change is 0.217 s away.
    const float third = std::ceil(layout().time * 3.0f) / 3.0f;
    EXPECT_NEAR(FrameSchedule::instance().nextChange(), third - layout().time, 1e-4);
}

TEST_F(LayoutScreenshot, FocusMarkerFollowsTheFocus)
{
    const std::string button = "<picture value='white'/><size value='40,40'/><color value='#404040'/>";
    // The buttons span 40 to 79 and 140 to 179, each grey 0x40 = 64, and the red ring is 10 × 10.
    Draw(item("one", button + "<position value='40,40'/>")
        + item("two", button + "<position value='140,40'/>")
        + item("ring", "<picture value='white'/><size value='10,10'/><color value='#ff0000'/>")
        + animation({},
            "<item value='one'><eat_touches/><focus_item value='ring'/></item>"
            "<item value='two'><eat_touches/><focus_item value='ring'/></item>"
            "<item value='ring'><focus_item value='ring'/></item>"));
    // The focus starts on "one", so the ring covers its corner while "two" keeps its grey.
    EXPECT_TRUE(Near(At(45, 45), {255, 0, 0, 255})) << "the marker sits on the focused item";
    EXPECT_TRUE(Near(At(145, 45), {64, 64, 64, 255}));
    EXPECT_TRUE(Near(At(5, 5), background)) << "the marker is drawn only at the focus";
}
