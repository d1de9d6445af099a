#include "app_engine.h"
#include "scripted_http_server.h"
#include "test_pictures.h"
#include "services/network_access.h"
#include "services/picture_reply.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int imageReady = 1; // Image.Ready

QByteArray pngPicture() {
    return test_pictures::encoded(8, 6, "PNG");
}

// A window with the application's engine set-up, showing `qml` (QtQuick imported).
std::unique_ptr<QQuickView> showQml(const QString& qml) {
    auto view = std::make_unique<QQuickView>();
    prepareEngine(*view->engine());
    QQmlComponent component(view->engine());
    component.setData(("import QtQuick\n" + qml).toUtf8(), QUrl());
    auto* item = qobject_cast<QQuickItem*>(component.create());
    if (!item) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    view->setContent(QUrl(), nullptr, item);
    view->resize(200, 100);
    view->show();
    return view;
}

QList<QQuickItem*> images(QQuickView& view) {
    return view.rootObject()->findChildren<QQuickItem*>(QStringLiteral("picture"));
}

} // namespace

class PictureCacheTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // The cache folder follows these; the engine's factory reads them on first use.
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CACHE_HOME", m_home.filePath("cache").toLocal8Bit());
    }

    void pictureIsFetchedOnceAndShowsAfterRestartWithoutNetwork() {
        auto server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(server->listen());
        // One answer only: a second request would get "599 Unscripted" and the picture would fail.
        // No Cache-Control either, so only the cache's own policy can serve it again.
        server->enqueue(200, "image/png", pngPicture());
        const QString address = server->baseUrl() + "/static/images/lake-obili.png";

        auto first = showQml(QStringLiteral("Item { Image { objectName: 'picture'; source: '%1' }"
                                            "       Image { objectName: 'picture'; source: '%1' } }")
                                 .arg(address));
        QVERIFY(first);
        QCOMPARE(images(*first).size(), 2);
        for (QQuickItem* image : images(*first))
            QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), imageReady, 10000);
        QCOMPARE(server->requests().size(), 1);
        QCOMPARE(server->requests().at(0).target, "/static/images/lake-obili.png");
        QVERIFY(!server->requests().at(0).header("Authorization"));
        const QFile::Permissions permissions = QFileInfo(pictureCacheFolder()).permissions();
        QVERIFY(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(!(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                 QFile::WriteOther | QFile::ExeOther)));

        // Restart without the network: a new engine, the server gone. `cache: false` keeps Qt Quick's
        // in-memory pictures of this process out of it, as after a real restart.
        first.reset();
        server.reset();
        auto second =
            showQml(QStringLiteral("Item { Image { objectName: 'picture'; cache: false; source: '%1' } }")
                        .arg(address));
        QVERIFY(second);
        QTRY_COMPARE_WITH_TIMEOUT(images(*second).at(0)->property("status").toInt(), imageReady, 10000);
        QCOMPARE(images(*second).at(0)->property("sourceSize").toSize(), QSize(8, 6));
    }

    // What a picture manager gets that is not a picture is never stored: asked twice, the server
    // answers twice.
    void onlyPicturesAreKept_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("json answer") << 200 << QByteArray("application/json") << QByteArray(R"([{"id":1}])");
        QTest::newRow("untyped answer") << 200 << QByteArray() << pngPicture();
    }
    void onlyPicturesAreKept() {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.enqueue(status, contentType, body);
        server.enqueue(status, contentType, body);

        QQmlEngine engine;
        prepareEngine(engine);
        std::unique_ptr<QNetworkAccessManager> manager(engine.networkAccessManagerFactory()->create(nullptr));
        QNetworkRequest request(QUrl(server.baseUrl() + "/destinations/" + QTest::currentDataTag()));
        request.setRawHeader("Authorization", "Bearer secret");
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<QNetworkReply> reply(manager->get(request));
            QSignalSpy finished(reply.get(), &QNetworkReply::finished);
            QVERIFY(finished.wait(5000));
            QCOMPARE(reply->readAll(), body);
        }
        QCOMPARE(server.requests().size(), 2);
        QVERIFY(!server.requests().at(0).header("Authorization"));
    }

    // A picture declaring far more pixels than the image reader may allocate fails before it is
    // decoded, as a broken picture; so does an address the request rule refuses, which is asked of
    // no one. An ordinary picture still shows.
    void picturesAreCheckedBeforeDecoding() {
        const QByteArray huge = test_pictures::jpegDeclaring(30000, 30000);
        QVERIFY(!huge.isEmpty());
        QVERIFY(!CheckedPictureReply::declaresAcceptableSize(huge));
        QVERIFY(CheckedPictureReply::declaresAcceptableSize(test_pictures::jpegDeclaring(800, 500)));

        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.enqueue(200, "image/jpeg", huge);
        // A picture's worth of header, then 40 MB: the answer is dropped past the byte limit.
        QByteArray endless = pngPicture();
        endless.append(QByteArray(40 * 1024 * 1024, 'x'));
        server.enqueue(200, "image/png", endless);
        server.enqueue(200, "image/png", pngPicture());
        // One at a time: the server answers in the order it was given the answers.
        constexpr int imageError = 3; // Image.Error
        const QStringList sources{server.baseUrl() + "/huge.jpg", "http://example.com/x.png",
                                  server.baseUrl() + "/endless.png", server.baseUrl() + "/fine.png"};
        const QList<int> statuses{imageError, imageError, imageError, imageReady};
        for (qsizetype i = 0; i < sources.size(); ++i) {
            auto view = showQml(QStringLiteral("Item { Image { objectName: 'picture'; source: '%1' } }").arg(sources[i]));
            QVERIFY(view);
            QTRY_COMPARE_WITH_TIMEOUT(images(*view).at(0)->property("status").toInt(), statuses[i], 10000);
        }
        QCOMPARE(server.requests().size(), 3);
    }
};

QTEST_MAIN(PictureCacheTest)
#include "picture_cache_test.moc"
