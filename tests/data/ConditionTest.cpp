/*
 * Tests conditional sections in XML. An os element lets its content through when its value
 * expression is true for the current ConditionSource, and other_os when it is false.
 * XmlEventLog::of parses a document and returns the events that got through, so hidden content
 * shows as missing events. The Conditions fixture installs a TestSource whose screen, online and
 * internet answers each case sets. Further tests cover left-to-right operators, nesting limits,
 * ConditionStack overflow and the ScreenMetrics aspect and size classes.
 */
#include "XmlEventLog.h"

#include "core/NameHash.h"
#include "data/ConditionExpression.h"
#include "data/ConditionSource.h"
#include "data/ConditionStack.h"
#include "data/ScreenMetrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// Width and height of the window, with density 240 and landscape assumed unless a case says
// otherwise.
struct Screen {
    int width;
    int height;
    int density = 240;
    bool landscape = true;
};

// Answers the condition queries from plain fields that a test sets before parsing.
class TestSource : public JX::ConditionSource {
public:
    JX::ScreenMetrics metrics;
    bool online = false;
    bool connected = false;

    JX::ScreenMetrics screen() const override { return metrics; }
    bool onlineScores() const override { return online; }
    bool internet() const override { return connected; }

    void set(const Screen& screen)
    {
        metrics = JX::ScreenMetrics::forWindow(screen.width, screen.height, screen.density);
        // Set after forWindow, so a case can mark a window portrait.
        metrics.landscape = screen.landscape;
    }
};

// Installs a test source for one test and restores the defaults afterwards.
class Conditions : public testing::Test {
protected:
    void SetUp() override { JX::ConditionSource::install(&source); }
    void TearDown() override { JX::ConditionSource::install(nullptr); }

    // Whether a section with this value lets its contents through. An '&' in an
    // attribute value starts an entity, so it is written as one.
    bool active(const char* element, const std::string& expression)
    {
        std::string value;
        for (const char c : expression)
            value += c == '&' ? std::string("&amp;") : std::string(1, c);
        const std::string document
            = std::string("<r><") + element + " value='" + value + "'><x/></" + element + "></r>";
        const Events events = XmlEventLog::of(document);
        // Only the events of x may appear: the section elements themselves produce no events, and
        // a hidden section removes x's.
        return events == Events {"start r", "start x", "end x", "end r", "document-end"};
    }

    TestSource source;
};

// online and connected default to false, so most rows list only expression, screen and
// expectation.
struct TermCase {
    const char* expression;
    Screen screen;
    bool expected;
    bool online = false;
    bool connected = false;
};

// Neighbouring rows pin each bound: ldpi to 130, mdpi from 131 to 200, hdpi from 201 to 260, xhdpi
// from 261. A bare number is met when the window's larger side reaches it, so 800 holds for
// 800x600 and 600x800 but not 799x600.
const TermCase termCases[] = {
    {"win32", {1024, 768}, true},
    {"windows", {1024, 768}, true},
    {"desktop", {1024, 768}, true},
    {"!desktop", {1024, 768}, false},
    {"ldpi", {1024, 768, 130}, true},
    {"ldpi", {1024, 768, 131}, false},
    {"mdpi", {1024, 768, 130}, false},
    {"mdpi", {1024, 768, 131}, true},
    {"mdpi", {1024, 768, 200}, true},
    {"hdpi", {1024, 768, 200}, false},
    {"hdpi", {1024, 768, 201}, true},
    {"hdpi", {1024, 768, 260}, true},
    {"xhdpi", {1024, 768, 260}, false},
    {"xhdpi", {1024, 768, 261}, true},
    {"aspect_4x3", {1024, 768}, true},
    {"aspect_4x3", {1280, 720}, false},
    {"aspect_3x2", {960, 640}, true},
    {"aspect_16x9", {1280, 720}, true},
    {"aspect_16x10", {1280, 800}, true},
    {"aspect_3x4", {768, 1024, 240, false}, true},
    {"aspect_2x3", {640, 960, 240, false}, true},
    {"aspect_9x16", {720, 1280, 240, false}, true},
    {"aspect_10x16", {800, 1280, 240, false}, true},
    {"aspect_3x4", {768, 1024}, false},
    {"aspect_wide", {1280, 720}, true},
    {"aspect_wide", {1280, 800}, true},
    {"aspect_wide", {960, 640}, false},
    {"small_screen", {480, 320}, true},
    {"small_screen", {481, 320}, false},
    {"normal_screen", {800, 480}, true},
    {"large_screen", {1024, 768}, true},
    {"large_screen", {1025, 768}, false},
    {"xlarge_screen", {1280, 800}, true},
    {"large_screen|xlarge_screen", {1280, 800}, true},
    {"large_screen|xlarge_screen", {800, 480}, false},
    {"onlinescores", {1024, 768}, false},
    {"onlinescores", {1024, 768}, true, true},
    {"internet", {1024, 768}, false},
    {"internet", {1024, 768}, true, false, true},
    {"800", {800, 600}, true},
    {"800", {799, 600}, false},
    {"800", {600, 800}, true},
    {"0", {1024, 768}, false},
    {"unknown", {1024, 768}, false},
    // Operators apply strictly left to right: (ldpi or desktop) and ldpi.
    {"ldpi|desktop&ldpi", {1024, 768}, false},
    {"ldpi,desktop+hdpi", {1024, 768}, true},
    {"desktop&!hdpi", {1024, 768}, false},
    // An unknown term reads the whole expression as the size, not the term.
    {"1000|unknown", {1024, 768}, true},
    {"1000|unknown", {800, 600}, false},
    {"desktop&800", {1024, 768}, false},
};

