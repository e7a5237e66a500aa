// GamePlayStorage: gameplay.dat, the four stored games of the modes with the
// experience level and the total play time, as sealed XML-like text in the
// player-data folder. Reading goes through the XML reader; a missing or
// damaged file leaves the games as they were. Stack object of its user;
// user-interface thread only.
#pragma once

#include "core/StringPairs.h"
#include "core/TString.h"
#include "data/SimpleXML.h"
#include "data/UnreadableFiles.h"
#include "game/rules/GameplayRecord.h"

#include <cstdint>

namespace Tolvik {

class GameplayController;

class GamePlayStorage : public JX::SimpleXML {
public:
    static constexpr const char* file_name = "gameplay.dat";

    explicit GamePlayStorage(GameplayController& controller);

    // Saves the live game into its mode slot, has the services write their
    // records, then writes gameplay.dat (sealed, replacing the old file
    // atomically), each through the PlayerFileWriter. False when any of them
    // could not be written or handed over, errno telling why the first one failed.
    bool save_gameplay();
    // Reads gameplay.dat into the stored games. Missing or unreadable leaves
    // them as they were; an unreadable file is set aside (JX::UnreadableFiles).
    JX::FileLoad load_gameplay();

    // The plain text of gameplay.dat for the controller's stored games.
    static JX::TString build_text(const GameplayController& controller);
    // Reads the contents of a gameplay.dat (unsealed in place); false, with
    // nothing changed, when the seal is damaged.
    bool load_text(JX::TString& contents);

    bool elementStart(const JX::TString& name, JX::StringPairs& attributes) override;
    bool elementEnd(const JX::TString& name) override;

private:
    // The values of the file being read, taken over only when it reads completely.
    struct Staged {
        GameplayRecord games[mode_count];
        uint32_t experience = 0;
        float total_play_time = 0.0f;
    };

    GameplayController& controller_;
    Staged staged_;
    // The stored game the following elements fill; null outside a valid block.
    GameplayRecord* selected_ = nullptr;
    bool root_seen_ = false;
};

} // namespace Tolvik
