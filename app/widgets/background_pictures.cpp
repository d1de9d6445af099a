#include "background_pictures.h"

#include "application_folder.h"
#include "breakpoints.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QQmlEngine>
#include <QQuickView>
#include <QQuickWindow>
#include <QThreadPool>

#include <cmath>
#include <condition_variable>

namespace {
constexpr char kProviderName[] = "backgrounds";
constexpr int kDecodeStep = 256;
// The largest side asked for: beyond any screen, and the pictures are never enlarged anyway.
constexpr int kLargestSide = 16384;

int roundUpToStep(qreal devicePixels) {
    if (!(devicePixels > 0)) // also NaN
        return kDecodeStep;
    const qreal steps = std::ceil(std::min(devicePixels, qreal(kLargestSide)) / kDecodeStep);
    return std::max(kDecodeStep, int(steps) * kDecodeStep);
}

QSize decodeSize(qreal width, qreal height, qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    return QSize(roundUpToStep(width * ratio), roundUpToStep(height * ratio));
}

// The pictures are files in the data folder beside the library.
QString picturesFolder() {
    static const QString folder = applicationDataFolder() + QStringLiteral("/assets/backgrounds");
    return folder;
}

struct Request {
    QString name; // "pc" or "mobile"
    QSize size;
};

// "pc.png/1280x768" → the desktop picture covering 1280 by 768; anything else → no name.
Request parseId(const QString& id) {
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    const QStringView file = QStringView(id).left(slash);
    if (file != QLatin1String("pc.png") && file != QLatin1String("mobile.png"))
        return {};
    const QStringView size = QStringView(id).mid(slash + 1);
    const qsizetype cross = size.indexOf(QLatin1Char('x'));
    bool widthOk = false, heightOk = false;
    const int width = cross < 0 ? 0 : size.left(cross).toInt(&widthOk);
    const int height = cross < 0 ? 0 : size.mid(cross + 1).toInt(&heightOk);
    if (!widthOk || !heightOk || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
        return {};
    return {file.chopped(4).toString(), QSize(width, height)};
}

// The file to decode for `cover`: the smallest of the picture and its smaller copies (made with the
// pictures, "pc-1365x768.png") that is at least that large. Libpng cannot decode at a reduced
// size, so a copy that is just large enough saves most of the decoding.
QString smallestCovering(const QString& name, QSize cover, QSize full) {
    QString best = QStringLiteral("%1/%2.png").arg(picturesFolder(), name);
    qint64 bestArea = qint64(full.width()) * full.height();
    const QFileInfoList copies =
        QDir(picturesFolder()).entryInfoList({name + QStringLiteral("-*.png")}, QDir::Files);
    for (const QFileInfo& copy : copies) {
        const QSize size = QImageReader(copy.filePath()).size();
        const qint64 area = qint64(size.width()) * size.height();
        if (size.width() >= cover.width() && size.height() >= cover.height() && area < bestArea) {
            best = copy.filePath();
            bestArea = area;
        }
    }
    return best;
}
} // namespace

QUrl BackgroundPictures::source(qreal width, qreal height, qreal devicePixelRatio) {
    if (!(width > 0) || !(height > 0))
        return {};
    const QSize size = decodeSize(width, height, devicePixelRatio);
    return QUrl(QStringLiteral("image://%1/%2/%3x%4")
                    .arg(QLatin1String(kProviderName), Breakpoints::widePicture(width)
                                                           ? QLatin1String("pc.png")
                                                           : QLatin1String("mobile.png"))
                    .arg(size.width())
                    .arg(size.height()));
}

struct BackgroundPictureProvider::Pending {
    QString id;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    QImage image;
};

namespace {
// A decoded background on its way to the scene graph. Once its texture is made the picture is
// dropped, and the texture holds the only copy: four megabytes less for a window of 1280 by 720.
// Should the scene graph be made again (the window hidden and shown), the picture is decoded again.
class BackgroundTextureFactory final : public QQuickTextureFactory {
public:
    BackgroundTextureFactory(QString id, QImage picture)
        : m_id(std::move(id))
        , m_size(picture.size())
        , m_picture(std::move(picture)) {}

