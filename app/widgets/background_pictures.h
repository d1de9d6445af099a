#pragma once

#include <QObject>
#include <QQuickImageProvider>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <mutex>

class QQmlEngine;
class QQuickView;

// The two screen backgrounds, decoded at about the size they are shown at. Decoding the wide one
// takes longer than building the sign-in screen around it, so the picture a window's first size
// calls for is decoded on a pool thread while the loading view shows (decodeBackgroundAhead), and
// the first screen finds it ready instead of decoding it on the UI thread.
class BackgroundPictures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The picture for a window of this size, decoded to cover it: the desktop one from the medium
    // layout up. Empty while the size is not known yet, so that nothing is decoded for a window
    // of no size. The address names the decoding size as well, so that a new size is one change of
    // the Image's source, and one decode, not two.
    // The decoding size is the window's device pixels, rounded up to steps of 256 so that resizing
    // decodes again only now and then: decoded at its full 2560 by 1440, the desktop picture held
    // tens of megabytes for a window a quarter of that size.
    Q_INVOKABLE static QUrl source(qreal width, qreal height, qreal devicePixelRatio);
};

// Serves image://backgrounds/<pc.png|mobile.png>/<width>x<height>: the picture scaled to cover that size
// (never enlarged), handing over a decode started ahead for the same address. The pictures are
// files in the data folder's assets/backgrounds, each with smaller copies made with it; the
// smallest one that covers the size is decoded.
class BackgroundPictureProvider final : public QQuickImageProvider {
public:
    BackgroundPictureProvider();

    // The picture for `id` as a texture factory that drops it once the texture is made; none for an
    // id that names no picture.
    QQuickTextureFactory* requestTexture(const QString& id, QSize* size, const QSize& requestedSize) override;

    // Starts decoding `id` on a pool thread. One decode ahead at a time: a later call replaces an
    // earlier one, and the first request for another address drops it.
    void decodeAhead(const QString& id);

    // What is decoded for `id`; a null image for an id that names no picture or no sound size.
    static QImage decode(const QString& id);

private:
    struct Pending;
    std::mutex m_mutex;
    std::shared_ptr<Pending> m_pending;
};

// Registers the provider with the engine as "backgrounds".
void useBackgroundPictures(QQmlEngine& engine);

// Decodes the background for the view's first size ahead, as soon as that size is known.
void decodeBackgroundAhead(QQuickView& view);
