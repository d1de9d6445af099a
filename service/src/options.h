// Command line of voyalo-service.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace voyalo {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8765; // 0: any free port
    std::filesystem::path dataDir;
    std::optional<std::filesystem::path> staticDir;
    std::optional<std::filesystem::path> tlsCert;
    std::optional<std::filesystem::path> tlsKey;
    std::chrono::seconds tokenLifetime{std::chrono::hours(24 * 30)};
    bool help = false;
};

// Parses the arguments after the program name; throws std::invalid_argument with a message for the user.
Options parseOptions(const std::vector<std::string>& arguments);

std::string usage();

// True for addresses that only this machine reaches: 127.0.0.0/8, ::1 and "localhost".
bool isLoopbackHost(const std::string& host);

} // namespace voyalo
