// GameplayRecord: the values of one game of one mode (cash, bet, multipliers,
// frustometer, losing streak, clocks, end state). The gameplay controller
// owns the live game and the four stored games as records; user-interface thread only.
#pragma once

#include "game/rules/GameModes.h"

#include <cstdint>

namespace Tolvik {

struct GameplayRecord {
    static constexpr int64_t starting_cash = 100;
    static constexpr float starting_frustometer = 0.1f;

    int64_t cash = starting_cash;
    // Stake of the next deal, kept within [1, min(cash, bet limit)].
    int64_t bet = 1;
    // The poker pay table multiplies into the first, the risk ladder and side games set the second.
    int64_t multiplier = 1;
    int64_t multiplier2 = 1;
    // Position of the bet between 1 and its ceiling, 0..1 (the bet slider).
    float bet_factor = 0.0f;
    // 0..1: rises with losses, falls with wins, tilts the luck checks.
    float frustometer = starting_frustometer;
    int64_t lost_cash_in_a_row = 0;
    uint32_t lost_games_in_a_row = 0;
    uint32_t poker_hands_count = 0;
    // Seconds left in a timed mode; seconds played in the open mode.
    float game_time = 0.0f;
    // A game never played counts as finished, so that its first load starts a fresh one.
    bool game_finished = true;
    // Calendar time (seconds since 1970) when play of this game began; 0 before.
    int32_t start_date = 0;
    float current_play_time = 0.0f;
    int32_t mode = no_mode;
    // The salt this game's score is sent online with, drawn when the game starts (never 0)
    // and kept with it, so that an end played again after a kill sends the package the
    // service has already seen, never a second score.
    uint32_t score_salt = 0;

    // Read and cleared by the status bar.
    bool frustration_notice = false;
    bool level_up_notice = false;
    // A loss left no cash.
    bool bankrupt = false;
    // The win sum from before the multipliers last changed.
    int64_t last_win = 0;
    // A finished timed game has entered its score (only ever once). Not kept
    // in gameplay.dat: a finished game is replaced when its mode is next loaded.
    bool score_entered = false;
};

} // namespace Tolvik
