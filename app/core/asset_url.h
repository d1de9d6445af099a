#pragma once

#include <QString>

#include <optional>

// Turns a picture path sent by the service into a loadable address: absolute http(s) addresses
// unchanged, anything else below the service's base URL. Nothing for an absent or empty path.
std::optional<QString> resolveAssetUrl(const std::optional<QString>& path);
