#include "game/screens/menus/OnlineSignIn.h"

#include "appcore/Settings.h"
#include "core/NameHash.h"
#include "layout/Layout.h"
#include "online/Facebook.h"
#include "online/Leaderboard_Service.h"
#include "online/Leaderboards.h"

namespace Tolvik {

namespace {
constexpr uint32_t username_field = JX::nameHash("username");
constexpr uint32_t email_field = JX::nameHash("email");
} // namespace

void copy_player_into_layout(const JX::Settings& settings, JX::Layout& layout)
{
    layout.GetVariable(username_field) = settings.get(username_setting);
    layout.GetVariable(email_field) = settings.get(JX::Leaderboards::mailSetting);
}

void write_player_settings(JX::Layout& layout, JX::Settings& settings)
{
    settings.set(username_setting, layout.GetVariable(username_field).c_str());
    settings.set(JX::Leaderboards::mailSetting, layout.GetVariable(email_field).c_str());
}

void register_online_settings(JX::Settings& settings)
{
    settings.registerKey(username_setting, nullptr);
    settings.registerKey(online_scores_setting, nullptr);
}

bool online_scores_on(const JX::Settings& settings, const JX::Leaderboards* leaderboards)
{
    if (!leaderboards || !leaderboards->service().isConfigured())
        return settings.get(online_scores_setting).toInt() != 0;
    return leaderboards->IsRegistered();
}

void apply_online_setting(const JX::Settings& settings, JX::Leaderboards* leaderboards)
{
    if (!leaderboards || !leaderboards->service().isConfigured())
        return;
    if (settings.get(online_scores_setting).toInt() == 0) {
        leaderboards->Unregister();
        return;
    }
    // One attempt: a failed registration leaves the player signed out rather than blocking
    // the screen for a second round of time-outs.
    leaderboards->Register(
        settings.get(username_setting).c_str(), settings.get(JX::Leaderboards::mailSetting).c_str());
}

void toggle_sharing(JX::Facebook& sharing)
{
    if (sharing.IsConnected())
        sharing.Disconnect();
    else
        sharing.Connect();
}

} // namespace Tolvik
