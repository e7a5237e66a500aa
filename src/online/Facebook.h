// Facebook: the sharing service through which the game offers to share
// achievements, level-ups and finished challenges. On this platform it is an
// interface only: the game creates it and calls it at its moments, and every
// operation does nothing (nothing is posted, no connection is made): the operations go to a
// SharingPlatform, by default one that does nothing.
// One process-wide instance, created on first use; user-interface thread only.
#pragma once

#include "online/SharingPlatform.h"

namespace JX {

class Facebook {
public:
    // The texts every post carries (keys of the text table).
    static constexpr const char* appDescription = "%fb_app_desc";
    static constexpr const char* linkUrl = "%fb_link_url";

    static Facebook& Instance();

    Facebook(const Facebook&) = delete;
    Facebook& operator=(const Facebook&) = delete;

    // Where the operations go; null restores the platform that does nothing. Not owned.
    void SetPlatform(SharingPlatform* platform) { platform_ = platform ? platform : &none_; }

    // A sharing service is configured: the sharing switch shows only then.
    bool IsAvailable() const { return platform_->isAvailable(); }
    bool IsConnected() const { return platform_->isConnected(); }
    // The share button ("usefb_click") signs in and out.
    void Connect() { platform_->connect(); }
    void Disconnect() { platform_->disconnect(); }
    // Set by a sharing back-end once a post went out; the achievement and
    // level-up screens pay their reward for it and clear it when they open.
    bool IsShared() const { return platform_->isShared(); }
    void ClearShared() { platform_->clearShared(); }

    // Texts starting with "%" are keys of the text table, others plain texts.
    void Post(const char* description, const char* caption, const char* message, const char* link,
        const char* picture)
    {
        platform_->post(description, caption, message, link, picture);
    }
    // After a score submission.
    void ScoreChanged() { platform_->scoreChanged(); }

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

    SharingPlatform none_;
    SharingPlatform* platform_ = &none_;
};

} // namespace JX
