// Installs the layout engine's own parts into the layout hooks: the file
// loader, the drawing and the input handling. The other entries (particle
// effects, connectivity) are left as they are. Called once at start-up by the
// program, tools and tests; user-interface thread only.
#pragma once

namespace JX {

void InstallLayoutEngineHooks();

} // namespace JX
