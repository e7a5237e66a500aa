// OverlayHints: the casino screens' hints shown by the game's tutorial overlay (JX::Tutorials):
// offers queue a hint there, and a showing hint holds the screens. Owned by the program's main,
// installed as TutorialHints for as long as the game runs. User-interface thread only.
#pragma once

#include "game/screens/base/TutorialHints.h"

namespace JX {
class GameManager;
class Tutorials;
} // namespace JX

namespace Tolvik {

class OverlayHints final : public TutorialHints {
public:
    OverlayHints(JX::GameManager& manager, JX::Tutorials& tutorials);

    void offer(int hint, JX::Layout* layout) override;
    bool showing() const override;
    void update_with(float step, JX::Layout& layout) override;

private:
    JX::GameManager& manager_;
    JX::Tutorials& tutorials_;
};

} // namespace Tolvik
