/*
 * Looks up headers and query parameters and decodes percent-escapes for the plain request and
 * answer types. Parameters stay encoded in the query and are decoded on each lookup, the name
 * before comparing and the value once found.
 */
#include "http.h"

#include <algorithm>
#include <cctype>

namespace voyalo {
namespace {

// The sizes are compared first because std::equal would otherwise read past a shorter b.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The first value of a query parameter, still encoded.
bool findParam(std::string_view query, std::string_view name, std::string_view& value) {
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const auto equals = pair.find('=');
        // Decoding the name first lets "a%62=1" match "ab". A pair without "=" is a name with an
        // empty value.
        if (percentDecoded(pair.substr(0, equals), true) == name) {
            value = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
            return true;
        }
    }
    return false;
}

} // namespace

const std::string* findHeader(const HeaderList& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name))
            return &value;
    }
    return nullptr;
}

// A missing parameter and an empty one both give an empty string.
std::string Request::param(std::string_view name) const {
    std::string_view value;
    return findParam(query, name, value) ? percentDecoded(value, true) : std::string();
}

// Replaces the first match in place and keeps its original spelling of the name.
void Response::setHeader(std::string name, std::string value) {
    for (auto& [key, existing] : headers) {
        if (sameName(key, name)) {
            existing = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

std::string percentDecoded(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must lie within the text, so a trailing "%4" stays as it is. Output is not
        // decoded again: "%2541" becomes "%41".
        if (c == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += plusIsSpace && c == '+' ? ' ' : c;
    }
    return out;
}

std::string loggablePath(const std::string& path) {
    if (path.empty())
        return "-";
    // Cut before masking, so the result has at most 203 bytes.
    std::string out = path.substr(0, 200);
    // A decoded path can contain a line break, which would split the log entry.
    for (auto& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    if (path.size() > 200)
        out += "...";
    return out;
}

} // namespace voyalo