TEST_F(Conditions, EachTermOfAnOsSection)
{
    for (const TermCase& c : termCases) {
        source.set(c.screen);
        source.online = c.online;
        source.connected = c.connected;
        const std::string where = std::string(c.expression) + " on " + std::to_string(c.screen.width) + "x"
            + std::to_string(c.screen.height) + " density " + std::to_string(c.screen.density);
        EXPECT_EQ(active("os", c.expression), c.expected) << where;
        // other_os must give the exact opposite for every expression.
        EXPECT_EQ(active("other_os", c.expression), !c.expected) << where;
    }
}

TEST_F(Conditions, EmptyValueKeepsTheEnclosingState)
{
    // An empty value lets the content through in both kinds of section.
    EXPECT_TRUE(active("os", ""));
    EXPECT_TRUE(active("other_os", ""));
    // The empty other_os sits inside an inactive os and stays inactive, so x is hidden while y
    // after the section shows.
    const Events events = XmlEventLog::of("<r><os value='!desktop'><other_os><x/></other_os></os><y/></r>");
    EXPECT_EQ(events, (Events {"start r", "start y", "end y", "end r", "document-end"}));
}

TEST_F(Conditions, InnerSectionOfInactiveOneStaysInactive)
{
    // The inner desktop section cannot reopen its hidden parent, and the text a and b is dropped
    // with it.
    const Events events = XmlEventLog::of("<r><os value='!desktop'>a<os value='desktop'><x/>b</os><y/></os>"
                                          "<z/></r>");
    EXPECT_EQ(events, (Events {"start r", "start z", "end z", "end r", "document-end"}));
}

TEST_F(Conditions, NineNestedSectionsAndNoMore)
{
    struct Case {
        int depth;
        bool innerShown;
    };
    // Nine nested sections still show their content, and ten or more hide it; after appears in
    // every case, so closing tags past the limit still balance.
    const Case cases[] = {{1, true}, {8, true}, {9, true}, {10, false}, {12, false}};
    for (const Case& c : cases) {
        std::string document = "<r>";
        for (int i = 0; i < c.depth; ++i)
            document += "<os value='desktop'>";
        document += "<inner/>";
        for (int i = 0; i < c.depth; ++i)
            document += "</os>";
        document += "<after/></r>";
        Events expected = {"start r"};
        if (c.innerShown)
            expected.insert(expected.end(), {"start inner", "end inner"});
        expected.insert(expected.end(), {"start after", "end after", "end r", "document-end"});
        EXPECT_EQ(XmlEventLog::of(document), expected) << "depth " << c.depth;
    }
}

