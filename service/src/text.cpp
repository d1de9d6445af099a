/*
 * Turns user names into a cleaned form and a comparison key, using ICU. A given name is checked as
 * UTF-8, normalised, trimmed and then searched for refused characters, stopping at the first
 * problem. A stored name skips those checks, but both paths end in the same key routine, so their
 * keys can be compared.
 */
#include "text.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace voyalo {
namespace {

// Falls back to the text as it came when ICU reports an error; callers get no failure signal.
icu::UnicodeString normalised(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return text;
    icu::UnicodeString out = nfc->normalize(text, status);
    return U_FAILURE(status) ? text : out;
}

std::string keyOf(icu::UnicodeString text) {
    text.foldCase(U_FOLD_CASE_DEFAULT);
    // Case folding can undo NFC, so normalising has to follow it.
    text = normalised(text);
    std::string folded;
    normalised(text).toUTF8String(folded);
    // One space stands for any run of them.
    std::string key;
    for (const char c : folded) {
        // Comparing single bytes works because 0x20 never occurs inside a multi-byte UTF-8
        // sequence.
        if (c == ' ' && !key.empty() && key.back() == ' ')
            continue;
        key += c;
    }
    return key;
}

bool invisibleOrControl(UChar32 c) {
    switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_UNASSIGNED:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
        return true;
    default:
        // Catches characters whose category alone would pass, such as U+3164, a letter that shows
        // as blank.
        return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    }
}

} // namespace

UsernameForm usernameForm(std::string_view given) {
    UsernameForm form;
    // Validate UTF-8 first: ICU would replace a bad sequence silently.
    UChar32 c = 0;
    for (int32_t i = 0, length = static_cast<int32_t>(given.size()); i < length;) {
        U8_NEXT(given.data(), i, length, c);
        if (c < 0) {
            form.problem = "Username must be valid UTF-8.";
            return form;
        }
    }
    icu::UnicodeString text = normalised(
        icu::UnicodeString::fromUTF8(icu::StringPiece(given.data(), static_cast<int32_t>(given.size()))));
    // Trim white space of every kind at both ends.
    int32_t start = 0;
    int32_t end = text.length();
    while (start < end && u_isUWhiteSpace(text.char32At(start)))
        start = text.moveIndex32(start, 1);
    while (end > start && u_isUWhiteSpace(text.char32At(text.moveIndex32(end, -1))))
        end = text.moveIndex32(end, -1);
    text = icu::UnicodeString(text, start, end - start);
    // Runs after the trim, so a tab at either end is dropped while one between words is refused as
    // a control character. A name of white space alone passes, with name and key empty and no
    // problem set.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 ch = text.char32At(i);
        if (invisibleOrControl(ch)) {
            form.problem = "Username must not contain control or invisible characters.";
            return form;
        }
        if (ch != ' ' && u_isUWhiteSpace(ch)) {
            form.problem = "Username may only hold plain spaces between words.";
            return form;
        }
    }
    text.toUTF8String(form.name);
    form.key = keyOf(text);
    return form;
}

std::string usernameKey(const std::string& stored) {
    // Malformed bytes become U+FFFD here instead of causing a refusal.
    icu::UnicodeString text = normalised(icu::UnicodeString::fromUTF8(stored));
    std::string trimmedName;
    text.trim().toUTF8String(trimmedName);
    return keyOf(icu::UnicodeString::fromUTF8(trimmedName));
}

} // namespace voyalo
