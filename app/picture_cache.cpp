#include "picture_cache.h"

#include "services/network_access.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>

#include <cstdio>

namespace {

// Qt Quick loads network pictures on a reader thread of its own and asks the factory there for a
// manager, while the engine asks on the UI thread for its own: each call gets a new manager with its
// own disk cache object on the one folder. QNetworkDiskCache writes each entry to a temporary file
// and renames it into place, so caches on one folder never see half an entry; sharing one cache
// object between threads instead would let one thread drop the other's entry in progress.
class PictureManagerFactory : public QQmlNetworkAccessManagerFactory {
public:
    explicit PictureManagerFactory(QString folder)
        : m_folder(std::move(folder)) {}

    QNetworkAccessManager* create(QObject* parent) override {
        return new PictureNetworkAccessManager(m_folder, parent);
    }

private:
    const QString m_folder; // set once on the UI thread, only read afterwards
};

PictureManagerFactory* makeFactory() {
    const QString folder = pictureCacheFolder();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "Cannot create the picture cache at %s; pictures are fetched every time.\n",
                     qPrintable(folder));
    } else if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        // Which pictures someone looked at is theirs alone to see; the cache still works without.
        std::fprintf(stderr, "Cannot make the picture cache at %s private.\n", qPrintable(folder));
    }
    return new PictureManagerFactory(folder);
}

} // namespace

void usePictureCache(QQmlEngine& engine) {
    // One factory for the process: the engines keep a plain pointer to it and its reader threads may
    // still call it while an engine goes away.
    static PictureManagerFactory* const factory = makeFactory();
    engine.setNetworkAccessManagerFactory(factory);
}
