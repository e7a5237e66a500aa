// The layout file reader: every element of the format, its context, and the
// elements that are ignored when their context is missing.
#include "LayoutEngineSupport.h"
#include "LayoutTestSupport.h"

#include "appcore/Input.h"
#include "data/SealedText.h"
#include "layout/LayoutFormats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

using namespace JX;
using layout_test::AnimationItem;
using layout_test::Item;
using layout_test::LoadText;

namespace {

// Wraps the given elements in one item with id 'a' under a layout root, so a test can reach the
// parsed values through Item(layout, "a").
std::string inItem(const std::string& elements)
{
    return "<layout><item id='a'>" + elements + "</item></layout>";
}

// Builds a layout whose animation holds one animation item bound by value 'a' to a layout item.
// The default items argument declares a bare item 'a'. A caller passes its own items when the
// bound item needs properties, as the static_offset test does.
std::string inAnimationItem(const std::string& elements, const std::string& items = "<item id='a'/>")
{
    return "<layout>" + items + "<animation><item value='a'>" + elements + "</item></animation></layout>";
}

// Compares the first expected.size() entries of components with expected. It also requires each
// entry to have variable 0, which marks a plain number rather than a bound variable. The caller
// must pass an array holding at least that many entries.
void expectComponents(const BoundValue* components, std::initializer_list<float> expected, const char* name)
{
    int i = 0;
    for (float value : expected) {
        EXPECT_FLOAT_EQ(components[i].value, value) << name << ", component " << i;
        EXPECT_EQ(components[i].variable, 0u) << name << ", component " << i;
        ++i;
    }
}

} // namespace

// Each property element is read twice, once directly in item 'a' and once inside an animation key,
// and must set both its has-bit and its components. The value '1,2;3, 4' mixes separators, and the
// expected lists require commas, the semicolon and a space after a comma all to split components.
// Each property keeps only as many components as it has: scale keeps 1, position keeps 1,2,3 and
// uv keeps 1,2,3,4.
TEST(LayoutFromXML, PropertyElementsSetTheirPropertyAndBit)
{
    struct Case {
        const char* element;
        int bit;
        std::initializer_list<float> expected;
    } cases[] = {
        {"anchor", LayoutProperty_Anchor, {1, 2, 3}},
        {"position", LayoutProperty_Position, {1, 2, 3}},
        {"offset", LayoutProperty_Offset, {1, 2, 3}},
        {"scale", LayoutProperty_Scale, {1}},
        {"size", LayoutProperty_Size, {1, 2, 3}},
        {"uv", LayoutProperty_Uv, {1, 2, 3, 4}},
        {"alpha", LayoutProperty_Alpha, {1}},
        {"rotation", LayoutProperty_Rotation, {1}},
        {"scissor", LayoutProperty_Scissor, {1, 2, 3, 4}},
        {"source_rect", LayoutProperty_SourceRect, {1, 2, 3, 4}},
        {"start_angle", LayoutProperty_StartAngle, {1}},
        {"end_angle", LayoutProperty_EndAngle, {1}},
        {"master_volume", LayoutProperty_MasterVolume, {1}},
        {"music_volume", LayoutProperty_MusicVolume, {1}},
        {"master_alpha", LayoutProperty_MasterAlpha, {1}},
        {"coords_rotation", LayoutProperty_CoordsRotation, {1}},
    };
    for (const Case& c : cases) {
        const std::string element = std::string("<") + c.element + " value='1,2;3, 4'/>";
        auto inItemLayout = LoadText(inItem(element).c_str(), false);
        ASSERT_TRUE(inItemLayout) << c.element;
        const Layout_Values& values = Item(*inItemLayout, "a")->current;
        EXPECT_TRUE(values.Has(c.bit)) << c.element;
        expectComponents(values.Components(c.bit), c.expected, c.element);

        // The same element inside key value 0 must end up in the first key of the first section of
        // animation item 'a'. There it is read from key->values rather than from item->current.
        auto inKeyLayout = LoadText(inAnimationItem("<key value='0'>" + element + "</key>").c_str(), false);
        ASSERT_TRUE(inKeyLayout) << c.element;
        const Layout_Key* key = AnimationItem(*inKeyLayout, "a")->sections.sections[0]->keys[0];
        EXPECT_TRUE(key->values.Has(c.bit)) << c.element << " in a key";
        expectComponents(key->values.Components(c.bit), c.expected, c.element);
    }
}

// The first position binds component 1 to variable ypos. The second position gives one component
// only, so it overwrites component 0 with 7 and must leave the binding of component 1 in place.
TEST(LayoutFromXML, ComponentsMayFollowVariables)
{
    auto layout = LoadText(inItem("<position value='5,$ypos'/><position value='7'/>").c_str(), false);
    ASSERT_TRUE(layout);
    const Layout_Values& values = Item(*layout, "a")->current;
    EXPECT_FLOAT_EQ(values.position[0].value, 7.0f);
    EXPECT_EQ(values.position[1].variable, nameHash("ypos")) << "a component not given keeps its binding";
}

