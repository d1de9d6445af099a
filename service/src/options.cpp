/*
 * Turns the command-line arguments into an Options value and tells whether a host may be served
 * without TLS. One pass over the arguments fills in the options, later ones replacing earlier
 * ones; the checks that involve several options follow once the pass is over. A bad argument is
 * thrown as std::invalid_argument, which main() prints with the usage text before it exits with 2.
 */
#include "options.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>
#include <stdexcept>

namespace voyalo {
namespace {

template <typename Number> Number parseNumber(const std::string& text, const std::string& option) {
    Number value{};
    // from_chars takes no leading spaces or plus sign and stops at the first character that does
    // not fit, so "80x" parses as 80; comparing end with the end of the text is what refuses it.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(option + ": not a number: " + text);
    return value;
}

void parseListen(const std::string& value, Options& options) {
    std::string host;
    std::string port;
    // Brackets keep the colons of an IPv6 address apart from the one before the port: "[::1]:8765"
    // has its "]" at index 4, which gives host "::1" and port "8765".
    if (!value.empty() && value.front() == '[') {
        const auto close = value.find(']');
        if (close == std::string::npos || close + 1 >= value.size() || value[close + 1] != ':')
            throw std::invalid_argument("--listen: expected [ADDRESS]:PORT, got " + value);
        host = value.substr(1, close - 1);
        port = value.substr(close + 2);
    } else {
        const auto colon = value.rfind(':');
        // More than one colon means an IPv6 address without brackets, where "::1:80" could be
        // split in two ways.
        if (colon == std::string::npos || value.find(':') != colon)
            throw std::invalid_argument("--listen: expected HOST:PORT, got " + value);
        host = value.substr(0, colon);
        port = value.substr(colon + 1);
    }
    if (host.empty())
        throw std::invalid_argument("--listen: the address is missing in " + value);
    const int number = parseNumber<int>(port, "--listen");
    if (number < 0 || number > 65535)
        throw std::invalid_argument("--listen: port out of range: " + port);
    options.host = host;
    options.port = number;
}

} // namespace

Options parseOptions(const std::vector<std::string>& arguments) {
    Options options;
    bool haveData = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Only the first "=" separates, so "--data=a=b" sets the folder "a=b".
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        // Advances i past the value it takes from the next argument, so call it once per option.
        const auto value = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= arguments.size())
                throw std::invalid_argument(name + " needs a value");
            return arguments[++i];
        };
        if (name == "--listen") {
            parseListen(value(), options);
        } else if (name == "--data") {
            options.dataDir = value();
            haveData = !options.dataDir.empty();
        } else if (name == "--static") {
            options.staticDir = value();
        } else if (name == "--tls-cert") {
            options.tlsCert = value();
        } else if (name == "--tls-key") {
            options.tlsKey = value();
        } else if (name == "--token-lifetime") {
            const std::string text = value();
            const auto seconds = parseNumber<long long>(text, name);
            if (seconds <= 0 || seconds > 10LL * 365 * 24 * 3600)
                throw std::invalid_argument(name + ": expected 1 to 315360000 seconds, got " + text);
            options.tokenLifetime = std::chrono::seconds(seconds);
        } else {
            throw std::invalid_argument("unknown option: " + name);
        }
    }
    // Help is returned before the required options are checked, so "--help" works alone; an
    // unknown option beside it still throws in the loop above.
    if (options.help)
        return options;
    if (!haveData)
        throw std::invalid_argument("--data DIR is required");
    if (options.tlsCert.has_value() != options.tlsKey.has_value())
        throw std::invalid_argument("--tls-cert and --tls-key go together");
    return options;
}

std::string usage() {
    return "Usage: voyalo-service --data DIR [--listen HOST:PORT] [--tls-cert FILE --tls-key FILE]\n"
           "                      [--static DIR] [--token-lifetime SECONDS]\n"
           "\n"
           "  --listen HOST:PORT        address to serve on (default 127.0.0.1:8765; port 0 picks a free\n"
           "                            port). Addresses other than loopback need TLS.\n"
           "  --data DIR                folder of the database, created when missing\n"
           "  --tls-cert, --tls-key     PEM certificate chain and private key: serve HTTPS\n"
           "  --static DIR              folder holding images/ (default: service-static beside the program)\n"
           "  --token-lifetime SECONDS  how long a sign-in stays valid (default 2592000, 30 days)\n";
}

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost")
        return true;
    // Only literal addresses are parsed here, nothing is resolved, so a host name other than
    // "localhost" counts as not loopback.
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

} // namespace voyalo
