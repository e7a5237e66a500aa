// Helpers for tests of the layout engine's loader, input and drawing: the
// engine's hooks installed for the scope of a test, and layouts loaded from
// texts written in the tests.
#pragma once

#include "core/NameHash.h"
#include "core/TString.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "data/Resources.h"
#include "layout/Layout.h"
#include "layout/LayoutEngineHooks.h"
#include "layout/LayoutFromXML.h"
#include "layout/LayoutHooks.h"
#include "render/RenderResources.h"

#include <memory>

namespace layout_test {

// Installs the engine's loader, drawing and input; puts back what was there afterwards.
class EngineHooks {
public:
    EngineHooks()
        : saved_(JX::GetLayoutHooks())
    {
        JX::InstallLayoutEngineHooks();
    }
    ~EngineHooks() { JX::SetLayoutHooks(saved_); }
    EngineHooks(const EngineHooks&) = delete;
    EngineHooks& operator=(const EngineHooks&) = delete;

private:
    JX::LayoutHooks saved_;
};

// The resource registry reading the resource list (res.xml) of a folder for the
// scope of a test; windowWidth and windowHeight choose the list's size variants.
// Empty again afterwards, since textures and fonts hold OpenGL names of the test's window.
class ResourceList {
public:
    ResourceList(const char* folder, int windowWidth, int windowHeight)
        : savedFolder_(JX::PathBuilder::instance().directory(JX::PathBuilder::Slot_Resources))
    {
        JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, folder);
        JX::Resources& registry = JX::Resources::instance();
        registry.clear();
        JX::registerRenderResources();
        JX::TString list;
        loaded_ = JX::readWholeFile("res.xml", JX::PathBuilder::Slot_Resources, list)
            && registry.define(list, windowWidth, windowHeight);
    }
    ~ResourceList()
    {
        JX::Resources::instance().clear();
        JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, savedFolder_.c_str());
    }
    ResourceList(const ResourceList&) = delete;
    ResourceList& operator=(const ResourceList&) = delete;

    bool loaded() const { return loaded_; }

private:
    JX::TString savedFolder_;
    bool loaded_ = false;
};

// The pictures of tests/fixtures/layout/res.xml (white, quadrants, halfred, halfred_pm).
class FixturePictures : public ResourceList {
public:
    FixturePictures()
        : ResourceList(TOLVIK_FIXTURES "/layout/", 480, 270)
    {
    }
};

// A layout loaded from the text of a layout file (macros expanded), or null when loading failed.
inline std::unique_ptr<JX::Layout> LoadText(const char* xml, bool playMain = true,
    JX::LayoutSoundManager* sound = nullptr, JX::LayoutMusicManager* music = nullptr)
{
    auto layout = std::make_unique<JX::Layout>(sound, music, nullptr);
    JX::TString text(xml);
    if (!JX::LayoutFromXML::LoadText(*layout, text, playMain))
        return nullptr;
    return layout;
}

inline JX::Layout_Item* Item(JX::Layout& layout, const char* name)
{
    return layout.FindItem(JX::nameHash(name));
}

inline JX::Layout_AnimationItem* AnimationItem(
    JX::Layout& layout, const char* name, const char* animation = "main")
{
    JX::Layout_Animation* found = layout.FindAnimation(JX::nameHash(animation));
    return found ? found->FindItem(JX::nameHash(name)) : nullptr;
}

} // namespace layout_test
