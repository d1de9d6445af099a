// The screen backgrounds: which picture and decoding size a window asks for, what is decoded for
// an address, and the hand-over of a decode started ahead.

#include "widgets/application_folder.h"
#include "widgets/background_pictures.h"
#include "widgets/picture_crop.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <memory>

class BackgroundPicturesTest : public QObject {
    Q_OBJECT

private slots:
    // The part of a picture an item shows when the picture covers it: the overflow is cut off
    // evenly, or at the bottom only when aligned to the top.
    void coverCrop_data() {
        QTest::addColumn<QSizeF>("item");
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<bool>("alignTop");
        QTest::addColumn<QRectF>("shown");
        QTest::newRow("same shape") << QSizeF(400, 300) << QSizeF(800, 600) << false << QRectF(0, 0, 1, 1);
        QTest::newRow("wider picture") << QSizeF(300, 300) << QSizeF(800, 400) << false
                                       << QRectF(0.25, 0, 0.5, 1);
        QTest::newRow("taller picture") << QSizeF(400, 200) << QSizeF(400, 400) << false
                                        << QRectF(0, 0.25, 1, 0.5);
        QTest::newRow("taller picture, top") << QSizeF(400, 200) << QSizeF(400, 400) << true
                                             << QRectF(0, 0, 1, 0.5);
        QTest::newRow("picture not decoded") << QSizeF(400, 200) << QSizeF(0, 0) << true << QRectF(0, 0, 1, 1);
        QTest::newRow("item of no size") << QSizeF(0, 0) << QSizeF(800, 600) << false << QRectF(0, 0, 1, 1);
    }
    void coverCrop() {
        QFETCH(QSizeF, item);
        QFETCH(QSizeF, picture);
        QFETCH(bool, alignTop);
        QFETCH(QRectF, shown);
        QCOMPARE(PictureCrop::cover(item.width(), item.height(), picture.width(), picture.height(), alignTop), shown);
    }

