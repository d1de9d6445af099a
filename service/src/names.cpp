#include "names.h"

#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <unicode/utf8.h>

#include <memory>
#include <stdexcept>

namespace voyalo {
namespace {

struct CheckerDeleter {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// Set up once; ICU allows checks on one checker from many threads once it is set up.
const USpoofChecker* checker() {
    static const std::unique_ptr<USpoofChecker, CheckerDeleter> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, CheckerDeleter> made(uspoof_open(&status));
        // Identifier characters as UTS 39 recommends them, and the printable ASCII that names have always
        // held (spaces, punctuation).
        // (The recommended set is frozen, and so would be a copy of it: its members are added instead.)
        icu::UnicodeSet allowed;
        allowed.addAll(*uspoof_getRecommendedUnicodeSet(&status));
        allowed.add(0x20, 0x7E);
        allowed.freeze();
        uspoof_setAllowedUnicodeSet(made.get(), &allowed, &status);
        uspoof_setChecks(made.get(), USPOOF_RESTRICTION_LEVEL | USPOOF_MIXED_NUMBERS | USPOOF_INVISIBLE,
                         &status);
        // Latin with one other script, as long as it is not Cyrillic or Greek (which look like it).
        uspoof_setRestrictionLevel(made.get(), USPOOF_MODERATELY_RESTRICTIVE);
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("the name checker cannot be set up: ") +
                                     u_errorName(status));
        return made;
    }();
    return instance.get();
}

const icu::UnicodeSet& allowedCharacters() {
    static const icu::UnicodeSet set = [] {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeSet made;
        made.addAll(*uspoof_getAllowedUnicodeSet(checker(), &status));
        made.freeze();
        return made;
    }();
    return set;
}

// Characters drawn blank that are neither white space nor default-ignorable, so Unicode's own
// properties do not tell them apart from visible ones.
bool blankLooking(UChar32 c) {
    return c == 0x2800 /* Braille pattern blank */ || c == 0x3164 || c == 0xFFA0 || c == 0x115F ||
           c == 0x1160 /* Hangul fillers */ || c == 0x2062 || c == 0x2063 || c == 0x2064 || c == 0x180E;
}

} // namespace

std::string lookAlikeProblem(const std::string& name) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
    bool letterOrDigit = false;
    bool ordinary = true;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        if (blankLooking(c))
            return "Username must not contain blank-looking characters.";
        letterOrDigit = letterOrDigit || u_isalpha(c) || u_isdigit(c);
        ordinary = ordinary && allowedCharacters().contains(c);
    }
    if (!letterOrDigit)
        return "Username must contain a letter or a digit.";
    if (!ordinary)
        return "Username must be written in ordinary letters and digits (no fullwidth, mathematical or "
               "symbol characters).";
    UErrorCode status = U_ZERO_ERROR;
    const int32_t result = uspoof_check2UnicodeString(checker(), text, nullptr, &status);
    if (U_FAILURE(status))
        return "Username could not be checked.";
    if (result & USPOOF_RESTRICTION_LEVEL)
        return "Username must not mix letters of scripts that look alike (such as Latin with Cyrillic or "
               "Greek).";
    if (result & USPOOF_MIXED_NUMBERS)
        return "Username must not mix digits of different scripts.";
    if (result & USPOOF_INVISIBLE)
        return "Username must not repeat a combining mark.";
    return {};
}

std::string nameSkeleton(const std::string& name) {
    // Skeleton, case folded, skeleton again: "АТОМ" in Greek capitals is taken for "atom" as "ATOM" is.
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString first;
    uspoof_getSkeletonUnicodeString(checker(), 0, icu::UnicodeString::fromUTF8(name), first, &status);
    first.foldCase();
    icu::UnicodeString second;
    uspoof_getSkeletonUnicodeString(checker(), 0, first, second, &status);
    if (U_FAILURE(status))
        return name;
    std::string out;
    second.toUTF8String(out);
    // Runs of spaces and the ends do not count, as for the name's key.
    std::string collapsed;
    for (const char c : out) {
        if (c == ' ' && (collapsed.empty() || collapsed.back() == ' '))
            continue;
        collapsed += c;
    }
    while (!collapsed.empty() && collapsed.back() == ' ')
        collapsed.pop_back();
    return collapsed;
}

} // namespace voyalo
