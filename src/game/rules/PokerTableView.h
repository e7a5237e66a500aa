// PokerTableView: what the video-poker rules ask of the table's screen (screen
// switches, overlays, the play and hold buttons, the autohold setting) and
// tell it (button looks, hints, results, win effects). The poker screen
// implements it and outlives the rules' use of it; user-interface thread only.
#pragma once

#include <cstdint>

namespace Tolvik {

// A change of the table's buttons: which are let go (no longer down, click
// cleared) and the states they take, as the layout shows them.
struct ButtonRefresh {
    // A state that stays as it is.
    static constexpr int32_t keep = -1;
    static constexpr int32_t inactive = 0;
    // "play" looks: drawing and dealing; the hold buttons' active look.
    static constexpr int32_t draw_look = 2;
    static constexpr int32_t deal_look = 6;
    static constexpr int32_t hold_look = 7;

    bool release_play = false;
    bool release_holds = false;
    int32_t play_state = keep;
    int32_t hold_state = keep;
};

class PokerTableView {
public:
    virtual ~PokerTableView() = default;

    // A top-level screen switch is in progress: the table takes no input.
    virtual bool switching_screens() const = 0;
    // A sub-screen or a tutorial hint is showing: the hand waits.
    virtual bool covered() const = 0;
    // "play" is held down. Asked at most once a frame, only while the table is
    // idle; the answer may deal or draw at once.
    virtual bool play_down() = 0;
    // The hold buttons that are down, bit i for position i.
    virtual unsigned held_mask() const = 0;
    // The player's "autohold" setting.
    virtual bool autohold_enabled() const = 0;

    // Automatic hold: the hold buttons of the positions in mask go down, the others up.
    virtual void press_holds(unsigned mask) = 0;
    virtual void refresh_buttons(const ButtonRefresh& refresh) = 0;
    // The player draws (not the deal) keeping the positions in held, bit i for position i.
    virtual void drawing(unsigned held) = 0;
    // Offers the tutorial hint with this number.
    virtual void offer_hint(uint32_t hint) = 0;
    // The hand is over: the loss screen (17) or, with the pay table's
    // multiplier applied, the win screen (18) opens.
    virtual void show_result(bool won) = 0;
    // The win celebration reaches a position: its effect restarts with this strength.
    virtual void celebrate(unsigned position, float strength) = 0;
};

} // namespace Tolvik