    void sourceForWindow_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("source");
        QTest::newRow("desktop window") << 1280.0 << 720.0 << 1.0 << "image://backgrounds/pc.png/1280x768";
        QTest::newRow("just wide enough") << 700.0 << 900.0 << 1.0 << "image://backgrounds/pc.png/768x1024";
        QTest::newRow("just too narrow")
            << 699.0 << 900.0 << 1.0 << "image://backgrounds/mobile.png/768x1024";
        QTest::newRow("tiny window, one step")
            << 10.0 << 10.0 << 1.0 << "image://backgrounds/mobile.png/256x256";
        QTest::newRow("double density") << 1280.0 << 720.0 << 2.0 << "image://backgrounds/pc.png/2560x1536";
        QTest::newRow("unknown density counts as one")
            << 1280.0 << 720.0 << 0.0 << "image://backgrounds/pc.png/1280x768";
        QTest::newRow("huge window, capped") << 1e9 << 1e9 << 1.0 << "image://backgrounds/pc.png/16384x16384";
        QTest::newRow("no width yet") << 0.0 << 720.0 << 1.0 << "";
        QTest::newRow("no height yet") << 1280.0 << 0.0 << 1.0 << "";
        QTest::newRow("not a number") << qreal(NAN) << 720.0 << 1.0 << "";
    }
    void sourceForWindow() {
        QFETCH(qreal, width);
        QFETCH(qreal, height);
        QFETCH(qreal, ratio);
        QFETCH(QString, source);
        QCOMPARE(BackgroundPictures::source(width, height, ratio).toString(), source);
    }

    // Decoded to cover the size in the address, keeping the picture's proportions, never enlarged;
    // an address that names no picture or no sound size gives nothing.
    void decodeCoversTheSize_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("desktop, half size") << "pc.png/1280x768" << QSize(1365, 768);
        QTest::newRow("desktop, wider than its proportions") << "pc.png/1536x256" << QSize(1536, 864);
        QTest::newRow("mobile, portrait window") << "mobile.png/768x1024" << QSize(768, 1365);
        QTest::newRow("larger than the picture: not enlarged") << "pc.png/4096x4096" << QSize(2560, 1440);
        QTest::newRow("no size") << "pc.png" << QSize();
        QTest::newRow("empty size") << "pc.png/0x768" << QSize();
        QTest::newRow("size beyond any screen") << "pc.png/99999x768" << QSize();
        QTest::newRow("not a number") << "pc.png/wide x768" << QSize();
        QTest::newRow("unknown picture") << "logo.png/256x256" << QSize();
        QTest::newRow("a path, not a name") << "../assets/logo.png/256x256" << QSize();
        QTest::newRow("empty") << "" << QSize();
    }
    void decodeCoversTheSize() {
        QFETCH(QString, id);
        QFETCH(QSize, decoded);
        const QImage image = BackgroundPictureProvider::decode(id);
        if (decoded.isValid())
            QCOMPARE(image.size(), decoded);
        else
            QVERIFY(image.isNull());
    }

    // What a window of a usual size gets is decoded from a smaller copy of the picture: it must
    // still be the same picture, as if the full one had been scaled down.
    void smallerCopiesShowTheSamePicture_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("desktop, from its exact copy") << "pc.png/1280x768";
        QTest::newRow("desktop, scaled down from a copy") << "pc.png/1536x256";
        QTest::newRow("mobile, from its exact copy") << "mobile.png/768x1024";
        QTest::newRow("mobile, small window") << "mobile.png/512x1024";
    }
    void smallerCopiesShowTheSamePicture() {
        QFETCH(QString, id);
        const QImage decoded = BackgroundPictureProvider::decode(id).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!decoded.isNull());
        const QString file = applicationDataFolder() + QStringLiteral("/assets/backgrounds/") +
                             id.section(QLatin1Char('/'), 0, 0);
        const QImage expected = QImage(file)
                                    .scaled(decoded.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(expected.size(), decoded.size());
        // Mean difference per channel, in levels of 255. Scaling twice differs by about one level;
        // another picture, or the same one cut or shifted otherwise, by tens.
        double sum = 0;
        for (int y = 0; y < decoded.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            for (int x = 0; x < decoded.width(); ++x)
                sum += std::abs(qRed(a[x]) - qRed(b[x])) + std::abs(qGreen(a[x]) - qGreen(b[x])) +
                       std::abs(qBlue(a[x]) - qBlue(b[x]));
        }
        const double mean = sum / (3.0 * decoded.width() * decoded.height());
        QVERIFY2(mean < 2.0, qPrintable(QString::number(mean)));
    }

    // A decode started ahead is handed to the request for its address; a later decode ahead
    // replaces it, a request for another address drops it. Every request gets its picture.
    void decodeAheadIsHandedOver() {
        BackgroundPictureProvider provider;
        const QImage expected = BackgroundPictureProvider::decode(QStringLiteral("pc.png/1280x768"));
        QVERIFY(!expected.isNull());
        QSize size;
        const auto picture = [&](const char* id) {
            const std::unique_ptr<QQuickTextureFactory> factory(
                provider.requestTexture(QLatin1String(id), &size, QSize()));
            return factory ? factory->image() : QImage();
        };

        provider.decodeAhead(QStringLiteral("pc.png/1280x768"));
        QCOMPARE(picture("pc.png/1280x768"), expected);
        QCOMPARE(size, expected.size());
        // Taken: the next request decodes again.
        QCOMPARE(picture("pc.png/1280x768"), expected);

        provider.decodeAhead(QStringLiteral("pc.png/1280x768"));
        provider.decodeAhead(QStringLiteral("mobile.png/768x1024"));
        QCOMPARE(picture("mobile.png/768x1024").size(), QSize(768, 1365));
        QCOMPARE(size, QSize(768, 1365));

        provider.decodeAhead(QStringLiteral("pc.png/1280x768"));
        QCOMPARE(picture("mobile.png/256x256").size(), QSize(256, 455));
        QCOMPARE(picture("pc.png/1280x768"), expected);

        // An address that names no picture gives no texture.
        QVERIFY(!std::unique_ptr<QQuickTextureFactory>(provider.requestTexture(QStringLiteral("logo.png/256x256"), &size, QSize())));
    }
};

QTEST_GUILESS_MAIN(BackgroundPicturesTest)
#include "background_pictures_test.moc"
