/*
 * Encodes and decodes base64 through one pair of routines that take the alphabet as a parameter,
 * so the standard and URL forms differ only in the table passed. Encoding packs each three bytes
 * into a 24-bit group and splits it into four 6-bit indexes. Decoding reverses this with a linear
 * alphabet search, writing into a local string that replaces out only on success.
 */
#include "data/Base64.h"

#include <cstdint>
#include <utility>

namespace JX {

namespace {

constexpr char standardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char urlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int notInAlphabet = -1;

TString encode(const void* bytes, size_t size, const char* alphabet)
{
    const auto* in = static_cast<const uint8_t*>(bytes);
    TString out;
    // Four output characters per started group of three: 4 bytes reserve (4+2)/3*4 = 8 characters,
    // and reserve adds room for the NUL.
    if (!out.reserve((size + 2) / 3 * 4))
        return out;
    char* o = out.buffer();
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t group = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        *o++ = alphabet[group >> 18];
        *o++ = alphabet[(group >> 12) & 63];
        *o++ = alphabet[(group >> 6) & 63];
        *o++ = alphabet[group & 63];
    }
    // One leftover byte gives two characters and "==", two give three and "=": the single byte 'M'
    // encodes as "TQ==".
    if (const size_t rest = size - i) {
        const uint32_t group = uint32_t(in[i]) << 16 | (rest == 2 ? uint32_t(in[i + 1]) << 8 : 0);
        *o++ = alphabet[group >> 18];
        *o++ = alphabet[(group >> 12) & 63];
        *o++ = rest == 2 ? alphabet[(group >> 6) & 63] : '=';
        *o++ = '=';
    }
    out.setLength(static_cast<size_t>(o - out.buffer()));
    return out;
}

int valueOf(char c, const char* alphabet)
{
    for (int v = 0; v < 64; ++v)
        if (alphabet[v] == c)
            return v;
    return notInAlphabet;
}

bool decode(const char* text, size_t length, TString& out, const char* alphabet)
{
    // Only padded text is accepted: a length that is not a multiple of 4 fails, as unpadded URL
    // base64 would.
    if (length % 4 != 0)
        return false;
    size_t padding = 0;
    // At most two trailing '=' count as padding; an '=' anywhere else fails the alphabet lookup
    // below.
    while (padding < 2 && padding < length && text[length - 1 - padding] == '=')
        ++padding;
    TString bytes;
    // For example, 8 characters with one '=' give 8/4*3-1 = 5 bytes; empty text needs no reserve
    // and decodes to an empty string.
    const size_t size = length / 4 * 3 - padding;
    if (size > 0 && !bytes.reserve(size))
        return false;
    uint32_t group = 0;
    size_t produced = 0;
    for (size_t i = 0; i < length - padding; ++i) {
        const int value = valueOf(text[i], alphabet);
        if (value == notInAlphabet)
            return false;
        group = group << 6 | static_cast<uint32_t>(value);
        if (i % 4 == 3) {
            bytes.buffer()[produced++] = static_cast<char>(group >> 16);
            bytes.buffer()[produced++] = static_cast<char>(group >> 8);
            bytes.buffer()[produced++] = static_cast<char>(group);
            group = 0;
        }
    }
    // The padded last group: two characters give one byte, three give two.
    if (padding == 2) {
        bytes.buffer()[produced++] = static_cast<char>(group >> 4);
    } else if (padding == 1) {
        // Three characters leave 18 bits: "TWE=" gives group 79236, whose byte at shift 10 is 77
        // ('M') and whose low byte at shift 2 is 0x61 ('a').
        bytes.buffer()[produced++] = static_cast<char>(group >> 10);
        bytes.buffer()[produced++] = static_cast<char>(group >> 2);
    }
    bytes.setLength(produced);
    // Out is replaced only here, so every earlier failure leaves it unchanged.
    out = std::move(bytes);
    return true;
}

} // namespace

TString base64Encode(const void* bytes, size_t size)
{
    return encode(bytes, size, standardAlphabet);
}

TString base64UrlEncode(const void* bytes, size_t size)
{
    return encode(bytes, size, urlAlphabet);
}

bool base64Decode(const char* text, size_t length, TString& out)
{
    return decode(text, length, out, standardAlphabet);
}

bool base64UrlDecode(const char* text, size_t length, TString& out)
{
    return decode(text, length, out, urlAlphabet);
}

} // namespace JX
