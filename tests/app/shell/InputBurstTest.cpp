// Input that arrives in bursts between two frames, sent through the X server's XTEST
// extension as a fast typist, a quick mouse or a touch pad tap would: every key, character
// and click must reach the game, in order.
#include "ShellTestSupport.h"

#include "app/GameState_Layouts.h"
#include "appcore/Input.h"
#include "core/NameHash.h"
#include "layout/Layout.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace JX;
using shell_test::ShellTest;

namespace {

// A text field and a button on a layout whose coordinates are the window's pixels.
const char* const burstLayout
    = "<layout><coords value='0,0,960,640'/><full_window/><setvar id='typed' value=''/>"
      "<setvar id='taps' value='0'/>"
      "<item id='field'><text value='$typed'/><position value='100,100'/><size value='400,60'/><alpha value='1'/></item>"
      "<item id='tap'><position value='400,300'/><size value='200,100'/><alpha value='1'/></item>"
      "<animation><item value='field'><editable value='40'/><key value='0'><alpha value='1'/></key></item>"
      "<item value='tap'><on_click id='taps' value='+1'/><key value='0'><alpha value='1'/></key></item>"
      "</animation></layout>";

// The burst screen records the codes the screens see, in order, and leaves them to its layout.
class BurstScreen : public GameState_Layouts {
public:
    BurstScreen()
        : GameState_Layouts(1, Files {nullptr, "burst.xml", nullptr, nullptr, nullptr})
    {
    }
    bool HandleEvent(int code) override
    {
        codes.push_back(code);
        return false;
    }
    std::vector<int> codes;
};

class InputBurstTest : public ShellTest {
protected:
    void RegisterScreens() override
    {
        writeFile(folders.resources() + "burst.xml", burstLayout);
        screen = new BurstScreen;
        manager->RegisterState(screen);
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        int eventBase = 0;
        int errorBase = 0;
        int major = 0;
        int minor = 0;
        ASSERT_TRUE(XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) << "no XTEST";
    }

    void TearDown() override
    {
        if (display)
            XCloseDisplay(display);
        ShellTest::TearDown();
    }

    void Key(KeySym symbol, bool shift = false)
    {
        const KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
        const KeyCode key = XKeysymToKeycode(display, symbol);
        if (shift)
            XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
        // A release and a press of one key at the same server time is how the keyboard's own
        // repeat looks; a person's next press comes a few milliseconds later at least.
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }

    void Type(const std::string& text)
    {
        for (const char c : text) {
            const bool upper = c >= 'A' && c <= 'Z';
            const char lower = upper ? static_cast<char>(c - 'A' + 'a') : c;
            const std::string name = c == ' ' ? "space" : std::string(1, lower);
            Key(XStringToKeysym(name.c_str()), upper);
        }
    }

    // Press and release at once, at a place of the window.
    void Tap(int x, int y)
    {
        int left = 0;
        int top = 0;
        SDL_GetWindowPosition(window->GetWindow(), &left, &top);
        XTestFakeMotionEvent(display, -1, left + x, top + y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }

    Layout& Main() { return *screen->GetLayout(GameState::Slot_Main); }

    Display* display = nullptr;
    // Owned by the manager.
    BurstScreen* screen = nullptr;
};

TEST_F(InputBurstTest, KeysCharactersAndQuickClicksSentBetweenTwoFramesAllArriveInOrder)
{
    Open();
    for (int i = 0; i < 5; ++i)
        window->RunOnce();
    ASSERT_NE(screen->GetLayout(GameState::Slot_Main), nullptr);
    Layout_Animation& animation = *Main().current;
    animation.focusedItem = animation.FindItem(nameHash("field"));
    animation.SetTextEditItem(animation.focusedItem);

    const std::string text = "Quick brown fox";
    Type(text);
    // Enter ends the typing; the arrows and Escape then go to the screens as codes.
    Key(XK_Return);
    for (const KeySym key : {XK_Left, XK_Right, XK_Right, XK_Escape})
        Key(key);
    for (int i = 0; i < 5; ++i)
        Tap(500, 350);
    XSync(display, False);
    // Everything is on its way to the window before the next frame; nothing here depends on
    // how long it takes, only on all of it arriving.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    const std::vector<int> codes = {Input::Code_Left, Input::Code_Right, Input::Code_Right, Input::Code_Back};
    screen->codes.clear();
    for (int frame = 0; frame < 600; ++frame) {
        window->RunOnce();
        if (Main().GetVariable("taps").toInt() == 5 && screen->codes.size() >= codes.size())
            break;
    }
    EXPECT_EQ(std::string(Main().GetVariable("typed").c_str()), text);
    std::vector<int> seen;
    for (int code : screen->codes)
        if (code != Input::Code_None)
            seen.push_back(code);
    EXPECT_EQ(seen, codes);
    EXPECT_EQ(Main().GetVariable("taps").toInt(), 5) << "every quick click counts";
    EXPECT_EQ(animation.textEditItem, nullptr) << "Enter ended the typing";
}

} // namespace
