// Leaderboards: the process-wide store of the player's score tables and
// achievements, saved sealed in leaderboards.dat with a hash on every entry so
// that edited entries are dropped when the file is read. The game defines the
// tables and achievements; the online service is reached through
// Leaderboard_Service. Owned by the game manager; user-interface thread only.
#pragma once

#include "core/Array.h"
#include "core/Closure.h"
#include "core/TString.h"
#include "data/UnreadableFiles.h"
#include "online/Leaderboard_Achievement.h"
#include "online/Leaderboard_Score.h"
#include "online/Leaderboard_Service.h"
#include "online/Leaderboard_Table.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace JX {

class Settings;

// One fixed entry of a table, its value read as the table's score type says.
struct Leaderboard_DefaultEntry {
    const char* name;
    double value;
};

class Leaderboards {
public:
    static constexpr const char* fileName = "leaderboards.dat";
    static constexpr const char* mailSetting = "online_score_mail";
    // The name of a score submitted without a name when nobody is asked for one.
    static constexpr const char* placeholderName = "Player";

    enum TimeRange : int {
        TimeRange_Local = 0,
        TimeRange_AllTime = 1,
        TimeRange_Weekly = 2,
        TimeRange_Daily = 3
    };

    using AchievementCallback = Closure_1R<Leaderboard_Achievement*, bool>;
    using NameRequestCallback = Closure_3<Leaderboard_Table*, unsigned, const Leaderboard_TableEntry&>;
    using TableCallback = Closure_1<Leaderboard_Table*>;
    using MessageCallback = Closure_2<int, const TString&>;

    // An empty store; registers the setting "online_score_mail" when given a settings store.
    explicit Leaderboards(Settings* settings);
    Leaderboards(const Leaderboards&) = delete;
    Leaderboards& operator=(const Leaderboards&) = delete;
    ~Leaderboards();

    // Adds a table (score type: Leaderboard_ScoreType; name length: longest
    // stored name; maxEntries: size of the local list, 0 for no limit). Null when memory ran out.
    Leaderboard_Table* AddTable(int id, const char* name, const char* onlineName, uint32_t scoreType,
        int nameLength, size_t maxEntries = 0);
    // Adds fixed entries dated Leaderboard_DateFixed, so that they lose every tie.
    void AddDefaultEntries(Leaderboard_Table* table, std::initializer_list<Leaderboard_DefaultEntry> entries);
    Leaderboard_Achievement* AddAchievement(
        uint32_t id, const char* nameKey, const char* descriptionKey, const char* platformId);

    Leaderboard_Table* FindTable(int id) const;
    Leaderboard_Table* FindTableByOnlineName(const char* onlineName) const;
    Leaderboard_Achievement* FindAchievement(uint32_t id) const;
    Leaderboard_Achievement* FindAchievementByPlatformId(const char* platformId) const;

    // Submits a score entry (its date Leaderboard_DateFresh for a new score) to
    // a table. Without a name, the name request callback is asked and nothing
    // is stored; without that callback the placeholder name is used. With one
    // entry per name, the name's other entries are removed first. A registered
    // player's score also goes online with the salt given (0: a fresh one).
    // Answers the rank the entry was stored at, 0 when it was not.
    unsigned SubmitScore(
        int tableId, Leaderboard_TableEntry& entry, const char* name, bool oneEntryPerName, uint32_t salt = 0);
    // The entry at rank 1..: from the local list when local only is set or the
    // time range is local, else from the online list, fetched on demand. Null when there is none.
    const Leaderboard_TableEntry* EntryAt(Leaderboard_Table* table, unsigned rank, bool localOnly);
    // False when unchanged; otherwise stores the range and empties every online list.
    bool SetTimeRange(int range);
    // Empties every table's online list, so that replies to fetches asked for
    // before are dropped (the screen that asked has closed).
    void ForgetOnline();
    int timeRange() const { return timeRange_; }

    // Unlocks a locked achievement, queues it for notification and marks the store changed.
    void UnlockAchievement(uint32_t id);
    // With a condition callback: tests every locked achievement (id −1) or only
    // the one given, unlocking each that passes.
    void CheckAchievements(int id = -1);
    // Offers the first queued achievement to the notification callback and
    // drops it from the queue when the callback shows it.
    void PopNotification();
    // Drops a queued achievement from the queue, as a screen that tells of it itself does;
    // false when it was not queued.
    bool TakeNotification(uint32_t id);
    size_t notificationCount() const { return notifications_.count(); }

