/*
 * Registers a cash-ranked score table for every game mode, with the mode number as its table id,
 * and seeds each one with ten default entries from 1000 down to 100 in steps of 100.
 */
#include "game/rules/ScoreTables.h"

#include "game/rules/GameModes.h"
#include "online/Leaderboards.h"

namespace Tolvik {

void add_score_tables(JX::Leaderboards& store)
{
    for (int32_t mode = 0; mode < mode_count; ++mode) {
        const char* id = game_mode(mode)->leaderboard_id;
        // The mode's leaderboard id serves as both the local and the online name.
        JX::Leaderboard_Table* table
            = store.AddTable(mode, id, id, JX::Leaderboard_ScoreMoney, score_name_length, score_table_size);
        store.AddDefaultEntries(table,
            {
                {"Ingrid Halvorsen", 1000},
                {"Tomas Brekke", 900},
                {"Maren Solberg", 800},
                {"Jonas Lindqvist", 700},
                {"Sigrid Aalto", 600},
                {"Petter Nyhus", 500},
                {"Linnea Dahl", 400},
                {"Espen Vik", 300},
                {"Astrid Moen", 200},
                {"Henrik Strand", 100},
            });
    }
}

} // namespace Tolvik
