/*
 * Keeps achievement ids in a fixed array with a count, in the order they were added. write_lines
 * builds pop-up lines from them, and share posts each one. Both take the titles and descriptions
 * from the locale manager's texts.
 */
#include "game/screens/achievements/AchievementNews.h"

#include "appcore/LocaleManager.h"
#include "game/rules/TextFormat.h"
#include "online/Facebook.h"

namespace Tolvik {

void AchievementNews::add(uint32_t achievement)
{
    // Ids at or beyond achievement_count and repeats are dropped. Since the array has
    // achievement_count slots, the fullness check only guards the write.
    if (achievement >= achievement_count || contains(achievement) || count_ >= items_.size())
        return;
    items_[count_++] = achievement;
}

bool AchievementNews::contains(uint32_t achievement) const
{
    for (uint32_t i = 0; i < count_; ++i)
        if (items_[i] == achievement)
            return true;
    return false;
}

void AchievementNews::write_lines(JX::TString& out, const char* line_format, bool descriptions) const
{
    JX::LocaleManager& texts = JX::LocaleManager::instance();
    JX::TString line;
    out.clear();
    for (uint32_t i = 0; i < count_; ++i) {
        // line_format gets the translated title for its "%s". With "%s" as the format, the line is
        // the title alone.
        format_with_argument(
            line, line_format, texts.textOf(achievement_title_key(items_[i]).c_str()).c_str());
        // Lines are joined by newlines, with none after the last. With no achievements, out stays
        // empty.
        if (i > 0)
            out.append("\n");
        out.append(line.c_str());
        if (descriptions) {
            out.append(": ");
            out.append(texts.textOf(achievement_description_key(items_[i]).c_str()).c_str());
        }
    }
}

void AchievementNews::share(JX::Facebook& sharing) const
{
    JX::LocaleManager& texts = JX::LocaleManager::instance();
    for (uint32_t i = 0; i < count_; ++i) {
        // Both texts are the text manager's, which keeps one string per key.
        const JX::TString& title = texts.textOf(achievement_title_key(items_[i]).c_str());
        const JX::TString& description = texts.textOf(achievement_description_key(items_[i]).c_str());
        sharing.PostAchievement(title.c_str(), description.c_str());
    }
}

} // namespace Tolvik
