#pragma once

#include <QString>

#include <span>
#include <string_view>

// The canonical form of a language code: a deprecated language subtag of the IANA Language Subtag
// Registry becomes its preferred value ("iw" to "he", "in" to "id"); any other code comes back
// unchanged. Subtags are case-insensitive, so "IW" counts as deprecated too.
QString canonicalLanguageCode(const QString& code);

struct LanguageSubtagReplacement {
    std::string_view deprecated;
    std::string_view preferred;
};

// The registry's deprecated language subtags that carry a Preferred-Value, sorted by subtag.
std::span<const LanguageSubtagReplacement> deprecatedLanguageSubtags();
