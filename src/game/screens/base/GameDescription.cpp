/*
 * Builds one line of text about the live game: mode, cash, bet, win, both multipliers, level and
 * frustration. When the current state is the poker table, it adds the draws left, the phase, each
 * reel's target card, the hand's rank, the winning flag and the lamp marks.
 */
#include "game/screens/base/GameDescription.h"

#include "app/GameManager.h"
#include "game/rules/GameplayController.h"
#include "game/screens/poker/Poker.h"

#include <cinttypes>
#include <cstdio>

namespace Tolvik {

namespace {

void append_table(const PokerRules& rules, JX::TString& out)
{
    JX::TString part;
    part.format(" draws %u phase %u cards", rules.draws_left(), static_cast<unsigned>(rules.phase()));
    out.append(part.c_str());
    char card[4];
    const ConstSlotRow reels = rules.reels();
    for (size_t i = 0; i < hand_size; ++i) {
        write_card(reels[i].target(), card);
        out.append(" ");
        out.append(card);
    }
    const HandEvaluation& hand = rules.hand();
    // The extra zero byte ends the marks as a string.
    char marks[hand_size + 1] = {};
    for (size_t i = 0; i < hand_size; ++i)
        marks[i] = rules.lamps()[i] ? '1' : '0';
    part.format(" rank %d winning %d marks %s", hand.rank, hand.winning ? 1 : 0, marks);
    out.append(part.c_str());
}

} // namespace

// Writes at most three characters and a terminator: "--" for a blank card, "LK" for a lucky one,
// otherwise the rank and then the suit letter; a numeric rank 7 of suit 2 gives "7H". The rank is
// taken modulo 20 so that it never needs more than two digits.
void write_card(const Card& card, char out[4])
{
    if (card.is_blank()) {
        std::snprintf(out, 4, "--");
        return;
    }
    if (card.is_lucky()) {
        std::snprintf(out, 4, "LK");
        return;
    }
    static constexpr char suits[] = "CSHD";
    static constexpr const char* faces[] = {"J", "Q", "K", "A"};
    const char suit = card.suit >= 0 && card.suit < 4 ? suits[card.suit] : '?';
    if (card.rank >= rank_jack && card.rank <= rank_ace)
        std::snprintf(out, 4, "%s%c", faces[card.rank - rank_jack], suit);
    else
        std::snprintf(out, 4, "%u%c", static_cast<unsigned>(card.rank) % 20u, suit);
}

void describe_game(JX::TString& out)
{
    GameplayController& game = GameplayController::live();
    const GameplayRecord& record = game.game();
    out.format("game mode %d cash %" PRId64 " bet %" PRId64 " win %" PRId64 " mult1 %" PRId64 " mult2 %" PRId64
               " level %u frust %.4f",
        game.current_mode(), record.cash, record.bet, game.win_sum(), record.multiplier, record.multiplier2,
        game.experience(), static_cast<double>(game.frustration()));
    JX::GameManager* manager = JX::GameManager::Instance();
    // Without a game manager, only the game part of the line is written.
    if (!manager)
        return;
    // Table details are added only while the current state is a poker table.
    if (const auto* table = dynamic_cast<const Poker*>(manager->GetStates().Current()))
        append_table(table->rules(), out);
}

} // namespace Tolvik
