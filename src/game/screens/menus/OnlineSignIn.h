// OnlineSignIn: the online scores as the options, welcome and sign-in screens share them: the
// player's name and mail in their text fields, the settings they write and how the choice
// reaches the leaderboards store (sign in with the player's name and mail, or sign out). Free
// functions; user-interface thread only.
#pragma once

namespace JX {
class GameManager;
class Input;
class Layout;
class Facebook;
class Leaderboards;
class Settings;
} // namespace JX

namespace Tolvik {

struct KeyboardField;

constexpr const char* username_setting = "username";
constexpr const char* online_scores_setting = "useonlinescores";

// The player's name and mail address in the layout's text fields "username" and "email", from
// the settings "username" and "online_score_mail", and back.
void copy_player_into_layout(const JX::Settings& settings, JX::Layout& layout);
void write_player_settings(JX::Layout& layout, JX::Settings& settings);

// The player's name or mail field, when the player has just chosen it with a game controller
// and it is to be typed on the keyboard drawn on the screen (see ScreenKeyboard); null otherwise.
// Called before the layout takes the frame's input.
const KeyboardField* player_field_to_type(JX::Layout& layout, const JX::Input& input);

// Registers "username" and "useonlinescores" (no defaults); the first registration stands.
void register_online_settings(JX::Settings& settings);

// "useonlinescores" on: signs in with "username" and "online_score_mail" (the store asks the
// service only when the name or the mail changed); off: signs out. Without a configured
// service the choice stays in the settings alone.
void apply_online_setting(const JX::Settings& settings, JX::Leaderboards* leaderboards);

// What the screens show as the online choice: whether the player is signed in, or without a
// configured service the setting itself.
bool online_scores_on(const JX::Settings& settings, const JX::Leaderboards* leaderboards);

// The key of the text that says where the online scores stand: online, signing in, connecting
// (signed in, nothing heard from the service yet), or offline (and why the last sign-in
// failed). reached: the last request reached the score server.
const char* online_state_text_key(const JX::Leaderboards* leaderboards, bool reached);

// True once for every sign-in tried since `seen` that failed (seen then counts it), so that a
// screen turns its online switch back off for its own failure only.
bool sign_in_failed_since(const JX::Leaderboards* leaderboards, unsigned& seen);

// The key of the text that says what a sign-in lacks ("online_state_noname" or
// "online_state_nomail"), from the settings "username" and "online_score_mail"; null when the
// name and a mail address with an "@" are there.
const char* missing_player_detail(const JX::Settings& settings);
// The same asked of the player on the sign-in screen, before it is a reason for being offline:
// "login_need_name" or "login_need_mail", null when nothing is missing.
const char* sign_in_request(const JX::Settings& settings);

// The online switch ("useonlinescores") turned on without the name or the mail address: the
// switch and the setting go back off, and the answer is the key of what is missing (null when
// the switch is off or nothing is missing). Without a configured service nobody else would say.
const char* refuse_online_without_details(JX::Layout& layout, JX::Settings& settings);

// The online switch ("useonlinescores") back off after a sign-in tried since `seen` failed, and
// the status line ("onlinestate", a text of the layout) in the player's language (the service
// is asked something first when nothing has come back from it yet): what is
// missing when `missing` names it, else where the online scores stand; a switch the player
// turned off says so at once, though the sign-out waits for the screen to close.
void show_online_state(JX::Layout& layout, JX::GameManager& manager, unsigned& seen, const char* missing = nullptr);

// Whether the online boards can be shown: the player is signed in and the last request reached
// the score server (a request has come back). Offline, a board's page would open on nothing.
bool boards_reachable(JX::GameManager& manager);

// The sharing switch: signs the sharing service in when it is out, out when it is in.
void toggle_sharing(JX::Facebook& sharing);

} // namespace Tolvik
