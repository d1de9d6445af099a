#include "network_access.h"

#include "services/picture_reply.h"
#include "core/service_config.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>

namespace {

// Keeps successful image answers only. Whatever else passes through a picture manager (an error page,
// a JSON answer from a mistyped address) is never stored, so it can never be replayed from disk.
//
// A kept picture stays fresh for a year whatever the server said. Qt serves a cached answer only
// while it is fresh (PreferCache is treated like PreferNetwork over HTTP), and a picture at an address
// does not change: this is what makes it fetched once and shown after a restart without the network.
// The size cap still drops the oldest ones.
class PictureDiskCache : public QNetworkDiskCache {
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override {
        if (!isPicture(metaData))
            return nullptr;
        QNetworkCacheMetaData kept(metaData);
        kept.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(365));
        return QNetworkDiskCache::prepare(kept);
    }

private:
    static bool isPicture(const QNetworkCacheMetaData& metaData) {
        const QVariant status = metaData.attributes().value(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() != 200)
            return false;
        for (const auto& [name, value] : metaData.rawHeaders())
            if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
                return value.trimmed().toLower().startsWith("image/");
        return false;
    }
};

} // namespace

QNetworkAccessManager& sharedNetworkAccessManager() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QString pictureCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures");
}

PictureNetworkAccessManager::PictureNetworkAccessManager(const QString& cacheFolder, QObject* parent)
    : QNetworkAccessManager(parent) {
    auto* cache = new PictureDiskCache(this);
    cache->setCacheDirectory(cacheFolder);
    cache->setMaximumCacheSize(pictureCacheCapacity);
    setCache(cache);
}

QNetworkReply* PictureNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                          QIODevice* outgoingData) {
    QNetworkRequest picture(request);
    // Pictures follow the rule of the service's own requests: https with verified TLS, plain http only
    // to this computer. Anything else is asked of no one and fails at once (a broken picture).
    if (serviceUrlProblem(request.url().toString(QUrl::FullyEncoded)))
        picture.setUrl(QUrl(QStringLiteral("refused:")));
    // Pictures are public: the bearer token never goes with them.
    picture.setRawHeader("Authorization", QByteArray());
    // Qt Quick asks for pipelining, and the service ends kept-alive connections after a few
    // requests or seconds. With pipelining, pictures were now and then lost on such a connection
    // under load (a spinner for good, or a picture the service never saw asked for); one request at
    // a time per connection, they were not.
    picture.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, false);
    // Qt Quick runs at most a few picture requests at once; one that never ends would hold its
    // place, and every picture queued behind it, for good.
    picture.setTransferTimeout(int(pictureTransferTimeout.count()));
    return new CheckedPictureReply(QNetworkAccessManager::createRequest(operation, picture, outgoingData), this);
}
