// Feedback: the poker table's request for the player's opinion ("layout_feedback.xml"):
// thumbs up or down (each pays a thank-you of 1,000), never ask again, or later. Offered after
// every 50th hand of an open-casino game until the player has answered; never inside a timed
// challenge, whose score must not contain the thank-you. Created by the poker table and owned
// by its child stack; user-interface thread only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

#include <cstdint>

namespace Tolvik {

class Feedback final : public StateWithButtons {
public:
    static constexpr int id = screen_feedback;
    static constexpr const char* answered_setting = "feedbackgiven";
    static constexpr int64_t thank_you_cash = 1000;
    // The request comes after this many hands of a game, and again this many hands after "later".
    static constexpr uint32_t hands_between_offers = 50;

    // Modal; registers the setting "feedbackgiven".
    Feedback();

    bool Enter() override;
    // The first of "positive", "negative", "dontask" and "later" that is set closes the request.
    void Update() override;

    // Whether the table offers the request after this many hands of a game of that mode, given
    // what the player has answered so far and after how many hands it was offered last.
    static bool due(int32_t mode, uint32_t hands_played, bool answered, uint32_t last_offered);
};

} // namespace Tolvik