// Shape elements derive a property from ones already set. A corner of 1,2,3 after an anchor of
// 10,20 gives position 11,22,3. A grow of 1,2 on a size of 10,20 gives 11,22 with z 0. A
// global_offset with no value must reproduce the earlier offset of 4,5,6.
TEST(LayoutFromXML, ShapeElements)
{
    struct Case {
        const char* name;
        const char* elements;
        int bit;
        std::initializer_list<float> expected;
    } cases[] = {
        {"corner adds the anchor", "<anchor value='10,20'/><corner value='1,2,3'/>", LayoutProperty_Position,
            {11, 22, 3}},
        {"grow adds to the size", "<size value='10,20'/><grow value='1,2'/>", LayoutProperty_Size,
            {11, 22, 0}},
        {"center_anchor halves the size", "<size value='10,20,4'/><center_anchor/>", -1, {}},
        {"global_offset without a value gives the offset", "<global_offset value='4,5,6'/><global_offset/>",
            LayoutProperty_Offset, {4, 5, 6}},
    };
    for (const Case& c : cases) {
        auto layout = LoadText(inItem(c.elements).c_str(), false);
        ASSERT_TRUE(layout) << c.name;
        const Layout_Values& values = Item(*layout, "a")->current;
        // A negative bit marks the center_anchor case. That element sets the anchor to half the
        // size, so 10,20,4 becomes 5,10,2, yet it must not set the anchor bit.
        if (c.bit < 0) {
            expectComponents(values.anchor, {5, 10, 2}, c.name);
            EXPECT_FALSE(values.Has(LayoutProperty_Anchor)) << c.name;
            continue;
        }
        EXPECT_TRUE(values.Has(c.bit)) << c.name;
        expectComponents(values.Components(c.bit), c.expected, c.name);
    }
}

// Inside a key, static_offset adds to the position of the layout item that the animation item is
// bound to. Here 10,20 plus 1,2 gives 11,22, with z 0 because neither value has a third component.
TEST(LayoutFromXML, StaticOffsetStartsFromTheBoundItemsPosition)
{
    auto layout = LoadText(inAnimationItem("<key value='0'><static_offset value='1,2'/></key>",
                               "<item id='a'><position value='10,20'/></item>")
                               .c_str(),
        false);
    ASSERT_TRUE(layout);
    const Layout_Key* key = AnimationItem(*layout, "a")->sections.sections[0]->keys[0];
    EXPECT_TRUE(key->values.Has(LayoutProperty_Position));
    expectComponents(key->values.position, {11, 22, 0}, "static_offset");
}

// Hex colours give two digits per channel, each divided by 255, so #00ff0080 gives an alpha of
// 128/255. Channels not given stay 1, so #40 gives 64/255 followed by 1,1,1. A single plain number
// sets only red, and the other channels come from the vertex colour, which is white by default.
TEST(LayoutFromXML, ColourElements)
{
    struct Case {
        const char* name;
        const char* value;
        float expected[4];
    } cases[] = {
        {"hex colour", "#FF0000", {1, 0, 0, 1}},
        {"hex with alpha", "#00ff0080", {0, 1, 0, 128.0f / 255}},
        {"short hex keeps the rest opaque", "#40", {64.0f / 255, 1, 1, 1}},
        {"one component takes the rest from the vertex colour", "0.5", {0.5f, 1, 1, 1}},
        {"components", "0.1,0.2;0.3,0.4", {0.1f, 0.2f, 0.3f, 0.4f}},
    };
    for (const Case& c : cases) {
        auto layout = LoadText(inItem(std::string("<color value='") + c.value + "'/>").c_str(), false);
        ASSERT_TRUE(layout) << c.name;
        const Layout_Values& values = Item(*layout, "a")->current;
        EXPECT_TRUE(values.Has(LayoutProperty_Color)) << c.name;
        // EXPECT_NEAR is used instead of FLOAT_EQ because hex channels are quotients by 255 and
        // may not round exactly.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(values.color[i].value, c.expected[i], 1e-6) << c.name << ", component " << i;
    }
    // Outside any item, a colour element fills the layout's own colour array. Its red channel is
    // 0x10 = 16 and its alpha is 0x40 = 64, each over 255.
    auto layout = LoadText("<layout><color value='#10203040'/></layout>", false);
    ASSERT_TRUE(layout);
    EXPECT_FLOAT_EQ(layout->color[0], 16.0f / 255) << "outside items the colour is the layout's";
    EXPECT_FLOAT_EQ(layout->color[3], 64.0f / 255);
}

