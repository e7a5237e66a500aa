/*
 * Implements the shared base of the casino screens: Enter hooks the main layout's draw events, and
 * each Update writes the bet, multiplier and win texts and then restores any remembered focus.
 * Buttons are read through layout variables named button_suffix, looked up by name hash, and read
 * as unpressed while top-level screens switch. Draw events go either to draw_card for items slot0
 * to slot9 or to draw_item for the rest. Leave drops the visit's chart, pictures and sounds, and
 * PrepareLeave picks a top-level screen's exit transition from its target.
 */
#include "game/screens/base/StateWithButtons.h"

#include "app/GameManager.h"
#include "appcore/Input.h"
#include "audio/SoundManager.h"
#include "core/NameHash.h"
#include "data/Resources.h"
#include "appcore/LocaleManager.h"
#include "game/rules/AllStatistics.h"
#include "game/rules/GameplayController.h"
#include "game/rules/Statistics.h"
#include "game/rules/TextFormat.h"
#include "game/screens/base/GambleLost.h"
#include "layout/Layout.h"
#include "layout/Layout_Animation.h"
#include "layout/Layout_Item.h"

#include <algorithm>
#include <array>

namespace Tolvik {

namespace {

// Layout variables and item names are matched by hash, computed here at compile time.
constexpr uint32_t current_bet = JX::nameHash("currentbet");
constexpr uint32_t multiplier = JX::nameHash("multiplier");
constexpr uint32_t win_sum = JX::nameHash("winsum");
constexpr uint32_t vol_start = JX::nameHash("vol_start");
constexpr uint32_t vol_end = JX::nameHash("vol_end");
constexpr uint32_t stats = JX::nameHash("stats");

// Position i holds the hash of "slot" followed by i, so slot_digit maps an item name back to its
// digit by searching this array.
constexpr std::array<uint32_t, 10> slot_names = {JX::nameHash("slot0"), JX::nameHash("slot1"),
    JX::nameHash("slot2"), JX::nameHash("slot3"), JX::nameHash("slot4"), JX::nameHash("slot5"),
    JX::nameHash("slot6"), JX::nameHash("slot7"), JX::nameHash("slot8"), JX::nameHash("slot9")};

// Button variables: the button's name joined with a suffix.
class ButtonVariable {
public:
    // For example, button "bet" with suffix "click" names the variable "bet_click".
    ButtonVariable(const char* button, const char* suffix) { name_.format("%s_%s", button, suffix); }
    uint32_t hash() const { return JX::nameHash(name_.c_str()); }

private:
    JX::TString name_;
};

// Returns -1 for any name other than slot0 to slot9, after a linear scan of the ten hashes.
int slot_digit(uint32_t name)
{
    for (size_t i = 0; i < slot_names.size(); ++i)
        if (slot_names[i] == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace

StateWithButtons::StateWithButtons(int id)
    : GameState(id)
    , controller_(GameplayController::live())
{
}

bool StateWithButtons::Enter()
{
    // Set again on every entry, so each visit starts with this policy even after leave_for_menu
    // changed it to unload at once.
    unloadPolicy = Unload_AfterNextEntered;
    if (JX::Layout* layout = main_layout()) {
        // From now on every draw callback of the main layout comes through layout_event.
        layout->SetEventSink(JX::Layout::EventSink(this, &StateWithButtons::layout_event));
        // Only layouts with a stats item pay for building the chart texture on entry.
        if (layout->FindItem(stats))
            chart_.refresh(AllStatistics::instance(), controller_.current_mode());
    }
    // Switching the children to -1 (screen_none) starts each visit with no sub-screen shown.
    Children().SwitchTo(-1);
    return true;
}

void StateWithButtons::Relayout()
{
    GameState::Relayout();
    // The hands' words follow the language with the next chart drawn.
    chart_figures_ = 0;
    // Runs after the base reload, so the screen's table texts land in the freshly loaded layouts.
    write_texts();
}

void StateWithButtons::Leave()
{
    // Emptied on every visit, so the pictures and sounds must be added again on the next entry,
    // and their indexes restart at 0.
    chart_.release();
    pictures_.clear();
    sounds_.clear();
    GameState::Leave();
}

void StateWithButtons::Update()
{
    GameState::Update();
    // While the parent is switching sub-screens, this screen leaves its texts and focus alone
    // until the transition ends.
    if (GameState* parent = Parent(); parent && parent->Children().IsSwitching())
        return;
    write_standard_texts();
    return_focus();
}

bool StateWithButtons::hurried(bool busy)
{
    // A press is found by its edge: pointer_pressed is true only in the frame where the count
    // rises from 0. The flag is updated before the busy check, so calls while not busy keep the
    // edge right for the next busy frame.
    const bool down = input->pressedCount() > 0;
    const bool pointer_pressed = down && !pointer_was_down_;
    pointer_was_down_ = down;
    if (!busy)
        return false;
    // The confirm code is cleared so that no button acts on it in the same frame; a pointer press
    // is not consumed.
    if (input->frameCode() == JX::Input::Code_Confirm) {
        input->clearFrameCode();
        return true;
    }
    return pointer_pressed;
}

void StateWithButtons::focus_when_back(const char* item)
{
    focus_back_to_ = JX::nameHash(item);
}

void StateWithButtons::return_focus()
{
    JX::Layout* layout = main_layout();
    // The request is kept while a sub-screen is open or opening or a top-level switch runs; after
    // one attempt it is dropped, even when the current animation has no such item.
    if (focus_back_to_ == 0 || !layout || !layout->current || sub_screen_open() || switching_screens())
        return;
    if (JX::Layout_AnimationItem* item = layout->current->FindItem(focus_back_to_))
        layout->current->focusedItem = item;
    focus_back_to_ = 0;
}

void StateWithButtons::write_standard_texts()
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    // Each text is written only when the layout declares the variable, so screens without it are
    // left untouched.
    if (layout->HasVariable(current_bet))
        layout->GetVariable(current_bet) = controller_.bet_text();
    if (layout->HasVariable(multiplier)) {
        const GameplayRecord& game = controller_.game();
        // The shown multiplier is the product of both multipliers cast to int: 2 and 3 show 6, and
        // a fractional product is truncated toward zero.
        layout->SetVariableInt(multiplier, static_cast<int>(game.multiplier * game.multiplier2));
    }
    if (layout->HasVariable(win_sum))
        layout->GetVariable(win_sum) = controller_.win_text();
}

bool StateWithButtons::PrepareLeave(int target)
{
    // A sub-screen always accepts leaving and keeps its transition; only top-level screens choose
    // one here.
    if (Parent())
        return true;
    switch (target) {
    // Going to the main menu saves the mode. Achievements leave with no transition, game info and
    // game finished leave with chip1, and every other screen leaves with chip2.
    case screen_main_menu:
        controller_.save_mode();
        if (Id() == screen_achievements)
            set_exit_layout(nullptr);
        else if (Id() == screen_game_info || Id() == screen_game_finished)
            set_exit_layout("layout_exit_chip1.xml");
        else
            set_exit_layout("layout_exit_chip2.xml");
        break;
    case screen_game_over:
        controller_.save_mode();
        set_exit_layout("layout_exit_chip2.xml");
        break;
    case screen_game_finished:
        controller_.save_mode();
        set_exit_layout("layout_exit_chip1.xml");
        break;
    case screen_achievements:
    case screen_close:
        set_exit_layout(nullptr);
        break;
    // For any other target, the main menu leaves with chip1, and other screens leave with
    // layout_exit_pik.xml after a lost gamble or layout_exit_heart.xml otherwise.
    default:
        if (Id() == screen_main_menu)
            set_exit_layout("layout_exit_chip1.xml");
        else
            set_exit_layout(gamble_lost() ? "layout_exit_pik.xml" : "layout_exit_heart.xml");
        break;
    }
    return true;
}

void StateWithButtons::set_exit_layout(const char* file)
{
    if (file) {
        LoadLayout(Slot_Leave, file);
        return;
    }
    // With no file, the leave slot is emptied and marked finished.
    delete layouts[Slot_Leave];
    layouts[Slot_Leave] = nullptr;
    finished[Slot_Leave] = 1;
}

// ---- Buttons ----

bool StateWithButtons::switching_screens() const
{
    // Asks the manager's top-level stack, not this screen's own children.
    return manager->GetStates().IsSwitching();
}

bool StateWithButtons::sub_screen_open() const
{
    // A pending sub-screen counts too, so one requested this frame already counts as open.
    return Children().CurrentOrPending() != nullptr;
}

bool StateWithButtons::clicked(const char* button)
{
    if (switching_screens())
        return false;
    // A missing variable reads as 0, so a button name the layout lacks is never clicked.
    return variable_int(ButtonVariable(button, "click").hash()) != 0;
}

bool StateWithButtons::held(const char* button)
{
    if (switching_screens())
        return false;
    return variable_int(ButtonVariable(button, "down").hash()) != 0;
}

void StateWithButtons::reset_button(const char* button, bool down)
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    // For example, reset_button("spin", false) sets spin_down and spin_click to 0 where present;
    // with down true, only spin_down becomes 1 and spin_click keeps its value.
    const uint32_t down_name = ButtonVariable(button, "down").hash();
    if (layout->HasVariable(down_name))
        layout->SetVariableInt(down_name, down ? 1 : 0);
    const uint32_t click_name = ButtonVariable(button, "click").hash();
    if (!down && layout->HasVariable(click_name))
        layout->SetVariableInt(click_name, 0);
}

void StateWithButtons::set_button_state(const char* button, int state)
{
    if (JX::Layout* layout = main_layout())
        layout->SetVariableInt(ButtonVariable(button, "state").hash(), state);
}

void StateWithButtons::switch_on_click(const char* button, int screen)
{
    if (clicked(button))
        manager->SwitchTo(screen);
}

void StateWithButtons::open_on_click(const char* button, int screen)
{
    if (clicked(button))
        open(screen);
}

void StateWithButtons::close_on_click(const char* button)
{
    if (clicked(button))
        close();
}

void StateWithButtons::close_on_variable(const char* button)
{
    // Reads the variable named exactly button, with no suffix added.
    if (variable_int(JX::nameHash(button)) != 0)
        close();
}

void StateWithButtons::close()
{
    // Does nothing on a top-level screen; a sub-screen asks its parent's stack to switch to
    // screen_close.
    if (GameState* parent = Parent())
        parent->Children().SwitchTo(screen_close);
}

void StateWithButtons::open(int sub_screen)
{
    Children().SwitchTo(sub_screen);
}

// ---- Pictures, sounds, music ----

void StateWithButtons::add_pictures(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        pictures_.emplace_back(resources->acquire<JX::Texture2D>(JX::nameHash(name)));
}

void StateWithButtons::add_sounds(std::initializer_list<const char*> names)
{
    // Without a sound manager each name still takes an entry with id 0, so indexes stay aligned
    // with the names.
    for (const char* name : names)
        sounds_.push_back(sound ? sound->registerSound(name) : 0);
}

JX::Texture2D* StateWithButtons::picture(size_t index) const
{
    // An index past the end gives null here and 0 in sound_id.
    return index < pictures_.size() ? pictures_[index].get() : nullptr;
}

uint32_t StateWithButtons::sound_id(size_t index) const
{
    return index < sounds_.size() ? sounds_[index] : 0;
}

void StateWithButtons::set_music_fade(bool fade)
{
    // With fade, the exit goes from volume 1 to 0 and the entry from 0 to 1; without it, both stay
    // at 1. Only layouts loaded in their slots are touched.
    if (JX::Layout* exit = GetLayout(Slot_Leave)) {
        exit->SetVariableInt(vol_start, 1);
        exit->SetVariableInt(vol_end, fade ? 0 : 1);
    }
    if (JX::Layout* enter = GetLayout(Slot_Enter)) {
        enter->SetVariableInt(vol_start, fade ? 0 : 1);
        enter->SetVariableInt(vol_end, 1);
    }
}

// ---- Variables ----

int StateWithButtons::variable_int(const char* name)
{
    return variable_int(JX::nameHash(name));
}

int StateWithButtons::variable_int(uint32_t hash)
{
    JX::Layout* layout = main_layout();
    if (!layout || !layout->HasVariable(hash))
        return 0;
    return static_cast<int>(layout->GetVariable(hash).toInt());
}

void StateWithButtons::set_text(const char* name, const char* text)
{
    if (JX::Layout* layout = main_layout())
        layout->GetVariable(name) = text;
}

// ---- Drawing hooks ----

void StateWithButtons::layout_event(JX::Layout_Object* object, const JX::TString& text)
{
    // Only layout items are handled; events from other layout objects are ignored.
    auto* item = dynamic_cast<JX::Layout_Item*>(object);
    if (!item)
        return;
    const int digit = slot_digit(item->name);
    if (digit < 0) {
        draw_item(*item, text.c_str());
        return;
    }
    const JX::Layout_Values& values = item->current;
    const float s = values.scale.value;
    // The offset is scaled before it is added to the world position: at scale 0.5 the card sits
    // -52.75 in x and +6 in y from the item.
    const CardTransform transform {
        values.world[0] + slot_offset_x * s, values.world[1] + slot_offset_y * s, s, values.rotation.value};
    draw_card(digit, transform, *item);
}

void StateWithButtons::draw_chart(const JX::Layout_Item& item, float alpha)
{
    // When refresh fails, nothing is drawn and the figures keep their last values.
    if (!chart_.refresh(AllStatistics::instance(), controller_.current_mode()))
        return;
    // Written as the chart is drawn, before the texts beside it are.
    if (chart_figures_ != chart_.version()) {
        // The version check rewrites the figures once per new chart, not every frame.
        chart_figures_ = chart_.version();
        write_chart_figures();
    }
    chart_.draw(item, alpha);
}

void StateWithButtons::write_chart_figures()
{
    const Statistics* history = AllStatistics::instance().record(controller_.current_mode());
    const size_t count = history ? history->count() : 0;
    // With fewer than two samples the axis labels are blank, but the hands count is still written.
    if (count < 2) {
        set_text("chart_top", "");
        set_text("chart_bottom", "");
    } else {
        // minmax_element gives the first lowest and the last highest sample by cash; cash 100, 80
        // and 120 puts 120 on top and 80 at the bottom.
        const auto [lowest, highest] = std::minmax_element(history->begin(), history->end(),
            [](const Statistics_Sample& a, const Statistics_Sample& b) { return a.cash < b.cash; });
        set_text("chart_top", controller_.format_money(highest->cash).c_str());
        set_text("chart_bottom", controller_.format_money(lowest->cash).c_str());
    }
    // The line's first point is the cash before the first hand.
    JX::TString hands;
    // Three samples give "2" hands; zero or one sample give "0".
    hands.format("%zu", count > 0 ? count - 1 : 0);
    JX::TString text;
    // The localized chart_hands text takes the count as its argument.
    format_with_argument(text, locale->textOf("chart_hands").c_str(), hands.c_str());
    set_text("chart_hands", text.c_str());
}

// These default hooks do nothing; subclasses override the ones they draw or share.
void StateWithButtons::draw_item(JX::Layout_Item&, const char*) { }

void StateWithButtons::share() { }

void StateWithButtons::draw_card(int, const CardTransform&, JX::Layout_Item&) { }

} // namespace Tolvik
