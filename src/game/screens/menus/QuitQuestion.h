// QuitQuestion: "Quit Tolvik?" over the main menu ("layout_quit_question.xml"), asked when
// Escape is pressed there, so that one Escape too many does not end the game. Quit (also
// Enter) leads through the quit screen; stay (also Escape) closes the question. Registered
// with and owned by the main menu; user-interface thread only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

namespace Tolvik {

class QuitQuestion final : public StateWithButtons {
public:
    static constexpr int id = screen_quit_question;

    QuitQuestion();

    bool Enter() override;
    void Update() override;
};

} // namespace Tolvik
