// Context creation, the warning about a driver that cannot run the game, and the window
// requests (swap interval, full screen, cursor) that go through the driver table.
#include "RecordingTest.h"

#include <algorithm>

namespace RAL = JX::RAL;

namespace {

// Exact-match linear search, used where only the presence of a call matters and not its position
// in the log.
bool contains(const Calls& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class RALContextTest : public RecordingTest {
protected:
    // Starts over with no context and a fresh recorder.
    void SetUp() override
    {
        // The context is destroyed before the recorder is replaced, so the release calls it logs
        // are thrown away with the old recorder. Each test then starts with no context and a
        // default-constructed Recorder.
        RecordingTest::SetUp();
        RAL::destroyContext();
        recorder() = Recorder();
    }
};

// Each refused version adds one more attempt, always in the order 2.2, 2.0, default, and the first
// accepted context is made current straight away.
TEST_F(RALContextTest, AsksFor22Then20ThenTheDefault)
{
    struct Case {
        const char* name;
        std::set<std::string> refused;
        Calls attempts;
    };
    const Case cases[] = {
        {"2.2 given", {}, {"createContext(2.2)"}},
        {"2.0 after 2.2", {"2.2"}, {"createContext(2.2)", "createContext(2.0)"}},
        {"default last", {"2.2", "2.0"},
            {"createContext(2.2)", "createContext(2.0)", "createContext(default)"}},
    };
    for (const Case& c : cases) {
        recorder().refusedContexts = c.refused;
        // The expected return text is the same in all three cases, so it does not depend on which
        // version was granted.
        EXPECT_STREQ(RAL::createContext(fakeWindow()), "2.1 Test") << c.name;
        Calls calls = recorder().take();
        Calls expected = c.attempts;
        expected.push_back("makeCurrent(context)");
        // This keeps only as many leading calls as are expected, so calls logged later in creation
        // (such as the swap interval) are ignored. If fewer calls were logged, the empty strings
        // that pad the vector make the comparison fail.
        calls.resize(expected.size());
        EXPECT_EQ(calls, expected) << c.name;
        // Destroying and then taking the log leaves the next case with no context and an empty
        // log.
        RAL::destroyContext();
        recorder().take();
    }
}

TEST_F(RALContextTest, UnusableDriverAsksThePlayer)
{
    struct Case {
        const char* name;
        // A captureless lambda, so each row can mutate the fresh Recorder before creation starts.
        void (*setup)(Recorder&);
        const char* warning; // null: no warning
        bool answerYes;
        bool keepsContext;
    };
    const Case cases[] = {
        {"software renderer is usable",
            [](Recorder& r) { r.strings[GL_RENDERER] = "llvmpipe (LLVM 15.0.6, 256 bits)"; }, nullptr, false,
            true},
        {"OpenGL 1.5 is enough", [](Recorder& r) { r.strings[GL_VERSION] = "1.5.0"; }, nullptr, false, true},
        {"OpenGL 1.4 is too old", [](Recorder& r) { r.strings[GL_VERSION] = "1.4.0"; },
            "showWarning(Sorry, fatal error,YesNo)", false, false},
        {"extensions fail to load", [](Recorder& r) { r.extensionsLoad = false; },
            "showWarning(Sorry, fatal error,YesNo)", false, false},
        {"generic renderer", [](Recorder& r) { r.strings[GL_RENDERER] = "GDI Generic"; },
            "showWarning(Sorry, fatal error,YesNo)", false, false},
        {"no version text", [](Recorder& r) { r.strings.erase(GL_VERSION); },
            "showWarning(Sorry, fatal error,YesNo)", false, false},
        {"player runs it anyway", [](Recorder& r) { r.extensionsLoad = false; },
            "showWarning(Sorry, fatal error,YesNo)", true, true},
        {"no context at all",
            [](Recorder& r) {
                // With all three versions refused there is no context to keep, so only an OK
                // dialog is expected. The process still exits even though answerYes is set,
                // because the recording dialog returns true only for Yes/No questions.
                r.refusedContexts = {"2.2", "2.0", "default"};
            },
            "showWarning(Sorry, fatal error,OK)", true, false},
    };
    for (const Case& c : cases) {
        // Each row starts from a default Recorder, so a setup from an earlier row cannot leak into
        // the next one.
        recorder() = Recorder();
        c.setup(recorder());
        recorder().answerYes = c.answerYes;
        RAL::createContext(fakeWindow());
        const Calls calls = recorder().take();
        EXPECT_EQ(RAL::hasContext(), c.keepsContext) << c.name;
        if (c.warning == nullptr) {
            // The recording dialog stores its text on every call, so empty text proves that no
            // dialog was shown.
            EXPECT_TRUE(recorder().warningText.empty()) << c.name;
        } else {
            EXPECT_TRUE(contains(calls, c.warning)) << c.name;
        }
        // The recording exitProcess only logs and returns, so the test keeps running after a fatal
        // path. An exit is expected exactly when the context is not kept.
        EXPECT_EQ(contains(calls, "exitProcess(-1)"), !c.keepsContext) << c.name;
        // A logged setSwapInterval(1) marks that default state was applied, which happens only
        // after a kept context.
        EXPECT_EQ(contains(calls, "setSwapInterval(1)"), c.keepsContext) << c.name << ": default state set";
        RAL::destroyContext();
    }
}

TEST_F(RALContextTest, WarningTextCarriesTheDriverInfo)
{
    // A version below 1.5 takes the too-old path, as 1.4.0 does in the previous test.
    recorder().strings[GL_VERSION] = "1.1.0";
    RAL::createContext(fakeWindow());
    const std::string& text = recorder().warningText;
    // rfind with position 0 is a starts-with check: the text must begin with the driver message.
    EXPECT_EQ(
        text.rfind("Your graphic-card's driver (or the hardware itself)\nis not properly installed", 0), 0u);
    EXPECT_NE(text.find("\n\nOpenGL Info:\nRenderer: Test Renderer\nVendor: Test Vendor\nVersion: 1.1.0"),
        std::string::npos);
    EXPECT_NE(text.find("(Hint: use Alt+F4 at any time to exit)"), std::string::npos);

    // With every version refused, the whole text must equal the base message exactly. Neither the
    // OpenGL info nor the Alt+F4 hint is appended, since there is no driver to describe.
    recorder().refusedContexts = {"2.2", "2.0", "default"};
    RAL::createContext(fakeWindow());
    EXPECT_EQ(recorder().warningText,
        "Your graphic-card's driver (or the hardware itself)\nis not properly installed or too old.\n"
        "OpenGL hardware acceleration is not available.\nMinimum game requirements not met.\n"
        "Please (re)install the coresponding drivers, then try again.");
}

// The quiet variant fails by returning false: no dialog and no exit. The context it created is
// still deleted.
TEST_F(RALContextTest, QuietCreationNeverAsks)
{
    recorder().extensionsLoad = false;
    EXPECT_FALSE(RAL::tryCreateContext(fakeWindow()));
    EXPECT_FALSE(RAL::hasContext());
    const Calls calls = recorder().take();
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& call) {
        // A prefix match, so that any argument list of either call counts.
        return call.rfind("showWarning", 0) == 0 || call.rfind("exitProcess", 0) == 0;
    }));
    EXPECT_TRUE(contains(calls, "deleteContext()"));
}