TEST_F(Conditions, OtherElementNamesAreNotSections)
{
    XmlEventLog reader;
    // Only os and other_os are sections: the uppercase spelling and other names return false and
    // leave the state alone.
    EXPECT_FALSE(reader.pushCondition(JX::nameHash("OS"), "!desktop"));
    EXPECT_FALSE(reader.popCondition(JX::nameHash("item")));
    EXPECT_TRUE(reader.isActive());
    EXPECT_TRUE(reader.pushCondition(JX::nameHash("other_os"), "desktop"));
    EXPECT_FALSE(reader.isActive());
    // Closing with os ends the open other_os section, since any section name closes the innermost
    // one.
    EXPECT_TRUE(reader.popCondition(JX::nameHash("os")));
    EXPECT_TRUE(reader.isActive());
    // Closing with no section open changes nothing.
    EXPECT_TRUE(reader.popCondition(JX::nameHash("os")));
    EXPECT_TRUE(reader.isActive());
    EXPECT_TRUE(reader.pushCondition(JX::nameHash("os"), "!desktop"));
    EXPECT_FALSE(reader.isActive());
}

TEST(ConditionSource, DefaultsAreTheDesktopWindow)
{
    // With no source installed, current() gives the defaults: 1024x768, density 240, landscape,
    // and neither online scores nor internet.
    const JX::ConditionSource& defaults = JX::ConditionSource::current();
    const JX::ScreenMetrics screen = defaults.screen();
    EXPECT_EQ(screen.windowWidth, 1024);
    EXPECT_EQ(screen.windowHeight, 768);
    EXPECT_EQ(screen.maxDimension, 1024);
    EXPECT_EQ(screen.density, 240);
    EXPECT_TRUE(screen.landscape);
    EXPECT_FALSE(defaults.onlineScores());
    EXPECT_FALSE(defaults.internet());
    // The defaults fall into the large, 4:3 and hdpi classes at once.
    EXPECT_TRUE(JX::evaluateCondition("large_screen&aspect_4x3&hdpi", defaults));
}

TEST(ConditionStack, OverflowingSectionsAreInactiveAndCloseInOrder)
{
    JX::ConditionStack stack;
    // After slotCount - 1 pushes of true the stack is still active. The next two overflow: they
    // count in depth, which reaches 11, and read as inactive until both are popped.
    for (size_t i = 1; i < JX::ConditionStack::slotCount; ++i)
        stack.push(true);
    EXPECT_TRUE(stack.isActive());
    stack.push(true);
    stack.push(true);
    EXPECT_FALSE(stack.isActive());
    EXPECT_EQ(stack.depth(), 11u);
    stack.pop();
    EXPECT_FALSE(stack.isActive());
    stack.pop();
    EXPECT_TRUE(stack.isActive());
    for (int i = 0; i < 20; ++i)
        stack.pop();
    EXPECT_EQ(stack.depth(), 0u);
    EXPECT_TRUE(stack.isActive());
}

TEST(ScreenMetrics, AspectAndSizeClasses)
{
    struct Case {
        Screen screen;
        int aspectClass;
        int sizeClass;
    };
    // In these rows 4:3 is class 0 and its portrait form 1, 3:2 is 2, 16:9 is 4 and 16:10 is 6. A
    // 2:1 window falls into the 16:9 class, and a 1x1 window into the first classes.
    const Case cases[] = {
        {{1024, 768}, 0, 2},
        {{960, 640}, 2, 2},
        {{1280, 720}, 4, 3},
        {{1280, 800}, 6, 3},
        {{480, 320}, 2, 0},
        {{2000, 1000}, 4, 3},
        {{768, 1024, 240, false}, 1, 2},
        {{1, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        JX::ScreenMetrics metrics = JX::ScreenMetrics::forWindow(c.screen.width, c.screen.height, 240);
        metrics.landscape = c.screen.landscape;
        EXPECT_EQ(metrics.aspectClass(), c.aspectClass) << c.screen.width << "x" << c.screen.height;
        EXPECT_EQ(metrics.sizeClass(), c.sizeClass) << c.screen.width << "x" << c.screen.height;
    }
}

TEST(ScreenMetrics, NoSurfaceGivesFirstClassOfOrientation)
{
    JX::ScreenMetrics metrics;
    // With no drawing surface, through zero height or zero scale, the class is the first one of
    // the orientation: 0 in landscape and 1 in portrait.
    metrics.virtualHeight = 0.0f;
    EXPECT_EQ(metrics.aspectClass(), 0);
    metrics.landscape = false;
    EXPECT_EQ(metrics.aspectClass(), 1);
    metrics = JX::ScreenMetrics();
    metrics.scale = 0.0f;
    EXPECT_EQ(metrics.aspectClass(), 0);
}

} // namespace
