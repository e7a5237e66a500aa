// LayoutHooks: the entry points through which the file loader, the drawing
// and input code, the particle effects and the connectivity test plug into
// the layout runtime. Installed once at start-up; an entry left null does
// nothing (no drawing, no input, no reload). User-interface thread only.
#pragma once

#include <cstdint>

namespace JX {

class Input;
class Layout;
class Layout_Animation;
class RefCounting;

struct LayoutHooks {
    // Loads a layout file into an empty layout (used by Reload).
    bool (*load)(Layout& layout, const char* path, bool playMain) = nullptr;
    // Draws the layout's current animation: projection, drawing state, items.
    void (*draw)(Layout& layout) = nullptr;
    // Touches, focus and event codes, after the animation has updated.
    void (*handleInput)(Layout_Animation& animation, Input& input) = nullptr;
    // No touch down, no event code, no wheel, no pending character.
    bool (*isInputIdle)(const Input& input) = nullptr;
    // An item command ("!enable", "!disable", "!spawn", "!reset" by name hash) for a particle effect.
    void (*particleCommand)(RefCounting& effect, uint32_t command) = nullptr;
    // Advances a particle effect by a time step.
    void (*particleAdvance)(RefCounting& effect, float step) = nullptr;
    // Caps a particle effect at a share of its capacity (0 none, 1 or more all).
    void (*particleStrength)(RefCounting& effect, float fraction) = nullptr;
    // The online services' connectivity test.
    bool (*internetReachable)() = nullptr;
    // False while particle effects are not to be drawn (they still move, unseen); null: drawn.
    bool (*particlesShown)() = nullptr;
};

// The hooks in force; all null until SetLayoutHooks.
const LayoutHooks& GetLayoutHooks();
void SetLayoutHooks(const LayoutHooks& hooks);

} // namespace JX