// Each case loads one item and checks a predicate on the parsed Layout_Item. Names are stored as
// nameHash values. A picture starting with $ or * is not hashed: pictureName stays 0 and the text
// goes to current.picture, with the star removed and the dollar kept.
TEST(LayoutFromXML, ItemElements)
{
    struct Case {
        const char* name;
        const char* elements;
        std::function<bool(const Layout_Item&)> holds;
    } cases[] = {
        {"picture", "<picture value='card'/>",
            [](const Layout_Item& i) { return i.pictureName == nameHash("card"); }},
        {"picture naming a variable", "<picture value='$pic'/>",
            [](const Layout_Item& i) { return i.pictureName == 0 && i.current.picture == "$pic"; }},
        {"picture with a star", "<picture value='*back'/>",
            [](const Layout_Item& i) { return i.pictureName == 0 && i.current.picture == "back"; }},
        {"font", "<font value='f'/>", [](const Layout_Item& i) { return i.fontName == nameHash("f"); }},
        {"model", "<model value='m'/>", [](const Layout_Item& i) { return i.modelName == nameHash("m"); }},
        {"particles", "<particles value='p'/>",
            [](const Layout_Item& i) { return i.particlesName == nameHash("p"); }},
        {"blend_mode", "<blend_mode value='additive'/>",
            [](const Layout_Item& i) { return i.blendMode == nameHash("additive"); }},
        {"empty name keeps the default", "<blend_mode value=''/>",
            [](const Layout_Item& i) { return i.blendMode == nameHash("normal"); }},
        {"text", "<text value='Hello'/>", [](const Layout_Item& i) { return i.text == "Hello"; }},
        {"url", "<url value='https://example.org'/><url value=''/>",
            [](const Layout_Item& i) { return i.url == "https://example.org"; }},
        {"text_offset", "<text_offset value='1,2,3'/>",
            [](const Layout_Item& i) {
                return i.textOffset[0] == 1 && i.textOffset[1] == 2 && i.textOffset[2] == 3;
            }},
        {"char_width", "<char_width value='12.5'/>",
            [](const Layout_Item& i) { return i.charWidth == 12.5f; }},
        {"halign and valign", "<halign value='keep_end'/><valign value='bottom'/>",
            [](const Layout_Item& i) {
                return i.textAlignX == nameHash("keep_end") && i.textAlignY == nameHash("bottom");
            }},
        {"pos_halign and pos_valign", "<pos_halign value='right'/><pos_valign value='center'/>",
            [](const Layout_Item& i) {
                return i.positionAlignX == nameHash("right") && i.positionAlignY == nameHash("center");
            }},
        {"hit_area_offset", "<hit_area_offset value='-1,-2,3,4'/>",
            [](const Layout_Item& i) { return i.hitAreaOffset[0] == -1 && i.hitAreaOffset[3] == 4; }},
        {"flags", "<opaque/><center_anchor/><fixed_text_size/><anchor_scissor/><local_scissor/>",
            [](const Layout_Item& i) { return i.flags == 0x1F; }},
        {"callback", "<callback value='slot1'/>", [](const Layout_Item& i) { return i.callback == "slot1"; }},
    };
    for (const Case& c : cases) {
        auto layout = LoadText(inItem(c.elements).c_str(), false);
        ASSERT_TRUE(layout) << c.name;
        EXPECT_TRUE(c.holds(*Item(*layout, "a"))) << c.name;
    }
}

// Each case wraps its elements in a layout root with value 'menu', and that value becomes
// layoutName.
TEST(LayoutFromXML, LayoutElements)
{
    struct Case {
        const char* name;
        const char* elements;
        std::function<bool(const Layout&)> holds;
    } cases[] = {
        {"name of the layout", "", [](const Layout& l) { return l.layoutName == "menu"; }},
        {"coords", "<coords value='10,20,110,70'/>",
            [](const Layout& l) {
                return l.coords[0] == 10 && l.coords[1] == 20 && l.coords[2] == 110 && l.coords[3] == 70;
            }},
        {"coords_offset", "<coords value='0,0,100,50'/><coords_offset value='10,5'/>",
            [](const Layout& l) {
                return l.coords[0] == -10 && l.coords[1] == -5 && l.coords[2] == 90 && l.coords[3] == 45;
            }},
        {"coords_zoom", "<coords value='0,0,100,50'/><coords_zoom value='0.5'/>",
            [](const Layout& l) {
                return l.coords[0] == -25 && l.coords[1] == -12.5f && l.coords[2] == 125
                    && l.coords[3] == 62.5f;
            }},
        {"coords_pivot", "<coords_pivot value='3,4'/>",
            [](const Layout& l) { return l.rotationCentre[0] == 3 && l.rotationCentre[1] == 4; }},
        {"coords_rotation outside items", "<coords_rotation value='90'/>",
            [](const Layout& l) { return l.screenRotation == 90; }},
        {"full_window", "<full_window/>", [](const Layout& l) { return l.fullWindow; }},
        {"anim_speed", "<anim_speed value='2'/>", [](const Layout& l) { return l.speed == 2; }},
        {"instant_input", "<instant_input/>", [](const Layout& l) { return !l.waitForIdleInput; }},
        {"pass_keys", "<pass_keys/>", [](const Layout& l) { return l.passKeys; }},
        {"preload false leaves the layout inactive", "<preload value='false'/>",
            [](const Layout& l) { return !l.activated; }},
        {"preload by default", "", [](const Layout& l) { return l.activated; }},
        {"prefetch of an unknown resource holds nothing", "<prefetch_texture value='nothing'/>",
            [](const Layout& l) { return l.heldResources.empty(); }},
        {"animation without id is main", "<animation/>",
            [](const Layout& l) {
                return l.animations.count() == 1 && l.animations[0]->name == nameHash("main");
            }},
        {"animation timing",
            "<animation id='intro'><start_delay value='0.5'/><carry_time value='2'/></animation>",
            [](const Layout& l) {
                return l.animations[0]->name == nameHash("intro") && l.animations[0]->startDelay == 0.5f
                    && l.animations[0]->carryTime == 2;
            }},
    };
    for (const Case& c : cases) {
        auto layout
            = LoadText((std::string("<layout value='menu'>") + c.elements + "</layout>").c_str(), false);
        ASSERT_TRUE(layout) << c.name;
        EXPECT_TRUE(c.holds(*layout)) << c.name;
    }
}

