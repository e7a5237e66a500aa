/*
 * Builds the game's three kinds of posts on top of Post, which hands them to the installed sharing
 * platform; each adds the app description and link keys and chooses a picture key.
 */
#include "online/Facebook.h"

namespace JX {

Facebook& Facebook::Instance()
{
    static Facebook instance;
    return instance;
}

void Facebook::PostAchievement(const char* name, const char* description)
{
    Post(appDescription, name, description, linkUrl, "%fb_icon_medal");
}

void Facebook::PostLevelUp(const char* levelText)
{
    Post(appDescription, "%exp_congrats", levelText, linkUrl, "%fb_icon_experience");
}

void Facebook::PostChallengeFinished(int mode, const char* message)
{
    // Both tables are indexed by game mode, and the range check below keeps mode inside their four
    // entries, so mode 2 posts the third caption with the third picture.
    static constexpr const char* captions[] = {"%fb_dorurevarar", "%fb_10min", "%fb_30min", "%fb_marathon"};
    static constexpr const char* pictures[]
        = {"%fb_icon_dorurevarar", "%fb_icon_10mins", "%fb_icon_30mins", "%fb_icon_marathon"};
    if (mode < 0 || mode > 3)
        return;
    Post(appDescription, captions[mode], message, linkUrl, pictures[mode]);
}

} // namespace JX
