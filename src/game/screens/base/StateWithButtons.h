// StateWithButtons: the base of every casino screen: the button conventions of its layouts
// (B_click, B_down, B_state), the standard bet and win texts, cards drawn into the items named
// "slot" and a digit, extra pictures and sounds for the visit, the music fade of the
// transitions and the choice of the exit transition. Created at start-up and owned by the
// state stack it is registered with; user-interface thread only.
#pragma once

#include "app/GameState.h"
#include "core/SmartPointer.h"
#include "game/screens/base/CardTransform.h"
#include "game/screens/base/ChartTexture.h"
#include "game/screens/base/ScreenId.h"
#include "render/Texture2D.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace JX {
class Layout;
class Layout_Item;
class Layout_Object;
} // namespace JX

namespace Tolvik {

class GameplayController;

class StateWithButtons : public JX::GameState {
public:
    // The card of a slot item is drawn this far (times the item's scale) from the item's place.
    static constexpr float slot_offset_x = -105.5f;
    static constexpr float slot_offset_y = 12.0f;

    explicit StateWithButtons(int id);

    // The unload policy 1, the card-slot hook on the main layout, no sub-screen open, the
    // statistics chart made when the main layout has a "stats" item.
    bool Enter() override;
    // Releases the chart, the pictures and the sounds of the visit, then leaves.
    void Leave() override;
    // The standard texts "currentbet", "multiplier" and "winsum", unless the parent is
    // switching sub-screens.
    void Update() override;
    // A top-level screen chooses its exit transition by the target (never refuses).
    bool PrepareLeave(int target) override;
    // After a language change: the layouts reload with the new texts (the variables stay),
    // then the screen writes the texts it took from the text table again.
    void Relayout() override;

    // ---- Buttons of the main layout ----

    // B_click / B_down as numbers; false while the top-level screens are switching.
    bool clicked(const char* button);
    bool held(const char* button);
    // B_down to down (when the layout has it); unless down, B_click to 0 (when it has it).
    void reset_button(const char* button, bool down);
    void set_button_state(const char* button, int state);
    void switch_on_click(const char* button, int screen);
    void open_on_click(const char* button, int screen);
    void close_on_click(const char* button);
    // The same with the plain variable named button.
    void close_on_variable(const char* button);

    // This sub-screen closes through its exit transition.
    void close();
    // A top-level screen switch is in progress.
    bool switching_screens() const;
    // A sub-screen of this screen is open (or opening).
    bool sub_screen_open() const;
    // Opens the sub-screen id inside this screen.
    void open(int sub_screen);
    // The keyboard focus goes to this item of the main layout as soon as no sub-screen is open
    // and no switch is going on: when the sub-screen opened with it closes, or when this
    // screen shows again after a screen it led to.
    void focus_when_back(const char* item);

    GameplayController& controller() const { return controller_; }

    // The current mode's statistics chart over the item (the "stats" item), white at alpha. The
    // texture is made on entering and again only when the history has changed; the figures of
    // its axes follow it: "chart_top" and "chart_bottom" the highest and the lowest cash (empty
    // for fewer than two samples), "chart_hands" the hands the line spans.
    void draw_chart(const JX::Layout_Item& item, float alpha);

    // The share hook: hands what this screen shows to the sharing service; most screens have
    // nothing to share.
    virtual void share();

protected:
    // Called for every item of the main layout with a draw callback, as it is drawn.
    virtual void draw_item(JX::Layout_Item& item, const char* text);
    // Called for the items named "slot" and a digit; transform places the card.
    virtual void draw_card(int digit, const CardTransform& transform, JX::Layout_Item& item);

    // Pictures and sounds kept for the visit (by resource name).
    void add_pictures(std::initializer_list<const char*> names);
    void add_sounds(std::initializer_list<const char*> names);
    JX::Texture2D* picture(size_t index) const;
    uint32_t sound_id(size_t index) const;
    // Carries the music volume through the transitions: fading out on the exit, in on the enter.
    void set_music_fade(bool fade);
    // The exit transition, or none for null.
    void set_exit_layout(const char* file);

    // The main layout's variable as a number (0 when missing).
    int variable_int(const char* name);
    int variable_int(uint32_t hash);
    // Writes a text into the main layout's variable.
    void set_text(const char* name, const char* text);
    // The player pressed to hurry what the screen is busy with (a spin, a count-up): the
    // pointer went down, or Enter, Space or the pad's A came, this frame while busy. That key
    // is then used up, so that no button also takes it. Call it every frame before the
    // layouts update (StateWithButtons::Update), busy or not: a pointer's press is the frame
    // it goes down.
    bool hurried(bool busy);
    // Writes the texts the screen takes from the text table into its layouts; a screen calls
    // it when it enters, and Relayout calls it again so they follow a language change.
    virtual void write_texts() { }
    JX::Layout* main_layout() const { return GetLayout(Slot_Main); }

private:
    void layout_event(JX::Layout_Object* object, const JX::TString& text);
    void write_standard_texts();
    void write_chart_figures();
    void return_focus();

    GameplayController& controller_;
    // The pointer was down at the last call of hurried.
    bool pointer_was_down_ = false;
    // The item focus_when_back named (its name hash; 0 for none).
    uint32_t focus_back_to_ = 0;
    std::vector<JX::SmartPointer<JX::Texture2D>> pictures_;
    std::vector<uint32_t> sounds_;
    ChartTexture chart_;
    // The chart whose figures the layout shows (0: none written yet).
    uint32_t chart_figures_ = 0;
};

} // namespace Tolvik