// keep_spaces applies to the values read after it, until it is switched off. While it is on, the
// newline in a's text survives. After keep_spaces 0, b's newline is read as a single space.
TEST(LayoutFromXML, KeepSpacesKeepsLineBreaksInLaterValues)
{
    auto layout = LoadText("<layout><keep_spaces value='1'/><item id='a'><text value='one\ntwo'/></item>"
                           "<keep_spaces value='0'/><item id='b'><text value='one\ntwo'/></item></layout>",
        false);
    ASSERT_TRUE(layout);
    EXPECT_EQ(Item(*layout, "a")->text, "one\ntwo");
    EXPECT_EQ(Item(*layout, "b")->text, "one two");
}

// Properties written before the group's first child and after its last child both apply to the
// group itself. The children are listed in document order. The group also counts as an item, so g,
// a, b and c give 4 items.
TEST(LayoutFromXML, GroupsOwnTheirChildrenAndStartVisible)
{
    auto layout = LoadText("<layout><group id='g'><position value='5'/><item id='a'/><item id='b'/>"
                           "<alpha value='0.5'/></group><item id='c'/></layout>",
        false);
    ASSERT_TRUE(layout);
    Layout_Item* group = Item(*layout, "g");
    ASSERT_TRUE(group->IsGroup());
    ASSERT_EQ(group->children->count(), 2u);
    EXPECT_EQ((*group->children)[0], Item(*layout, "a"));
    EXPECT_EQ((*group->children)[1], Item(*layout, "b"));
    EXPECT_FLOAT_EQ(group->current.alpha.value, 0.5f)
        << "after a child ends the group takes properties again";
    EXPECT_FLOAT_EQ(group->current.position[0].value, 5.0f);
    EXPECT_EQ(layout->items.count(), 4u);
    EXPECT_FALSE(Item(*layout, "c")->IsGroup());
}

// Each vertex takes the settings in force when it is read. A uv of 32,16 divided by a uv scale of
// 64,32 gives 0.5,0.5. Vertex offsets add up: 10,20 plus 1,1 gives 11,21, so vertex 0,0,5 lands at
// 11,21,5. Empty vertex_offset and vertex_uv_scale reset both, so 7,8 stays as given and uv 3,4 is
// unscaled. The missing z of 7,8 is expected to be 5, as in the vertex before it.
TEST(LayoutFromXML, VertexElements)
{
    auto layout
        = LoadText(inItem("<vertex_uv_scale value='64,32'/><vertex_color value='#ff000080'/>"
                          "<vertex_uv value='32,16'/><vertex value='1,2'/>"
                          "<vertex_offset value='10,20'/><vertex_offset value='1,1'/><vertex value='0,0,5'/>"
                          "<vertex_offset/><vertex_uv_scale/><vertex_uv value='3,4'/><vertex value='7,8'/>")
                       .c_str(),
            false);
    ASSERT_TRUE(layout);
    const Layout_Item& item = *Item(*layout, "a");
    ASSERT_EQ(item.vertexCount, 3u);
    const Layout_Vertex* v = item.vertices;
    expectComponents(v[0].position, {1, 2, 0}, "first vertex");
    expectComponents(v[0].uv, {0.5f, 0.5f}, "scaled uv");
    EXPECT_NEAR(v[0].color[3].value, 128.0f / 255, 1e-6);
    expectComponents(v[1].position, {11, 21, 5}, "offset vertex");
    expectComponents(v[2].position, {7, 8, 5}, "offset cleared");
    expectComponents(v[2].uv, {3, 4}, "scale back to 1");
    // current.vertexList must count the same three vertices as vertexCount.
    EXPECT_EQ(item.current.vertexList.count, 3u);
}

// Item a's black vertex colour must not carry over into item b. Item b starts again from white, so
// colour 0.5 gives 0.5,1,1,1, and its vertex picks up the same colour.
TEST(LayoutFromXML, ColourResetsToWhiteForEachItem)
{
    auto layout = LoadText("<layout><item id='a'><vertex_color value='#000000'/></item>"
                           "<item id='b'><color value='0.5'/><vertex value='1'/></item></layout>",
        false);
    ASSERT_TRUE(layout);
    const Layout_Item& b = *Item(*layout, "b");
    expectComponents(b.current.color, {0.5f, 1, 1, 1}, "item colour");
    expectComponents(b.vertices[0].color, {0.5f, 1, 1, 1}, "the colour element also sets the vertex colour");
}

// Animation item elements set fields on the Layout_AnimationItem. parent resolves to another
// animation item, while tutorial_id, focus_item and shortcut are stored as hashes. An editable
// length of 8 is kept, and a negative length such as -3 gives 0. Item u has no events but is still
// interactive, because its layout item has a url.
TEST(LayoutFromXML, AnimationItemElements)
{
    auto layout
        = LoadText("<layout><item id='a'/><item id='b'/><item id='m'/><item id='u'><url value='x'/></item>"
                   "<animation><item value='m'/>"
                   "<item value='a'><parent value='m'/><tutorial_id value='t1'/><focus_item value='m'/>"
                   "<shortcut value='cancel'/><can_focus value='0'/><editable value='8'/><no_touches/>"
                   "<keep_touch/><eat_touches/><callback value='cb'/></item>"
                   "<item value='b'><editable value='-3'/></item><item value='u'/></animation></layout>",
            false);
    ASSERT_TRUE(layout);
    const Layout_AnimationItem& a = *AnimationItem(*layout, "a");
    EXPECT_EQ(a.parent, AnimationItem(*layout, "m"));
    EXPECT_EQ(a.tutorialId, nameHash("t1"));
    EXPECT_EQ(a.focusMarker, nameHash("m"));
    EXPECT_EQ(a.shortcut, nameHash("cancel"));
    EXPECT_FALSE(a.canFocus);
    EXPECT_EQ(a.editable, 8);
    EXPECT_FALSE(a.hittable);
    EXPECT_FALSE(a.keepTouch);
    EXPECT_TRUE(a.interactive);
    EXPECT_EQ(a.callback, "cb");
    EXPECT_EQ(AnimationItem(*layout, "b")->editable, 0) << "a negative length means not editable";
    EXPECT_FALSE(AnimationItem(*layout, "b")->interactive);
    EXPECT_TRUE(AnimationItem(*layout, "u")->interactive) << "an item with a url is interactive";
}

