// TutorialHost: what the tutorial overlay needs of the running screens, which live in a
// layer above it: the top-level screen with its open sub-screen and main layout, and the
// services a layout is built with. The game manager installs itself; user-interface thread only.
#pragma once

namespace JX {

class Layout;
class LayoutMusicManager;
class LayoutSoundManager;

struct TutorialScreen {
    static constexpr int none = -1;

    // The current top-level screen's id, or none.
    int id = none;
    // The id of its current sub-screen, or none.
    int childId = none;
    Layout* mainLayout = nullptr;
    Layout* childMainLayout = nullptr;
};

class TutorialHost {
public:
    virtual ~TutorialHost() = default;
    virtual TutorialScreen CurrentScreen() const = 0;
    virtual LayoutSoundManager* TutorialSound() const = 0;
    virtual LayoutMusicManager* TutorialMusic() const = 0;
};

} // namespace JX
