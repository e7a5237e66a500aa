#include "server/PlayerName.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/uspoof.h>
#include <unicode/utf16.h>

#include <memory>
#include <vector>

namespace JX {

namespace {

// Decodes strict UTF-8 (no overlong forms, surrogates or bad bytes); false when it is not.
bool decode(std::string_view text, std::u16string& out)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    out.resize(text.size());
    u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
        static_cast<int32_t>(text.size()), &status);
    out.resize(static_cast<size_t>(length));
    return U_SUCCESS(status);
}

std::string encode(const std::u16string& text)
{
    UErrorCode status = U_ZERO_ERROR;
    std::string out(text.size() * 3, '\0');
    int32_t length = 0;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, text.data(), static_cast<int32_t>(text.size()),
        &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return out;
}

using NormalForm = const UNormalizer2* (*)(UErrorCode*);

bool normalise(NormalForm form, const std::u16string& text, std::u16string& out)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* normalizer = form(&status);
    if (U_FAILURE(status))
        return false;
    // A normal form of a string is at most four times its length.
    out.resize(text.size() * 4);
    const int32_t length = unorm2_normalize(normalizer, text.data(), static_cast<int32_t>(text.size()), out.data(),
        static_cast<int32_t>(out.size()), &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return U_SUCCESS(status);
}

bool isMark(UChar32 point)
{
    return (U_GET_GC_MASK(point) & U_GC_M_MASK) != 0;
}

// A character no name may hold: one that draws nothing or can pass for
// another (a control, a format character, a separator or blank other than the
// plain space, a default-ignorable such as U+034F or a Hangul filler, the
// blank Braille pattern), or one no font knows (unassigned, private use, a noncharacter).
bool isRefused(UChar32 point)
{
    constexpr uint32_t refusedCategories = U_GC_CC_MASK | U_GC_CF_MASK | U_GC_CS_MASK | U_GC_CO_MASK | U_GC_CN_MASK
        | U_GC_ZL_MASK | U_GC_ZP_MASK;
    constexpr UChar32 blankBraillePattern = 0x2800;
    return (U_GET_GC_MASK(point) & refusedCategories) != 0
        || (u_charType(point) == U_SPACE_SEPARATOR && point != U' ')
        || u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)
        || u_hasBinaryProperty(point, UCHAR_NONCHARACTER_CODE_POINT) || point == blankBraillePattern;
}

// Whether every character is allowed, each base carries at most
// maxCombiningMarks marks (a mark needs a base), and one character shows.
// text is decomposed, so each accent drawn counts, also one a letter has
// composed with ("\u00C1" is "A" and one mark).
bool hasAllowedCharacters(const std::u16string& text)
{
    bool visible = false;
    int marks = maxCombiningMarks + 1; // no base yet
    for (size_t i = 0; i < text.size();) {
        UChar32 point = 0;
        U16_NEXT(text.data(), i, text.size(), point);
        if (isRefused(point))
            return false;
        if (isMark(point)) {
            if (++marks > maxCombiningMarks)
                return false;
            continue;
        }
        marks = 0;
        visible |= point != U' ';
    }
    return visible;
}

struct SpoofCloser {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// One checker for every thread: ICU's checks do not change it.
const USpoofChecker* spoofChecker()
{
    static const std::unique_ptr<USpoofChecker, SpoofCloser> checker([] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* opened = uspoof_open(&status);
        return U_SUCCESS(status) ? opened : nullptr;
    }());
    return checker.get();
}

} // namespace

std::optional<std::string> normalisedPlayerName(std::string_view text)
{
    std::u16string decoded;
    std::u16string nfd;
    std::u16string nfc;
    if (text.empty() || text.size() > maxPlayerNameLength || !decode(text, decoded)
        || !normalise(unorm2_getNFDInstance, decoded, nfd) || !hasAllowedCharacters(nfd)
        || !normalise(unorm2_getNFCInstance, nfd, nfc))
        return std::nullopt;
    std::string name = encode(nfc);
    if (name.empty() || name.size() > maxPlayerNameLength)
        return std::nullopt;
    return name;
}

std::string playerNameSkeleton(std::string_view name)
{
    const USpoofChecker* checker = spoofChecker();
    if (!checker)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    std::string out(name.size() * 4 + 16, '\0');
    int32_t length = uspoof_getSkeletonUTF8(checker, 0, name.data(), static_cast<int32_t>(name.size()), out.data(),
        static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.resize(static_cast<size_t>(length));
        length = uspoof_getSkeletonUTF8(checker, 0, name.data(), static_cast<int32_t>(name.size()), out.data(),
            static_cast<int32_t>(out.size()), &status);
    }
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return out;
}

} // namespace JX
