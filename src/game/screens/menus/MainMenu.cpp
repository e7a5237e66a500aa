/*
 * Runs the main menu. Enter chooses the arrival layout, music fade, song release and save from the
 * screen left, and shows the welcome once per run. Update turns the layout's "selected" value into
 * a mode's information screen, the options, the rules, the achievements or quitting. A finished
 * main layout, or back on an empty menu, leads toward quitting. The sub-screens are registered
 * once here and opened only if they are found.
 */
#include "game/screens/menus/MainMenu.h"

#include "app/GameManager.h"
#include "appcore/Input.h"
#include "audio/MusicManager.h"
#include "core/NameHash.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameplayController.h"
#include "game/screens/menus/GameInfo.h"
#include "game/screens/menus/Options.h"
#include "game/screens/menus/QuitQuestion.h"
#include "game/screens/menus/Rules.h"
#include "game/screens/menus/Welcome.h"
#include "layout/Layout.h"

#include <new>

namespace Tolvik {

namespace {
constexpr uint32_t selected = JX::nameHash("selected");
} // namespace

MainMenu::MainMenu()
    : StateWithButtons(id)
{
    Children().RegisterState(new (std::nothrow) GameInfo);
    Children().RegisterState(new (std::nothrow) Options(false));
    Children().RegisterState(new (std::nothrow) Welcome);
    Children().RegisterState(new (std::nothrow) QuitQuestion);
    Children().RegisterState(new (std::nothrow) Rules);
}

// Each arrival gives an enter layout and three flags; only the default, a return from a game, sets
// all three, and only the achievements return clears all three.
MainMenu::Arrival MainMenu::arrival_from(int previous)
{
    switch (previous) {
    case screen_none:
        return {"layout_enter_chip1.xml", false, true, false};
    case screen_splash:
    case screen_main_menu:
        return {"layout_enter_box.xml", false, true, false};
    case screen_game_finished:
        return {"layout_enter_chip1.xml", true, true, false};
    case screen_achievements:
        return {"layout_enter_chip1.xml", false, false, false};
    default:
        // Back from a game: its music goes, and so does everything it loaded.
        return {"layout_enter_chip2.xml", true, true, true};
    }
}

bool MainMenu::Enter()
{
    // No mode stays chosen while the menu shows; a card sets it again.
    controller().set_current_mode(no_mode);
    // Keep is cleared on every enter and set only on the way to the achievements.
    flags &= ~Flag_Keep;
    const JX::GameState* before = manager->GetStates().Previous();
    // With no previous state, the arrival is the one for a cold start.
    const Arrival arrival = arrival_from(before ? before->Id() : screen_none);
    if (arrival.release_songs && music)
        music->releaseAll();
    const bool loaded = LoadLayouts(arrival.enter_layout, layout_file, "layout_exit_chip1.xml", nullptr, nullptr);
    set_music_fade(arrival.music_fade);
    const bool entered = StateWithButtons::Enter() && loaded;
    // With a mode on the command line the menu is first shown on the way back from a game,
    // which is saved then too.
    if (arrival.save)
        manager->SaveGameplay();
    if (first_show_) {
        // The welcome comes once per run.
        first_show_ = false;
        open_if_registered(screen_welcome);
    }
    return entered;
}

void MainMenu::Update()
{
    StateWithButtons::Update();
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    // The selection is read and then reset, so it acts once. A choice made while a sub-screen is
    // open or the screen is switching is dropped, not kept for later.
    const int selection = variable_int(selected);
    layout->SetVariableInt(selected, select_none);
    if (!sub_screen_open() && !switching_screens())
        select(selection);
    // The main layout finishing on its own leads to the quit screen.
    if (IsFinished(Slot_Main, false) && !switching_screens())
        manager->SwitchTo(screen_quit);
}

void MainMenu::select(int selection)
{
    // Selections 1 to mode_count pick modes counted from 0; for example, 1 opens the information
    // screen of mode 0.
    if (selection >= 1 && selection <= mode_count) {
        controller().set_current_mode(selection - 1);
        open_if_registered(screen_game_info);
        return;
    }
    switch (selection) {
    case select_options:
        open_if_registered(screen_options);
        focus_when_back("options");
        break;
    case select_rules:
        open_if_registered(screen_rules);
        break;
    case select_achievements:
        // The achievements open only if their screen is on the root stack.
        if (!manager->GetStates().Find(screen_achievements))
            break;
        // The menu's music plays on through the achievements.
        flags |= Flag_Keep;
        set_music_fade(false);
        manager->SwitchTo(screen_achievements);
        focus_when_back("achievements");
        break;
    case select_quit_now:
        manager->Quit();
        break;
    default:
        break;
    }
}

bool MainMenu::PrepareLeave(int target)
{
    if (target != screen_quit)
        return StateWithButtons::PrepareLeave(target);
    // Quitting leaves through a fade rather than the usual exit layout.
    set_exit_layout("layout_exit_fade.xml");
    return true;
}

bool MainMenu::HandleEvent(int code)
{
    // Back is handled only on the bare menu; otherwise the event goes on unhandled.
    if (code != JX::Input::Code_Back || sub_screen_open() || switching_screens())
        return false;
    open_if_registered(screen_quit_question);
    return true;
}

void MainMenu::open_if_registered(int sub_screen)
{
    // An unregistered sub-screen is silently not opened.
    if (Children().Find(sub_screen))
        open(sub_screen);
}

} // namespace Tolvik
