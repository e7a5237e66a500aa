// Facebook: the sharing service through which the game offers to share
// achievements, level-ups and finished challenges. On this platform it is an
// interface only: the game creates it and calls it at its moments, and every
// operation does nothing (nothing is posted, no connection is made).
// One process-wide instance, created on first use; user-interface thread only.
#pragma once

#include "core/TString.h"

namespace JX {

class Facebook {
public:
    // The texts every post carries (keys of the text table).
    static constexpr const char* appDescription = "%fb_app_desc";
    static constexpr const char* linkUrl = "%fb_link_url";

    static Facebook& Instance();

    Facebook(const Facebook&) = delete;
    Facebook& operator=(const Facebook&) = delete;

    bool IsConnected() const { return connected_; }
    // The share button ("usefb_click") signs in and out.
    void Connect() { }
    void Disconnect() { }
    // Set by a sharing back-end once a post went out; the achievement and
    // level-up screens pay their reward for it and clear it when they open.
    bool IsShared() const { return shared_; }
    void ClearShared() { }

    // Texts starting with "%" are keys of the text table, others plain texts.
    void Post(const char* description, const char* caption, const char* message, const char* link,
        const char* picture)
    {
        (void)description, (void)caption, (void)message, (void)link, (void)picture;
    }
    // After a score submission.
    void ScoreChanged() { }

    // The posts of the game's occasions (the screens that offer them call these).
    // An achievement, with its name and description already translated.
    void PostAchievement(const char* name, const char* description);
    // A level reached, with the level text.
    void PostLevelUp(const char* levelText);
    // A challenge finished in game mode 0..3 (others post nothing), with the
    // "fb_finished_challenge" text already formatted with the result.
    void PostChallengeFinished(int mode, const char* message);

private:
    Facebook() = default;

    const bool connected_ = false;
    const bool shared_ = false;
};

} // namespace JX
