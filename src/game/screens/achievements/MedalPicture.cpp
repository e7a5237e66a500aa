/*
 * Turns an achievement's index into the four texture corners of its medal in the medal pictures
 * and writes each corner as a layout variable.
 */
#include "game/screens/achievements/MedalPicture.h"

#include "core/TString.h"
#include "game/rules/AchievementTable.h"
#include "layout/Layout.h"

namespace Tolvik {

void write_medal_place(JX::Layout& layout, const char* name, uint32_t achievement)
{
    if (achievement >= achievement_count)
        return;
    // Index 14 gives column 2 and row 2, so the corners are 2/6, 2/6, 3/6 and 3/6, written as
    // 0.333333 and 0.500000.
    const float column = static_cast<float>(achievement % medal_columns);
    const float row = static_cast<float>(achievement / medal_columns);
    const float corners[4] = {column / medal_columns, row / medal_rows, (column + 1) / medal_columns,
        (row + 1) / medal_rows};
    static constexpr const char* suffixes[4] = {"u0", "v0", "u1", "v1"};
    JX::TString variable;
    JX::TString value;
    for (int i = 0; i < 4; ++i) {
        variable.format("%s_%s", name, suffixes[i]);
        value.format("%.6f", static_cast<double>(corners[i]));
        layout.GetVariable(variable.c_str()) = value;
    }
}

} // namespace Tolvik
