// ReducedMotion: the player's choice of less motion on the screens (steady win lamps, no
// particle effects, short fades between screens, reels that show their result at once as at
// the fastest game speed), kept in settings.dat as the key "reducedmotion", off by default.
// Rules, cards and amounts never see it. User-interface thread only.
#pragma once

#include "appcore/SettingSwitch.h"

namespace JX {

inline constexpr SettingSwitch reducedMotion {"reducedmotion"};

} // namespace JX
