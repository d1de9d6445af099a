#include "api.h"

#include "front.h"
#include "log.h"
#include "text.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

namespace voyalo {
namespace {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;
using Clock = std::chrono::system_clock;

constexpr std::size_t maxUsernameLength = 150; // characters
constexpr std::size_t maxPasswordBytes = 1024;
constexpr std::size_t maxEmailBytes = 254;
constexpr std::size_t maxTitleLength = 200; // characters
constexpr std::size_t maxDestinations = 100;
constexpr std::size_t maxScheduleEntries = 100;
constexpr std::size_t maxScheduleTextBytes = 64;
constexpr std::size_t recommendationCount = 6;
constexpr int nameFreeFailures = 5;        // failed sign-ins for one name before they must wait
constexpr int addressFreeFailures = 50;    // the same for one address, over every name
constexpr long long maxThrottleWait = 300; // seconds
constexpr auto throttleMemory = std::chrono::minutes(15);

constexpr const char* notAuthenticated = "Not authenticated";
constexpr const char* invalidToken = "Invalid or expired token.";

// A refusal that becomes a JSON error response.
struct ApiError {
    int status;
    std::string detail;
};

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

void sendJson(httplib::Response& res, int status, const ojson& body) {
    res.status = status;
    // Stored texts were checked as UTF-8 on the way in; replacing keeps a response possible regardless.
    res.set_content(body.dump(-1, ' ', false, ojson::error_handler_t::replace), "application/json");
}

void sendError(httplib::Response& res, const ApiError& error) {
    if (error.status == 401)
        res.set_header("WWW-Authenticate", "Bearer");
    sendJson(res, error.status, ojson{{"detail", error.detail}});
}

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

// Runs a handler body, turning an ApiError into its response.
template <typename Fn> void guarded(httplib::Response& res, Fn&& fn) {
    try {
        fn();
    } catch (const ApiError& error) {
        sendError(res, error);
    } catch (const HasherBusy&) {
        res.set_header("Retry-After", "1");
        sendError(res, ApiError{429, "The service is busy checking passwords; try again in a moment."});
    }
}

std::string readBody(const httplib::Request& req, httplib::Response& res,
                     const httplib::ContentReader& reader) {
    std::string body;
    std::size_t dropped = 0;
    const bool complete = reader([&](const char* data, std::size_t length) {
        if (dropped == 0 && body.size() + length <= maxRequestBody) {
            body.append(data, length);
            return true;
        }
        // Over the limit: the rest is read and dropped, so that the answer reaches the client and the
        // connection stays usable; an upload that goes on and on is cut off.
        dropped += length;
        return body.size() + dropped <= maxDrainedBody;
    });
    if (res.status == 413) // a declared length over the limit: the library has skipped the body
        throw ApiError{413, defaultDetail(413)};
    if (dropped > 0) {
        if (!complete) {
            // Cut off: the rest stays unread and the connection cannot carry another request. Asking
            // for it to be closed makes the response say "Connection: close".
            auto& request = const_cast<httplib::Request&>(req);
            request.headers.erase("Connection");
            request.set_header("Connection", "close");
            closeConnectionAfterAnswer();
        }
        throw ApiError{413, defaultDetail(413)};
    }
    if (!complete)
        throw ApiError{400, "Could not read the request body."};
    return body;
}

json parseObject(const std::string& body) {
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

Credentials readCredentials(const json& body) {
    Credentials c{requiredText(body, "username"), requiredText(body, "password")};
    if (trimmed(c.username).empty())
        throw ApiError{422, "Username must not be empty."};
    if (c.password.empty())
        throw ApiError{422, "Password must not be empty."};
    return c;
}

bool plausibleEmail(std::string_view email) {
    const auto at = email.find('@');
    return email.size() <= maxEmailBytes && at != std::string_view::npos && at > 0 && at + 1 < email.size() &&
           email.find('@', at + 1) == std::string_view::npos &&
           std::none_of(email.begin(), email.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
}

ojson destinationJson(const Destination& d) {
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
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return std::nullopt;
        return value.get<std::int64_t>();
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text.empty() || text.size() > 18 ||
            !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stoll(text);
    }
    return std::nullopt;
}

std::string shortened(const std::string& text) {
    return text.size() <= 40 ? text : text.substr(0, 40) + "...";
}

ScheduleEntry scheduleEntryOf(const json& value) {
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
    for (const auto& [key, target] : {std::pair{"start", &entry.start}, std::pair{"end", &entry.end}}) {
        const auto it = value.find(key);
        if (it == value.end() || !it->is_string() || it->get_ref<const std::string&>().empty() ||
            it->get_ref<const std::string&>().size() > maxScheduleTextBytes)
            throw ApiError{422, std::string("Each schedule entry needs a \"") + key +
                                    "\" text of at most 64 bytes."};
        *target = it->get<std::string>();
    }
    return entry;
}

// Path for the request log: no query, control characters masked, long paths cut.
std::string loggablePath(const std::string& path) {
    if (path.empty())
        return "-";
    std::string out = path.substr(0, 200);
    for (auto& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    if (path.size() > 200)
        out += "...";
    return out;
}

thread_local std::chrono::steady_clock::time_point requestStart{};

} // namespace

Api::Api(Store& store, const Catalogue& catalogue, PasswordHasher& hasher, ApiSettings settings)
    : store_(store)
    , catalogue_(catalogue)
    , hasher_(hasher)
    , settings_(std::move(settings)) {}

void Api::install(httplib::Server& server) {
    using httplib::Request;
    using httplib::Response;
    using HandlerResponse = httplib::Server::HandlerResponse;

    const auto issueToken = [this](std::int64_t userId) {
        const auto lifetimeMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(settings_.tokenLifetime).count();
        std::string token = newToken();
        store_.addToken(tokenHash(token), userId, nowMs() + lifetimeMs);
        return ojson{{"access_token", token}, {"token_type", "bearer"}};
    };

    const auto authenticate = [this](const Request& req) {
        if (!req.has_header("Authorization"))
            throw ApiError{401, notAuthenticated};
        const std::string value = req.get_header_value("Authorization");
        const auto space = value.find(' ');
        std::string scheme = value.substr(0, space);
        std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::string_view token = space == std::string::npos
                                           ? std::string_view()
                                           : trimmed(std::string_view(value).substr(space + 1));
        if (scheme != "bearer" || token.empty())
            throw ApiError{401, notAuthenticated};
        const auto user = store_.userForToken(tokenHash(token), nowMs());
        if (!user)
            throw ApiError{401, invalidToken};
        return *user;
    };

    server.Post("/register", [this, issueToken](const Request& req, Response& res,
                                                const httplib::ContentReader& reader) {
        guarded(res, [&] {
            const json body = parseObject(readBody(req, res, reader));
            const auto credentials = readCredentials(body);
            if (codePointCount(credentials.username) > maxUsernameLength)
                throw ApiError{422, "Username must be at most 150 characters."};
            if (hasControlCharacter(credentials.username))
                throw ApiError{422, "Username must not contain control characters."};
            const UsernameForm name = usernameForm(credentials.username);
            if (!name.problem.empty())
                throw ApiError{422, name.problem};
            if (credentials.password.size() > maxPasswordBytes)
                throw ApiError{422, "Password must be at most 1024 bytes."};
            std::optional<std::string> email;
            if (const auto given = optionalText(body, "email")) {
                const auto text = trimmed(*given);
                if (!text.empty()) {
                    if (!plausibleEmail(text))
                        throw ApiError{422, "Email address is not valid."};
                    email = std::string(text);
                }
            }
            const std::string passwordHash = hasher_.hash(credentials.password);
            const auto userId = store_.createUser(name.name, name.key, email, passwordHash, nowMs());
            if (!userId)
                throw ApiError{409, "Username already registered."};
            sendJson(res, 201, issueToken(*userId));
        });
    });

    server.Post("/login",
                [this, issueToken](const Request& req, Response& res, const httplib::ContentReader& reader) {
                    guarded(res, [&] {
                        const auto credentials = readCredentials(parseObject(readBody(req, res, reader)));
                        const UsernameForm name = usernameForm(credentials.username);
                        const std::string key = name.problem.empty() ? name.key : credentials.username;
                        if (const auto wait = throttle_.wait(key, req.remote_addr); wait > 0) {
                            res.set_header("Retry-After", std::to_string(wait));
                            throw ApiError{429, "Too many failed sign-ins; try again in " +
                                                    std::to_string(wait) + " seconds."};
                        }
                        const auto stored = credentials.password.size() <= maxPasswordBytes
                                                ? store_.credentials(credentials.username, key)
                                                : std::nullopt;
                        bool accepted = false;
                        if (stored)
                            accepted = hasher_.verify(stored->second, credentials.password);
                        else
                            hasher_.verifyNothing(credentials.password);
                        if (!accepted) {
                            throttle_.failed(key, req.remote_addr);
                            throw ApiError{401, "Incorrect username or password."};
                        }
                        throttle_.succeeded(key);
                        sendJson(res, 200, issueToken(stored->first));
                    });
                });

    // Revokes the bearer token of the request: signing out on one device leaves no usable token behind.
    server.Post("/logout", [this, authenticate](const Request& req, Response& res,
                                                const httplib::ContentReader& reader) {
        guarded(res, [&] {
            readBody(req, res, reader);
            authenticate(req);
            const std::string value = req.get_header_value("Authorization");
            store_.removeToken(tokenHash(trimmed(std::string_view(value).substr(value.find(' ') + 1))));
            res.status = 204;
        });
    });

    server.Get("/destinations", [this](const Request& req, Response& res) {
        const std::string query = req.has_param("q") ? req.get_param_value("q") : std::string();
        sendJson(res, 200, destinationsJson(catalogue_.search(query)));
    });

    server.Get("/recommendations", [this, authenticate](const Request& req, Response& res) {
        guarded(res, [&] {
            const User user = authenticate(req);
            const auto picks = catalogue_.recommend(store_.chosenDestinations(user.id), recommendationCount);
            sendJson(res, 200, destinationsJson(picks));
        });
    });

    server.Get("/itineraries", [this, authenticate](const Request& req, Response& res) {
        guarded(res, [&] {
            const User user = authenticate(req);
            ojson list = ojson::array();
            for (const auto& it : store_.itineraries(user))
                list.push_back(itineraryJson(it));
            sendJson(res, 200, list);
        });
    });

    server.Post("/itineraries", [this, authenticate](const Request& req, Response& res,
                                                     const httplib::ContentReader& reader) {
        guarded(res, [&] {
            // The body is read whatever the answer, so that a kept-alive connection stays in
            // step; the token is checked before the body is looked at.
            const std::string text = readBody(req, res, reader);
            const User user = authenticate(req);
            const json body = parseObject(text);
            const std::string title = requiredText(body, "title");
            if (trimmed(title).empty())
                throw ApiError{422, "Title must not be empty."};
            if (codePointCount(title) > maxTitleLength)
                throw ApiError{422, "Title must be at most 200 characters."};

            std::vector<std::int64_t> destinations;
            const auto list = body.find("destinations");
            if (list != body.end() && !list->is_null()) {
                if (!list->is_array())
                    throw ApiError{422, "\"destinations\" must be an array."};
                if (list->size() > maxDestinations)
                    throw ApiError{422, "An itinerary holds at most 100 destinations."};
                for (const auto& element : *list) {
                    const auto id = destinationIdOf(element);
                    if (!id)
                        throw ApiError{422, "Destination ids must be catalogue ids."};
                    if (!catalogue_.find(*id))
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
                    schedule.push_back(scheduleEntryOf(element));
            }

            const auto stored = store_.createItinerary(user, title, destinations, schedule, nowMs(),
                                                       settings_.maxItineraries);
            if (!stored)
                throw ApiError{409, "An account keeps at most " + std::to_string(settings_.maxItineraries) +
                                        " itineraries."};
            sendJson(res, 201, itineraryJson(*stored));
        });
    });

    server.Get(R"(/static/images/([a-z0-9][a-z0-9-]{0,63}\.png))", [this](const Request& req, Response& res) {
        const auto path = settings_.staticDir / "images" / req.matches[1].str();
        std::error_code error;
        std::ifstream file;
        if (std::filesystem::is_regular_file(path, error))
            file.open(path, std::ios::binary);
        if (!file.is_open()) {
            // A missing picture: a body in one piece, whatever Range asked for.
            const_cast<Request&>(req).ranges.clear();
            sendError(res, ApiError{404, "Not Found"});
            return;
        }
        std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        res.set_header("Cache-Control", "public, max-age=86400");
        res.set_content(std::move(data), "image/png");
    });

    // Everything else: 405 for a known path asked with another method, else 404. These handlers read the
    // body of the request first, so that a kept-alive connection stays in step.
    const auto fallback = [](const Request& req, Response& res) {
        if (req.path == "/logout" && req.method != "POST") {
            res.set_header("Allow", "POST");
            sendError(res, ApiError{405, "Method Not Allowed"});
            return;
        }
        static const std::vector<std::pair<std::string, std::string>> allowed = {
            {"/register", "POST"},
            {"/login", "POST"},
            {"/destinations", "GET, HEAD"},
            {"/recommendations", "GET, HEAD"},
            {"/itineraries", "GET, HEAD, POST"}};
        for (const auto& [path, methods] : allowed) {
            if (req.path == path) {
                res.set_header("Allow", methods);
                sendError(res, ApiError{405, "Method Not Allowed"});
                return;
            }
        }
        sendError(res, ApiError{404, "Not Found"});
    };
    // With a body, the body is read through the same capped reader as everywhere else.
    const auto fallbackWithBody = [fallback](const Request& req, Response& res,
                                             const httplib::ContentReader& reader) {
        guarded(res, [&] {
            readBody(req, res, reader);
            fallback(req, res);
        });
    };
    server.Get(".*", fallback);
    server.Post(".*", fallbackWithBody);
    server.Put(".*", fallbackWithBody);
    server.Patch(".*", fallbackWithBody);
    server.Delete(".*", fallbackWithBody);
    server.Options(".*", fallback);

    server.set_pre_routing_handler([](const Request& req, Response& res) {
        requestStart = std::chrono::steady_clock::now();
        // Ranges are for pictures only, one range at a time: any other answer is sent whole, and many
        // ranges of one picture would multiply it.
        auto& request = const_cast<Request&>(req);
        if (req.path.rfind("/static/", 0) != 0) {
            request.ranges.clear();
        } else if (req.ranges.size() > 1) {
            request.ranges.clear();
            sendError(res, ApiError{416, "Only one range may be asked for."});
            return HandlerResponse::Handled;
        }
        return HandlerResponse::Unhandled;
    });

    // Responses that the library refuses by itself (unparsable requests, bodies over the limit) get a
    // JSON body too.
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const Request& req, Response& res) {
        // An error body is never cut by a Range.
        const_cast<Request&>(req).ranges.clear();
        if (requestBodyCutOff()) {
            auto& request = const_cast<Request&>(req);
            request.headers.erase("Connection");
            request.set_header("Connection", "close");
            closeConnectionAfterAnswer();
        }
        if (!res.body.empty())
            return HandlerResponse::Unhandled;
        sendError(res, ApiError{res.status, defaultDetail(res.status)});
        return HandlerResponse::Handled;
    }));

