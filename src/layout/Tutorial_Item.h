// Tutorial_Item: one hint of the tutorial overlay: the number screens offer it by, the item
// its arrow points at, the screen it may show on, its texts and whether the player has seen
// it. Owned by Tutorials; user-interface thread only.
#pragma once

#include "core/TString.h"

#include <cstdint>

namespace JX {

class Layout;

struct Tutorial_Item {
    int id = 0;
    // The `tutorial_id` of the animation item the arrow points at; 0 for none.
    uint32_t target = 0;
    int screenId = 0;
    bool shown = false;
    // Each text is translated when the window is built ("%key" names a text of the language).
    TString text;
    TString text2;
    // While the hint shows, the screens' layouts get no input.
    bool modal = false;
    // The layout it was offered for; null for the current screen's main layout.
    Layout* layout = nullptr;
};

} // namespace JX
