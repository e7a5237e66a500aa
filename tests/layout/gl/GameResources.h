// GameResources: for the scope of a test, the layout engine's hooks and the resource
// registry reading the resource list of a folder, by default the game's in the build's
// resource folder (links to res/ and the fonts the build copied beside them); empty again
// afterwards, since textures and fonts hold OpenGL names of the test's window. Test thread only.
#pragma once

#include "core/TString.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "data/Resources.h"
#include "layout/LayoutEngineHooks.h"
#include "layout/LayoutHooks.h"
#include "render/Font.h"
#include "render/Texture2D.h"

#include <string>

class GameResources {
public:
    static constexpr const char* folder = TOLVIK_FONTS_DIR "/../";

    // windowWidth and windowHeight choose the resource list's size variants.
    GameResources(int windowWidth, int windowHeight, const char* resourceFolder = folder)
        : savedHooks_(JX::GetLayoutHooks())
        , savedFolder_(JX::PathBuilder::instance().directory(JX::PathBuilder::Slot_Resources))
    {
        JX::InstallLayoutEngineHooks();
        JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, resourceFolder);
        JX::Resources& registry = JX::Resources::instance();
        registry.clear();
        registry.registerKind<JX::Texture2D>();
        registry.registerKind<JX::Font>();
        JX::TString list;
        loaded_ = JX::readWholeFile("res.xml", JX::PathBuilder::Slot_Resources, list)
            && registry.define(list, windowWidth, windowHeight);
    }
    ~GameResources()
    {
        JX::Resources::instance().clear();
        JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, savedFolder_.c_str());
        JX::SetLayoutHooks(savedHooks_);
    }
    GameResources(const GameResources&) = delete;
    GameResources& operator=(const GameResources&) = delete;

    bool loaded() const { return loaded_; }
    static std::string path(const char* file) { return std::string(folder) + file; }

private:
    JX::LayoutHooks savedHooks_;
    JX::TString savedFolder_;
    bool loaded_ = false;
};