    server.set_exception_handler([](const Request& req, Response& res, std::exception_ptr failure) {
        std::string what = "unknown failure";
        int status = 500;
        try {
            std::rethrow_exception(failure);
        } catch (const StoreError& e) {
            what = e.what();
            if (e.storageUnavailable())
                status = 503; // a full or failing disk: worth trying again later
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        logLine("error: " + req.method + " " + loggablePath(req.path) + ": " + what);
        const_cast<Request&>(req).ranges.clear();
        if (status == 503)
            res.set_header("Retry-After", "60");
        sendError(res, ApiError{status, defaultDetail(status)});
    });

    // One line per request. Only the method, the path (without its query), the status and the time are
    // written: never headers or bodies, which carry passwords and tokens.
    server.set_logger([](const Request& req, const Response& res) {
        std::ostringstream line;
        if (requestStart != std::chrono::steady_clock::time_point{}) {
            const auto elapsed = std::chrono::steady_clock::now() - requestStart;
            line.setf(std::ios::fixed);
            line.precision(1);
            line << req.method << ' ' << loggablePath(req.path) << ' ' << res.status << ' '
                 << std::chrono::duration<double, std::milli>(elapsed).count() << "ms";
        } else {
            // Refused before it was understood: what stands where the method and the path would be may
            // be anything, even the rest of a body, so none of it is written.
            line << "- - " << res.status << " -";
        }
        requestStart = {};
        logLine(line.str());
    });
}

void Api::purgeExpiredTokens() {
    store_.removeExpiredTokens(nowMs());
}

long long LoginThrottle::waitFor(const Record& record, int freeFailures,
                                 std::chrono::steady_clock::time_point now) {
    if (record.failures < freeFailures)
        return 0;
    const long long backOff =
        std::min<long long>(1LL << std::min(record.failures - freeFailures, 20), maxThrottleWait);
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - record.last).count();
    return std::max<long long>(0, backOff - elapsed);
}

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
    for (auto* record : {&m_byName[nameKey], &m_byAddress[address]}) {
        ++record->failures;
        record->last = now;
    }
}

void LoginThrottle::succeeded(const std::string& nameKey) {
    std::lock_guard lock(m_mutex);
    m_byName.erase(nameKey);
}

void LoginThrottle::forgetOld(std::chrono::steady_clock::time_point now) {
    // Swept once a minute: a record is forgotten a while after its last failure.
    if (now - m_lastSweep < std::chrono::minutes(1))
        return;
    m_lastSweep = now;
    for (auto* map : {&m_byName, &m_byAddress}) {
        for (auto it = map->begin(); it != map->end();) {
            if (now - it->second.last > throttleMemory)
                it = map->erase(it);
            else
                ++it;
        }
    }
}

} // namespace voyalo
