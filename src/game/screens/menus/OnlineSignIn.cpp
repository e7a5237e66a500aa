/*
 * Connects the player's name and mail in a screen's layout to the settings, and the settings to
 * the leaderboards store, and turns the store's sign-in state into keys of status texts. Screens
 * copy the settings into the text fields and write them back. missing_detail decides whether a
 * name and a mail address are valid. apply_online_setting turns the online setting into Register
 * or Unregister. show_online_state runs each frame and uses sign_in_failed_since with a
 * caller-held counter, so a screen reacts only to sign-ins tried since it started counting.
 * Without a store or a configured service, the setting alone stands for the online choice.
 */
#include "game/screens/menus/OnlineSignIn.h"

#include "app/GameManager.h"
#include "appcore/LocaleManager.h"
#include "appcore/Settings.h"
#include "core/NameHash.h"
#include "game/screens/menus/ScreenKeyboard.h"
#include "layout/Layout.h"
#include "online/Facebook.h"
#include "online/Leaderboard_Service.h"
#include "online/Leaderboards.h"

#include <iterator>

namespace Tolvik {

namespace {
// Layout variables are looked up by these name hashes, so they must match the variable names in
// the layouts.
constexpr uint32_t username_field = JX::nameHash("username");
constexpr uint32_t email_field = JX::nameHash("email");
constexpr uint32_t online_switch = JX::nameHash("useonlinescores");
constexpr uint32_t online_state_line = JX::nameHash("onlinestate");
// The fields' rooms are their layouts' ("editable").
constexpr KeyboardField player_fields[] = {{"username", 24, "player_name"}, {"email", 48, "player_mail"}};
} // namespace

const KeyboardField* player_field_to_type(JX::Layout& layout, const JX::Input& input)
{
    // player_fields holds the two text fields with their rooms and setting names;
    // ScreenKeyboard::chosen_field makes the choice itself.
    return ScreenKeyboard::chosen_field(layout, input, player_fields, std::size(player_fields));
}

void copy_player_into_layout(const JX::Settings& settings, JX::Layout& layout)
{
    layout.GetVariable(username_field) = settings.get(username_setting);
    layout.GetVariable(email_field) = settings.get(JX::Leaderboards::mailSetting);
}

void write_player_settings(JX::Layout& layout, JX::Settings& settings)
{
    // Writes the fields' text as it stands, empty or not; validity is judged later by
    // missing_detail.
    settings.set(username_setting, layout.GetVariable(username_field).c_str());
    settings.set(JX::Leaderboards::mailSetting, layout.GetVariable(email_field).c_str());
}

void register_online_settings(JX::Settings& settings)
{
    // Both keys are registered with no default value.
    settings.registerKey(username_setting, nullptr);
    settings.registerKey(online_scores_setting, nullptr);
}

bool online_scores_on(const JX::Settings& settings, const JX::Leaderboards* leaderboards)
{
    // Without a store or a configured service, any nonzero setting counts as on. Otherwise only
    // the store's registration answers, whatever the setting says.
    if (!leaderboards || !leaderboards->service().isConfigured())
        return settings.get(online_scores_setting).toInt() != 0;
    return leaderboards->IsRegistered();
}

void apply_online_setting(const JX::Settings& settings, JX::Leaderboards* leaderboards)
{
    // Without a configured service there is nothing to tell, and the choice stays in the settings.
    if (!leaderboards || !leaderboards->service().isConfigured())
        return;
    // A setting of 0 signs out; any other value signs in with the stored name and mail.
    if (settings.get(online_scores_setting).toInt() == 0) {
        leaderboards->Unregister();
        return;
    }
    // One attempt: a failed registration leaves the player signed out rather than blocking
    // the screen for a second round of time-outs.
    leaderboards->Register(
        settings.get(username_setting).c_str(), settings.get(JX::Leaderboards::mailSetting).c_str());
}

const char* online_state_text_key(const JX::Leaderboards* leaderboards, bool reached)
{
    using SignIn = JX::Leaderboards::SignIn;
    using Failure = JX::Leaderboards::SignInFailure;
    // Without a configured service, the status is offline whatever the setting says.
    if (!leaderboards || !leaderboards->service().isConfigured())
        return "online_state_offline";
    switch (leaderboards->signInState()) {
    case SignIn::SigningIn:
        return "online_state_signing_in";
    case SignIn::On:
        // Signed in, but nothing has come back yet: connecting. Once the service has answered,
        // `reached` picks between online and unreachable.
        if (!leaderboards->service().hasAnswered())
            return "online_state_connecting";
        return reached ? "online_state_online" : "online_state_unreachable";
    case SignIn::Failed:
        // A failure reason without a text of its own falls to "refused".
        switch (leaderboards->signInFailure()) {
        case Failure::NoName:
            return "online_state_noname";
        case Failure::NoMail:
            return "online_state_nomail";
        case Failure::Unreachable:
            return "online_state_unreachable";
        case Failure::NameTaken:
            return "online_state_name_taken";
        default:
            return "online_state_refused";
        }
    // Any other sign-in state reads as offline.
    default:
        return "online_state_offline";
    }
}

bool sign_in_failed_since(const JX::Leaderboards* leaderboards, unsigned& seen)
{
    // Reports nothing while a sign-in is still running, so `seen` moves only once an attempt has
    // settled. For example, with seen 2, attempts 3 and the state Failed, seen becomes 3 and the
    // answer is true. The next call finds 3 == 3 and answers false. Had the state been On, seen
    // would still become 3, but the answer would be false.
    if (!leaderboards || leaderboards->signInAttempts() == seen
        || leaderboards->signInState() == JX::Leaderboards::SignIn::SigningIn)
        return false;
    seen = leaderboards->signInAttempts();
    return leaderboards->signInState() != JX::Leaderboards::SignIn::On;
}

namespace {

enum class Missing { nothing, name, mail };

// The name is checked before the mail, so when both are missing, the answer is the name.
Missing missing_detail(const JX::Settings& settings)
{
    if (!JX::Leaderboards::IsPlayerName(settings.get(username_setting).c_str()))
        return Missing::name;
    if (!JX::Leaderboards::IsMailAddress(settings.get(JX::Leaderboards::mailSetting).c_str()))
        return Missing::mail;
    return Missing::nothing;
}

} // namespace

const char* missing_player_detail(const JX::Settings& settings)
{
    // Maps the missing detail to the status-line key; nothing missing gives null.
    switch (missing_detail(settings)) {
    case Missing::name:
        return "online_state_noname";
    case Missing::mail:
        return "online_state_nomail";
    default:
        return nullptr;
    }
}

const char* sign_in_request(const JX::Settings& settings)
{
    // The same check as missing_player_detail, worded as a request on the sign-in screen.
    switch (missing_detail(settings)) {
    case Missing::name:
        return "login_need_name";
    case Missing::mail:
        return "login_need_mail";
    default:
        return nullptr;
    }
}

const char* refuse_online_without_details(JX::Layout& layout, JX::Settings& settings)
{
    // A switch that is off is left alone and gives null, whatever the details are.
    if (layout.GetVariable(online_switch).toInt() == 0)
        return nullptr;
    const char* missing = missing_player_detail(settings);
    if (missing) {
        // Turning both the switch and the setting off means a later apply_online_setting signs out
        // instead of registering without details.
        layout.SetVariableInt(online_switch, 0);
        settings.setInt(online_scores_setting, 0);
    }
    return missing;
}

void show_online_state(JX::Layout& layout, JX::GameManager& manager, unsigned& seen, const char* missing)
{
    JX::Leaderboards& leaderboards = manager.GetLeaderboards();
    // Called on every call of this function, so on every frame of a screen that shows the status.
    leaderboards.service().makeContact(leaderboards);
    // Only a failure newer than `seen` turns the switch off, so the screen does not undo the
    // player's choice for an older failure.
    if (sign_in_failed_since(&leaderboards, seen))
        layout.SetVariableInt(online_switch, 0);
    const bool reached = manager.GetOnlineScores().link(leaderboards) == JX::OnlineScoreService::Link::Online;
    // Switch off while still signed in: the player has just turned it off, and the sign-out waits
    // until apply_online_setting runs.
    const bool switched_off = layout.HasVariable(online_switch) && layout.GetVariable(online_switch).toInt() == 0
        && leaderboards.signInState() == JX::Leaderboards::SignIn::On;
    // Order of precedence: what is missing, then a switch the player turned off, then the store's
    // state.
    const char* key = missing ? missing : switched_off ? "online_state_off" : online_state_text_key(&leaderboards, reached);
    // The line holds the localized text, not the key.
    layout.GetVariable(online_state_line) = JX::LocaleManager::instance().textOf(key);
}

bool boards_reachable(JX::GameManager& manager)
{
    // Both must hold: the link reports Online and the service has answered at least once.
    return manager.GetOnlineScores().link(manager.GetLeaderboards()) == JX::OnlineScoreService::Link::Online
        && manager.GetLeaderboards().service().hasAnswered();
}

void toggle_sharing(JX::Facebook& sharing)
{
    // One click flips the connection according to the current state.
    if (sharing.IsConnected())
        sharing.Disconnect();
    else
        sharing.Connect();
}

} // namespace Tolvik
