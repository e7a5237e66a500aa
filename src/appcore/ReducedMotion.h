// ReducedMotion: the player's choice of less motion on the screens (steady win lamps, no
// particle effects, short fades between screens, reels that show their result at once as at
// the fastest game speed), kept in settings.dat as the key "reducedmotion". Rules, cards and
// amounts never see it. Free functions over the settings store; user-interface thread only.
#pragma once

namespace JX {

class Settings;

inline constexpr const char* reducedMotionKey = "reducedmotion";

// Registers "reducedmotion" with off ("0") as its default.
void registerReducedMotion(Settings& settings);
// True when the stored value is "1"; anything else (or none) is full motion.
bool reducedMotionOf(const Settings& settings);

} // namespace JX
