// Installs the render kinds of the resource registry: textures for the
// "textures" section, fonts for "fonts", particle effects for "particles" and
// models for "models". Called once by the game manager at start-up, before the
// resource list is read (and by tools and tests that load resources by name).
// User-interface thread only.
#pragma once

namespace JX {

void registerRenderResources();

// After the window changed size: loads the loaded pictures and font atlases again that leave
// out other mipmap levels than the window lets go (see DetailLevels): those that lack a level it
// now samples, and those that hold finer levels it no longer samples, whose memory then goes.
// Each stays drawn as it is until its new pixels come in a frame's slice of the picture loader.
void refineRenderResources();

} // namespace JX