// The layout declares a and b first, and c is added after them. behind places c just before the
// named item in drawOrder, giving c,a,b. infront places it just after, giving a,c,b. An unknown
// name leaves c at the end.
TEST(LayoutFromXML, BehindAndInFrontMoveInTheDrawingOrder)
{
    struct Case {
        const char* name;
        const char* elements;
        const char* expected;
    } cases[] = {
        {"behind", "<item value='c'><behind value='a'/></item>", "cab"},
        {"infront", "<item value='c'><infront value='a'/></item>", "acb"},
        {"infront of the last", "<item value='c'><infront value='b'/></item>", "abc"},
        {"unknown name", "<item value='c'><behind value='zz'/></item>", "abc"},
    };
    for (const Case& c : cases) {
        auto layout = LoadText((std::string("<layout><item id='a'/><item id='b'/><item id='c'/><animation>"
                                            "<item value='a'/><item value='b'/>")
                                   + c.elements + "</animation></layout>")
                                   .c_str(),
            false);
        ASSERT_TRUE(layout) << c.name;
        std::string order;
        // Rebuilds the order as letters by comparing each drawOrder entry's name with the nameHash
        // of a, b and c.
        for (const Layout_AnimationItem* item : layout->animations[0]->drawOrder)
            for (char name : std::string("abc"))
                if (item->name == nameHash(std::string(1, name).c_str()))
                    order += name;
        EXPECT_EQ(order, c.expected) << c.name;
    }
}

// Keys outside any if go into an unconditional section. Keys 0 and 1 form section 0, and the
// interpolation set before them applies to them. The if section holds key 2, then a nested ifnot
// containing key 0, then key 1, which returns to the if after the nested section closes, so the if
// has two keys. Key 3 after the if opens a third unconditional section.
TEST(LayoutFromXML, KeysWithoutSectionGoIntoOneImplicitSection)
{
    auto layout
        = LoadText(inAnimationItem("<interpolation value='sin'/><key value='0'/><key value='1'/>"
                                   "<if id='state' value='1'><key value='2'/>"
                                   "<ifnot id='sub' value=''><key value='0'/></ifnot><key value='1'/></if>"
                                   "<key value='3'/>")
                       .c_str());
    ASSERT_TRUE(layout);
    const Layout_If_Sections& sections = AnimationItem(*layout, "a")->sections;
    ASSERT_EQ(sections.sections.count(), 3u);
    const Layout_If& implicit = *sections.sections[0];
    EXPECT_FALSE(implicit.IsConditional());
    ASSERT_EQ(implicit.keys.count(), 2u);
    EXPECT_EQ(implicit.keys[0]->interpolation, nameHash("sin"));
    EXPECT_FLOAT_EQ(implicit.keys[1]->start, 1.0f);

    const Layout_If& conditional = *sections.sections[1];
    EXPECT_EQ(conditional.conditionVariable, nameHash("state"));
    EXPECT_EQ(conditional.conditionText, "1");
    EXPECT_EQ(conditional.keys.count(), 2u) << "the nested section closes back into its parent";
    ASSERT_EQ(conditional.nested.sections.count(), 1u);
    EXPECT_EQ(conditional.nested.sections[0]->conditionType, LayoutCondition_NotEqual);
    EXPECT_EQ(conditional.nested.sections[0]->parent, &conditional);

    EXPECT_FALSE(sections.sections[2]->IsConditional()) << "a key after a section starts a new implicit one";
    EXPECT_EQ(sections.sections[2]->keys.count(), 1u);
}

