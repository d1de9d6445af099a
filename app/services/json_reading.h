#pragma once

#include "core/records.h"

#include <QByteArray>

#include <functional>
#include <string_view>

// JSON from outside (the service's answers, the offline copies of them) is read here and nowhere
// else. The nesting is measured on the text before any tree is built: no real answer nests more
// than a few levels, and a value nested thousands deep would blow the stack of anything that later
// walks it recursively (rendering a value as text does).
inline constexpr int maxJsonNesting = 128;

// The deepest nesting of arrays and objects in `text`, counting at most up to limit + 1 (the scan
// stops there). Brackets inside strings do not count.
int jsonNesting(std::string_view text, int limit = maxJsonNesting);

// The JSON value of UTF-8 `text`. Throws a Body failure when it nests deeper than maxJsonNesting
// (a sentence of the catalogue) or is not JSON ("Invalid JSON in the response: " and the reason).
Json readJsonText(std::string_view text);

// Reads a JSON array element by element, handing each element to `each` as soon as it is complete,
// so that a long list is never held as one tree. The same checks and failures as readJsonText.
// Returns false, having read nothing further, when the text is not an array.
bool readJsonArray(std::string_view text, const std::function<void(Json&&)>& each);