TEST_F(RALContextTest, DestroyReleasesTheContext)
{
    ASSERT_TRUE(RAL::tryCreateContext(fakeWindow()));
    recorder().take();
    RAL::swapBuffers();
    RAL::destroyContext();
    RAL::swapBuffers();
    RAL::destroyContext();
    // The second swap and the second destroy log nothing, so buffer swaps and releases happen only
    // while a context exists.
    EXPECT_EQ(recorder().take(), (Calls {"swapWindow()", "makeCurrent(none)", "deleteContext()"}));
}

TEST_F(RALContextTest, SwapIntervalIsSentOnChangeWithAContext)
{
    // With no context the request is not sent. Creation then sends 1 even though false was asked
    // for here.
    RAL::setSwapInterval(false);
    EXPECT_EQ(recorder().take(), Calls()) << "no context yet";
    ASSERT_TRUE(RAL::tryCreateContext(fakeWindow()));
    EXPECT_TRUE(contains(recorder().take(), "setSwapInterval(1)"));
    // true matches the interval already sent, so nothing is logged. Only the change to false
    // reaches the driver, and repeating false sends nothing more.
    RAL::setSwapInterval(true);
    RAL::setSwapInterval(false);
    RAL::setSwapInterval(false);
    EXPECT_EQ(recorder().take(), (Calls {"setSwapInterval(0)"}));
}

TEST_F(RALContextTest, FullscreenRequestIsPostedOnlyWhenItChanges)
{
    // This brings the shared state to windowed and discards any event, so that the following
    // changes are measured from a known state.
    RAL::setFullscreen(false);
    recorder().take();
    RAL::setFullscreen(true);
    RAL::setFullscreen(true);
    EXPECT_TRUE(RAL::isFullscreen());
    RAL::setFullscreen(false);
    EXPECT_FALSE(RAL::isFullscreen());
    // A request is posted as a user event with code 1 or 0 only when the state flips, and
    // isFullscreen reflects the request at once.
    EXPECT_EQ(recorder().take(), (Calls {"postUserEvent(fullscreen,1)", "postUserEvent(fullscreen,0)"}));
}

TEST_F(RALContextTest, CursorModesShowOrHideThePointer)
{
    RAL::setCursorMode(RAL::CursorMode::Visible);
    recorder().take();
    struct Step {
        RAL::CursorMode mode;
        Calls expected;
        RAL::CursorMode stored;
    };
    // Switching from Hidden to HiddenRelative still sends showCursor(0), so a change of mode is
    // sent even when visibility is the same. Reapply resends the current visibility and leaves the
    // stored mode as it was.
    const Step steps[] = {
        {RAL::CursorMode::Visible, {}, RAL::CursorMode::Visible},
        {RAL::CursorMode::Hidden, {"showCursor(0)"}, RAL::CursorMode::Hidden},
        {RAL::CursorMode::Hidden, {}, RAL::CursorMode::Hidden},
        {RAL::CursorMode::HiddenRelative, {"showCursor(0)"}, RAL::CursorMode::HiddenRelative},
        {RAL::CursorMode::Reapply, {"showCursor(0)"}, RAL::CursorMode::HiddenRelative},
        {RAL::CursorMode::Visible, {"showCursor(1)"}, RAL::CursorMode::Visible},
        {RAL::CursorMode::Reapply, {"showCursor(1)"}, RAL::CursorMode::Visible},
    };
    // Used only to label which step failed.
    int index = 0;
    for (const Step& step : steps) {
        RAL::setCursorMode(step.mode);
        EXPECT_EQ(recorder().take(), step.expected) << "step " << index;
        EXPECT_EQ(RAL::getCursorMode(), step.stored) << "step " << index;
        ++index;
    }
}

} // namespace