// Key values are durations, each added to the previous start. Values 0, 1 and 1 therefore give
// starts of 0, 1 and 2.
TEST(LayoutFromXML, KeyTimesAreDurationsFromThePreviousKey)
{
    auto layout = LoadText(inAnimationItem("<key value='0'/><key value='1'/><key value='1'/>").c_str());
    ASSERT_TRUE(layout);
    const Layout_If& section = *AnimationItem(*layout, "a")->sections.sections[0];
    const float starts[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(section.keys[i]->start, starts[i]) << "key " << i;
}

// Each condition element becomes one section of its condition type. The internet and online-score
// forms use Layout_If::onlineCondition as their variable instead of hashing the id. rewind,
// sync_time and switch_blend inside a section set its rewind, timeSync and switchBlendTime fields.
TEST(LayoutFromXML, SectionElements)
{
    struct Case {
        const char* element;
        int type;
        uint32_t variable;
    } cases[] = {
        {"if", LayoutCondition_Equal, nameHash("v")},
        {"ifnot", LayoutCondition_NotEqual, nameHash("v")},
        {"ifle", LayoutCondition_Less, nameHash("v")},
        {"ifgt", LayoutCondition_Greater, nameHash("v")},
        {"if_internet", LayoutCondition_Internet, Layout_If::onlineCondition},
        {"ifnot_internet", LayoutCondition_NoInternet, Layout_If::onlineCondition},
        {"if_onlinescores", LayoutCondition_OnlineScores, Layout_If::onlineCondition},
        {"ifnot_onlinescores", LayoutCondition_NoOnlineScores, Layout_If::onlineCondition},
    };
    for (const Case& c : cases) {
        const std::string element = std::string("<") + c.element + " id='v' value='3'><rewind/><sync_time/>"
            + "<switch_blend value='0.25'/></" + c.element + ">";
        auto layout = LoadText(inAnimationItem(element).c_str(), false);
        ASSERT_TRUE(layout) << c.element;
        const Layout_If_Sections& sections = AnimationItem(*layout, "a")->sections;
        ASSERT_EQ(sections.sections.count(), 1u) << c.element;
        const Layout_If& section = *sections.sections[0];
        EXPECT_EQ(section.conditionType, c.type) << c.element;
        EXPECT_EQ(section.conditionVariable, c.variable) << c.element;
        EXPECT_TRUE(section.rewind && section.timeSync) << c.element;
        EXPECT_FLOAT_EQ(section.switchBlendTime, 0.25f) << c.element;
    }
}

TEST(LayoutFromXML, EventsAndSounds)
{
    // The order of this array must follow the LayoutEvent numbering, because the loop index is
    // compared with event.type.
    const char* elements[LayoutEvent_Count] = {"on_enter", "on_leave", "on_click", "on_inside", "on_outside",
        "on_drag", "on_left", "on_right", "on_up", "on_down", "on_hover", "on_unhover"};
    // Each event element adds one event whose assignment holds id and value. on_hover and
    // on_unhover make the item hoverable instead of interactive. Only on_inside and on_outside
    // keep the name attribute as the target; every other event leaves the target at 0.
    for (int type = 0; type < LayoutEvent_Count; ++type) {
        const std::string element = std::string("<") + elements[type] + " id='hit' value='+1' name='other'/>";
        auto layout = LoadText(inAnimationItem(element).c_str(), false);
        ASSERT_TRUE(layout) << elements[type];
        const Layout_AnimationItem& item = *AnimationItem(*layout, "a");
        const bool hover = type == LayoutEvent_Hover || type == LayoutEvent_Unhover;
        EXPECT_EQ(item.interactive, !hover) << elements[type];
        EXPECT_EQ(item.hoverable, hover) << elements[type];
        ASSERT_EQ(item.events.Count(), 1u) << elements[type];
        const Layout_VariableEvent& event = item.events.At(0);
        EXPECT_EQ(event.type, static_cast<uint32_t>(type)) << elements[type];
        EXPECT_EQ(event.assignment.name, nameHash("hit")) << elements[type];
        EXPECT_EQ(event.assignment.value, "+1") << elements[type];
        const bool targeted = type == LayoutEvent_Inside || type == LayoutEvent_Outside;
        EXPECT_EQ(event.target, targeted ? nameHash("other") : 0u) << elements[type];
    }

    // An on_click without an id and an on_inside without a name add no event. click_sound declared
    // on the item before the if is copied into that section. The enter and leave sounds and the
    // on_click inside the if belong only to the section.
    auto layout = LoadText(inAnimationItem("<on_click value='1'/><on_inside id='x' value='1'/>"
                                           "<click_sound value='tick'/><if id='s' value='1'>"
                                           "<enter_sound value='in'/><leave_sound value='out'/>"
                                           "<on_click id='c' value='1'/></if>")
                               .c_str(),
        false);
    ASSERT_TRUE(layout);
    const Layout_AnimationItem& item = *AnimationItem(*layout, "a");
    EXPECT_EQ(item.events.Count(), 0u) << "events without id, or on_inside without name, are ignored";
    EXPECT_EQ(item.sounds[LayoutEvent_Click], nameHash("tick"));
    const Layout_If& section = *item.sections.sections[0];
    EXPECT_EQ(section.sounds[LayoutEvent_Click], nameHash("tick"))
        << "sections copy what the item declared before";
    EXPECT_EQ(section.sounds[LayoutEvent_Enter], nameHash("in"));
    EXPECT_EQ(section.sounds[LayoutEvent_Leave], nameHash("out"));
    EXPECT_EQ(section.events.Count(), 1u);
    EXPECT_EQ(item.sounds[LayoutEvent_Enter], 0u) << "sounds inside a section stay in the section";
}

// Two time_offset values of -1 add up to -2. modvar keeps '+1' as a change to apply. setvar stores
// its value behind '=', so '+1' is assigned as text rather than added.
TEST(LayoutFromXML, KeyElements)
{
    auto layout
        = LoadText(inAnimationItem("<key value='0.5'><time_offset value='-1'/><time_offset value='-1'/>"
                                   "<blend value='0.3'/><wait_for id='go' value='yes'/><to_front/>"
                                   "<clear_music/><sound value='ding'/><music value='song'/>"
                                   "<change_animation value='next'/><callback value='reached'/>"
                                   "<picture value='pic'/>"
                                   "<modvar id='count' value='+1'/><setvar id='label' value='+1'/></key>")
                       .c_str(),
            false);
    ASSERT_TRUE(layout);
    const Layout_Key& key = *AnimationItem(*layout, "a")->sections.sections[0]->keys[0];
    EXPECT_FLOAT_EQ(key.time, 0.5f);
    EXPECT_FLOAT_EQ(key.timeOffset, -2.0f);
    EXPECT_FLOAT_EQ(key.blendTime, 0.3f);
    EXPECT_EQ(key.waitVariable, nameHash("go"));
    EXPECT_EQ(key.waitValue, "yes");
    EXPECT_TRUE(key.toFront);
    EXPECT_TRUE(key.clearMusic);
    EXPECT_EQ(key.sound, nameHash("ding"));
    EXPECT_EQ(key.musicName, "song");
    EXPECT_EQ(key.animationName, "next");
    EXPECT_EQ(key.callback, "reached");
    EXPECT_EQ(key.values.picture, "pic") << "a picture in a key changes per key";
    ASSERT_EQ(key.assignments.count(), 2u);
    EXPECT_EQ(key.assignments[0]->name, nameHash("count"));
    EXPECT_EQ(key.assignments[0]->value, "+1");
    EXPECT_EQ(key.assignments[1]->value, "=+1") << "setvar assigns its value literally";
}

// Outside keys, the first setvar sets lives to 5 and the second adds 1, giving 6, which is
// formatted as "6.000000". After lives is changed to 0, Restart must bring back 6, so these
// setvars also act as the variable's default.
TEST(LayoutFromXML, SetvarOutsideKeysGivesValueAndDefault)
{
    auto layout = LoadText("<layout><setvar id='lives' value='5'/><setvar id='lives' value='+1'/></layout>");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout_test::text(*layout, "lives"), "6.000000");
    layout->GetVariable("lives") = "0";
    layout->Restart();
    EXPECT_EQ(layout_test::text(*layout, "lives"), "6.000000");
}

