/*
 * Implements the store. The game fills owned arrays of tables and achievements, and lookups by id
 * try the element at that position before scanning the whole array. SubmitScore files a score in a
 * table's local list and, for a registered player, sends it to the service. EntryAt reads either
 * the local list or the online list, and asks the service for the online list at most once per
 * time range. A non-empty playerMail_ means the player is registered; signingIn_ and failure_
 * carry the rest of the sign-in state. ToText/Save and Load/LoadText persist the store, and dirty_
 * marks changes not yet saved.
 */
#include "online/Leaderboards.h"

#include "appcore/Settings.h"
#include "core/NameHash.h"
#include "core/Random.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "data/SealedText.h"
#include "data/UnreadableFiles.h"
#include "data/XmlEscape.h"
#include "online/Facebook.h"
#include "online/LeaderboardsXML.h"

#include <cstring>
#include <new>

namespace JX {

namespace {

// A single default-constructed service is shared by every store without one of its own, so
// service_ is never null.
Leaderboard_Service& noService()
{
    static Leaderboard_Service none;
    return none;
}

// Writes one data element whose value reads back unchanged.
void appendAttribute(TString& out, const char* element, const TString& value)
{
    // The value is escaped before it goes between the quotes, so player text cannot end the
    // attribute early.
    out.appendFormat("<%s value=\"", element);
    appendXmlEscaped(out, value);
    out.append("\"/>");
}

// Player texts lose their quote characters and surrounding blanks.
void cleanPlayerText(TString& text)
{
    // Quotes become blanks before trimming, so "\"Ann\"" becomes " Ann " and then "Ann".
    text.replace('"', ' ');
    text.replace('\'', ' ');
    size_t start = 0;
    size_t end = text.length();
    while (start < end && text[start] == ' ')
        ++start;
    while (end > start && text[end - 1] == ' ')
        --end;
    // The copy keeps the source characters alive while text is reassigned from them.
    const TString trimmed = text;
    text.assign(trimmed.c_str() + start, end - start);
}

// Tries items[index] first, for when an id equals its position, then scans in order; null when
// nothing matches. An index past the end skips the first try.
template <typename T, typename Match>
T* findByIndexThenScan(const Array<T*, DeletePolicy_Delete>& items, size_t index, Match matches)
{
    if (index < items.count() && matches(*items[index]))
        return items[index];
    for (T* item : items)
        if (matches(*item))
            return item;
    return nullptr;
}

} // namespace

Leaderboards::Leaderboards(Settings* settings)
    : settings_(settings)
    , service_(&noService())
{
    // The setting is registered only when a settings store was given; storeMail writes to it under
    // the same condition.
    if (settings_)
        settings_->registerKey(mailSetting, nullptr);
}

Leaderboards::~Leaderboards() = default;

void Leaderboards::setService(Leaderboard_Service* service)
{
    service_ = service ? service : &noService();
}

Leaderboard_Table* Leaderboards::AddTable(
    int id, const char* name, const char* onlineName, uint32_t scoreType, int nameLength, size_t maxEntries)
{
    // With nothrow new, running out of memory answers null. A table the array could not take is
    // deleted, so the array owns every table that is returned.
    auto* table
        = new (std::nothrow) Leaderboard_Table(this, id, name, onlineName, scoreType, nameLength, maxEntries);
    if (table && !tables_.append(table)) {
        delete table;
        return nullptr;
    }
    return table;
}

void Leaderboards::AddDefaultEntries(
    Leaderboard_Table* table, std::initializer_list<Leaderboard_DefaultEntry> entries)
{
    if (!table)
        return;
    for (const Leaderboard_DefaultEntry& fixed : entries) {
        Leaderboard_TableEntry entry;
        // The fixed value is converted by the table's own score type, so one list of defaults can
        // serve tables of different types.
        entry.score = Leaderboard_Score::fromDefault(fixed.value, table->scoreType());
        entry.date = Leaderboard_DateFixed;
        table->addEntry(entry, fixed.name);
    }
}

Leaderboard_Achievement* Leaderboards::AddAchievement(
    uint32_t id, const char* nameKey, const char* descriptionKey, const char* platformId)
{
    auto* achievement = new (std::nothrow) Leaderboard_Achievement;
    if (!achievement)
        return nullptr;
    achievement->id = id;
    achievement->nameKey = nameKey;
    achievement->descriptionKey = descriptionKey;
    achievement->platformId = platformId;
    // The key is the sum of the hashes of the three texts.
    achievement->key = nameHash(nameKey) + nameHash(descriptionKey) + nameHash(platformId);
    achievement->owner = this;
    // Ownership works as in AddTable.
    if (!achievements_.append(achievement)) {
        delete achievement;
        return nullptr;
    }
    return achievement;
}

Leaderboard_Table* Leaderboards::FindTable(int id) const
{
    // A negative id cast to size_t is past the end, so only the scan runs.
    return findByIndexThenScan(
        tables_, static_cast<size_t>(id), [id](const Leaderboard_Table& table) { return table.id() == id; });
}

Leaderboard_Table* Leaderboards::FindTableByOnlineName(const char* onlineName) const
{
    for (Leaderboard_Table* table : tables_)
        if (table->onlineName().equals(onlineName))
            return table;
    return nullptr;
}

Leaderboard_Achievement* Leaderboards::FindAchievement(uint32_t id) const
{
    return findByIndexThenScan(
        achievements_, id, [id](const Leaderboard_Achievement& achievement) { return achievement.id == id; });
}

Leaderboard_Achievement* Leaderboards::FindAchievementByPlatformId(const char* platformId) const
{
    for (Leaderboard_Achievement* achievement : achievements_)
        if (achievement->platformId.equals(platformId))
            return achievement;
    return nullptr;
}

unsigned Leaderboards::SubmitScore(
    int tableId, Leaderboard_TableEntry& entry, const char* name, bool oneEntryPerName, uint32_t salt)
{
    Leaderboard_Table* table = FindTable(tableId);
    if (!table)
        return 0;
    // The date is stamped before ranking, so the rank is worked out for the entry as it will be
    // stored.
    Leaderboard_Table::stampDate(entry);
    const unsigned rank = table->rankFor(entry);
    Facebook* sharing = nullptr;
    // A zero score is neither sent online nor passed to ScoreChanged. ScoreChanged is called only
    // after the entry is stored, and not on the name-request path, which returns earlier.
    if (!entry.score.isZero()) {
        if (IsRegistered())
            service_->sendScore(*this, *table, entry.score, salt);
        sharing = &Facebook::Instance();
    }
    if (!name) {
        // The callback gets the table, the rank the entry would take, and the entry. The store
        // keeps nothing and answers 0.
        if (nameRequest_.isBound()) {
            nameRequest_.invoke(table, rank, entry);
            return 0;
        }
        name = placeholderName;
    }
    // Removing older entries counts as a change even if the new entry then fails to rank.
    if (oneEntryPerName && table->removeLocalNamed(name) > 0)
        dirty_ = true;
    // addEntry answers the stored rank, or 0 when the entry did not make the list.
    const unsigned added = table->addEntry(entry, name);
    if (added)
        dirty_ = true;
    if (sharing)
        sharing->ScoreChanged();
    return added;
}

const Leaderboard_TableEntry* Leaderboards::EntryAt(Leaderboard_Table* table, unsigned rank, bool localOnly)
{
    if (!table)
        return nullptr;
    if (localOnly || timeRange_ == TimeRange_Local)
        return table->localAt(rank);
    if (table->onlineEntries().empty()) {
        // A fetch running, done or failed is not asked again: the table reads as
        // empty until the range changes.
        if (table->onlineFetched() || table->onlineStatus() != Leaderboard_Table::Online_Idle)
            return nullptr;
        // If the service fills the list before returning, the entry is served at once. Otherwise
        // this call answers null, and the reply fills the list later through LeaderboardsXML.
        service_->fetch(*this, *table);
        if (table->onlineEntries().empty())
            return nullptr;
    }
    // The flag is set when LeaderboardsXML stores ranked online entries. The list is sorted once
    // per batch, and the flag is cleared so that later reads skip the sort.
    if (table->onlineFetched()) {
        table->setOnlineFetched(false);
        table->sortOnline();
    }
    return table->onlineAt(rank);
}

bool Leaderboards::SetTimeRange(int range)
{
    // Setting the same range again keeps the online lists.
    if (range == timeRange_)
        return false;
    timeRange_ = range;
    ForgetOnline();
    return true;
}

void Leaderboards::ForgetOnline()
{
    for (Leaderboard_Table* table : tables_)
        table->clearOnline();
}

bool Leaderboards::isQueued(const Leaderboard_Achievement& achievement) const
{
    // Compares pointers, so an achievement is queued at most once.
    for (const Leaderboard_Achievement* queued : notifications_)
        if (queued == &achievement)
            return true;
    return false;
}

void Leaderboards::unlockWithNotification(Leaderboard_Achievement& achievement)
{
    // An achievement that is already unlocked neither marks the store changed nor is queued again.
    if (achievement.unlocked)
        return;
    achievement.unlocked = true;
    dirty_ = true;
    // Nothing is queued while no notification callback is set, so the queue does not grow unseen.
    if (notification_.isBound() && !isQueued(achievement))
        notifications_.append(&achievement);
}

void Leaderboards::UnlockAchievement(uint32_t id)
{
    if (Leaderboard_Achievement* achievement = FindAchievement(id))
        unlockWithNotification(*achievement);
}

void Leaderboards::CheckAchievements(int id)
{
    if (!condition_.isBound())
        return;
    for (Leaderboard_Achievement* achievement : achievements_) {
        // An id of -1 selects every achievement. Any other id is cast to uint32_t and compared
        // with each achievement's id.
        if (achievement->unlocked || (id != -1 && achievement->id != static_cast<uint32_t>(id)))
            continue;
        if (condition_.invoke(achievement))
            unlockWithNotification(*achievement);
    }
}

void Leaderboards::PopNotification()
{
    if (notifications_.empty() || !notification_.isBound())
        return;
    // When the callback answers false, the achievement stays at the head and is offered again on
    // the next call.
    if (notification_.invoke(notifications_[0]))
        notifications_.removeAt(0);
}

bool Leaderboards::TakeNotification(uint32_t id)
{
    // Only the first match is removed, which is enough because isQueued keeps achievements unique
    // in the queue.
    for (size_t i = 0; i < notifications_.count(); ++i) {
        if (notifications_[i]->id == id) {
            notifications_.removeAt(i);
            return true;
        }
    }
    return false;
}

void Leaderboards::storeMail(const char* mail)
{
    // The setting gets the mail as passed. Register passes it before cleaning, so the setting
    // holds what was typed while playerMail_ is trimmed afterwards.
    playerMail_ = mail;
    if (settings_)
        settings_->set(mailSetting, mail);
}

bool Leaderboards::IsPlayerName(const char* name)
{
    // Null reads as empty and fails, as does text that is only blanks and quotes.
    TString cleaned(name ? name : "");
    cleanPlayerText(cleaned);
    return !cleaned.empty();
}

bool Leaderboards::IsMailAddress(const char* mail)
{
    TString cleaned(mail ? mail : "");
    cleanPlayerText(cleaned);
    const char* at = std::strchr(cleaned.c_str(), '@');
    // "a@b" passes, while "@b" (nothing before) and "a@" (nothing after) fail. Only the first "@"
    // is examined.
    return at && at != cleaned.c_str() && at[1] != '\0';
}

bool Leaderboards::Register(const char* name, const char* mail)
{
    const TString newName(name ? name : "");
    const TString newMail(mail ? mail : "");
    // Same name: a change only if the mail differs. New name: always a change, and both are
    // stored.
    bool changed = true;
    if (playerName_.equals(newName)) {
        changed = !playerMail_.equals(newMail);
        if (changed)
            storeMail(newMail.c_str());
    } else {
        playerName_ = newName;
        storeMail(newMail.c_str());
    }
    cleanPlayerText(playerName_);
    cleanPlayerText(playerMail_);
    // The check runs on the cleaned mail, so surrounding blanks do not count as text.
    const bool hasMail = IsMailAddress(playerMail_.c_str());
    // A missing name or mail fails every time, so the player always hears why.
    if (!changed && !playerName_.empty() && hasMail)
        return IsRegistered();
    // Every attempt is counted and marks the store changed, including attempts that fail for a
    // missing name or mail.
    dirty_ = true;
    ++attempts_;
    if (playerName_.empty())
        return failSignIn(SignInFailure::NoName);
    if (!hasMail)
        return failSignIn(SignInFailure::NoMail);
    // signingIn_ is set before the call. If the service answers through RegistrationAnswered
    // before returning, a failure has already cleared playerMail_, and false is answered.
    signingIn_ = true;
    failure_ = SignInFailure::None;
    service_->registerPlayer(*this);
    return IsRegistered();
}

bool Leaderboards::failSignIn(SignInFailure failure)
{
    signingIn_ = false;
    failure_ = failure;
    // Unregistered, but the setting keeps what the player typed.
    playerMail_.clear();
    return false;
}

void Leaderboards::RegistrationAnswered(bool registered, SignInFailure failure)
{
    dirty_ = true;
    if (registered) {
        signingIn_ = false;
        failure_ = SignInFailure::None;
    } else {
        // A refusal with no reason is stored as Refused, so signInState reports Failed rather than
        // Off.
        failSignIn(failure == SignInFailure::None ? SignInFailure::Refused : failure);
    }
}

void Leaderboards::Reregister()
{
    // Only a registered player who is not already signing in is sent again.
    if (!IsRegistered() || signingIn_)
        return;
    ++attempts_;
    signingIn_ = true;
    service_->registerPlayer(*this);
}

bool Leaderboards::Unregister()
{
    signingIn_ = false;
    failure_ = SignInFailure::None;
    // With nobody registered there is nothing to clear, and true is answered. Otherwise only the
    // in-memory mail is cleared.
    if (!IsRegistered())
        return true;
    playerMail_.clear();
    dirty_ = true;
    return false;
}

Leaderboards::SignIn Leaderboards::signInState() const
{
    if (signingIn_)
        return SignIn::SigningIn;
    if (IsRegistered())
        return SignIn::On;
    // Failed needs a recorded reason; Unregister and a successful answer reset it to None.
    return failure_ == SignInFailure::None ? SignIn::Off : SignIn::Failed;
}

void Leaderboards::ShowOnlineTable(int tableId)
{
    if (const Leaderboard_Table* table = FindTable(tableId))
        service_->showTable(*table);
}

bool Leaderboards::ParseDocument(const char* text)
{
    LeaderboardsXML reader(*this);
    return reader.parse(text);
}

bool Leaderboards::ParseReply(const char* text)
{
    // A separate pass checks the whole reply first, because ParseDocument applies each element as
    // soon as it is read and a cut-off reply would change the store partly.
    return LeaderboardsXML::isCompleteDocument(text) && ParseDocument(text);
}

bool Leaderboards::LoadText(TString& text)
{
    // The file's own root, read to its end: anything else is damage, not an empty store.
    static constexpr char root[] = "<leaderboard>";
    // Unseals in place, then requires the root prefix (sizeof minus one leaves out the
    // terminator), a complete document, and a successful parse, in that order.
    if (!unseal(text) || std::strncmp(text.c_str(), root, sizeof root - 1) != 0
        || !LeaderboardsXML::isCompleteDocument(text.c_str()) || !ParseDocument(text.c_str()))
        return false;
    // A store just read matches its file, so nothing needs saving.
    dirty_ = false;
    return true;
}

FileLoad Leaderboards::Load()
{
    TString text;
    const FileLoad read = readPlayerFile(fileName, text);
    // LoadText runs only when the read succeeded, and settle learns whether the file was both read
    // and parsed.
    return UnreadableFiles::instance().settle(fileName, read, read == FileLoad::Loaded && LoadText(text));
}

TString Leaderboards::ToText() const
{
    // Each local entry is written with its table id, raw score bits, date, escaped name and stored
    // hash, followed by the ids of unlocked achievements, the mail as online_id, and the player
    // name.
    TString text("<leaderboard>");
    for (const Leaderboard_Table* table : tables_) {
        for (const Leaderboard_TableEntry* entry : table->localEntries()) {
            text.appendFormat("<entry value=\"%u\"><score value=\"%llu\"/><date value=\"%u\"/>",
                static_cast<unsigned>(table->id()), static_cast<unsigned long long>(entry->score.bits),
                entry->date);
            appendAttribute(text, "name", entry->name);
            // The hash is written as stored, not recomputed. On load, LeaderboardsXML checks it
            // against the name and score.
            text.appendFormat("<hash value=\"%u\"/></entry>", entry->hash);
        }
    }
    for (const Leaderboard_Achievement* achievement : achievements_)
        if (achievement->unlocked)
            text.appendFormat("<achievement value=\"%u\"/>", achievement->id);
    appendAttribute(text, "online_id", playerMail_);
    appendAttribute(text, "player", playerName_);
    text.append("</leaderboard>");
    // The random salt sits outside the root element, so the text differs on every save even when
    // the data does not.
    text.appendFormat("<salt value=\"%u\"/>", random_u32());
    return text;
}

bool Leaderboards::Save()
{
    // dirty_ is cleared only when the write succeeded.
    if (!writeSealedFile(fileName, PathBuilder::Slot_PlayerData, ToText()))
        return false;
    dirty_ = false;
    return true;
}

} // namespace JX
