// Helpers for tests of the layout engine's loader, input and drawing: the
// engine's hooks installed for the scope of a test, and layouts loaded from
// texts written in the tests.
#pragma once

#include "core/NameHash.h"
#include "core/TString.h"
#include "layout/Layout.h"
#include "layout/LayoutEngineHooks.h"
#include "layout/LayoutFromXML.h"
#include "layout/LayoutHooks.h"

#include <memory>

namespace layout_test {

// Installs the engine's loader, drawing and input; puts back what was there afterwards.
class EngineHooks {
public:
    EngineHooks() : saved_(JX::GetLayoutHooks()) { JX::InstallLayoutEngineHooks(); }
    ~EngineHooks() { JX::SetLayoutHooks(saved_); }
    EngineHooks(const EngineHooks&) = delete;
    EngineHooks& operator=(const EngineHooks&) = delete;

private:
    JX::LayoutHooks saved_;
};

// A layout loaded from the text of a layout file (macros expanded), or null when loading failed.
inline std::unique_ptr<JX::Layout> LoadText(const char* xml, bool playMain = true,
                                            JX::LayoutSoundManager* sound = nullptr,
                                            JX::LayoutMusicManager* music = nullptr)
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

inline JX::Layout_AnimationItem* AnimationItem(JX::Layout& layout, const char* name,
                                                const char* animation = "main")
{
    JX::Layout_Animation* found = layout.FindAnimation(JX::nameHash(animation));
    return found ? found->FindItem(JX::nameHash(name)) : nullptr;
}

} // namespace layout_test
