// Where an achievement's medal lies in the medal pictures "medals" (earned) and
// "medals_locked" (not yet earned): one medal per achievement in table order, six to a row,
// in six rows. Stateless; user-interface thread (it writes layout variables).
#pragma once

#include <cstdint>

namespace JX {
class Layout;
}

namespace Tolvik {

constexpr uint32_t medal_columns = 6;
constexpr uint32_t medal_rows = 6;

// Writes the medal's part of the picture into name_u0, name_v0, name_u1 and name_v1 (for an
// item's uv); nothing for an unknown achievement.
void write_medal_place(JX::Layout& layout, const char* name, uint32_t achievement);

} // namespace Tolvik
