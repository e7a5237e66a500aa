// TutorialHints: how the casino screens reach the tutorial overlay: they offer a hint by its
// number, ask whether one is showing, and let the overlay follow a layout of their own (the
// status bar). The overlay installs itself at start-up; until then a stand-in shows nothing
// and never reports a hint. User-interface thread only.
#pragma once

namespace JX {
class Layout;
}

namespace Tolvik {

class TutorialHints {
public:
    virtual ~TutorialHints() = default;

    // Offers the hint with this number for the layout (null: the top screen's main layout).
    virtual void offer(int hint, JX::Layout* layout) = 0;
    // A hint holds the screen (until the press that dismisses it): the screens hold their game.
    virtual bool showing() const = 0;
    // The overlay follows this layout for one frame of step seconds.
    virtual void update_with(float step, JX::Layout& layout) = 0;

    // The overlay in force; null restores the stand-in. Not owned.
    static TutorialHints& current();
    static void install(TutorialHints* hints);
};

} // namespace Tolvik
