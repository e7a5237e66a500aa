// Installs the render kinds of the resource registry: textures for the
// "textures" section and fonts for the "fonts" section. Called once by the
// game manager at start-up, before the resource list is read (and by tools and
// tests that load pictures or fonts by name). User-interface thread only.
#pragma once

namespace JX {

void registerRenderResources();

} // namespace JX