    // Called on the render thread.
    QSGTexture* createTexture(QQuickWindow* window) const override {
        QImage picture;
        {
            std::lock_guard lock(m_mutex);
            picture = std::exchange(m_picture, QImage());
        }
        if (picture.isNull())
            picture = BackgroundPictureProvider::decode(m_id);
        return window->createTextureFromImage(picture);
    }
    QSize textureSize() const override { return m_size; }
    int textureByteCount() const override { return m_size.width() * m_size.height() * 4; }
    QImage image() const override {
        {
            std::lock_guard lock(m_mutex);
            if (!m_picture.isNull())
                return m_picture;
        }
        return BackgroundPictureProvider::decode(m_id);
    }

private:
    const QString m_id;
    const QSize m_size;
    mutable std::mutex m_mutex;
    mutable QImage m_picture;
};
} // namespace

BackgroundPictureProvider::BackgroundPictureProvider()
    : QQuickImageProvider(QQuickImageProvider::Texture) {}

QImage BackgroundPictureProvider::decode(const QString& id) {
    const Request request = parseId(id);
    if (request.name.isEmpty())
        return {};
    const QSize full = QImageReader(QStringLiteral("%1/%2.png").arg(picturesFolder(), request.name)).size();
    if (!full.isValid())
        return {};
    // Covering: the picture fills the window and what does not fit is cut off. Never enlarged.
    QSize cover = full.scaled(request.size, Qt::KeepAspectRatioByExpanding);
    if (cover.width() > full.width())
        cover = full;
    QImageReader reader(smallestCovering(request.name, cover, full));
    if (reader.size() != cover)
        reader.setScaledSize(cover);
    return reader.read();
}

void BackgroundPictureProvider::decodeAhead(const QString& id) {
    auto pending = std::make_shared<Pending>();
    pending->id = id;
    {
        std::lock_guard lock(m_mutex);
        m_pending = pending;
    }
    // The pool keeps the task's own reference: a replaced decode finishes and is dropped.
    QThreadPool::globalInstance()->start([pending] {
        QImage image = decode(pending->id);
        std::lock_guard lock(pending->mutex);
        pending->image = std::move(image);
        pending->done = true;
        pending->finished.notify_all();
    });
}

QQuickTextureFactory* BackgroundPictureProvider::requestTexture(const QString& id, QSize* size,
                                                                const QSize& /*requestedSize*/) {
    std::shared_ptr<Pending> pending;
    {
        // Taken by the request it was started for; dropped by any other, which shows that the
        // window was no longer the size it was started for.
        std::lock_guard lock(m_mutex);
        if (m_pending && m_pending->id == id)
            pending = std::exchange(m_pending, nullptr);
        else
            m_pending.reset();
    }
    QImage image;
    if (pending) {
        // Started before the loading view's first frame; what is left of it is less than a
        // decode from the start would take.
        std::unique_lock lock(pending->mutex);
        pending->finished.wait(lock, [&] { return pending->done; });
        image = std::move(pending->image);
    } else {
        image = decode(id);
    }
    if (size)
        *size = image.size();
    if (image.isNull())
        return nullptr;
    return new BackgroundTextureFactory(id, std::move(image));
}

void useBackgroundPictures(QQmlEngine& engine) {
    if (!engine.imageProvider(QLatin1String(kProviderName)))
        engine.addImageProvider(QLatin1String(kProviderName), new BackgroundPictureProvider);
}

void decodeBackgroundAhead(QQuickView& view) {
    auto* provider =
        dynamic_cast<BackgroundPictureProvider*>(view.engine()->imageProvider(QLatin1String(kProviderName)));
    if (!provider)
        return;
    // The host sizes the view after the root view is loaded and before showing it; the first
    // size it is given is the one the first screen is built for. Started once, then no longer
    // watched.
    struct Watch {
        QMetaObject::Connection width, height;
    };
    auto watch = std::make_shared<Watch>();
    const auto startOnce = [&view, provider, watch] {
        if (view.width() <= 0 || view.height() <= 0)
            return false;
        QObject::disconnect(watch->width);
        QObject::disconnect(watch->height);
        // The address the first screen's background will ask for, less "image://backgrounds/".
        const QUrl source = BackgroundPictures::source(view.width(), view.height(), view.devicePixelRatio());
        provider->decodeAhead(source.path().mid(1));
        return true;
    };
    if (startOnce())
        return;
    watch->width = QObject::connect(&view, &QWindow::widthChanged, &view, startOnce);
    watch->height = QObject::connect(&view, &QWindow::heightChanged, &view, startOnce);
}
