/*
 * Chooses the service's base URL from the environment or the build, and separately judges whether
 * a given URL may be used. The judgement returns a sentence to show and throws nothing itself.
 */
#include "service_config.h"

#include <QHostAddress>
#include <QUrl>

#ifndef VOYALO_DEFAULT_SERVICE_URL
#error "VOYALO_DEFAULT_SERVICE_URL must be defined by the build"
#endif

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QString configuredServiceUrl() {
    if (!qEnvironmentVariableIsEmpty("VOYALO_SERVICE_URL"))
        return qEnvironmentVariable("VOYALO_SERVICE_URL");
    return QStringLiteral(VOYALO_DEFAULT_SERVICE_URL);
}

std::optional<QString> serviceUrlProblem(const QString& url) {
    const QString trimmed = url.trimmed();
    const QUrl parsed(trimmed, QUrl::StrictMode);
    // A text such as "example" can parse as a valid relative URL, so the host is tested as well.
    if (trimmed.isEmpty() || !parsed.isValid() || parsed.host().isEmpty())
        return QStringLiteral("The service address \"%1\" is not a valid URL.").arg(trimmed);
    const QString scheme = parsed.scheme();
    if (scheme == QLatin1String("https"))
        return std::nullopt;
    if (scheme == QLatin1String("http") && isLoopbackHost(parsed.host()))
        return std::nullopt;
    return QStringLiteral("The service address \"%1\" must use https://. Plain http:// is accepted only for "
                          "this computer (localhost, 127.0.0.0/8 or ::1).")
        .arg(trimmed);
}
