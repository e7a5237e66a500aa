// The options, welcome and sign-in screens with their real layout files: every change written
// into the settings at once and read back, the online choice signing in (once, with what was
// typed) and out, the in-game options over the poker table (Escape, the pause button, the way
// out to the main menu, the game paused meanwhile), a language change reaching every layout of
// the running game, and the text fields taking typing, Backspace, Enter and Tab.
#include "support/TestHttpServer.h"
#include "ScreenTestSupport.h"

#include "appcore/Input.h"
#include "appcore/Settings.h"
#include "data/SealKey.h"
#include "game/rules/HoldAdvisor.h"
#include "game/rules/ScoreTables.h"
#include "game/screens/base/StatusBar.h"
#include "game/screens/menus/Login.h"
#include "game/screens/menus/OnlineSignIn.h"
#include "game/screens/menus/Options.h"
#include "game/screens/menus/Welcome.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/results/GameFinished.h"
#include "game/screens/results/GameOver.h"
#include "layout/LayoutTextInput.h"
#include "online/Leaderboard_Service.h"
#include "online/OnlineScoreService.h"
#include "online/Leaderboards.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using manager_test::TestState;
using screen_test::ScreenTest;
using namespace Tolvik;

namespace {

// A score service that accepts every registration and counts them.
class CountingService : public JX::Leaderboard_Service {
public:
    bool isConfigured() const override { return configured; }
    void registerPlayer(JX::Leaderboards& store) override
    {
        registered.push_back(std::string(store.playerName().c_str()) + " " + store.playerMail().c_str());
        store.RegistrationAnswered(failure == JX::Leaderboards::SignInFailure::None, failure);
    }
    void showTable(const JX::Leaderboard_Table& table) override { shown.push_back(table.id()); }

    bool configured = true;
    // How the service answers a registration.
    JX::Leaderboards::SignInFailure failure = JX::Leaderboards::SignInFailure::None;
    std::vector<std::string> registered;
    std::vector<int> shown;
};

class OptionsScreensTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        WriteResource("locale_en.xml",
            "<locale><options_title value='Options'/><poker_hold value='Hold'/>"
            "<online_state_online value='online'/><online_state_noname value='no name'/>"
            "<online_state_nomail value='no mail'/><online_state_offline value='offline'/>"
            "<online_state_name_taken value='name taken'/><login_need_name value='enter a name'/>"
            "<login_need_mail value='enter a mail'/><online_state_connecting value='connecting'/>"
            "<online_state_off value='off'/></locale>");
        WriteResource("locale_de.xml", "<locale><options_title value='Optionen'/><poker_hold value='Halten'/></locale>");
        manager->GetLeaderboards().setService(&service);
        // The game builds every screen at start, so their settings exist before a test sets them.
        register_online_settings(Settings());
    }
    void TearDown() override
    {
        manager->GetLeaderboards().setService(nullptr);
        JX::LayoutTextInput::instance().End();
        ScreenTest::TearDown();
    }

    // The main menu of the tests, running; the player's files have been read (settings set
    // from now on stay).
    void StartMenu()
    {
        if (menu)
            return;
        menu = Register(screen_main_menu);
        Frame();
    }
    // The screen registered under the menu, open.
    template <typename Screen>
    Screen* OpenUnderMenu(Screen* screen)
    {
        StartMenu();
        menu->Children().RegisterState(screen);
        menu->Children().SwitchTo(screen->Id());
        Frame();
        return screen;
    }
    // A key as the window hands it over: this frame's code, then none (the input takes the
    // same code twice in a row only with a frame without it between).
    void Key(int code)
    {
        manager->DispatchEvent(code);
        Frame();
        manager->DispatchEvent(JX::Input::Code_None);
    }
    JX::Settings& Settings() const { return manager->GetSettings(); }
    std::string Setting(const char* key) const { return Settings().get(key).c_str(); }
    JX::Leaderboards& Store() const { return manager->GetLeaderboards(); }
    static JX::GameState* Child(JX::GameState& state) { return state.Children().Current(); }
    static std::string ItemText(JX::GameState& state, const char* item)
    {
        const JX::Layout_Item* found = Main(state).FindItem(JX::nameHash(item));
        return found ? found->text.c_str() : "(no item)";
    }

    CountingService service;
    TestState* menu = nullptr;
};