// The same element list is placed in three contexts: the root, an animation without an item, and
// an item outside any animation. In each case no variable v or w may appear, every animation must
// stay without items, and Update must run without input.
TEST(LayoutFromXML, ElementsWithoutTheirContextAreIgnored)
{
    // Every element that needs an item, animation, animation item or key, placed where there is none.
    const char* elements
        = "<picture value='p'/><font value='f'/><text value='t'/><url value='u'/><opaque/>"
          "<center_anchor/><callback value='c'/><vertex value='1,2'/><vertex_color value='#fff'/>"
          "<anchor value='1'/><position value='1'/><alpha value='1'/><corner value='1'/>"
          "<grow value='1'/><static_offset value='1'/><start_delay value='1'/>"
          "<carry_time value='1'/><parent value='x'/><tutorial_id value='t'/><focus_item value='m'/>"
          "<shortcut value='s'/><can_focus value='0'/><editable value='3'/><no_touches/>"
          "<keep_touch/><eat_touches/><behind value='x'/><infront value='x'/>"
          "<if id='v' value='1'><key value='1'/></if><rewind/><sync_time/><switch_blend value='1'/>"
          "<on_click id='v' value='1'/><click_sound value='s'/><key value='1'/>"
          "<time_offset value='1'/><blend value='1'/><wait_for id='w' value='1'/><to_front/>"
          "<clear_music/><sound value='s'/><music value='m'/><change_animation value='a'/>"
          "<modvar id='v' value='1'/></ifnot></key></item></group></animation>";
    const std::string contexts[] = {
        std::string("<layout>") + elements + "</layout>",
        std::string("<layout><animation>") + elements + "</animation></layout>",
        std::string("<layout><item id='a'>") + elements + "</item></layout>",
    };
    for (const std::string& text : contexts) {
        auto layout = LoadText(text.c_str());
        ASSERT_TRUE(layout) << text;
        EXPECT_FALSE(layout->HasVariable("v")) << text;
        EXPECT_FALSE(layout->HasVariable("w")) << text;
        for (const Layout_Animation* animation : layout->animations)
            EXPECT_TRUE(animation->items.empty()) << text;
        layout->Update(0.1f, nullptr);
    }
}