    // Why the last sign-in failed.
    enum class SignInFailure { None, NoName, NoMail, Unreachable, Refused, NameTaken };
    enum class SignIn { Off, SigningIn, On, Failed };

    // Stores the player's name and mail and, when either changed, registers
    // them with the service. A player needs both (a mail address with an "@"):
    // without, nothing is sent and the sign-in fails at once. A failed registration leaves the player
    // unregistered but keeps the mail setting (what the player typed). Answers
    // IsRegistered (true while a registration the service answers later runs).
    bool Register(const char* name, const char* mail);
    // What a sign-in needs, as far as the game can tell: a name (not only blanks and quotes),
    // and a mail address with text before and after an "@".
    static bool IsPlayerName(const char* name);
    static bool IsMailAddress(const char* mail);
    // The service's answer to a registration (or its failure to answer).
    void RegistrationAnswered(bool registered, SignInFailure failure);
    // Registers the same player again (the service answered that it does not know them).
    void Reregister();
    // Signs out; the mail setting stays. Answers whether the player was not registered before the call.
    bool Unregister();
    bool IsRegistered() const { return !playerMail_.empty(); }
    SignIn signInState() const;
    SignInFailure signInFailure() const { return failure_; }
    // Counts the sign-ins tried, so that a screen can tell a failure of its own from an older one.
    unsigned signInAttempts() const { return attempts_; }
    void ShowOnlineTable(int tableId);

    // Reads leaderboards.dat from the player-data folder into the tables
    // defined so far. Missing or damaged, the store keeps what it had; a damaged
    // file is set aside (UnreadableFiles).
    FileLoad Load();
    // Writes leaderboards.dat atomically, sealed; false when it could not be written.
    bool Save();
    // As Load, from the file's contents (unsealed in place).
    [[nodiscard]] bool LoadText(TString& text);
    // The plain text Save seals, with a fresh salt after the closing tag.
    TString ToText() const;
    // Reads one document (the file's text or a service reply) into the store.
    [[nodiscard]] bool ParseDocument(const char* text);
    // Reads a reply of the online service; false (store untouched) unless it is a whole document.
    [[nodiscard]] bool ParseReply(const char* text);

    const TString& playerName() const { return playerName_; }
    const TString& playerMail() const { return playerMail_; }
    bool isDirty() const { return dirty_; }
    size_t tableCount() const { return tables_.count(); }
    Leaderboard_Table* tableAt(size_t index) const { return tables_[index]; }
    size_t achievementCount() const { return achievements_.count(); }
    Leaderboard_Achievement* achievementAt(size_t index) const { return achievements_[index]; }

    // The online service; null restores the one that does nothing.
    void setService(Leaderboard_Service* service);
    Leaderboard_Service& service() const { return *service_; }

    void setConditionCallback(const AchievementCallback& callback) { condition_ = callback; }
    void setNotificationCallback(const AchievementCallback& callback) { notification_ = callback; }
    void setNameRequestCallback(const NameRequestCallback& callback) { nameRequest_ = callback; }
    void setTableUpdatedCallback(const TableCallback& callback) { tableUpdated_ = callback; }
    void setMessageCallback(const MessageCallback& callback) { message_ = callback; }

private:
    friend class LeaderboardsXML;

    void unlockWithNotification(Leaderboard_Achievement& achievement);
    bool isQueued(const Leaderboard_Achievement& achievement) const;
    void storeMail(const char* mail);
    bool failSignIn(SignInFailure failure);

    Array<Leaderboard_Table*, DeletePolicy_Delete> tables_;
    Array<Leaderboard_Achievement*, DeletePolicy_Delete> achievements_;
    Array<Leaderboard_Achievement*, DeletePolicy_NoDelete> notifications_;
    TString playerName_;
    TString playerMail_;
    int timeRange_ = TimeRange_Local;
    Settings* settings_;
    bool dirty_ = false;
    bool signingIn_ = false;
    unsigned attempts_ = 0;
    SignInFailure failure_ = SignInFailure::None;
    AchievementCallback condition_;
    AchievementCallback notification_;
    NameRequestCallback nameRequest_;
    TableCallback tableUpdated_;
    MessageCallback message_;
    Leaderboard_Service* service_;
};

} // namespace JX