TEST_F(OptionsScreensTest, TheOptionsShowTheSettingsWriteEveryChangeAtOnceAndTheFileReadsBack)
{
    StartMenu();
    Settings().set("music", "0.25");
    Settings().set("sound", "0");
    auto* options = OpenUnderMenu(new Options(false));
    EXPECT_FALSE(options->in_game());
    EXPECT_FLOAT_EQ(std::stof(Text(*options, "musicvol")), 0.25f);
    EXPECT_FLOAT_EQ(std::stof(Text(*options, "soundvol")), 0.0f);
    EXPECT_EQ(Int(*options, "autohold"), 0);
    EXPECT_EQ(Int(*options, "coach"), 0) << "the strategy coach is off by default";
    EXPECT_EQ(Text(*options, "language"), "en");

    const struct Case {
        const char* variable;
        const char* value;
        const char* setting;
        const char* expected;
    } cases[] = {
        {"musicvol", "0.5", "music", "0.500000"},
        {"soundvol", "0.75", "sound", "0.750000"},
        {"soundvol", "1.5", "sound", "1.000000"},
        {"autohold", "1", "autohold", "1"},
        {"coach", "2", "coach", "2"},
        {"coach", "7", "coach", "2"},
        {"fullscreen", "1", "fullscreen", "1"},
        {"language", "de", "language", "de"},
        {"fullscreen", "0", "fullscreen", "0"},
    };
    for (const Case& c : cases) {
        Main(*options).GetVariable(c.variable) = c.value;
        Frame();
        EXPECT_EQ(Setting(c.setting), c.expected) << c.variable << " = " << c.value;
    }
    EXPECT_FLOAT_EQ(Settings().musicVolume(), 0.5f) << "the music manager reads this volume";
    EXPECT_FLOAT_EQ(Settings().soundVolume(), 1.0f);

    // The settings file the game writes when it quits reads back to the same values.
    const JX::TString file = Settings().toText();
    Settings().reset();
    ASSERT_EQ(Setting("language"), "en");
    ASSERT_TRUE(Settings().loadText(file.c_str()));
    const struct Kept {
        const char* key;
        const char* value;
    } kept[] = {{"music", "0.500000"}, {"sound", "1.000000"}, {"autohold", "1"}, {"coach", "2"}, {"fullscreen", "0"},
        {"language", "de"}};
    for (const Kept& k : kept)
        EXPECT_EQ(Setting(k.key), k.value) << k.key;
}

