// Installs the render kinds of the resource registry: textures for the
// "textures" section, fonts for "fonts", particle effects for "particles" and
// models for "models". Called once by the game manager at start-up, before the
// resource list is read (and by tools and tests that load resources by name).
// User-interface thread only.
#pragma once

namespace JX {

void registerRenderResources();

// After the window grew: loads the loaded pictures and font atlases that left out mipmap
// levels the window now samples again at that detail (see DetailLevels). Each stays drawn as
// it is until its finer pixels come in a frame's slice of the picture loader.
void refineRenderResources();

} // namespace JX
