/*
 * Replaces deprecated language codes by a binary search in a constant table, which is also handed
 * out whole as a read-only view. The lookup works on a lower-case copy of the code and gives back
 * the caller's own string when nothing matches.
 */
#include "language_code.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Must stay sorted by the first column, or the binary search misses entries. The size must equal
// the number of rows: a larger one would add empty entries at the end and break the order.
constexpr std::array<LanguageSubtagReplacement, 78> replacements{{
    {"aam", "aas"}, {"adp", "dz"},  {"asd", "snz"}, {"aue", "ktz"}, {"ayx", "nun"}, {"bgm", "bcg"},
    {"bjd", "drl"}, {"ccq", "rki"}, {"cjr", "mom"}, {"cka", "cmr"}, {"cmk", "xch"}, {"coy", "pij"},
    {"cqu", "quh"}, {"drh", "khk"}, {"drw", "prs"}, {"gav", "dev"}, {"gfx", "vaj"}, {"ggn", "gvr"},
    {"gti", "nyc"}, {"guv", "duz"}, {"hrr", "jal"}, {"ibi", "opa"}, {"ilw", "gal"}, {"in", "id"},
    {"iw", "he"},   {"jeg", "oyb"}, {"ji", "yi"},   {"jw", "jv"},   {"kgc", "tdf"}, {"kgh", "kml"},
    {"koj", "kwv"}, {"krm", "bmf"}, {"kwq", "yam"}, {"kxe", "tvd"}, {"kzj", "dtp"}, {"kzt", "dtp"},
    {"lii", "raq"}, {"lmm", "rmx"}, {"meg", "cir"}, {"mo", "ro"},   {"mst", "mry"}, {"mwj", "vaj"},
    {"myt", "mry"}, {"nad", "xny"}, {"ncp", "kdz"}, {"nns", "nbr"}, {"nnx", "ngv"}, {"nts", "pij"},
    {"oun", "vaj"}, {"pcr", "adx"}, {"pmc", "huw"}, {"pmu", "phr"}, {"ppa", "bfy"}, {"ppr", "lcq"},
    {"pry", "prt"}, {"puz", "pub"}, {"sca", "hle"}, {"skk", "oyb"}, {"tdu", "dtp"}, {"thc", "tpo"},
    {"thx", "oyb"}, {"tie", "ras"}, {"tkk", "twm"}, {"tlw", "weo"}, {"tmp", "tyj"}, {"tne", "kak"},
    {"tnf", "prs"}, {"tsf", "taj"}, {"uok", "ema"}, {"xba", "cax"}, {"xia", "acn"}, {"xkh", "waw"},
    {"xsj", "suj"}, {"ybd", "rki"}, {"yma", "lrr"}, {"ymt", "mtm"}, {"yos", "zom"}, {"yuu", "yug"},
}};

} // namespace

std::span<const LanguageSubtagReplacement> deprecatedLanguageSubtags() {
    return replacements;
}

QString canonicalLanguageCode(const QString& code) {
    // The table holds only subtags of two or three letters, so a longer tag such as "iw-IL" comes
    // back as it is.
    if (code.size() < 2 || code.size() > 3)
        return code;
    const std::string key = code.toLower().toStdString();
    const auto match =
        std::lower_bound(replacements.begin(), replacements.end(), key,
                         [](const auto& entry, const std::string& k) { return entry.deprecated < k; });
    // lower_bound finds the first entry not below the key, which need not be equal: "en" lands on
    // "gav" and is returned unchanged, while "IW" lands on "iw" and gives "he".
    if (match == replacements.end() || match->deprecated != key)
        return code;
    return QString::fromLatin1(match->preferred.data(), qsizetype(match->preferred.size()));
}
