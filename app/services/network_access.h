#pragma once

#include <QNetworkAccessManager>
#include <QString>

#include <chrono>

// The one network access manager of the process, shared by every ApiClient so that connections to
// the service are reused. Made on first use on the calling (UI) thread and released with the
// application object. TLS peers are always verified: nothing here relaxes Qt's checks. It has no
// cache on purpose: Qt's HTTP cache is keyed by address alone and would store and replay answers to
// authorised requests, so live data always comes from the network.
QNetworkAccessManager& sharedNetworkAccessManager();

// The folder of the picture cache, below the user's cache folder.
QString pictureCacheFolder();

// How long a picture request may go without receiving anything before it fails.
inline constexpr std::chrono::milliseconds pictureTransferTimeout{30000};

// The most the picture cache keeps on disk before it drops the oldest pictures.
inline constexpr qint64 pictureCacheCapacity = 100 * 1024 * 1024;

// A network access manager for pictures, with a disk cache in `cacheFolder` that keeps only successful
// image answers, each fresh for a long time, so that a picture is fetched once per address and still
// shows without the network. Requests go out without an Authorization header. QNetworkAccessManager
// and QNetworkDiskCache belong to one thread: make one of these per thread that loads pictures;
// several may share the folder.
class PictureNetworkAccessManager : public QNetworkAccessManager {
    Q_OBJECT
public:
    explicit PictureNetworkAccessManager(const QString& cacheFolder, QObject* parent = nullptr);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};
