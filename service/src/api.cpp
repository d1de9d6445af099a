/*
 * Answers HTTP requests with JSON or PNG bodies. handle looks the request up in the route table
 * and calls one handler, which checks its input, works with the shared store and catalogue and
 * returns a Response; refusals are thrown as ApiError and turned into error answers back in
 * handle. Handlers that need an account call authenticate first, with a token that issueToken made
 * for registerUser or login. login also asks LoginThrottle before it checks a password and reports
 * the outcome afterwards; those failure counts live in memory behind their own mutex.
 */
#include "api.h"

#include "log.h"
#include "names.h"
#include "text.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <regex>
#include <variant>

namespace voyalo {
namespace {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;
using Clock = std::chrono::system_clock;

// Limits marked as characters are compared with codePointCount and the byte limits with size().
// Several refusal messages below spell the number out as plain text, so a changed limit needs its
// message changed as well.
constexpr std::size_t maxUsernameLength = 150; // characters
constexpr std::size_t maxPasswordBytes = 1024;
constexpr std::size_t maxEmailBytes = 254;
constexpr std::size_t maxTitleLength = 200; // characters
constexpr std::size_t maxDestinations = 100;
constexpr std::size_t maxScheduleEntries = 100;
// Applies separately to the destination_id, the start and the end of an entry.
constexpr std::size_t maxScheduleTextBytes = 64;
constexpr std::size_t recommendationCount = 6;
constexpr int nameFreeFailures = 5;        // failed sign-ins for one name before they must wait
constexpr int addressFreeFailures = 50;    // the same for one address, over every name
constexpr long long maxThrottleWait = 300; // seconds
// Must stay longer than maxThrottleWait: forgetting a record also ends its wait, and 15 minutes
// lets the longest wait of 300 seconds run out first.
constexpr auto throttleMemory = std::chrono::minutes(15);
// Pictures are read whole into an answer; anything larger in the folder is not one of ours.
constexpr off_t maxPictureBytes = 16 * 1024 * 1024;

constexpr const char* notAuthenticated = "Not authenticated";
constexpr const char* invalidToken = "Invalid or expired token.";

// Wall-clock time, because token expiries are handed to the store in this unit and compared later
// with a fresh reading. issueToken, authenticate and purgeExpiredTokens must therefore all use it.
// LoginThrottle only measures intervals and uses the steady clock, which a clock change cannot
// move.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

Response jsonResponse(int status, const ojson& body) {
    Response res;
    res.status = status;
    res.setHeader("Content-Type", "application/json");
    // Stored texts were checked as UTF-8 on the way in; replacing keeps an answer possible regardless.
    res.body = body.dump(-1, ' ', false, ojson::error_handler_t::replace);
    return res;
}

json parseObject(const std::string& body) {
    // With exceptions switched off, a syntax error yields a discarded value instead of a throw.
    // Text that is not JSON gets 400; JSON of the wrong shape gets 422, as do the member checks
    // that follow.
    json value = json::parse(body, nullptr, false);
    if (value.is_discarded())
        throw ApiError{400, "Request body is not valid JSON."};
    if (!value.is_object())
        throw ApiError{422, "Request body must be a JSON object."};
    return value;
}

// A text member; missing or null gives nothing, any other type is refused.
std::optional<std::string> optionalText(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw ApiError{422, std::string("\"") + key + "\" must be a text."};
    return it->get<std::string>();
}

// An empty text passes here, since only a missing or null member counts as absent. Callers test
// for emptiness themselves.
std::string requiredText(const json& object, const char* key) {
    auto value = optionalText(object, key);
    if (!value)
        throw ApiError{422, std::string("\"") + key + "\" is required."};
    return std::move(*value);
}

struct Credentials {
    std::string username;
    std::string password;
};

// The username is returned as it was sent: trimming only decides whether it is blank, so " ann "
// keeps its spaces. Spaces in a password count, and one made of spaces alone is accepted. Braced
// initialisers run left to right, so a missing username is reported before a missing password.
Credentials readCredentials(const json& body) {
    Credentials c{requiredText(body, "username"), requiredText(body, "password")};
    if (trimmed(c.username).empty())
        throw ApiError{422, "Username must not be empty."};
    if (c.password.empty())
        throw ApiError{422, "Password must not be empty."};
    return c;
}

// Checks the shape only: exactly one '@' with something on either side and no space or control
// byte, so "a@b" passes. The cast to unsigned char matters where char is signed: bytes of
// non-ASCII text would be negative there, compare as less than a space and be refused.
bool plausibleEmail(std::string_view email) {
    const auto at = email.find('@');
    return email.size() <= maxEmailBytes && at != std::string_view::npos && at > 0 && at + 1 < email.size() &&
           email.find('@', at + 1) == std::string_view::npos &&
           std::none_of(email.begin(), email.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
}

ojson destinationJson(const Destination& d) {
    // An absent text is written as null rather than left out, so each destination object has the
    // same keys.
    const auto orNull = [](const std::optional<std::string>& text) {
        return text ? ojson(*text) : ojson(nullptr);
    };
    return ojson{{"id", d.id},
                 {"name", d.name},
                 {"country", d.country},
                 {"location", orNull(d.location)},
                 {"description", orNull(d.description)},
                 {"tags", d.tags},
                 {"image_url", orNull(d.imageUrl)}};
}

ojson destinationsJson(const std::vector<const Destination*>& list) {
    // Made an array explicitly, because a default-constructed value would be written as null
    // instead of [] when the list is empty.
    ojson array = ojson::array();
    for (const auto* d : list)
        array.push_back(destinationJson(*d));
    return array;
}

ojson itineraryJson(const Itinerary& it) {
    ojson schedule = ojson::array();
    for (const auto& entry : it.schedule)
        schedule.push_back(
            ojson{{"destination_id", entry.destinationId}, {"start", entry.start}, {"end", entry.end}});
    return ojson{{"id", it.id},
                 {"user", it.user},
                 {"title", it.title},
                 {"destinations", it.destinations},
                 {"schedule", std::move(schedule)}};
}

// A destination reference: a catalogue id as a JSON number or as decimal digits in a text.
std::optional<std::int64_t> destinationIdOf(const json& value) {
    if (value.is_number_integer()) {
        // Non-negative JSON integers are held as unsigned, so a value above INT64_MAX has to be
        // refused before the signed read, which would change it. Negative integers are returned as
        // they are and left to the catalogue lookup. A number with a fraction part, even 3.0, is
        // not an integer here and gives nothing.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return std::nullopt;
        return value.get<std::int64_t>();
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // Eighteen digits stay below the 64-bit maximum, which has nineteen, so stoll cannot
        // overflow. Leading zeros are allowed: "007" gives 7.
        if (text.empty() || text.size() > 18 ||
            !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stoll(text);
    }
    return std::nullopt;
}

// Keeps client text quoted in a refusal short. The cut is made at byte 40 and may split a
// multi-byte character; the replace handler in jsonResponse keeps such a message writable.
std::string shortened(const std::string& text) {
    return text.size() <= 40 ? text : text.substr(0, 40) + "...";
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before. That puts
    // the leap day at the very end of the counted year, where it shifts no other month.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day within the March-based year, from 0. The division gives the days before a month: April,
    // month 1, gives 155 / 5 = 31, and May, month 2, gives 308 / 5 = 61.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era always has 146097 days, and 719468 moves the zero point to 1970. For
    // 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080
    // - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// A schedule time as the client writes it: YYYY-MM-DDTHH:MM[:SS[.fraction]] with an optional "Z" or
// +HH:MM offset, a year from 1900 to 2200. Microseconds since the epoch, reading a time without a zone
// as UTC (the client writes both ends of an entry the same way); nothing when the text is not one.
std::optional<std::int64_t> scheduleInstant(std::string_view text) {
    std::size_t pos = 0;
    // Reads exactly `count` digits at pos and moves on only when all of them are there. Signs and
    // spaces are refused, which a general number parser might let through.
    const auto digits = [&](std::size_t count) -> std::optional<int> {
        if (pos + count > text.size())
            return std::nullopt;
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = text[pos + i];
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        pos += count;
        return value;
    };
    // Consumes the character only when it comes next, so the same helper serves the required
    // separators and the optional parts.
    const auto accept = [&](char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };
    const auto year = digits(4);
    if (!year || !accept('-'))
        return std::nullopt;
    const auto month = digits(2);
    if (!month || !accept('-'))
        return std::nullopt;
    const auto day = digits(2);
    if (!day || !accept('T'))
        return std::nullopt;
    const auto hour = digits(2);
    if (!hour || !accept(':'))
        return std::nullopt;
    const auto minute = digits(2);
    if (!minute)
        return std::nullopt;
    int second = 0;
    std::int64_t micros = 0;
    if (accept(':')) {
        const auto s = digits(2);
        if (!s)
            return std::nullopt;
        second = *s;
        if (accept('.')) {
            int count = 0;
            // Value of the first fraction digit in microseconds: ".25" gives 2 * 100000 + 5 *
            // 10000 = 250000. After six digits the scale has dropped to 0, so digits seven to nine
            // are read but add nothing.
            std::int64_t scale = 100000;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && count < 9) {
                micros += (text[pos] - '0') * scale;
                scale /= 10;
                ++pos;
                ++count;
            }
            if (count == 0)
                return std::nullopt;
        }
    }
    std::int64_t offsetMinutes = 0;
    // Nothing to do in this branch: accept has already moved past the "Z" and the offset stays 0.
    if (accept('Z')) {
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        const auto oh = digits(2);
        if (!oh || !accept(':'))
            return std::nullopt;
        const auto om = digits(2);
        if (!om || *oh > 23 || *om > 59)
            return std::nullopt;
        offsetMinutes = sign * (*oh * 60 + *om);
    }
    // Anything left over refuses the text, including a tenth fraction digit, which the loop above
    // leaves unread.
    if (pos != text.size())
        return std::nullopt;
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    // The month is tested before it indexes monthDays, and || stops at the first failure, so the
    // order of these tests matters. The leap flag adds one day to February: 29 in 2000, 28 in
    // 1900. A leap second written as :60 is refused.
    if (*year < 1900 || *year > 2200 || *month < 1 || *month > 12 || *day < 1 ||
        *day > monthDays[*month - 1] + (*month == 2 && leap) || *hour > 23 || *minute > 59 || second > 59)
        return std::nullopt;
    // The offset is subtracted because local time runs ahead of UTC by that much: 09:00+02:00
    // becomes 07:00 UTC. The result may fall on the neighbouring day, which needs no special care
    // in plain seconds.
    const std::int64_t seconds =
        daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)) * 86400 +
        *hour * 3600 + *minute * 60 + second - offsetMinutes * 60;
    return seconds * 1'000'000 + micros;
}

// Builds one entry or throws at its first problem. The entry keeps the client's own texts; a
// numeric id such as 7 is turned into "7", and the parsed instants serve only the order check.
ScheduleEntry scheduleEntryOf(const json& value, const Catalogue& catalogue) {
    if (!value.is_object())
        throw ApiError{422, "Each schedule entry must be an object."};
    ScheduleEntry entry;
    const auto id = value.find("destination_id");
    if (id != value.end() && id->is_string())
        entry.destinationId = id->get<std::string>();
    else if (id != value.end() && id->is_number_integer())
        entry.destinationId = id->dump();
    if (entry.destinationId.empty() || entry.destinationId.size() > maxScheduleTextBytes)
        throw ApiError{422, "Each schedule entry needs a \"destination_id\" (a text or a whole number)."};
    std::int64_t instants[2] = {};
    for (int i = 0; i < 2; ++i) {
        const char* key = i == 0 ? "start" : "end";
        std::string& target = i == 0 ? entry.start : entry.end;
        const auto it = value.find(key);
        if (it == value.end() || !it->is_string() || it->get_ref<const std::string&>().empty() ||
            it->get_ref<const std::string&>().size() > maxScheduleTextBytes)
            throw ApiError{422, std::string("Each schedule entry needs a \"") + key +
                                    "\" text of at most 64 bytes."};
        target = it->get<std::string>();
        const auto instant = scheduleInstant(target);
        if (!instant)
            throw ApiError{422, std::string("Schedule \"") + key + "\" must be a date and time such as " +
                                    "2025-03-01T09:00:00.000, with a year from 1900 to 2200: " +
                                    shortened(target) + "."};
        instants[i] = *instant;
    }
    // Compares instants, not texts, so ends with different offsets are ordered properly:
    // 10:00+02:00 to 09:00Z passes, being 08:00 to 09:00 UTC. An entry of zero length is allowed.
    if (instants[1] < instants[0])
        throw ApiError{422, "A schedule entry must not end before it starts."};
    // Reads the id by the same rules as the "destinations" list. A negative number has become a
    // text such as "-3" by now, fails the digits test and is reported as unknown.
    const auto destination = destinationIdOf(json(entry.destinationId));
    if (!destination || !catalogue.find(*destination))
        throw ApiError{422, "Unknown destination in the schedule: " + shortened(entry.destinationId) + "."};
    return entry;
}

// A single byte range of a resource of `size` bytes ("bytes=A-B", "bytes=A-", "bytes=-N"): the first
// and one-past-last byte, nothing when the header is not one such range (it is then ignored), or
// {size, size} when the range lies outside the resource.
std::optional<std::pair<std::size_t, std::size_t>> singleRange(std::string_view value, std::size_t size) {
    if (value.rfind("bytes=", 0) != 0)
        return std::nullopt;
    value.remove_prefix(6);
    const auto dash = value.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const auto number = [](std::string_view digits) -> std::optional<std::size_t> {
        // Fifteen digits always fit the 64-bit result of stoull, so the conversion cannot throw
        // for overflow.
        if (digits.empty() || digits.size() > 15 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stoull(std::string(digits));
    };
    const auto first = trimmed(value.substr(0, dash));
    const auto last = trimmed(value.substr(dash + 1));
    if (first.empty()) {
        const auto suffix = number(last);
        if (!suffix)
            return std::nullopt;
        if (*suffix == 0 || size == 0)
            return std::pair{size, size};
        // Counts back from the end, capped at the whole resource: with 1000 bytes, "bytes=-200"
        // gives {800, 1000} and "bytes=-5000" gives {0, 1000}. Without the cap the unsigned
        // subtraction would wrap round.
        return std::pair{size - std::min(*suffix, size), size};
    }
    const auto from = number(first);
    const auto to = last.empty() ? std::optional<std::size_t>(size - 1) : number(last);
    if (!from || !to || *to < *from)
        return std::nullopt;
    if (*from >= size)
        return std::pair{size, size};
    // The header names the last byte itself, while the result is one past it: with 1000 bytes,
    // "bytes=0-99" gives {0, 100} and "bytes=900-5000" is cut to {900, 1000}.
    return std::pair{*from, std::min(*to, size - 1) + 1};
}

} // namespace

// Texts used when errorResponse gets an empty detail. The one for 413 spells out 64 KiB and has to
// agree with maxRequestBody.
std::string defaultDetail(int status) {
    switch (status) {
    case 400:
        return "Bad request.";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Request body too large (at most 64 KiB).";
    case 414:
        return "Request URI too long.";
    case 415:
        return "Compressed request bodies are not accepted.";
    case 416:
        return "Range not satisfiable.";
    case 429:
        return "Too many requests; try again shortly.";
    case 431:
        return "Request head too large.";
    case 503:
        return "The service cannot store anything right now; try again later.";
    default:
        return status >= 500 ? "Internal server error." : "Request failed.";
    }
}

Response errorResponse(int status, std::string detail) {
    Response res = jsonResponse(status, ojson{{"detail", detail.empty() ? defaultDetail(status) : detail}});
    // HTTP requires a 401 answer to name the scheme the client should use; a failed login gets the
    // header too.
    if (status == 401)
        res.setHeader("WWW-Authenticate", "Bearer");
    return res;
}

// Store, catalogue and hasher are kept as references, so they must outlive this object; the
// settings are its own.
Api::Api(Store& store, const Catalogue& catalogue, PasswordHasher& hasher, ApiSettings settings)
    : m_store(store)
    , m_catalogue(catalogue)
    , m_hasher(hasher)
    , m_settings(std::move(settings)) {}

// Built once, on the first call. A path has one row for each method it supports, and handle
// derives the Allow list from these rows.
const std::vector<Api::Route>& Api::routes() {
    static const std::vector<Route> table = {
        {"POST", "/register", &Api::registerUser},
        {"POST", "/login", &Api::login},
        {"POST", "/logout", &Api::logout},
        {"GET", "/destinations", &Api::destinations},
        {"GET", "/recommendations", &Api::recommendations},
        {"GET", "/itineraries", &Api::itineraries},
        {"POST", "/itineraries", &Api::createItinerary},
        {"GET", "/static/images/", &Api::picture},
    };
    return table;
}

Response Api::handle(const Request& req) {
    // HEAD is answered as GET; the server leaves the body out.
    const std::string& method = req.method == "HEAD" ? std::string("GET") : req.method;
    const auto matches = [&req](const Route& route) {
        const std::string_view path = route.path;
        // A path ending in "/" matches anything longer that begins with it, so "/static/images/"
        // alone matches nothing and gets 404. Other paths must be equal, without tolerance for a
        // trailing slash.
        return path.back() == '/' ? req.path.size() > path.size() && req.path.rfind(path, 0) == 0
                                  : req.path == path;
    };
    const Route* found = nullptr;
    std::string allowed;
    // Runs through the whole table even after a hit, because the methods of all rows for this path
    // are collected on the way. DELETE on /itineraries finds no handler and is answered with
    // "Allow: GET, HEAD, POST"; an empty list means the path is unknown.
    for (const auto& route : routes()) {
        if (!matches(route))
            continue;
        if (method == route.method)
            found = &route;
        allowed += (allowed.empty() ? "" : ", ") + std::string(route.method);
        if (std::string_view(route.method) == "GET")
            allowed += ", HEAD";
    }
    try {
        if (!found) {
            if (allowed.empty())
                return errorResponse(404);
            Response res = errorResponse(405);
            res.setHeader("Allow", allowed);
            return res;
        }
        return (this->*found->handler)(req);
    } catch (const ApiError& error) {
        // ApiError does not derive from std::exception, so the last handler below would not catch
        // it.
        return errorResponse(error.status, error.detail);
    } catch (const HasherBusy&) {
        Response res = errorResponse(429, "The service is busy checking passwords; try again in a moment.");
        res.setHeader("Retry-After", "1");
        return res;
    } catch (const StoreError& e) {
        // The cause goes to the log only; the client gets the general text for the status.
        logLine("error: " + req.method + " " + loggablePath(req.path) + ": " + e.what());
        if (!e.storageUnavailable())
            return errorResponse(500);
        // A full or failing disk: worth trying again later.
        Response res = errorResponse(503);
        res.setHeader("Retry-After", "60");
        return res;
    } catch (const std::exception& e) {
        logLine("error: " + req.method + " " + loggablePath(req.path) + ": " + e.what());
        return errorResponse(500);
    }
}

// The store receives only the hash of the token. The token itself appears just once, in this
// answer, and cannot be handed out again later.
ojson Api::issueToken(std::int64_t userId) {
    // The default of 30 days is 2,592,000,000 ms, more than 32 bits hold, so this sum must stay
    // 64-bit.
    const auto lifetimeMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_settings.tokenLifetime).count();
    std::string token = newToken();
    m_store.addToken(tokenHash(token), userId, nowMs() + lifetimeMs);
    return ojson{{"access_token", token}, {"token_type", "bearer"}};
}

User Api::authenticate(const Request& req) {
    const std::string* value = req.header("Authorization");
    if (!value)
        throw ApiError{401, notAuthenticated};
    // Without a space, find gives npos and substr takes the whole value as the scheme; the token
    // is then empty and the request is refused below. The scheme is compared in lower case, so
    // "BEARER x" works as well.
    const auto space = value->find(' ');
    std::string scheme = value->substr(0, space);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string_view token =
        space == std::string::npos ? std::string_view() : trimmed(std::string_view(*value).substr(space + 1));
    if (scheme != "bearer" || token.empty())
        throw ApiError{401, notAuthenticated};
    // Looked up by hash, as issueToken stored it, together with the current time for the expiry.
    const auto user = m_store.userForToken(tokenHash(token), nowMs());
    if (!user)
        throw ApiError{401, invalidToken};
    return *user;
}

// Cheap checks come first and the password hash last, so a request refused for its input costs no
// hashing. Name, key and skeleton all derive from the result of usernameForm, not from the raw
// text.
Response Api::registerUser(const Request& req) {
    const json body = parseObject(req.body);
    const auto credentials = readCredentials(body);
    if (codePointCount(credentials.username) > maxUsernameLength)
        throw ApiError{422, "Username must be at most 150 characters."};
    if (hasControlCharacter(credentials.username))
        throw ApiError{422, "Username must not contain control characters."};
    const UsernameForm name = usernameForm(credentials.username);
    if (!name.problem.empty())
        throw ApiError{422, name.problem};
    if (const auto problem = lookAlikeProblem(name.name); !problem.empty())
        throw ApiError{422, problem};
    if (credentials.password.size() > maxPasswordBytes)
        throw ApiError{422, "Password must be at most 1024 bytes."};
    std::optional<std::string> email;
    if (const auto given = optionalText(body, "email")) {
        const auto text = trimmed(*given);
        // A blank email counts as none given; otherwise the trimmed text is kept.
        if (!text.empty()) {
            if (!plausibleEmail(text))
                throw ApiError{422, "Email address is not valid."};
            email = std::string(text);
        }
    }
    const std::string skeleton = nameSkeleton(name.name);
    // Checked before the costly hash too, so that a taken name is answered at once.
    if (const auto taken = m_store.nameTaken(name.name, name.key, skeleton))
        throw ApiError{409, *taken == NameClash::Same
                                ? "Username already registered."
                                : "Username looks too much like one already registered."};
    const std::string passwordHash = m_hasher.hash(credentials.password);
    const auto created = m_store.createUser(name.name, name.key, skeleton, email, passwordHash, nowMs());
    // The name may have been taken by another request while the hash was computed, so the answer
    // of createUser decides and the earlier check is only a shortcut.
    if (const auto* clash = std::get_if<NameClash>(&created))
        throw ApiError{409, *clash == NameClash::Same
                                ? "Username already registered."
                                : "Username looks too much like one already registered."};
    return jsonResponse(201, issueToken(std::get<std::int64_t>(created)));
}

Response Api::login(const Request& req) {
    const auto credentials = readCredentials(parseObject(req.body));
    const UsernameForm name = usernameForm(credentials.username);
    // A name that usernameForm objects to has no usable key, so the raw text stands in and its
    // failures are still counted.
    const std::string key = name.problem.empty() ? name.key : credentials.username;
    // Asked before any password work, so an attempt that has to wait costs no hashing and is not
    // counted as another failure.
    if (const auto wait = m_throttle.wait(key, req.remoteAddress); wait > 0) {
        Response res = errorResponse(429, "Too many failed sign-ins; try again in " + std::to_string(wait) +
                                              " seconds.");
        res.setHeader("Retry-After", std::to_string(wait));
        return res;
    }
    // An overlong password is treated like an unknown name and ends in the same 401. The pair
    // found holds the user id first and the password hash second.
    const auto stored = credentials.password.size() <= maxPasswordBytes
                            ? m_store.credentials(credentials.username, key)
                            : std::nullopt;
    bool accepted = false;
    if (stored)
        accepted = m_hasher.verify(stored->second, credentials.password);
    else
        m_hasher.verifyNothing(credentials.password);
    if (!accepted) {
        // Reached only after a finished check: a HasherBusy thrown above leaves the counts as they
        // were.
        m_throttle.failed(key, req.remoteAddress);
        throw ApiError{401, "Incorrect username or password."};
    }
    m_throttle.succeeded(key);
    return jsonResponse(200, issueToken(stored->first));
}

// Revokes the bearer token of the request: signing out on one device leaves no usable token behind.
Response Api::logout(const Request& req) {
    authenticate(req);
    // authenticate has already thrown unless the header exists and has a token after its first
    // space, so it can be dereferenced and cut here. The cut and trim must match those in
    // authenticate, or the hash would name a different token.
    const std::string& value = *req.header("Authorization");
    m_store.removeToken(tokenHash(trimmed(std::string_view(value).substr(value.find(' ') + 1))));
    Response res;
    res.status = 204;
    return res;
}

// Open to callers without a token.
Response Api::destinations(const Request& req) {
    return jsonResponse(200, destinationsJson(m_catalogue.search(req.param("q"))));
}

Response Api::recommendations(const Request& req) {
    const User user = authenticate(req);
    return jsonResponse(200, destinationsJson(m_catalogue.recommend(m_store.chosenDestinations(user.id),
                                                                    recommendationCount)));
}

Response Api::itineraries(const Request& req) {
    const User user = authenticate(req);
    ojson list = ojson::array();
    for (const auto& it : m_store.itineraries(user))
        list.push_back(itineraryJson(it));
    return jsonResponse(200, list);
}

// All input is checked before the store is called, so a refused request leaves nothing half
// stored. The title is kept as sent, with any outer spaces.
Response Api::createItinerary(const Request& req) {
    // The token is checked before the body is looked at.
    const User user = authenticate(req);
    const json body = parseObject(req.body);
    const std::string title = requiredText(body, "title");
    if (trimmed(title).empty())
        throw ApiError{422, "Title must not be empty."};
    if (codePointCount(title) > maxTitleLength)
        throw ApiError{422, "Title must be at most 200 characters."};

    std::vector<std::int64_t> destinations;
    const auto list = body.find("destinations");
    // A missing or null list means an empty one. Ids keep their order, and repeated ones are kept.
    if (list != body.end() && !list->is_null()) {
        if (!list->is_array())
            throw ApiError{422, "\"destinations\" must be an array."};
        if (list->size() > maxDestinations)
            throw ApiError{422, "An itinerary holds at most 100 destinations."};
        for (const auto& element : *list) {
            const auto id = destinationIdOf(element);
            if (!id)
                throw ApiError{422, "Destination ids must be catalogue ids."};
            if (!m_catalogue.find(*id))
                throw ApiError{422, "Unknown destination: " + shortened(std::to_string(*id)) + "."};
            destinations.push_back(*id);
        }
    }

    std::vector<ScheduleEntry> schedule;
    const auto entries = body.find("schedule");
    if (entries != body.end() && !entries->is_null()) {
        if (!entries->is_array())
            throw ApiError{422, "\"schedule\" must be an array."};
        if (entries->size() > maxScheduleEntries)
            throw ApiError{422, "A schedule holds at most 100 entries."};
        for (const auto& element : *entries)
            schedule.push_back(scheduleEntryOf(element, m_catalogue));
    }

    const auto stored =
        m_store.createItinerary(user, title, destinations, schedule, nowMs(), m_settings.maxItineraries);
    // An empty result is taken to mean that the account is full.
    if (!stored)
        throw ApiError{409, "An account keeps at most " + std::to_string(m_settings.maxItineraries) +
                                " itineraries."};
    return jsonResponse(201, itineraryJson(*stored));
}

Response Api::picture(const Request& req) {
    // Lower-case letters, digits and hyphens before ".png", with no slash and no further dot, so a
    // name cannot lead out of the folder. "rome-2.png" passes; "Rome.png" and "../a.png" do not.
    static const std::regex pictureName(R"([a-z0-9][a-z0-9-]{0,63}\.png)");
    const std::string name = req.path.substr(std::string_view("/static/images/").size());
    if (!std::regex_match(name, pictureName))
        throw ApiError{404, "Not Found"};
    // Only a regular file in the folder itself: no link is followed (wherever it points), and a FIFO
    // or a device is never opened for reading (O_NONBLOCK keeps the open from waiting on a FIFO).
    const auto path = m_settings.staticDir / "images" / name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw ApiError{404, "Not Found"};
    struct stat info {};
    std::string data;
    // Asks about the open descriptor rather than the path, so the file examined is the one that is
    // read even if the name is replaced meanwhile.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxPictureBytes;
    if (ok) {
        data.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        // read may deliver less than asked for, hence the loop; a call interrupted by a signal is
        // repeated.
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        data.resize(got);
    }
    ::close(fd);
    // Thrown only after the close, so that a refused file does not leak its descriptor.
    if (!ok)
        throw ApiError{404, "Not Found"};

    Response res;
    res.setHeader("Content-Type", "image/png");
    res.setHeader("Cache-Control", "public, max-age=86400");
    res.setHeader("Accept-Ranges", "bytes");
    if (const std::string* range = req.header("Range")) {
        // One range at a time: many ranges of one picture would multiply it.
        if (range->find(',') != std::string::npos)
            throw ApiError{416, "Only one range may be asked for."};
        // An ignored range falls through to the full 200 answer. {size, size} is an empty span and
        // becomes 416 with the real size, from which the client can correct itself.
        if (const auto span = singleRange(*range, data.size())) {
            if (span->first >= span->second) {
                Response refused = errorResponse(416);
                refused.setHeader("Content-Range", "bytes */" + std::to_string(data.size()));
                return refused;
            }
            res.status = 206;
            // Written before data is cut, since it needs the full size. For {800, 1000} of 1000
            // bytes it reads "bytes 800-999/1000", with the last byte inclusive again.
            res.setHeader("Content-Range", "bytes " + std::to_string(span->first) + "-" +
                                               std::to_string(span->second - 1) + "/" +
                                               std::to_string(data.size()));
            data = data.substr(span->first, span->second - span->first);
        }
    }
    res.body = std::move(data);
    return res;
}

// No handler calls this; it is left to the owner of the Api.
void Api::purgeExpiredTokens() {
    m_store.removeExpiredTokens(nowMs());
}

long long LoginThrottle::waitFor(const Record& record, int freeFailures,
                                 std::chrono::steady_clock::time_point now) {
    if (record.failures < freeFailures)
        return 0;
    // Doubles with each failure past the free ones: for a name, 5 failures give 1 second, 8 give
    // 8, 13 give 256 and 14 or more give 300. Capping the exponent at 20 keeps the shift defined
    // however high the count goes.
    const long long backOff =
        std::min<long long>(1LL << std::min(record.failures - freeFailures, 20), maxThrottleWait);
    // Elapsed time is rounded down, so the remaining wait is rounded up and does not reach 0
    // early.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - record.last).count();
    return std::max<long long>(0, backOff - elapsed);
}

// Returns the longer of the two waits. Old records are swept here and not in failed, so they stay
// until a later sign-in attempt.
long long LoginThrottle::wait(const std::string& nameKey, const std::string& address) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_mutex);
    forgetOld(now);
    long long seconds = 0;
    if (const auto it = m_byName.find(nameKey); it != m_byName.end())
        seconds = waitFor(it->second, nameFreeFailures, now);
    if (const auto it = m_byAddress.find(address); it != m_byAddress.end())
        seconds = std::max(seconds, waitFor(it->second, addressFreeFailures, now));
    return seconds;
}

void LoginThrottle::failed(const std::string& nameKey, const std::string& address) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_mutex);
    // Creates a record on the first failure. Each new failure also restarts the wait from now.
    for (auto* record : {&m_byName[nameKey], &m_byAddress[address]}) {
        ++record->failures;
        record->last = now;
    }
}

// Clears the name only. The address keeps its count, so one successful sign-in does not wipe out
// failures made there under other names.
void LoginThrottle::succeeded(const std::string& nameKey) {
    std::lock_guard lock(m_mutex);
    m_byName.erase(nameKey);
}

// The caller must hold m_mutex.
void LoginThrottle::forgetOld(std::chrono::steady_clock::time_point now) {
    // Swept once a minute: a record is forgotten a while after its last failure.
    if (now - m_lastSweep < std::chrono::minutes(1))
        return;
    m_lastSweep = now;
    for (auto* map : {&m_byName, &m_byAddress}) {
        for (auto it = map->begin(); it != map->end();) {
            // erase returns the next element, so the iterator advances only when the record stays.
            if (now - it->second.last > throttleMemory)
                it = map->erase(it);
            else
                ++it;
        }
    }
}

} // namespace voyalo
