// Requests and answers as the handlers see them: plain values, with no server library in them, so each
// handler can be run alone.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace voyalo {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// A header's value by case-insensitive name; the first when there are several.
const std::string* findHeader(const HeaderList& headers, std::string_view name);

struct Request {
    std::string method;
    std::string path;  // percent-decoded, without the query
    std::string query; // as received, after "?"
    HeaderList headers;
    std::string body;
    std::string remoteAddress;

    const std::string* header(std::string_view name) const { return findHeader(headers, name); }
    // A query parameter, form-decoded ("+" is a space); the first when there are several.
    std::string param(std::string_view name) const;
};

struct Response {
    int status = 200;
    HeaderList headers;
    std::string body;
    bool close = false; // the connection is closed after this answer

    void setHeader(std::string name, std::string value);
    const std::string* header(std::string_view name) const { return findHeader(headers, name); }
};

// Percent-decoding; "+" becomes a space when plusIsSpace. Invalid escapes are kept as they are.
std::string percentDecoded(std::string_view text, bool plusIsSpace);

// A path as the request log shows it: control characters masked, long paths cut.
std::string loggablePath(const std::string& path);

} // namespace voyalo
