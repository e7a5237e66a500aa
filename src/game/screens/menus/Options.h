// Options: the player's settings on one panel: music and sound volumes, automatic hold,
// language, full screen, online scores, sharing, the game speed, reduced motion, the
// four-colour cards and the strategy coach. From the main menu it shows "layout_options.xml"; over a playing screen
// "layout_options_ingame.xml", which pauses the game and adds the way out to the main menu.
// Every change is written into the settings at once (so it takes effect at once, the cards
// behind the in-game panel too); turning online scores on opens the sign-in screen, and the
// online choice is applied when the options close. Registered with and owned by its parent
// screen; user-interface thread only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

namespace Tolvik {

class Options final : public StateWithButtons {
public:
    static constexpr int id = screen_options;
    // The slider's tick plays at most this often while a volume moves.
    static constexpr float slider_sound_interval = 0.08f;

    explicit Options(bool in_game);

    bool Enter() override;
    void Update() override;
    void Leave() override;

    bool in_game() const { return in_game_; }

private:
    void copy_settings_into_layout(JX::Layout& layout);
    // The layout's values into the settings; true when the online scores were just turned on.
    bool write_settings(JX::Layout& layout);
    void write_volume(const char* setting, float value);
    void leave_for_menu();

    bool in_game_;
    bool sign_in_wanted_ = false;
    float slider_sound_timer_ = 0.0f;
    unsigned seen_sign_in_ = 0;
    // The key of what the online scores lacked when they were turned on, while it still lacks.
    const char* missing_ = nullptr;
    // The sign-in screen opened by turning the online scores on has not closed yet.
    bool signing_in_ = false;
};

} // namespace Tolvik
