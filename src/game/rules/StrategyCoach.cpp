/*
 * Caches the hold advisor's advice per decision. consider builds the table's hand and asks the
 * advisor only when the cards or the draw count changed. judge rates a hold against that advice
 * and adds it to the tally. use and forget clear the decision, so the next consider asks again.
 * write_hold turns a hold bitmask into card names.
 */
#include "game/rules/StrategyCoach.h"

namespace Tolvik {

namespace {

bool same_cards(const Hand& a, const Hand& b)
{
    for (size_t i = 0; i < hand_size; ++i)
        if (a[i].rank != b[i].rank || a[i].suit != b[i].suit)
            return false;
    return true;
}

// Every card a reel has used in this hand (each card shown is marked on every reel), less the
// cards on the table.
CardSet dead_cards(ConstSlotRow reels, const Hand& table)
{
    CardSet dead = 0;
    // Only reel 0's marks are read, and any nonzero mark counts as used.
    for (unsigned number = 0; number < deck_cards; ++number)
        if (reels[0].used(numbered_card(number)) != 0)
            dead |= card_bit(number);
    // The table's own cards are taken back out, and cards with a negative number are skipped.
    for (const Card& card : table)
        if (const int number = card_number(card); number >= 0)
            dead &= ~card_bit(static_cast<unsigned>(number));
    return dead;
}

} // namespace

void StrategyCoach::use(const HoldAdvisor* advisor)
{
    advisor_ = advisor;
    forget();
}

void StrategyCoach::consider(ConstSlotRow reels, unsigned draws)
{
    const Hand table = row_targets(reels);
    // forget sets draws_ to 0, so the first consider after it never passes this check.
    if (draws == draws_ && same_cards(table, cards_))
        return;
    cards_ = table;
    draws_ = draws;
    // advice_count_ moves on even when there is no advisor.
    advice_ = advisor_ ? advisor_->advise(table, draws, dead_cards(reels, table)) : HoldAdvice();
    ++advice_count_;
}

void StrategyCoach::forget()
{
    draws_ = 0;
    advice_.valid = false;
}

CoachVerdict StrategyCoach::judge(unsigned held, bool count)
{
    // Without valid advice the verdict stays unjudged and the tally is untouched.
    if (!advice_.valid)
        return {};
    const CoachVerdict verdict {.judged = true, .best = advice_.best(), .cost = advice_.cost(held)};
    if (count) {
        if (verdict.right()) {
            ++tally_.right;
        } else {
            ++tally_.wrong;
            tally_.cost += verdict.cost;
        }
    }
    return verdict;
}

void write_hold(JX::TString& out, const Hand& cards, unsigned hold)
{
    static constexpr const char* ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    // By suit: clubs, spades, hearts, diamonds.
    static constexpr const char* suits[] = {"\u2663", "\u2660", "\u2665", "\u2666"};
    out.clear();
    for (size_t i = 0; i < hand_size; ++i) {
        const int number = card_number(cards[i]);
        // Bit i of hold stands for reel i; hold 0b00101 names the cards of reels 0 and 2.
        if ((hold & (1u << i)) == 0 || number < 0)
            continue;
        if (!out.empty())
            out.append(' ');
        // Numbers run rank first: number / 4 picks the rank and number % 4 the suit, so 49 gives
        // "A" with suits[1].
        out.append(ranks[number / 4]).append(suits[number % 4]);
    }
}

} // namespace Tolvik
