/*
 * Reduces UTF-8 text to a plain form in which search strings can be compared byte by byte, and
 * offers a few small input checks. foldForSearch pulls code points out one at a time with
 * decodeOne, maps each through foldOne and joins the pieces; splitWords then cuts that result at
 * its spaces. hasControlCharacter uses the same decoder, while codePointCount and trimmed look at
 * bytes only. The functions keep no state between calls and share only constant tables.
 */
#include "search_folding.h"

#include <cstdint>
#include <optional>

namespace voyalo {
namespace {

// Decodes one UTF-8 sequence at `pos`; advances `pos`. Returns nothing for an invalid sequence (one byte
// is consumed then).
std::optional<char32_t> decodeOne(std::string_view s, std::size_t& pos) {
    // The caller must ensure pos < s.size(). The cast matters where char is signed: a byte such as
    // 0xC3 would be negative and pass for ASCII below.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return std::nullopt;
    }
    // pos + extra is the index of the last byte needed, so a sequence cut off by the end of the
    // text is rejected before any read past it.
    if (pos + extra >= s.size()) {
        ++pos;
        return std::nullopt;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: in E2 41 the letter A survives.
            ++pos;
            return std::nullopt;
        }
        // Each continuation byte adds six bits: for C3 A9, cp starts as 3 and becomes (3 << 6) |
        // 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past the Unicode range. C0 AF, for instance,
    // yields 0x2F, which is below the two-byte minimum of 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return std::nullopt;
    }
    pos += extra + 1;
    return cp;
}

// Reverse of decodeOne. It checks nothing itself and relies on cp being a valid code point, as
// decodeOne's results are.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Base letters of U+00C0..U+00FF; '*' marks the entries handled apart, ' ' the two signs (× and ÷).
constexpr std::string_view latin1Bases = "aaaaaa*ceeeeiiiidnooooo ouuuuy**aaaaaa*ceeeeiiiidnooooo ouuuuy*y";
// Base letters of U+0100..U+017F; '*' marks the ligatures handled apart.
constexpr std::string_view latinExtendedABases = "aaaaaa"
                                                 "cccccccc"
                                                 "dddd"
                                                 "eeeeeeeeee"
                                                 "gggggggg"
                                                 "hhhh"
                                                 "iiiiiiiiii"
                                                 "**"
                                                 "jj"
                                                 "kkk"
                                                 "llllllllll"
                                                 "nnnnnnnnn"
                                                 "oooooo"
                                                 "**"
                                                 "rrrrrr"
                                                 "ssssssss"
                                                 "tttttt"
                                                 "uuuuuuuuuuuu"
                                                 "ww"
                                                 "yyy"
                                                 "zzzzzz"
                                                 "s";
// The tables are indexed by offset from the first code point of their range, so one missing or
// extra letter would shift all later entries. The size check catches that at compile time, but not
// two swapped letters.
static_assert(latin1Bases.size() == 0x40);
static_assert(latinExtendedABases.size() == 0x80);

// Folded form of one code point: a text of lower-case letters or digits, "" to drop it (combining
// marks), or " " for a separator.
std::string foldOne(char32_t cp) {
    if (cp < 0x80) {
        const char c = static_cast<char>(cp);
        if (c >= 'A' && c <= 'Z')
            return std::string(1, static_cast<char>(c - 'A' + 'a'));
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            return std::string(1, c);
        return " ";
    }
    // Empty rather than a space, so that an "e" followed by U+0301 folds to "e" and the word is
    // not split.
    if (cp >= 0x300 && cp <= 0x36F)
        return "";
    if (cp >= 0xC0 && cp <= 0xFF) {
        // These letters fold to two characters, which a table with one character per entry can't
        // hold. They must be caught before the lookup, or the '*' placeholder would end up in the
        // result.
        switch (cp) {
        case 0xC6:
        case 0xE6:
            return "ae";
        case 0xDE:
        case 0xFE:
            return "th";
        case 0xDF:
            return "ss";
        default:
            break;
        }
        const char base = latin1Bases[cp - 0xC0];
        return std::string(1, base);
    }
    if (cp >= 0x100 && cp <= 0x17F) {
        switch (cp) {
        case 0x132:
        case 0x133:
            return "ij";
        case 0x152:
        case 0x153:
            return "oe";
        default:
            break;
        }
        return std::string(1, latinExtendedABases[cp - 0x100]);
    }
    // Spaces and punctuation of the general punctuation block (dashes, quotes, no-break spaces).
    if (cp == 0xA0 || (cp >= 0x2000 && cp <= 0x206F) || (cp >= 0x80 && cp < 0xC0))
        return " ";
    std::string kept;
    appendUtf8(kept, cp);
    return kept;
}

} // namespace

std::string foldForSearch(std::string_view text) {
    std::string out;
    // Enough for the whole result, since no code point folds to more bytes than it took in the
    // input.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto cp = decodeOne(text, pos);
        const std::string piece = cp ? foldOne(*cp) : std::string(" ");
        if (piece == " ") {
            // Adds a space only after a non-space, which drops leading separators and merges runs:
            // " a - b" becomes "a b".
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += piece;
        }
    }
    // At most one trailing space can exist here, so a single pop is enough.
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::vector<std::string> splitWords(std::string_view folded) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < folded.size()) {
        const auto end = folded.find(' ', start);
        const auto stop = end == std::string_view::npos ? folded.size() : end;
        // Skips the empty piece between adjacent spaces, so text that was not folded first yields
        // no empty words either.
        if (stop > start)
            words.emplace_back(folded.substr(start, stop - start));
        // After the last word stop equals the size, so start moves past the end and the loop
        // finishes.
        start = stop + 1;
    }
    return words;
}

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        // Counts every byte that doesn't have the form 10xxxxxx, so "é" (C3 A9) counts once. The
        // sequences are not validated.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

bool hasControlCharacter(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto cp = decodeOne(text, pos);
        // Decoding is needed because C1 controls take two bytes in UTF-8, such as C2 85 for
        // U+0085. Invalid sequences are passed over, not reported.
        if (cp && (*cp < 0x20 || (*cp >= 0x7F && *cp < 0xA0)))
            return true;
    }
    return false;
}

// The result is a view into the caller's text, so it must not outlive that storage.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

} // namespace voyalo
