// The name hash: the 32-bit value under which every name in the engine is
// compared (XML elements, layout variables, settings keys, texts, resources).
// Pure functions, usable at compile time for switch labels; any thread.
//
// Each byte selects an entry of a 256-entry table; the first state word is
// advanced by the second (its high bits folded down by a shift of 15) and
// mixed with the entry by exclusive-or, the second
// word takes a multiply-add of itself, the byte and the new first word. The
// result is the first word. These constants are part of the data files and
// never change:
//   - the first word starts at 0x811C9DC5 and the second at 0x9E3779B9
//     (the FNV offset basis and the golden ratio, both with well-mixed bits);
//   - the multiplier 0x2C9277B5 is odd with a balanced bit pattern, so the
//     second word's update is a bijection that spreads low bits upwards;
//   - the table holds the upper halves of the first 256 outputs of the
//     SplitMix64 generator seeded with 0x546F6C76696B ("Tolvik"), which gives
//     independent-looking 32-bit words without a stored table.
#pragma once

#include <array>
#include <cstdint>

namespace JX {

namespace name_hash_detail {

constexpr uint32_t firstStart = 0x811C9DC5u;
constexpr uint32_t secondStart = 0x9E3779B9u;
constexpr uint32_t multiplier = 0x2C9277B5u;

constexpr std::array<uint32_t, 256> makeTable()
{
    std::array<uint32_t, 256> table{};
    uint64_t state = 0x546F6C76696Bull;
    for (auto& entry : table) {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        entry = static_cast<uint32_t>(z >> 32);
    }
    return table;
}

inline constexpr std::array<uint32_t, 256> table = makeTable();

struct State {
    uint32_t first = firstStart;
    uint32_t second = secondStart;

    constexpr void add(unsigned char byte)
    {
        // The second word's high bits are folded down first: a multiply only
        // carries upwards, and the low bits of the result must mix as well.
        first = (first + (second ^ (second >> 15))) ^ table[byte];
        second = second * multiplier + byte + first;
    }
};

} // namespace name_hash_detail

// Hash of the text up to its NUL, or of at most n characters when n > 0.
constexpr uint32_t nameHash(const char* text, int n = 0)
{
    name_hash_detail::State state;
    if (!text)
        return state.first;
    for (int i = 0; text[i] && (n <= 0 || i < n); ++i)
        state.add(static_cast<unsigned char>(text[i]));
    return state.first;
}

// As nameHash, with every byte folded by AND 0xDF (ASCII letters compare ignoring case).
constexpr uint32_t nameHashNoCase(const char* text, int n = 0)
{
    name_hash_detail::State state;
    if (!text)
        return state.first;
    for (int i = 0; text[i] && (n <= 0 || i < n); ++i)
        state.add(static_cast<unsigned char>(text[i]) & 0xDF);
    return state.first;
}

// Hash of a word: stops at the first byte that is <= 32 as a signed char
// (spaces, controls and every byte >= 0x80), or after n characters when n > 0.
constexpr uint32_t nameHashWord(const char* text, int n = 0)
{
    name_hash_detail::State state;
    if (!text)
        return state.first;
    for (int i = 0; static_cast<signed char>(text[i]) > 32 && (n <= 0 || i < n); ++i)
        state.add(static_cast<unsigned char>(text[i]));
    return state.first;
}

// Hash up to the terminator byte, the first byte <= 31 as a signed char, or n characters when n > 0.
constexpr uint32_t nameHashUntil(const char* text, int n, char terminator)
{
    name_hash_detail::State state;
    if (!text)
        return state.first;
    for (int i = 0; static_cast<signed char>(text[i]) > 31 && text[i] != terminator && (n <= 0 || i < n); ++i)
        state.add(static_cast<unsigned char>(text[i]));
    return state.first;
}

} // namespace JX
