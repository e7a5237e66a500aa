// RiskGame: the two risk ladders a poker win may be gambled on — the stake ladder
// (RiskGame_AllOrNothing, "layout_risk1.xml") and the side-game ladder
// (RiskGame_TimeToGamble, "layout_risk2.xml"). The visit runs in RiskLadder; this screen
// answers it from the layout, shows the needle and draws the rung pictures through the card
// slots. Created at start-up and owned by the root state stack; user-interface thread only.
#pragma once

#include "game/rules/RiskLadder.h"
#include "game/screens/base/StateWithStatusBar.h"

#include <array>

namespace Tolvik {

class RiskGame : public StateWithStatusBar, private RiskLadderView {
public:
    // The resource names of the five pictures (loss first) of a ladder.
    using PictureNames = std::array<const char*, RiskLadder::picture_count>;

    // Pictures, layout and ladder kind by the screen id (11 or 12).
    explicit RiskGame(int id);

    // Loads the layouts, the pictures and the sounds; starts a fresh visit.
    bool Enter() override;
    // The bases first; then, unless a sub-screen, a hint or a screen switch holds it, the
    // ladder; then the needle and the rung into the layout.
    void Update() override;
    // Pays a collected win, then leaves.
    void Leave() override;

    RiskLadder& ladder() { return ladder_; }
    const RiskLadder& ladder() const { return ladder_; }

    static const char* layout_for(int id);
    static const PictureNames& pictures_for(int id);

protected:
    // The rung pictures, at three quarters of the card's size and their alphas.
    void draw_card(int digit, const CardTransform& transform, JX::Layout_Item& item) override;

private:
    // No screen switch, sub-screen or hint holds the ladder.
    bool ladder_runs() const;

    // RiskLadderView
    bool intro_done() override;
    bool pressed(Button button) override;
    bool cashin_clicked() override;
    void set_button_state(Button button, int32_t state) override;
    void play_sound(unsigned index) override;
    void start_intro_music() override;
    void stop_intro_music() override;
    void offer_hint(uint32_t hint) override;
    void show_loss() override;
    bool can_leave_to(RiskExit exit) const override;
    void leave_to(RiskExit exit) override;

    void show_ladder();
    // On the side-game ladder: under each rung what a win in its side game adds.
    void show_rung_prizes();
    // The intro music fades out over this many seconds once the needle starts.
    static constexpr float music_fade_seconds = 0.4f;
    void fade_intro_music();
    void end_intro_music();

    RiskLadder ladder_;
    uint32_t intro_song_ = 0;
    float music_fade_left_ = 0.0f;
};

class RiskGame_AllOrNothing final : public RiskGame {
public:
    static constexpr int id = screen_risk_all_or_nothing;
    RiskGame_AllOrNothing()
        : RiskGame(id)
    {
    }
};

class RiskGame_TimeToGamble final : public RiskGame {
public:
    static constexpr int id = screen_risk_time_to_gamble;
    RiskGame_TimeToGamble()
        : RiskGame(id)
    {
    }
};

} // namespace Tolvik