TEST_F(OptionsScreensTest, TurningOnlineScoresOnOpensTheSignInScreenOnceWhichSignsInWithWhatWasTyped)
{
    auto* options = OpenUnderMenu(new Options(false));
    ASSERT_EQ(Int(*options, "useonlinescores"), 0);
    EXPECT_EQ(Int(*options, "showboard_state"), 0) << "the boards are online pages";
    Set(*options, "useonlinescores", 1);
    int openings = 0;
    JX::GameState* login = nullptr;
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        JX::GameState* now = Child(*options);
        if (now && now != login)
            ++openings;
        login = now;
    }
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->Id(), screen_login);
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(Setting("useonlinescores"), "1");
    EXPECT_EQ(Int(*options, "showboard_state"), 0) << "the boards wait until the server is reached";

    Main(*login).GetVariable("username") = "Ann";
    Main(*login).GetVariable("email") = "ann@example.org";
    Frame();
    EXPECT_EQ(Setting("username"), "Ann");
    EXPECT_EQ(Setting("online_score_mail"), "ann@example.org");
    EXPECT_TRUE(service.registered.empty()) << "not before the sign-in screen closes";
    Set(*login, "back_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return Child(*options) == nullptr; }, 2.0));
    EXPECT_EQ(service.registered, std::vector<std::string> {"Ann ann@example.org"});
    EXPECT_TRUE(Store().IsRegistered());

    PlayFor(1.0);
    EXPECT_EQ(Child(*options), nullptr) << "the sign-in screen opens once";
    EXPECT_EQ(Int(*options, "showboard_state"), 1) << "the boards once signed in";
    Set(*options, "back_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return Child(*menu) == nullptr; }, 2.0));
    EXPECT_EQ(service.registered.size(), 1u) << "closing the options asks the service nothing new";
    EXPECT_TRUE(Store().IsRegistered());
}

TEST_F(OptionsScreensTest, TurningOnlineScoresOffSignsOutWhenTheOptionsClose)
{
    StartMenu();
    Settings().set("online_score_mail", "bo@example.org");
    ASSERT_TRUE(Store().Register("Bo", "bo@example.org"));
    Settings().setInt("useonlinescores", 1);
    auto* options = OpenUnderMenu(new Options(false));
    ASSERT_EQ(Int(*options, "useonlinescores"), 1);
    Set(*options, "useonlinescores", 0);
    PlayFor(0.5);
    EXPECT_EQ(Child(*options), nullptr) << "no sign-in screen for turning them off";
    EXPECT_EQ(Setting("useonlinescores"), "0");
    EXPECT_TRUE(Store().IsRegistered()) << "signed in until the options close";
    Set(*options, "back_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return Child(*menu) == nullptr; }, 2.0));
    EXPECT_FALSE(Store().IsRegistered());
}

TEST_F(OptionsScreensTest, WithoutAConfiguredServiceTheOnlineChoiceStaysInTheSettingsAlone)
{
    service.configured = false;
    StartMenu();
    Settings().setInt("useonlinescores", 1);
    auto* welcome = OpenUnderMenu(new Welcome);
    EXPECT_EQ(Int(*welcome, "useonlinescores"), 1) << "the setting, as nothing can be signed in";
    Main(*welcome).GetVariable("email") = "cy@example.org";
    Set(*welcome, "useonlinescores", 0);
    Set(*welcome, "useonlinescores_click", 1);
    Frame();
    EXPECT_EQ(Setting("useonlinescores"), "0");
    Set(*welcome, "back_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return Child(*menu) == nullptr; }, 2.0));
    EXPECT_TRUE(service.registered.empty());
    EXPECT_EQ(Setting("online_score_mail"), "cy@example.org");
}

TEST_F(OptionsScreensTest, TheWelcomeSignsInAsSoonAsTheOnlineScoresAreTurnedOn)
{
    auto* welcome = OpenUnderMenu(new Welcome);
    Main(*welcome).GetVariable("username") = "Dee";
    Main(*welcome).GetVariable("email") = "dee@example.org";
    Set(*welcome, "useonlinescores", 1);
    Set(*welcome, "useonlinescores_click", 1);
    Frame();
    EXPECT_EQ(service.registered, std::vector<std::string> {"Dee dee@example.org"});
    EXPECT_TRUE(Store().IsRegistered());
    EXPECT_EQ(Int(*welcome, "useonlinescores_click"), 0);
    Set(*welcome, "back_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return Child(*menu) == nullptr; }, 2.0));
    EXPECT_EQ(service.registered.size(), 1u);
}

// Online scores need a name: without one the switch goes back off, the screen says why, and
// nothing the player typed is erased; with one the player signs in and the screen says so.
TEST_F(OptionsScreensTest, TheOnlineScoresAskForANameFirstAndKeepWhatWasTyped)
{
    auto* welcome = OpenUnderMenu(new Welcome);
    Main(*welcome).GetVariable("email") = "eve@example.org";
    Set(*welcome, "useonlinescores", 1);
    Set(*welcome, "useonlinescores_click", 1);
    Frame();
    Frame();
    EXPECT_EQ(Int(*welcome, "useonlinescores"), 0) << "the switch goes back off";
    EXPECT_EQ(Setting("useonlinescores"), "0");
    EXPECT_EQ(Text(*welcome, "onlinestate"), "no name");
    EXPECT_TRUE(service.registered.empty());
    EXPECT_EQ(Setting("online_score_mail"), "eve@example.org") << "what was typed stays";
    EXPECT_EQ(Text(*welcome, "email"), "eve@example.org");

    Main(*welcome).GetVariable("username") = "Eve";
    Set(*welcome, "useonlinescores", 1);
    Set(*welcome, "useonlinescores_click", 1);
    Frame();
    Frame();
    EXPECT_EQ(service.registered, std::vector<std::string> {"Eve eve@example.org"});
    EXPECT_EQ(Int(*welcome, "useonlinescores"), 1);
    EXPECT_EQ(Text(*welcome, "onlinestate"), "online");
}

// A name that looks like another player's is refused by the service, and the screen says so.
TEST_F(OptionsScreensTest, TheWelcomeSaysWhenTheServiceFindsTheNameTaken)
{
    service.failure = JX::Leaderboards::SignInFailure::NameTaken;
    auto* welcome = OpenUnderMenu(new Welcome);
    Main(*welcome).GetVariable("username") = "\u0410nn";
    Main(*welcome).GetVariable("email") = "eve@example.org";
    Set(*welcome, "useonlinescores", 1);
    Set(*welcome, "useonlinescores_click", 1);
    Frame();
    Frame();
    EXPECT_EQ(service.registered.size(), 1u);
    EXPECT_FALSE(Store().IsRegistered());
    EXPECT_EQ(Text(*welcome, "onlinestate"), "name taken");
}

// The options' "Top scores" from the main menu, where no mode is current, opens the board of the
// mode chosen last, or the casino's before any.
// With or without a score service, turning the online scores on without a name or a mail
// address with an "@" leaves them off and says what is missing, until the player has typed it.
TEST_F(OptionsScreensTest, TheWelcomeSaysWhatIsMissingAndLeavesTheOnlineScoresOff)
{
    const struct Case {
        const char* name;
        bool configured;
        const char* username;
        const char* email;
        const char* says;
    } cases[] = {
        {"no name", true, "", "eve@example.org", "no name"},
        {"blanks for a name", false, "  ", "eve@example.org", "no name"},
        {"a bare word for a mail", true, "Eve", "eve", "no mail"},
        {"a bare word without a service", false, "Eve", "eve", "no mail"},
        {"nothing after the @", false, "Eve", "eve@", "no mail"},
    };
    Welcome* welcome = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.configured = c.configured;
        if (!welcome) {
            welcome = OpenUnderMenu(new Welcome);
        } else {
            menu->Children().SwitchTo(screen_welcome);
            Frame();
        }
        Main(*welcome).GetVariable("username") = c.username;
        Main(*welcome).GetVariable("email") = c.email;
        Set(*welcome, "useonlinescores", 1);
        Set(*welcome, "useonlinescores_click", 1);
        Frame();
        Frame();
        EXPECT_EQ(Int(*welcome, "useonlinescores"), 0);
        EXPECT_EQ(Setting("useonlinescores"), "0");
        EXPECT_EQ(Text(*welcome, "onlinestate"), c.says);
        EXPECT_TRUE(service.registered.empty());
        // Typed in full, the line no longer complains.
        Main(*welcome).GetVariable("username") = "Eve";
        Main(*welcome).GetVariable("email") = "eve@example.org";
        Frame();
        Frame();
        EXPECT_NE(Text(*welcome, "onlinestate"), c.says);
        Set(*welcome, "back_click", 1);
        ASSERT_TRUE(PlayUntil([&] { return Child(*menu) == nullptr; }, 2.0));
        Settings().set("username", "");
        Settings().set("online_score_mail", "");
    }
}

// The sign-in screen says what is still missing while the player types; closed without it, the
// options leave the online scores off and say why.
TEST_F(OptionsScreensTest, TheSignInScreenSaysWhatIsMissingAndTheOptionsStayOffWithoutIt)
{
    service.configured = false;
    auto* options = OpenUnderMenu(new Options(false));
    Set(*options, "useonlinescores", 1);
    ASSERT_TRUE(PlayUntil([&] { return Child(*options) && Child(*options)->Id() == screen_login; }, 1.0));
    JX::GameState* login = Child(*options);
    const struct Step {
        const char* username;
        const char* email;
        const char* says;
    } steps[] = {
        {"", "", "enter a name"},
        {"Fay", "", "enter a mail"},
        {"Fay", "fay", "enter a mail"},
        {"Fay", "fay@example.org", ""},
        {"Fay", "fay.example.org", "enter a mail"},
    };
    for (const Step& step : steps) {
        Main(*login).GetVariable("username") = step.username;
        Main(*login).GetVariable("email") = step.email;
        Frame();
        EXPECT_EQ(Text(*login, "onlinestate"), step.says) << step.username << " " << step.email;
    }
    Set(*login, "back_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return Child(*options) == nullptr; }, 2.0));
    Frame();
    EXPECT_EQ(Int(*options, "useonlinescores"), 0);
    EXPECT_EQ(Setting("useonlinescores"), "0");
    EXPECT_EQ(Text(*options, "onlinestate"), "no mail");
    PlayFor(0.5);
    EXPECT_EQ(Child(*options), nullptr) << "the sign-in screen does not come back by itself";
}

TEST_F(OptionsScreensTest, TopScoresFromTheMenuOpenTheBoardOfTheModeChosenLast)
{
    StartMenu();
    if (Store().tableCount() == 0)
        add_score_tables(Store());
    Settings().set("username", "Bo");
    Settings().set("online_score_mail", "bo@example.org");
    ASSERT_TRUE(Store().Register("Bo", "bo@example.org"));
    Options* options = nullptr;
    for (const int32_t chosen : {-1, 2}) {
        if (chosen >= 0)
            Game().set_current_mode(chosen);
        Game().set_current_mode(no_mode);
        if (!options) {
            options = OpenUnderMenu(new Options(false));
        } else {
            menu->Children().SwitchTo(options->Id());
            Frame();
        }
        Frame();
        ASSERT_EQ(Int(*options, "showboard_state"), 1);
        Set(*options, "showboard_click", 1);
        Frame();
        Set(*options, "back_click", 1);
        ASSERT_TRUE(PlayUntil([&] { return Child(*menu) == nullptr; }, 2.0));
    }
    EXPECT_EQ(service.shown, (std::vector<int> {0, 2}));
}

// Signed in at an earlier start, against a server on 127.0.0.1 that takes the connection and
// says nothing until told: the options ask it for a board and say "connecting" (no boards
// button) until its reply has come, then "online". The switch turned off says so meanwhile.
TEST_F(OptionsScreensTest, TheOptionsSayConnectingUntilTheServerHasAnswered)
{
    std::atomic<bool> answer {false};
    TestHttpServer server([&answer](TestHttpServer& self, int socket, const std::string&) {
        while (!answer && !self.stopping())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        TestHttpServer::sendAll(socket, TestHttpServer::reply("<scores></scores>"));
    });
    StartMenu();
    if (Store().tableCount() == 0)
        add_score_tables(Store());
    Settings().set(JX::OnlineScoreService::hostSetting, server.host().c_str());
    Settings().set("username", "Bo");
    Settings().set("online_score_mail", "bo@example.org");
    Settings().setInt("useonlinescores", 1);
    ASSERT_TRUE(Store().Register("Bo", "bo@example.org"));
    Store().setService(&manager->GetOnlineScores());
    // Real time for the worker's thread and the server's; the frames only look.
    const auto playUntil = [&](const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };

    auto* options = OpenUnderMenu(new Options(false));
    ASSERT_TRUE(playUntil([&] { return !server.requests().empty(); }));
    EXPECT_EQ(commandOfRequest(server.requests().front(), JX::SealKey::defaultQueryKey).rfind("cmd=xml&", 0), 0u)
        << "a board, which changes nothing on the server";
    PlayFor(0.1);
    EXPECT_EQ(Text(*options, "onlinestate"), "connecting");
    EXPECT_EQ(Int(*options, "showboard_state"), 0);

    Set(*options, "useonlinescores", 0);
    Frame();
    EXPECT_EQ(Text(*options, "onlinestate"), "off");
    // On again through the sign-in screen, with the same name and mail: nothing new to ask.
    Set(*options, "useonlinescores", 1);
    ASSERT_TRUE(PlayUntil([&] { return Child(*options) && Child(*options)->Id() == screen_login; }, 1.0));
    Set(*Child(*options), "back_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return Child(*options) == nullptr; }, 2.0));
    Frame();
    EXPECT_EQ(Text(*options, "onlinestate"), "connecting");

    answer = true;
    EXPECT_TRUE(playUntil([&] { return Text(*options, "onlinestate") == "online"; })) << Text(*options, "onlinestate");
    EXPECT_EQ(Int(*options, "showboard_state"), 1);
    EXPECT_EQ(server.requests().size(), 1u) << "asked once";
}

TEST_F(OptionsScreensTest, TextFieldsTakeTypingBackspaceAndEnterAndTabMovesToTheNextField)
{
    auto* welcome = OpenUnderMenu(new Welcome);
    JX::LayoutTextInput& typing = JX::LayoutTextInput::instance();
    ASSERT_TRUE(typing.active) << "the first field is edited as the screen opens";
    const auto type = [&](char c) {
        typing.pending = c;
        Frame();
    };
    for (char c : std::string("Alx"))
        type(c);
    type(8);
    type('i');
    Frame();
    EXPECT_EQ(Text(*welcome, "username"), "Ali");
    EXPECT_EQ(Setting("username"), "Ali") << "written as it is typed";
    // Enter moves on to the mail field and edits it, so it never traps the player in the name.
    type('\r');
    ASSERT_TRUE(typing.active) << "Enter moves on to the next field";
    type('z');
    EXPECT_EQ(Text(*welcome, "username"), "Ali") << "a character after Enter goes to the next field";
    EXPECT_EQ(Text(*welcome, "email"), "z");
    type(8);

    // Shift+Tab goes back to the name and edits it; Tab moves on to the mail field and edits it.
    Key(JX::Input::Code_FocusPrevious);
    ASSERT_TRUE(typing.active);
    Key(JX::Input::Code_FocusNext);
    ASSERT_TRUE(typing.active);
    for (char c : std::string("a@b"))
        type(c);
    Frame();
    EXPECT_EQ(Text(*welcome, "email"), "a@b");
    EXPECT_EQ(Text(*welcome, "username"), "Ali");
    EXPECT_EQ(Setting("online_score_mail"), "a@b");
    // Tab on to a language chip ends the typing.
    Key(JX::Input::Code_FocusNext);
    EXPECT_FALSE(typing.active);
}

// An advisor that knows no decision.
class NoAdvice final : public HoldAdvisor {
public:
    HoldAdvice advise(const Hand&, unsigned, CardSet) const override { return {}; }
};

// The in-game options over the real poker table, with a main menu of the tests to leave to.
class InGameOptionsTest : public OptionsScreensTest {
protected:
    void SetUp() override
    {
        OptionsScreensTest::SetUp();
        Register(screen_splash);
        manager->RegisterState(new Poker);
        manager->RegisterState(new GameOver);
        manager->RegisterState(new GameFinished);
        main_menu = Register(screen_main_menu);
        Frame();
        manager->SwitchTo(screen_poker);
        ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && manager->GetStates().Current(); }));
        table = static_cast<Poker*>(manager->GetStates().Current());
        PlayFor(1.0);
    }

    int SubScreen() const { return table->Children().CurrentId(); }
    bool OptionsOpen() { return PlayUntil([&] { return SubScreen() == screen_options && Child(*table); }, 2.0); }
    bool Closed() { return PlayUntil([&] { return SubScreen() < 0; }, 2.0); }

    Poker* table = nullptr;
    TestState* main_menu = nullptr;
};

TEST_F(InGameOptionsTest, EscapeAndThePauseButtonOpenTheOptionsWhichPauseTheGameAndEscapeClosesThem)
{
    const struct Case {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"Escape", [&] { Key(JX::Input::Code_Back); }},
        {"pause button", [&] { table->status_bar().layout()->SetVariableInt("pause_click", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_TRUE(OptionsOpen());
        auto* options = static_cast<Options*>(Child(*table));
        EXPECT_TRUE(options->in_game());
        PlayFor(0.5);
        EXPECT_EQ(table->Step(), 0.0f) << "the game waits while the options are open";
        const std::string clock = Game().time_text().c_str();
        PlayFor(1.0);
        EXPECT_EQ(Game().time_text().c_str(), clock);
        EXPECT_EQ(SubScreen(), screen_options) << "the options stay until the player leaves them";

        Key(JX::Input::Code_Back);
        ASSERT_TRUE(Closed());
        PlayFor(0.2);
        EXPECT_GT(table->Step(), 0.0f);
        EXPECT_EQ(SubScreen(), -1) << "the Escape that closed them did not open them again";
    }
}

TEST_F(InGameOptionsTest, EscapeInTheSignInScreenBacksOutToTheOptions)
{
    Key(JX::Input::Code_Back);
    ASSERT_TRUE(OptionsOpen());
    JX::GameState* options = Child(*table);
    Set(*options, "useonlinescores", 1);
    ASSERT_TRUE(PlayUntil([&] { return Child(*options) && Child(*options)->Id() == screen_login; }, 2.0));
    PlayFor(0.5);
    Key(JX::Input::Code_Back);
    ASSERT_TRUE(PlayUntil([&] { return Child(*options) == nullptr; }, 2.0));
    EXPECT_EQ(SubScreen(), screen_options) << "one Escape backs out of one screen";
}

TEST_F(InGameOptionsTest, TheExitLeadsToTheMainMenu)
{
    table->open_options();
    ASSERT_TRUE(OptionsOpen());
    Set(*Child(*table), "exit_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_main_menu && main_menu->enters > 0; }, 5.0));
}

TEST_F(InGameOptionsTest, ALanguageChangeReloadsEveryLayoutOfTheRunningGameAndAutoholdTakesEffect)
{
    // The coach turned on here needs no tables of its own.
    static const NoAdvice no_advice;
    table->coach().use(&no_advice);
    ASSERT_EQ(ItemText(*table, "hold0_label"), "Hold");
    table->open_options();
    ASSERT_TRUE(OptionsOpen());
    JX::GameState* options = Child(*table);
    ASSERT_EQ(ItemText(*options, "title"), "Options");
    const JX::Layout* bar = table->status_bar().layout();
    Main(*options).GetVariable("language") = "de";
    Set(*options, "autohold", 1);
    Set(*options, "coach", 1);
    PlayFor(0.1);
    EXPECT_EQ(ItemText(*options, "title"), "Optionen");
    EXPECT_EQ(ItemText(*table, "hold0_label"), "Halten");
    EXPECT_NE(table->status_bar().layout(), bar) << "the status bar was reloaded with the rest";
    EXPECT_EQ(Text(*options, "language"), "de") << "the options keep their values";
    EXPECT_EQ(Setting("autohold"), "1") << "the table reads the setting at its next deal";
    EXPECT_EQ(Setting("coach"), "1") << "the in-game options set the strategy coach too";
}

} // namespace
