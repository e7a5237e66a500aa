// Tutorials: the overlay of one-time hints. The game registers its hints once; screens offer
// one by number when the moment is right; the overlay queues them and shows each at most once
// per player (tutorials.dat in the player's folder): a small window built from
// "layout_tutorial_item.xml" with a text and an arrow at the item it explains, faded in, kept
// until the player lets go of the input and touches again (that press goes on to the screen),
// then faded out. One process-wide
// object, created on first use; user-interface thread only.
#pragma once

#include "core/Array.h"
#include "core/TString.h"
#include "data/UnreadableFiles.h"
#include "layout/TutorialHost.h"
#include "layout/TutorialPlacement.h"
#include "layout/Tutorial_Item.h"

#include <cstdint>

namespace JX {

class Input;
class Layout;

class Tutorials {
public:
    enum Phase : int { Phase_FadingIn = 0, Phase_Shown = 1, Phase_Armed = 2, Phase_FadingOut = 3 };

    static constexpr const char* fileName = "tutorials.dat";
    static constexpr const char* layoutFile = "layout_tutorial_item.xml";
    static constexpr const char* fontName = "tut_font";
    // Fading in or out takes 1 / fadeSpeed seconds.
    static constexpr float fadeSpeed = 2.5f;

    static Tutorials& instance();

    Tutorials() = default;
    Tutorials(const Tutorials&) = delete;
    Tutorials& operator=(const Tutorials&) = delete;
    ~Tutorials();

    // The screens the hints show on; null: no hint can show.
    void SetHost(TutorialHost* host) { host_ = host; }

    // ---- Hints ----

    // Appends a hint (not shown, no texts, not modal); the caller fills in the texts and the
    // modal flag. Null when memory ran out.
    Tutorial_Item* Register(int id, const char* targetName, int screenId);
    // Forgets every hint, the queue and the window.
    void Clear();
    // Queues the hint for the layout (null: the current screen's main layout) unless it was
    // shown or is queued already, or hints are switched off.
    void Offer(int id, Layout* layout);
    void ClearQueue() { queue_.clear(); }
    // The showing hint fades out.
    void Close();
    // Every hint counts as shown (none comes), or as not shown (each comes again when next offered).
    void SetAllShown(bool shown);
    bool AnyShown() const;
    // With hints switched off (scripted play), nothing is queued and nothing shows.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }

    // ---- The frame ----

    // Starts the next queued hint when none shows, fades and updates the window. The game
    // manager calls it every frame without a layout; a layout of its own (a status bar) shows
    // the hints offered for it. True while a window exists.
    bool Update(float step, Input* input, Layout* layout);
    void Draw();
    // The showing hint holds the input: the screens' layouts get none. It holds it from its
    // fade-in until the press that dismisses it, which reaches the screen.
    bool IsModal() const { return modal_; }
    bool IsShowing() const { return window_ != nullptr; }
    // The window built anew (the language or the screen size changed).
    void Rebuild();

    // ---- The player's file ----

    // Reads the shown flags from tutorials.dat when any hint is registered; a missing file
    // changes nothing, a damaged one clears every flag and is set aside (UnreadableFiles).
    FileLoad Load();
    // Writes tutorials.dat (atomically) when any hint is registered; false when that failed.
    bool Save() const;
    // The file's text, and reading it; false (every flag cleared) when the text is damaged.
    TString ToText() const;
    bool LoadText(const char* text);

    // ---- Reading ----

    size_t Count() const { return items_.count(); }
    Tutorial_Item* Find(int id) const;
    size_t QueuedCount() const { return queue_.count(); }
    Tutorial_Item* Queued(size_t index) const { return queue_[index]; }
    Layout* Window() const { return window_; }
    const Tutorial_Item* ShowingItem() const { return showing_; }
    int GetPhase() const { return phase_; }
    float GetFade() const { return fade_; }
    const TutorialPlacement& Placement() const { return placement_; }

private:
    class Reader;

    // Takes the first queued hint that may show now; false when none may.
    bool StartNext(Layout* layout);
    bool Start(Tutorial_Item& item, Layout* target);
    bool Advance(float step, Input* input);
    void DestroyWindow();
    // Builds the window of the hint over the target layout; false when it cannot be built.
    bool BuildWindow(const Tutorial_Item& item, Layout& target);
    bool MeasureText(const TString& text, float wrap, float scale, float& width, float& height) const;
    Layout* LoadWindowLayout(const TString& fileText, const float macros[5]) const;

    Array<Tutorial_Item*, DeletePolicy_Delete> items_;
    Array<Tutorial_Item*, DeletePolicy_NoDelete> queue_;
    Layout* window_ = nullptr;
    // The hint the window shows.
    const Tutorial_Item* showing_ = nullptr;
    int phase_ = Phase_FadingIn;
    float fade_ = 0.0f;
    bool modal_ = false;
    bool enabled_ = true;
    TutorialHost* host_ = nullptr;
    TutorialPlacement placement_;
    TString text_;
};

} // namespace JX
