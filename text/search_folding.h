// Text helpers shared by the service and the client: search folding and input checks, so that an
// offline search in the client finds what the service would. All texts are UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace voyalo {

// Folds a text for matching: Latin letters lose their accents and case ("Fébé" -> "febe", "Œ" -> "oe"),
// digits stay, every other character (spaces, hyphens, apostrophes, punctuation, invalid bytes) becomes a
// single space. Letters outside Latin scripts are kept as they are.
std::string foldForSearch(std::string_view text);

// The words of a folded text.
std::vector<std::string> splitWords(std::string_view folded);

// Number of Unicode code points in a UTF-8 text (continuation bytes are not counted).
std::size_t codePointCount(std::string_view text);

// True when the text holds a C0/C1 control character or DEL.
bool hasControlCharacter(std::string_view text);

// Text without leading and trailing ASCII white space.
std::string_view trimmed(std::string_view text);

} // namespace voyalo
