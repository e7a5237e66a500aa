// GameResources: for the scope of a test, the layout engine's hooks and the resource
// registry reading the resource list of a folder, by default the game's in the build's
// resource folder (links to res/ and the fonts the build copied beside them); empty again
// afterwards, since textures and fonts hold OpenGL names of the test's window. Test thread only.
#pragma once

#include "LayoutEngineSupport.h"

#include <string>

class GameResources {
public:
    static constexpr const char* folder = TOLVIK_FONTS_DIR "/../";

    // windowWidth and windowHeight choose the resource list's size variants.
    GameResources(int windowWidth, int windowHeight, const char* resourceFolder = folder)
        : resources_(resourceFolder, windowWidth, windowHeight)
    {
    }

    bool loaded() const { return resources_.loaded(); }
    static std::string path(const char* file) { return std::string(folder) + file; }

private:
    // Declared first: the hooks are installed before the list is read and put back after it is emptied.
    layout_test::EngineHooks hooks_;
    layout_test::ResourceList resources_;
};
