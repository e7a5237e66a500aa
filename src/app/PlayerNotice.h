// PlayerNotice: the note at the foot of every screen about the player's files: which progress
// could not be read at the start and where its damaged file was kept (UnreadableFiles), and,
// for as long as saves fail, that the progress cannot be saved ("layout_notice.xml"). It is on
// no state stack: the game manager updates it and draws it over the running screen. Owned by
// the game manager; user-interface thread only.
#pragma once

#include "app/GameState.h"
#include "core/TString.h"

#include <cstddef>

namespace JX {

class PlayerNotice final : public GameState {
public:
    static constexpr int id = -2;
    static constexpr const char* layout_file = "layout_notice.xml";

    PlayerNotice();

    // Follows the files' state: the text changes only when the state does. Nothing is loaded
    // or drawn while there is nothing to tell.
    void Refresh(bool savesFailing);
    bool Showing() const { return !text_.empty(); }
    // The text the notice shows (scripts and tests read it).
    const TString& Text() const { return text_; }

    // Plays the notice's layout on by the frame's step.
    void Advance(float frameStep);
    void Draw() override;
    void Relayout() override;

private:
    void Compose();

    TString text_;
    size_t unreadableTold_ = 0;
    bool failingTold_ = false;
};

} // namespace JX
