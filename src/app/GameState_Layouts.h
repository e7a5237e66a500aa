// GameState_Layouts: a game state that shows fixed layout files and does nothing else,
// for screens whose layouts need no game code (the shell tests and benchmarks use it).
// Owned by the stack it is registered with; user-interface thread only.
#pragma once

#include "app/GameState.h"
#include "core/TString.h"

namespace JX {

class GameState_Layouts : public GameState {
public:
    // Resource file names of the five layouts; null for none.
    struct Files {
        const char* enter = nullptr;
        const char* main = nullptr;
        const char* leave = nullptr;
        const char* background = nullptr;
        const char* overlay = nullptr;
    };

    GameState_Layouts(int id, const Files& files);

    bool Enter() override;

private:
    TString files_[SlotCount];
};

} // namespace JX