// The animation item 'ghost' names no layout item, so its item pointer is null. A press near the
// top-left corner is held for three frames and then released. It must set no clicked variable and
// give no focus.
TEST(LayoutFromXML, AnimationItemWithoutLayoutItemIsHarmless)
{
    layout_test::EngineHooks hooks;
    auto layout = LoadText("<layout><animation><item value='ghost'>"
                           "<key value='0'><alpha value='1'/><size value='10,10'/><callback value='k'/></key>"
                           "<on_click id='clicked' value='1'/></item></animation></layout>");
    ASSERT_TRUE(layout);
    Layout_AnimationItem* ghost = AnimationItem(*layout, "ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->item, nullptr);
    Input input;
    PointerEvent press;
    press.kind = PointerEvent::Press;
    press.id = 1;
    press.x = 0.01f;
    press.y = 0.01f;
    input.addPointerEvent(press);
    for (int frame = 0; frame < 3; ++frame) {
        input.beginFrame();
        layout->Update(0.1f, &input);
    }
    press.kind = PointerEvent::Release;
    input.addPointerEvent(press);
    input.beginFrame();
    layout->Update(0.1f, &input);
    EXPECT_FALSE(layout->HasVariable("clicked")) << "touches pass by an animation item without a layout item";
    EXPECT_EQ(layout->current->focusedItem, nullptr);
}

// os blocks are read only when the platform matches, and other_os blocks only when it does not.
// The expectations hold where the running platform counts as desktop: the !desktop block and the
// other_os desktop block are both skipped, so speed stays 1.
TEST(LayoutFromXML, ConditionalSectionsOfTheFile)
{
    auto layout
        = LoadText("<layout><os value='!desktop'><full_window/><item id='hidden'/></os>"
                   "<os value='desktop'><pass_keys/></os><other_os value='desktop'><anim_speed value='3'/>"
                   "</other_os><item id='shown'/></layout>",
            false);
    ASSERT_TRUE(layout);
    EXPECT_FALSE(layout->fullWindow);
    EXPECT_EQ(Item(*layout, "hidden"), nullptr);
    EXPECT_TRUE(layout->passKeys);
    EXPECT_FLOAT_EQ(layout->speed, 1.0f);
    EXPECT_NE(Item(*layout, "shown"), nullptr);
}

// The #define to #enddef block declares a macro whose $0 and $1 are replaced by the call's
// arguments. The expansion happens before the markup is parsed, so button(no,20) becomes item 'no'
// at position 20.
TEST(LayoutFromXML, MacrosAreExpandedFirst)
{
    auto layout = LoadText("#define button\n<item id='$0'><position value='$1'/></item>\n#enddef\n"
                           "<layout>button(ok,10)button(no,20)</layout>",
        false);
    ASSERT_TRUE(layout);
    ASSERT_NE(Item(*layout, "ok"), nullptr);
    EXPECT_FLOAT_EQ(Item(*layout, "no")->current.position[0].value, 20.0f);
}

// The name of the root element does not matter; an item under a screen root is still found.
TEST(LayoutFromXML, AnyRootElementWorks)
{
    auto layout = LoadText("<screen><item id='a'/></screen>", false);
    ASSERT_TRUE(layout);
    EXPECT_NE(Item(*layout, "a"), nullptr);
}

// With the play flag true, pending must be the animation named main even when it is not the first
// one, and time must start at 0. With the flag false, pending stays null.
TEST(LayoutFromXML, PlayMainStartsTheMainAnimationAtTimeZero)
{
    auto layout = LoadText("<layout><animation id='other'/><animation id='main'/></layout>", true);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->pending, layout->FindAnimation(nameHash("main")));
    EXPECT_FLOAT_EQ(layout->time, 0.0f);
    auto notPlayed = LoadText("<layout><animation id='main'/></layout>", false);
    EXPECT_EQ(notPlayed->pending, nullptr);
}

// Loading from a file sets filePath to the given path and layoutName to buttons. A sealed text
// loads like plain text. Flipping one bit in the first byte of a sealed buffer must make LoadText
// fail without touching the layout. A file that cannot be read also fails, but it clears the
// layout.
TEST(LayoutFromXML, FilesSealedOrPlainAndFailures)
{
    const std::string folder = TOLVIK_FIXTURES "/layout/";
    Layout layout(nullptr, nullptr, nullptr);
    ASSERT_TRUE(LayoutFromXML::Load(layout, (folder + "buttons.xml").c_str(), true));
    EXPECT_EQ(layout.filePath, (folder + "buttons.xml").c_str());
    EXPECT_EQ(layout.layoutName, "buttons");

    TString sealed("<layout value='sealed'><setvar id='v' value='1'/></layout>");
    ASSERT_TRUE(seal(sealed, true));
    Layout fromSealed(nullptr, nullptr, nullptr);
    EXPECT_TRUE(LayoutFromXML::LoadText(fromSealed, sealed, false));
    EXPECT_EQ(fromSealed.layoutName, "sealed");

    fromSealed.GetVariable("kept") = "1";
    TString damaged("<layout/>");
    ASSERT_TRUE(seal(damaged, false));
    damaged.buffer()[0] ^= 1;
    EXPECT_FALSE(LayoutFromXML::LoadText(fromSealed, damaged, false));
    EXPECT_TRUE(fromSealed.HasVariable("kept")) << "a damaged sealed file leaves the layout as it was";

    EXPECT_FALSE(LayoutFromXML::Load(fromSealed, (folder + "no_such_file.xml").c_str(), false));
    EXPECT_FALSE(fromSealed.HasVariable("kept")) << "an unreadable file clears the layout";
}

// LayoutParseNumbers returns how many numbers it read, at most the count given. It stops at the
// first text that is not a number followed by a comma. That is why "1 ,2" and "4;5" read one
// number each, "x" ends the list after -15, and a fourth number is ignored.
TEST(LayoutParseNumbers, ReadsLikeAListOfFloatsSeparatedByCommas)
{
    struct Case {
        const char* text;
        int read;
        float expected[3];
    } cases[] = {
        {"1,2,3", 3, {1, 2, 3}},
        {"1, 2", 2, {1, 2, 0}},
        {"-1.5e1,x,3", 1, {-15, 0, 0}},
        {"1 ,2", 1, {1, 0, 0}},
        {"4;5", 1, {4, 0, 0}},
        {"", 0, {0, 0, 0}},
        {"1,2,3,4", 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // The outputs are prefilled with 9 so the test can see that every slot not read is set to
        // 0.
        float out[3] = {9, 9, 9};
        EXPECT_EQ(LayoutParseNumbers(c.text, out, 3), c.read) << c.text;
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(out[i], c.expected[i]) << c.text << ", number " << i;
    }
}
