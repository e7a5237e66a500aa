/*
 * Drives the service's three requests (register, add and fetch) without waiting on the network.
 * Each command is sealed into a package and handed to the worker, and the id that comes back is
 * kept in pending_ together with its kind and context. Update drains the finished replies and
 * matches them to pending_ by id. It records whether the service was reached and routes each reply
 * through answer to a handler for its kind, which informs the store or the outbox. Scores travel
 * only through the outbox, oldest first and one at a time. sendNextScore holds them back while
 * resendAt_ lies ahead and while an add or a registration is pending.
 */
#include "online/OnlineScoreService.h"

#include "appcore/Locale.h"
#include "appcore/Settings.h"
#include "data/LinkOpener.h"
#include "data/SealKey.h"
#include "online/Leaderboards.h"
#include "online/OnlineQuery.h"

#include <algorithm>
#include <thread>

namespace JX {

namespace {

// Accepted means a 2xx status on a reply that arrived whole, so a 200 cut short is not accepted.
bool isAccepted(const OnlineWorker::Reply& reply)
{
    return reply.complete && reply.status >= 200 && reply.status < 300;
}

// No answer from the service itself: nothing came, or it was busy or failing.
bool isUnreached(const OnlineWorker::Reply& reply)
{
    // Status 0 is the worker's mark for no reply. Statuses such as 400, 403 or 409 count as
    // reached.
    return reply.status == 0 || reply.status == 408 || reply.status == 429 || reply.status >= 500;
}

bool saysUnknownPlayer(const OnlineWorker::Reply& reply)
{
    // A 400 means an unknown player only when its body carries the message as an attribute value,
    // value="unknown player". Any other 400 is left to the caller.
    return reply.status == 400
        && reply.body.find(std::string("value=\"") + OnlineScoreService::unknownPlayerMessage + "\"")
        != std::string::npos;
}

// The refusal of a name that looks like another player's.
bool saysNameTaken(const OnlineWorker::Reply& reply)
{
    // Both the 403 status and the quoted message must match; a 403 without that message gives
    // Refused below.
    return reply.status == 403
        && reply.body.find(std::string("value=\"") + OnlineScoreService::nameTakenMessage + "\"") != std::string::npos;
}

Leaderboards::SignInFailure registrationFailure(const OnlineWorker::Reply& reply)
{
    using Failure = Leaderboards::SignInFailure;
    // Being unreached is checked first, so a 503 whose body mentions the name still reads as
    // Unreachable.
    if (isUnreached(reply))
        return Failure::Unreachable;
    return saysNameTaken(reply) ? Failure::NameTaken : Failure::Refused;
}

} // namespace

OnlineScoreService::OnlineScoreService(Settings& settings, Locale& texts, const WebAccess::Limits& limits)
    : settings_(settings)
    , texts_(texts)
    , worker_(limits)
{
    // Both settings are registered here, before any request reads them through settings_.get.
    settings_.registerKey(hostSetting, defaultHost);
    settings_.registerKey(keySetting, SealKey::defaultQueryKey);
}

const TString& OnlineScoreService::host() const
{
    return settings_.get(hostSetting);
}

double OnlineScoreService::clockSeconds()
{
    // Seconds from the steady clock's unspecified epoch. Only differences matter, such as now_
    // against resendAt_.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool OnlineScoreService::isConfigured() const
{
    return isValidOnlineHost(host().c_str());
}

bool OnlineScoreService::reachable() const
{
    return WebAccess::IsOnline(host().c_str());
}

uint64_t OnlineScoreService::submit(const char* command, uint32_t salt)
{
    // An unusable host setting stops every request here, before anything reaches the worker.
    if (!isConfigured())
        return 0;
    const TString package = onlinePackage(command, salt, settings_.get(keySetting).c_str());
    if (package.empty())
        return 0;
    // The worker answers 0 once it is stopped, so 0 here covers every way a request could not be
    // handed over.
    return worker_.submit(onlineQueryUrl(host().c_str(), package).c_str());
}

bool OnlineScoreService::busyWith(Kind kind) const
{
    return std::any_of(pending_.begin(), pending_.end(), [kind](const Pending& p) { return p.kind == kind; });
}

void OnlineScoreService::registerPlayer(Leaderboards& store)
{
    TString command;
    // Both values are escaped so that an '&' in a name cannot add a parameter: "A&B" is sent as
    // "A%26B".
    command.format("cmd=register&mail=%s&name=%s", onlineEscaped(store.playerMail().c_str()).c_str(),
        onlineEscaped(store.playerName().c_str()).c_str());
    const uint64_t id = submit(command.c_str(), freshPackageSalt());
    // A registration that cannot even be handed over is answered at once as unreachable, and
    // nothing is left pending.
    if (id == 0) {
        store.RegistrationAnswered(false, Leaderboards::SignInFailure::Unreachable);
        return;
    }
    Pending request;
    request.id = id;
    request.kind = Kind::Register;
    pending_.push_back(request);
}

void OnlineScoreService::sendScore(
    Leaderboards& store, const Leaderboard_Table& table, Leaderboard_Score score, uint32_t salt)
{
    OutboxEntry entry;
    entry.board = table.onlineName();
    entry.score = score.bits;
    // Salt 0 means the caller has none, so a fresh one is drawn. The salt is stored with the
    // entry, so every resend of this score reuses it and a repeat can come back as 409.
    entry.salt = salt != 0 ? salt : freshPackageSalt();
    entry.mail = store.playerMail();
    // When the outbox refuses the entry, nothing is saved or sent.
    if (!outbox_.add(entry))
        return;
    outbox_.Save();
    sendNextScore();
}

void OnlineScoreService::sendNextScore()
{
    // Only one add is on its way at a time, and none while a registration runs. A score sent again
    // after registering again therefore waits for that registration's reply.
    if (outbox_.empty() || now_ < resendAt_ || busyWith(Kind::Add) || busyWith(Kind::Register))
        return;
    // The oldest entry stays at the front until dropScore removes it, so a failure leaves it there
    // for the next try.
    const OutboxEntry& entry = outbox_.front();
    TString command;
    command.format("cmd=add&leaderboard=%s&score=%llu&mail=%s", onlineEscaped(entry.board.c_str()).c_str(),
        static_cast<unsigned long long>(entry.score), onlineEscaped(entry.mail.c_str()).c_str());
    const uint64_t id = submit(command.c_str(), entry.salt);
    // A package that could not be handed over backs off for the same minute as a failed reply.
    if (id == 0) {
        resendAt_ = now_ + resendSeconds;
        return;
    }
    Pending request;
    request.id = id;
    request.kind = Kind::Add;
    request.salt = entry.salt;
    request.mail = entry.mail;
    pending_.push_back(request);
}

void OnlineScoreService::Fetch(Leaderboards& store, Leaderboard_Table& table)
{
    // A fetch asked for while a reply is read (from a callback of the store) waits for the next frame.
    if (answering_ || !store.IsRegistered() || table.onlineName().empty()
        || table.onlineStatus() == Leaderboard_Table::Online_Loading)
        return;
    const int range = store.timeRange();
    // The local range is sent as 1, and every other range is sent as its own value.
    const unsigned sentRange = range == Leaderboards::TimeRange_Local ? 1u : static_cast<unsigned>(range);
    TString command;
    command.format("cmd=xml&leaderboard=%s&start=1&count=25&timerange=%u&mail=%s",
        onlineEscaped(table.onlineName().c_str()).c_str(), sentRange,
        onlineEscaped(store.playerMail().c_str()).c_str());
    const uint64_t id = submit(command.c_str(), freshPackageSalt());
    // The table shows a failure at once when the request never left. It reads as loading only once
    // the request was handed over.
    if (id == 0) {
        table.setOnlineStatus(Leaderboard_Table::Online_Failed);
        return;
    }
    table.setOnlineStatus(Leaderboard_Table::Online_Loading);
    Pending request;
    request.id = id;
    request.kind = Kind::Fetch;
    request.table = &table;
    // The generation at sending time lets answerFetch ignore a reply meant for a range or screen
    // that has since been replaced.
    request.generation = table.onlineGeneration();
    pending_.push_back(request);
}

void OnlineScoreService::Update(Leaderboards& store, double now)
{
    now_ = now;
    OnlineWorker::Reply reply;
    // Replies whose id is not pending, such as those arriving after Shutdown cleared the list, are
    // taken and discarded.
    while (worker_.take(reply)) {
        const auto found = std::find_if(
            pending_.begin(), pending_.end(), [&reply](const Pending& p) { return p.id == reply.id; });
        if (found == pending_.end())
            continue;
        // The request is copied and erased before answering. A handler then sees in pending_ only
        // newer requests of the same kind, which is what answerRegister's busyWith check relies
        // on.
        const Pending request = *found;
        pending_.erase(found);
        // answered_ and reached_ are set for every reply, whatever its kind, so link reflects the
        // last finished request.
        answered_ = true;
        reached_ = !isUnreached(reply);
        answer(store, request, reply);
    }
    // Sending is tried every frame, and sendNextScore itself checks resendAt_ and the pending
    // requests.
    sendNextScore();
}

void OnlineScoreService::makeContact(Leaderboards& store)
{
    // contactAsked_ makes this a single attempt even when the fetch fails. An earlier answer or a
    // pending request already settles whether the service is reachable.
    if (contactAsked_ || answered_ || !pending_.empty() || store.signInState() != Leaderboards::SignIn::On)
        return;
    contactAsked_ = true;
    // A fetch, as the mode information's online tab makes: it changes nothing on the server.
    for (size_t i = 0; i < store.tableCount() && pending_.empty(); ++i)
        if (!store.tableAt(i)->onlineName().empty())
            Fetch(store, *store.tableAt(i));
    // Fetch can skip a table or fail to hand it over, so the loop above goes on until one request
    // is pending. When none was, the link reads offline.
    if (pending_.empty()) {
        // Nothing could be asked: as good as no answer.
        answered_ = true;
        reached_ = false;
    }
}

void OnlineScoreService::answer(Leaderboards& store, const Pending& request, const OnlineWorker::Reply& reply)
{
    switch (request.kind) {
    case Kind::Register:
        answerRegister(store, reply);
        break;
    case Kind::Add:
        answerAdd(store, request, reply);
        break;
    case Kind::Fetch:
        answerFetch(store, request, reply);
        break;
    }
}

void OnlineScoreService::answerRegister(Leaderboards& store, const OnlineWorker::Reply& reply)
{
    // A newer registration (the player changed the name or mail meanwhile) decides.
    if (busyWith(Kind::Register))
        return;
    // A registration counts only when the reply is accepted and the store can read it. A 2xx with
    // an unreadable body goes through registrationFailure and comes out as Refused.
    if (isAccepted(reply) && store.ParseReply(reply.body.c_str()))
        store.RegistrationAnswered(true, Leaderboards::SignInFailure::None);
    else
        store.RegistrationAnswered(false, registrationFailure(reply));
}

void OnlineScoreService::dropScore(const Pending& request)
{
    // Entries are matched by both salt and mail, so an entry with the same salt but another mail
    // stays queued.
    outbox_.remove(request.salt, request.mail);
    outbox_.Save();
    // The resend marker leaves together with the score, so the list keeps no salts of scores
    // already dropped.
    std::erase(resentAfterRegistering_, request.salt);
}

void OnlineScoreService::answerAdd(Leaderboards& store, const Pending& request, const OnlineWorker::Reply& reply)
{
    // Stored now (a whole reply: a reply cut short may come from anything on the way), or
    // stored before (a resend the service has seen: 409).
    if (isAccepted(reply) || reply.status == 409) {
        dropScore(request);
        return;
    }
    if (saysUnknownPlayer(reply)) {
        // The service lost the player (a new database, another host): register
        // again and send the score once more; a second refusal drops it.
        const bool again = std::find(resentAfterRegistering_.begin(), resentAfterRegistering_.end(), request.salt)
            != resentAfterRegistering_.end();
        // A score earned under a mail other than the store's current one is dropped rather than
        // sent again after registering again.
        if (again || !store.playerMail().equals(request.mail)) {
            dropScore(request);
            return;
        }
        // The score stays in the outbox, and sendNextScore sends it again with the same salt.
        resentAfterRegistering_.push_back(request.salt);
        store.Reregister();
        return;
    }
    if (reply.status == 400) {
        // Refused as malformed: the same package would be refused for ever.
        dropScore(request);
        return;
    }
    // Any other answer, such as a timeout or a 5xx, keeps the score and holds sending back. A
    // failure at now 100.0 allows the next try from 160.0.
    resendAt_ = now_ + resendSeconds;
}

void OnlineScoreService::answerFetch(Leaderboards& store, const Pending& request, const OnlineWorker::Reply& reply)
{
    Leaderboard_Table& table = *request.table;
    // Asked for a range or a screen that is gone: dropped.
    if (table.onlineGeneration() != request.generation || table.onlineStatus() != Leaderboard_Table::Online_Loading)
        return;
    // While the store parses this reply, Fetch calls it makes return without sending, and they can
    // be made again on a later frame.
    answering_ = true;
    const bool read = isAccepted(reply) && store.ParseReply(reply.body.c_str());
    answering_ = false;
    // When the generation changed during parsing, the status is left to the newer request.
    if (table.onlineGeneration() == request.generation)
        table.setOnlineStatus(read ? Leaderboard_Table::Online_Loaded : Leaderboard_Table::Online_Failed);
}

void OnlineScoreService::LoadOutbox()
{
    if (outboxLoaded_)
        return;
    outboxLoaded_ = true;
    outbox_.Load();
    // Clearing resendAt_ lets the loaded scores go out on the next Update, even when a failure had
    // set a back-off before.
    resendAt_ = 0.0;
}

bool OnlineScoreService::Shutdown()
{
    // Pending requests are forgotten first, so no later reply is matched to them. Unsent scores
    // remain in the saved outbox.
    pending_.clear();
    return worker_.stop(quitWait);
}

bool OnlineScoreService::Settle(Leaderboards& store, std::chrono::milliseconds limit)
{
    // Update gets the real clock, so back-offs still apply. With a failure backing off, Settle can
    // return true while scores still wait in the outbox.
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        Update(store, clockSeconds());
        if (worker_.inFlight() == 0)
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

double OnlineScoreService::longestNetworkWait() const
{
    // The worst of the worker's hand-overs and of any blocking WebAccess open in the process.
    return std::max(worker_.longestHandOver(), WebAccess::LongestBlockingOpen());
}

uint64_t OnlineScoreService::blockingRequests() const
{
    return WebAccess::BlockingOpens();
}

OnlineScoreService::Link OnlineScoreService::link(const Leaderboards& store) const
{
    switch (store.signInState()) {
    case Leaderboards::SignIn::SigningIn:
        return Link::SigningIn;
    case Leaderboards::SignIn::On:
        // While signed in, the last finished request decides. reached_ starts true, so before any
        // reply the link reads online.
        return reached_ ? Link::Online : Link::Offline;
    default:
        return Link::Offline;
    }
}

void OnlineScoreService::ShowOnlineTable(const Leaderboard_Table& table)
{
    // Without a usable host no page is opened. The css name comes from the texts and is left off
    // the address when it is empty.
    if (!isConfigured())
        return;
    LinkOpener::current().open(
        onlinePageUrl(host().c_str(), table.onlineName().c_str(), texts_.textOf(cssTextKey).c_str()));
}

} // namespace JX
