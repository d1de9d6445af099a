/*
 * Makes a picture path loadable by placing it below the configured service address: base "pics/"
 * with "/a.png" and base "pics" with "a.png" both give "pics/a.png".
 */
#include "asset_url.h"

#include "core/service_config.h"

std::optional<QString> resolveAssetUrl(const std::optional<QString>& path) {
    if (!path || path->isEmpty())
        return std::nullopt;
    if (path->startsWith(QLatin1String("http://")) || path->startsWith(QLatin1String("https://")))
        return *path;
    QString base = configuredServiceUrl();
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return path->startsWith(QLatin1Char('/')) ? base + *path : base + QLatin1Char('/') + *path;
}
