#pragma once

#include <QString>

#include <optional>

// The travel service's base URL: the environment variable VOYALO_SERVICE_URL when it is set and not
// empty, else the address chosen when the application was built. Returned as configured, untrimmed.
QString configuredServiceUrl();

// Why a base URL cannot be used, or nothing when it can. Plain http:// would send passwords and
// tokens in the clear, so it is accepted only for this computer (localhost, 127.0.0.0/8, ::1).
std::optional<QString> serviceUrlProblem(const QString& url);
