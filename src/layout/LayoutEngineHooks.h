// Installs the layout engine's own parts into the layout hooks: the file
// loader, the drawing, the input handling and the particle effects' commands,
// steps and strength. The connectivity entry is left as it is. Called once at
// start-up by the program, tools and tests; user-interface thread only.
#pragma once

namespace JX {

void InstallLayoutEngineHooks();

} // namespace JX
