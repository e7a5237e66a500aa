// SideGame: the base of the side games played on a reel (higher or lower, blackjack): it
// answers their rules as a SideGameView from the layout (buttons pressed with the mouse,
// clicked with Enter or chosen by key) and owns the reel's sounds; the result screens and the
// way back to the table come from SideGameScreen. Created at start-up and owned by the root
// state stack; user-interface thread only.
#pragma once

#include "game/rules/SideGameView.h"
#include "game/screens/base/CardStopSounds.h"
#include "game/screens/base/ReelSounds.h"
#include "game/screens/sidegames/SideGameScreen.h"

namespace Tolvik {

class SideGame : public SideGameScreen, protected SideGameView {
public:
    // A fresh visit: no key press or taken press left over.
    bool Enter() override;
    // Up (or the wheel forward) and Down press the game's buttons for them while the game
    // takes presses; the layout still sees the key.
    bool HandleEvent(int code) override;

protected:
    SideGame(int id, const char* layout_file);

    // The buttons Up and Down press.
    virtual const char* up_button() const = 0;
    virtual const char* down_button() const = 0;
    // A press by key is for the update of the frame it came in; dropped after it.
    void forget_key_press() { key_press_ = nullptr; }

    SlotSounds* reel_sounds() { return &table_sounds_; }

    // SideGameView
    bool covered() const override;
    bool hint_showing() const override;
    bool gamble_lost() const override;
    void accept_input(bool accepts) override;
    bool pressed(const char* button) override;
    void release(const char* button) override;
    void set_button_state(const char* button, int32_t state) override;
    void offer_hint(int hint) override;
    void show_result(bool won) override;
    void return_to_table() override;

private:
    // The rules may take a press: the layout takes input and nothing covers it.
    bool takes_presses() const;

    ReelSounds reel_sounds_;
    // The reel's sounds with the card-stop sound as it comes to rest.
    CardStopSounds table_sounds_;
    const char* key_press_ = nullptr;
    // The button whose press (held) the rules took: the click that ends it is not a second press.
    const char* press_taken_ = nullptr;
};

} // namespace Tolvik
