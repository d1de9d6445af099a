#include "screen_fixture.h"

#include "app.h"
#include "screens/destinations/destination_detail_state.h"
#include "l10n/translations.h"
#include "services/preference_store.h"
#include "services/session_controller.h"

#include "run_task.h"
#include "scripted_http_server.h"
#include "service_process.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// A page of the given type as the home of a page stack over the shell's background: what the shell
// gives a section, with the window's stack for the detail page. UiHarness::show wraps a type name as
// "NAME {}": the trailing comment swallows that.
QString pageScene(const QString& pageType) {
    return QStringLiteral(R"(Item {
  id: root
  property SessionController controller
  property alias pages: stack
  property Item glassBackdrop: background
  ScreenBackground { id: background; anchors.fill: parent }
  PageStack {
    id: stack
    anchors.fill: parent
    focus: true
    home: %1 { objectName: "page"; controller: root.controller }
  }
  Binding { target: AppWindow; property: "pages"; value: stack }
} //)")
        .arg(pageType);
}

// The cards of a grid or list, in order: the visible children with an accessible button role.
QList<QQuickItem*> cardsIn(QQuickItem* item) {
    QList<QQuickItem*> cards;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
        if (!at->isVisible())
            return;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(at);
        if (accessible && accessible->role() == QAccessible::Button && at->activeFocusOnTab()) {
            cards.append(at);
            return;
        }
        for (QQuickItem* child : at->childItems())
            walk(child);
    };
    walk(item);
    return cards;
}

// The first shown item below `item` (itself included) whose objectName is `name`.
QQuickItem* childNamed(QQuickItem* item, const QString& name) {
    const QList<QQuickItem*> found = allNamed(item, name);
    return found.isEmpty() ? nullptr : found.first();
}

// The picture paths that the service's log records as asked for.
QSet<QString> picturePaths(const QByteArray& log) {
    QSet<QString> paths;
    for (const QByteArray& line : log.split('\n')) {
        const int at = line.indexOf("GET /static/images/");
        if (at >= 0)
            paths.insert(QString::fromUtf8(line.mid(at + 4).split(' ').first()));
    }
    return paths;
}

} // namespace

class DestinationPagesTest : public QObject, protected ScreenFixture {
    Q_OBJECT

    ServiceProcess m_service;
    QQuickItem* m_page = nullptr;
    QQuickItem* m_pages = nullptr;

    bool showPage(const QString& type, QSize size, SessionController* controller = nullptr) {
        SessionController* shown = controller ? controller : m_controller.get();
        QQuickItem* root = showWindow(pageScene(type), size, {{"controller", QVariant::fromValue(shown)}});
        m_pages = root ? root->property("pages").value<QQuickItem*>() : nullptr;
        m_page = find("page");
        return m_pages && m_page;
    }
    QObject* pageState() const { return m_page->property("pageState").value<QObject*>(); }
    int loadState() const {
        return pageState()->property("load").value<QObject*>()->property("state").toInt();
    }
    bool waitForLoad(int state) {
        QElapsedTimer clock;
        clock.start();
        while (loadState() != state && clock.elapsed() < 10000)
            QTest::qWait(20);
        // Let the views follow the new state and be drawn.
        QTest::qWait(100);
        if (loadState() != state)
            qWarning("the load is in state %d, not %d", loadState(), state);
        return loadState() == state;
    }
    int depth() const { return m_pages->property("depth").toInt(); }
    // The names on the page's cards, in order (the other buttons have none).
    QStringList cardNames() const {
        QStringList names;
        for (QQuickItem* item : cardsIn(m_page))
            if (const QString name = item->property("name").toString(); !name.isEmpty())
                names << name;
        return names;
    }
    void waitUntilSettled() { QTRY_VERIFY_WITH_TIMEOUT(!m_pages->property("busy").toBool(), 5000); }
    // The name and picture address of each result, as its detail page reads them.
    QList<QVariantMap> results() const {
        QObject* model = pageState()->property("results").value<QObject*>();
        QList<QVariantMap> records;
        for (int row = 0; row < model->property("count").toInt(); ++row) {
            DestinationDetailState* detail = nullptr;
            QMetaObject::invokeMethod(pageState(), "detailFor", Q_RETURN_ARG(DestinationDetailState*, detail),
                                      Q_ARG(int, row));
            const std::unique_ptr<DestinationDetailState> owned(detail);
            records << QVariantMap{{"name", detail->name()}, {"imageUrl", detail->imageUrl()}};
        }
        return records;
    }
    // The card of the result named so: the grid makes only the cards near the view, so the page is
    // scrolled down until it is among them. Nothing when no result has that name.
    QQuickItem* cardNamed(const QString& name) {
        QQuickItem* scroller = find("destinationsScroll");
        const qreal end = std::max<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height());
        for (qreal y = 0;; y = std::min(end, y + 300)) {
            scroller->setProperty("contentY", y);
            for (QQuickItem* card : cardsIn(find("destinationGrid")))
                if (card->property("name").toString() == name)
                    return card;
            if (y >= end)
                return nullptr;
        }
    }
    // Lets the service's log reach the fixture.
    QByteArray serviceLog() {
        QTest::qWait(200);
        return m_service.log();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(startService(m_service), qPrintable(m_service.errorString()));
        m_controller = registeredSession("amina", "secret-pass-1", "amina@example.cm");
        QVERIFY(m_controller->isAuthenticated());
    }

    void cleanup() {
        closeWindow();
        m_page = nullptr;
        m_pages = nullptr;
    }

    void cleanupTestCase() {
        m_controller.reset();
        QVERIFY2(m_service.stop(), qPrintable(m_service.errorString()));
    }

    // The grid's columns follow the page's own width, each bound inclusive; 14 between cells,
    // cells 0.63 as wide as tall, the grid exactly as tall as its rows.
    void gridFollowsTheAvailableWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("519") << 519 << 1;
        QTest::newRow("520") << 520 << 2;
        QTest::newRow("819") << 819 << 2;
        QTest::newRow("820") << 820 << 3;
        QTest::newRow("1099") << 1099 << 3;
        QTest::newRow("1100") << 1100 << 4;
    }
    void gridFollowsTheAvailableWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        QVERIFY(showPage("DestinationsPage", QSize(width, 800)));
        QVERIFY(waitForLoad(4 /* Ready */));
        QQuickItem* grid = find("destinationGrid");
        QVERIFY(grid);
        QCOMPARE(grid->property("columns").toInt(), columns);
        // The cards of the rows near the view, in order: at least two rows of them.
        const QList<QQuickItem*> cards = cardsIn(grid);
        QVERIFY2(cards.size() >= 2 * columns, qPrintable(QString::number(cards.size())));
        for (qsizetype i = 0; i < cards.size(); ++i)
            QCOMPARE(cards[i]->property("row").toInt(), int(i));

        const qreal cell = (width - 32 - 14.0 * (columns - 1)) / columns;
        QCOMPARE(sceneRect(cards[0]).left(), 16.0);
        QCOMPARE(cards[0]->width(), cell);
        QCOMPARE(cards[0]->height(), cell / 0.63);
        if (columns > 1)
            QCOMPARE(cards[1]->x() - cards[0]->x(), cell + 14);
        QCOMPARE(cards[columns]->y() - cards[0]->y(), cell / 0.63 + 14);
        QCOMPARE(cards[columns - 1]->x() + cell, qreal(width - 32));
        const int rows = (20 + columns - 1) / columns;
        QCOMPARE(grid->height(), rows * cell / 0.63 + (rows - 1) * 14);
        // The page scrolls as one piece: the grid itself does not.
        QQuickItem* scroller = find("destinationsScroll");
        QVERIFY(scroller->property("contentHeight").toReal() > grid->height());
    }

    // Each card shows what its record has and nothing for what it lacks: the country without a
    // location, no description line, no chip row, and the map pin without a picture, which is never
    // requested. A picture that cannot be fetched shows the broken picture on its card alone.
    void cardsShowWhatTheRecordHas() {
        QVERIFY(showPage("DestinationsPage", QSize(1280, 900)));
        QVERIFY(waitForLoad(4));
        const QList<QVariantMap> records = results();
        QCOMPARE(records.size(), 20);
        // The card named so, scrolled into view and made.
        auto card = [&](const QString& name) -> QQuickItem* {
            QQuickItem* item = cardNamed(name);
            if (!item)
                return nullptr;
            QMetaObject::invokeMethod(m_page, "reveal", Q_ARG(QQuickItem*, item));
            const bool made = QTest::qWaitFor([item] { return item->property("made").toBool(); }, 5000);
            return made ? item : nullptr;
        };
        struct Expected {
            const char* name;
            const char* location;
            bool description;
            bool tags;
        };
        const Expected expected[] = {
            {"Musée La Blackitude", "Cameroon", true, true},
            {"Quartier Bastos", "Bastos, Yaoundé", false, true},
            {"Hôtel de Ville", "Centre-ville, Yaoundé", true, false},
            {"Lac Municipal", "Centre-ville, Yaoundé", true, true},
        };
        for (const Expected& e : expected) {
            QQuickItem* item = card(QString::fromUtf8(e.name));
            QVERIFY2(item, e.name);
            QCOMPARE(childNamed(item, "cardLocation")->property("text").toString(), QString::fromUtf8(e.location));
            QCOMPARE(childNamed(item, "cardDescription") != nullptr, e.description);
            QCOMPARE(childNamed(item, "cardTags") != nullptr, e.tags);
            QCOMPARE(accessibleName(item), QString::fromUtf8(e.name) + ", " + QString::fromUtf8(e.location));
        }

        // Without a picture: the map pin, no spinner, nothing requested.
        QQuickItem* unpictured = card(QStringLiteral("Palais de l'Unité"));
        QVERIFY(unpictured);
        QQuickItem* pin = childNamed(unpictured, "picturePlaceholder");
        QVERIFY(pin);
        QCOMPARE(pin->property("text").toString(), QStringLiteral("\ue55f"));
        QVERIFY(!childNamed(unpictured, "pictureSpinner"));

        // The service's own pictures load. Over the whole run, pictures are asked for only at the 19
        // addresses of the service's records that have one (every picture the catalogue names is
        // the service's own): the record without a picture never starts a request.
        QTRY_COMPARE_WITH_TIMEOUT(childNamed(card("Lac Municipal"), "cardPicture")->property("status").toInt(),
                                  1 /* Image.Ready */, 10000);
        QCOMPARE(childNamed(card("Lac Municipal"), "picturePlaceholder"), nullptr);
        QSet<QString> expectedPaths;
        for (const QVariantMap& record : records) {
            const QUrl address(record.value("imageUrl").toString());
            if (address.host() == m_service.host())
                expectedPaths.insert(address.path());
        }
        QCOMPARE(expectedPaths.size(), 19);
        QCOMPARE(picturePaths(serviceLog()) - expectedPaths, QSet<QString>());
        // Every card of the service's own pictures, scrolled into view, finishes loading: none is
        // left spinning.
        for (const QVariantMap& record : records) {
            if (QUrl(record.value("imageUrl").toString()).host() != m_service.host())
                continue;
            const QString name = record.value("name").toString();
            QQuickItem* shown = card(name);
            QVERIFY2(shown, qPrintable(name));
            const bool ready = QTest::qWaitFor(
                [shown] {
                    QQuickItem* picture = childNamed(shown, "cardPicture");
                    return picture && picture->property("status").toInt() == 1 /* Image.Ready */;
                },
                20000);
            QVERIFY2(ready, qPrintable(name + " | fetched: " +
                                       QStringList(picturePaths(serviceLog()).values()).join(" ")));
        }
        // The service writes its log line after the answer has gone, so the last ones may lag
        // (serviceLog() waits 200 ms each time).
        for (int tries = 0; tries < 50 && picturePaths(serviceLog()) != expectedPaths; ++tries)
            ;
        QCOMPARE(picturePaths(serviceLog()), expectedPaths);
        m_harness->screenshot("destinations-cards-1280");
    }

    // Only the cards of the rows near the view are made; a far one does not exist at all (a list of
    // 100,000 results would otherwise make 100,000 items). Tab walks every card in order all the same:
    // each one focused is scrolled into view and made, and the rows that come near with it are made.
    void onlyNearCardsAreMadeAndTabReachesEveryCard() {
        QVERIFY(showPage("DestinationsPage", QSize(900, 500)));
        QVERIFY(waitForLoad(4));
        const QList<QQuickItem*> near = cardsIn(find("destinationGrid"));
        QVERIFY2(!near.isEmpty() && near.size() < 20, qPrintable(QString::number(near.size())));
        QVERIFY(near.first()->property("made").toBool());
        near.first()->forceActiveFocus(Qt::TabFocusReason);
        const QList<QVariantMap> records = results();
        for (int row = 0; row < records.size(); ++row) {
            QQuickItem* focused = m_harness->view().activeFocusItem();
            QVERIFY(focused);
            QCOMPARE(focused->property("row").toInt(), row);
            QCOMPARE(focused->property("name").toString(), records[row].value("name").toString());
            QTRY_VERIFY(focused->property("made").toBool());
            const QRectF shown = sceneRect(focused);
            QVERIFY2(shown.top() >= 0 && shown.bottom() <= 500,
                     qPrintable(QStringLiteral("row %1: %2 to %3").arg(row).arg(shown.top()).arg(shown.bottom())));
            if (row + 1 < records.size())
                QTest::keyClick(&m_harness->view(), Qt::Key_Tab);
        }
        QVERIFY(cardsIn(find("destinationGrid")).size() < 20);
    }

    // Search by Enter and by the button, with a trimmed text; a card opens the detail page with the
    // flying picture; back returns to the page exactly as it was and asks the service nothing.
    // A red picture over a blue ground covers exactly its rounded shape, drawn in bands (rounded
    // top, body, rounded bottom): no seam between them, the corners cut, a bottom edge that ends
    // inside a pixel blended in proportion, and no pixel darkened: each is red, blue or a mix.
    void pictureCoversItsRoundedShape_data() {
        QTest::addColumn<int>("topRadius");
        QTest::addColumn<int>("bottomRadius");
        QTest::newRow("card: rounded top") << 20 << 0;
        QTest::newRow("thumbnail: rounded all round") << 14 << 14;
    }
    void pictureCoversItsRoundedShape() {
        QFETCH(int, topRadius);
        QFETCH(int, bottomRadius);
        QImage red(400, 300, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString file = m_folder->filePath("red.png");
        QVERIFY(red.save(file));
        // The left edge lies at 20.25 and the bottom one at 130.75: the first column and the last
        // row are three quarters covered.
        const QString scene =
            QStringLiteral(
                "Rectangle { color: 'blue'; DestinationPicture { objectName: 'picture'; x: 20.25; y: 10.25; "
                "width: 160; height: 120.5; topRadius: %1; bottomRadius: %2; source: '%3' } } //")
                .arg(topRadius)
                .arg(bottomRadius)
                .arg(QUrl::fromLocalFile(file).toString());
        m_harness = std::make_unique<UiHarness>();
        QVERIFY(m_harness->show(scene, {}, QSize(200, 150)));
        QQuickItem* picture = find("picture");
        QVERIFY(picture);
        QTRY_COMPARE_WITH_TIMEOUT(picture->property("status").toInt(), 1 /* Image.Ready */, 10000);
        QTest::qWait(100);
        const QImage shown = m_harness->view().grabWindow();
        QCOMPARE(shown.size(), QSize(200, 150));
        const auto isRed = [&](int x, int y) { return shown.pixelColor(x, y) == QColor(Qt::red); };
        const auto isBlue = [&](int x, int y) { return shown.pixelColor(x, y) == QColor(Qt::blue); };

        // Every row of the middle column, from the first whole row to the last.
        for (int y = 11; y <= 129; ++y)
            QVERIFY2(isRed(100, y), qPrintable(QStringLiteral("row %1").arg(y)));
        // The outermost pixel of each rounded corner is ground; of a square one, picture.
        QVERIFY(isBlue(20, 11));
        QVERIFY(isBlue(179, 11));
        QCOMPARE(isRed(21, 129), bottomRadius == 0);
        QCOMPARE(isRed(179, 129), bottomRadius == 0);
        // Nothing beyond the picture.
        QVERIFY(isBlue(100, 9));
        QVERIFY(isBlue(19, 60));
        QVERIFY(isBlue(180, 60));
        // The last row, three quarters covered: mostly red, some blue.
        const QColor edge = shown.pixelColor(100, 130);
        QVERIFY2(edge.red() > 150 && edge.red() < 240 && edge.blue() > 20,
                 qPrintable(QStringLiteral("edge %1").arg(edge.name())));
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor colour = shown.pixelColor(x, y);
                if (colour.green() > 2 || std::abs(colour.red() + colour.blue() - 255) > 4)
                    QFAIL(qPrintable(QStringLiteral("%1 at %2, %3").arg(colour.name()).arg(x).arg(y)));
            }
        }
    }

    void openAndCloseKeepTheSearch_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("click, back button") << "click";
        QTest::newRow("keyboard, Escape") << "keyboard";
    }
    void openAndCloseKeepTheSearch() {
        QFETCH(QString, way);
        QVERIFY(showPage("DestinationsPage", QSize(900, 700)));
        QVERIFY(waitForLoad(4));
        QQuickItem* field = find("searchField");
        typeInto(field, "  lac ");
        QTest::keyClick(&m_harness->view(), Qt::Key_Return);
        QVERIFY(waitForLoad(4));
        QList<QQuickItem*> cards = cardsIn(find("destinationGrid"));
        QStringList found;
        for (QQuickItem* card : cards)
            found.append(card->property("name").toString());
        // "lac" is in the lake's name and in Blackitude.
        QCOMPARE(found, QStringList({"Lac Municipal", "Musée La Blackitude"}));
        QVERIFY(serviceLog().contains("GET /destinations 200"));

        // Everything again, by the button, and scrolled down.
        field->setProperty("text", QString());
        typeInto(field, "   ");
        clickItem(find("searchButton"));
        QVERIFY(waitForLoad(4));
        QCOMPARE(results().size(), 20);
        QQuickItem* scroller = find("destinationsScroll");
        scroller->setProperty("contentY", 900);
        QTest::qWait(100);
        cards = cardsIn(find("destinationGrid"));
        const qsizetype made = cards.size();
        QQuickItem* chosen = nullptr;
        for (QQuickItem* card : cards) {
            const QRectF rect = sceneRect(card);
            // A picture of the service itself, which answers.
            const bool local = card->property("imageUrl").toString().startsWith(m_service.baseUrl().toString());
            if (rect.top() >= 0 && rect.bottom() <= 700 && local) {
                chosen = card;
                break;
            }
        }
        QVERIFY(chosen);
        const QString name = chosen->property("name").toString();
        const QString tag = chosen->property("transitionTag").toString();
        QTRY_VERIFY(chosen->property("made").toBool());
        QQuickItem* cardPicture = childNamed(chosen, "cardPicture");
        QTRY_COMPARE_WITH_TIMEOUT(cardPicture->property("status").toInt(), 1 /* Image.Ready */, 10000);
        const QRectF cardRect = sceneRect(cardPicture);
        const QByteArray logBefore = serviceLog();

        QSignalSpy landed(m_pages, SIGNAL(flightLanded(QString, QRectF)));
        if (way == "click") {
            clickItem(chosen);
        } else {
            chosen->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&m_harness->view(), Qt::Key_Space);
        }
        QTRY_COMPARE_WITH_TIMEOUT(landed.size(), 1, 3000);
        waitUntilSettled();
        QCOMPARE(depth(), 2);
        QCOMPARE(landed[0][0].toString(), tag);
        QQuickItem* detailPicture = find("detailPicture");
        QVERIFY(detailPicture);
        QCOMPARE(landed[0][1].toRectF(), sceneRect(detailPicture));
        QCOMPARE(find("detailName")->property("text").toString(), name);
        // 900 wide: the block is 760 and centred, its column 728.
        QCOMPARE(sceneRect(detailPicture), QRectF(70 + 16, 16, 728, 546));
        QCOMPARE(accessibleName(find("backButton")), QStringLiteral("Back"));

        if (way == "click")
            clickItem(find("backButton"));
        else
            QTest::keyClick(&m_harness->view(), Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(landed.size(), 2, 3000);
        waitUntilSettled();
        QCOMPARE(depth(), 1);
        QCOMPARE(landed[1][1].toRectF(), cardRect);
        QCOMPARE(field->property("text").toString(), QStringLiteral("   "));
        QCOMPARE(scroller->property("contentY").toReal(), 900.0);
        QCOMPARE(cardsIn(find("destinationGrid")).size(), made);
        QCOMPARE(loadState(), 4);
        // Nothing was asked of the service while the page was open and closed.
        QCOMPARE(serviceLog(), logBefore);
    }

    // The detail page's composition by window width (the background picture, the content block)
    // and by record: the map pin for a record without a picture; neither the rule nor the text
    // for one without a description, the chips then ending the panel.
    void detailPage_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("widePicture");
        QTest::addColumn<qreal>("column");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("description");
        QTest::newRow("699, no picture") << 699 << "Palais de l'Unité" << false << qreal(699 - 32) << false << true;
        QTest::newRow("700, no description") << 700 << "Quartier Bastos" << true << qreal(700 - 32) << true << false;
        QTest::newRow("760, no picture") << 760 << "Palais de l'Unité" << true << qreal(728) << false << true;
        QTest::newRow("1280, no description") << 1280 << "Quartier Bastos" << true << qreal(728) << true << false;
    }
    void detailPage() {
        QFETCH(int, width);
        QFETCH(QString, name);
        QFETCH(bool, widePicture);
        QFETCH(qreal, column);
        QFETCH(bool, picture);
        QFETCH(bool, description);
        QVERIFY(showPage("DestinationsPage", QSize(width, 800)));
        QVERIFY(waitForLoad(4));
        QQuickItem* chosen = cardNamed(name);
        QVERIFY(chosen);
        QMetaObject::invokeMethod(chosen, "opened");
        waitUntilSettled();
        QCOMPARE(depth(), 2);
        QCOMPARE(find("detailBackground")->property("widePicture").toBool(), widePicture);
        QQuickItem* hero = find("detailPicture");
        QCOMPARE(sceneRect(hero),
                 QRectF((width - std::min(760, width)) / 2.0 + 16, 16, column, column * 3 / 4));
        QCOMPARE(find("detailName")->property("text").toString(), name);
        QQuickItem* pin = childNamed(hero, "picturePlaceholder");
        if (picture) {
            QTRY_COMPARE_WITH_TIMEOUT(hero->property("status").toInt(), 1 /* Image.Ready */, 10000);
        } else {
            QVERIFY(pin);
            QCOMPARE(pin->property("size").toReal(), 48.0);
        }
        QCOMPARE(find("detailRule") != nullptr, description);
        QCOMPARE(find("detailDescription") != nullptr, description);
        QQuickItem* panel = find("detailPanel");
        QCOMPARE(sceneRect(panel).top(), 16 + column * 3 / 4 + 18);
        // Without a description the chips end the panel, 18 above its edge.
        if (!description)
            QCOMPARE(sceneRect(panel).bottom() - sceneRect(find("detailTags")).bottom(), 18.0);
        // The page is shown once its picture has landed.
        QTRY_COMPARE_WITH_TIMEOUT(hero->property("flying").toInt(), 0, 5000);
        m_harness->screenshot(QStringLiteral("destination-detail-%1").arg(width));
    }

    // The recommendations of a new traveller: the cards in order, 92 by 92 thumbnails, a pill per tag;
    // a card without a picture shows the gradient and the star. A card opens the detail page.
    void recommendationsList() {
        QVERIFY(showPage("RecommendationsPage", QSize(900, 900)));
        QVERIFY(waitForLoad(4));
        const QList<QQuickItem*> cards = cardsIn(find("recommendationList"));
        QCOMPARE(cards.size(), 6);
        for (int i = 0; i + 1 < cards.size(); ++i)
            QCOMPARE(sceneRect(cards[i + 1]).top() - sceneRect(cards[i]).bottom(), 12.0);
        QQuickItem* thumbnail = childNamed(cards[0], "cardThumbnail");
        QCOMPARE(thumbnail->size(), QSizeF(92, 92));
        QCOMPARE(sceneRect(thumbnail).topLeft(), sceneRect(cards[0]).topLeft() + QPointF(16, 16));
        const QStringList tags = cards[0]->property("tags").toStringList();
        QCOMPARE(allNamed(cards[0], "cardTags").size(), tags.isEmpty() ? 0 : 1);
        QMetaObject::invokeMethod(cards[0], "opened");
        waitUntilSettled();
        QCOMPARE(depth(), 2);
        QCOMPARE(find("detailName")->property("text").toString(), cards[0]->property("name").toString());
        QTest::keyClick(&m_harness->view(), Qt::Key_Escape);
        waitUntilSettled();
        QCOMPARE(depth(), 1);
        QCOMPARE(cardsIn(find("recommendationList")).size(), 6);
    }

    // What the scripted service answers decides the card: empty list, 401, 500, and no picture.
    void recommendationsFromTheScriptedService_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty list") << 200 << QByteArray("[]") << "emptyStateCard";
        QTest::newRow("401") << 401 << QByteArray() << "sessionExpiredCard";
        QTest::newRow("500") << 500 << QByteArray() << "errorStateCard";
        QTest::newRow("no picture") << 200 << QByteArray(R"([{"id":3,"name":"Plain","country":"Cameroon"}])")
                                    << "recommendationList";
    }
    void recommendationsFromTheScriptedService() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        const QByteArray serviceUrl = qgetenv("VOYALO_SERVICE_URL");
        qputenv("VOYALO_SERVICE_URL", server.baseUrl().toUtf8());
        QTemporaryDir folder;
        PreferenceStore::openAt(folder.filePath("preferences.ini"));
        SessionController controller;
        runTask(controller.initialize());
        server.enqueue(200, "application/json", R"({"access_token":"tok-1","token_type":"bearer"})");
        runTask(controller.login("amina", "secret-pass-1"));
        server.clear();
        server.enqueue(status, "application/json", body);

        QVERIFY(showPage("RecommendationsPage", QSize(600, 900), &controller));
        QTRY_VERIFY_WITH_TIMEOUT(loadState() != 0, 10000);
        QTRY_VERIFY(find(shown));
        if (shown == "recommendationList") {
            QQuickItem* thumbnail = find("cardThumbnail");
            QVERIFY(childNamed(thumbnail, "pictureFallback"));
            QCOMPARE(childNamed(thumbnail, "pictureSpinner"), nullptr);
            QCOMPARE(server.requests().size(), 1);
        }
        if (shown == "emptyStateCard")
            m_harness->screenshot("recommendations-empty-600");
        m_harness.reset();
        qputenv("VOYALO_SERVICE_URL", serviceUrl);
        PreferenceStore::openAt(m_folder->filePath("preferences.ini"));
    }

    // One record of megabytes: a 1 MB name, a 2 MB description and 20,000 tags. Its card shows at
    // most what fits (two lines of name, three of description, a dozen tags), and its detail page the
    // whole description in pieces, laying out only those near the view: the last piece comes when
    // the page is scrolled to its end.
    void hugeRecordIsShownInBoundedPieces() {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        const QByteArray serviceUrl = qgetenv("VOYALO_SERVICE_URL");
        qputenv("VOYALO_SERVICE_URL", server.baseUrl().toUtf8());
        const auto restore = qScopeGuard([&] {
            m_harness.reset();
            qputenv("VOYALO_SERVICE_URL", serviceUrl);
        });
        QByteArray tags;
        for (int i = 0; i < 20000; ++i)
            tags += (i ? ",\"tag" : "\"tag") + QByteArray::number(i) + '"';
        QByteArray description;
        for (int i = 0; description.size() < 2 * 1024 * 1024; ++i)
            description += "Word" + QByteArray::number(i) + (i % 200 == 199 ? "\\n" : " ");
        description += "The very end.";
        server.enqueue(200, "application/json",
                       "[{\"id\":\"1\",\"name\":\"" + QByteArray(1024 * 1024, 'N') + "\",\"country\":\"Cameroon\","
                       "\"description\":\"" + description + "\",\"tags\":[" + tags + "]}]");

        QVERIFY(showPage("DestinationsPage", QSize(1280, 800)));
        QVERIFY(waitForLoad(4));
        const QList<QQuickItem*> cards = cardsIn(find("destinationGrid"));
        QCOMPARE(cards.size(), 1);
        QVERIFY(cards[0]->property("name").toString().size() <= 161);
        QVERIFY(cards[0]->property("description").toString().size() <= 401);
        QCOMPARE(cards[0]->property("tags").toStringList().size(), 12);

        QMetaObject::invokeMethod(cards[0], "opened");
        waitUntilSettled();
        QCOMPARE(depth(), 2);
        QQuickItem* detail = m_pages->property("currentItem").value<QQuickItem*>();
        QVERIFY(detail);
        const QStringList pieces =
            detail->property("detail").value<QObject*>()->property("descriptionPieces").toStringList();
        QVERIFY2(pieces.size() > 500, qPrintable(QString::number(pieces.size())));
        QVERIFY(pieces.last().endsWith("The very end."));
        const auto laidOut = [&] { return allNamed(detail, "detailDescriptionPiece"); };
        // Page Down until the description comes: its first piece, and only those near it, laid out.
        for (int presses = 0; presses < 20 && laidOut().isEmpty(); ++presses)
            QTest::keyClick(&m_harness->view(), Qt::Key_PageDown);
        QVERIFY2(!laidOut().isEmpty() && laidOut().size() < 20, qPrintable(QString::number(laidOut().size())));
        QCOMPARE(laidOut().first()->property("text").toString(), pieces.first());
        QVERIFY(allNamed(detail, "detailTags").size() == 1);

        // End shows the end, although the pieces near it take their real heights only once shown.
        QQuickItem* scroller = find("detailScroll");
        QTest::keyClick(&m_harness->view(), Qt::Key_End);
        QVERIFY(!laidOut().isEmpty());
        QCOMPARE(laidOut().last()->property("text").toString(), pieces.last());
        QTRY_VERIFY2(sceneRect(laidOut().last()).bottom() <= 800 && sceneRect(laidOut().last()).bottom() > 700,
                     qPrintable(QString::number(sceneRect(laidOut().last()).bottom())));
        QVERIFY(scroller->property("contentY").toReal() > 0);
        QVERIFY2(laidOut().size() < 20, qPrintable(QString::number(laidOut().size())));
    }

    // With the service gone the kept catalogue shows under the offline notice, and a search runs
    // over it; once the service is back, Try again brings the live answer and the notice goes.
    void offlineNoticeAndTryAgain_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("notice");
        const QString en = "Offline — showing what was saved on ";
        const QString fr = "Hors ligne — voici ce qui a été enregistré le ";
        QTest::newRow("destinations en") << "DestinationsPage" << "en" << en;
        QTest::newRow("destinations fr") << "DestinationsPage" << "fr" << fr;
        QTest::newRow("recommendations en") << "RecommendationsPage" << "en" << en;
    }
    void offlineNoticeAndTryAgain() {
        QFETCH(QString, page);
        QFETCH(QString, language);
        QFETCH(QString, notice);
        const bool search = page == "DestinationsPage";
        Translations::install(language);
        QVERIFY(showPage(page, QSize(1280, 720)));
        QVERIFY(waitForLoad(4));
        QObject* load = pageState()->property("load").value<QObject*>();
        QVERIFY(!load->property("offline").toBool());
        QVERIFY(!find("offlineBanner")); // only shown items are found
        const QStringList liveNames = cardNames();

        const int port = m_service.port();
        QVERIFY2(m_service.stop(), qPrintable(m_service.errorString()));
        auto startAgain = qScopeGuard([&] {
            m_service.setListenAddress(QStringLiteral("127.0.0.1:%1").arg(port));
            QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
        });
        if (search)
            pageState()->setProperty("query", QStringLiteral("lac"));
        QMetaObject::invokeMethod(pageState(), "reload");
        QVERIFY(waitForLoad(4));
        QVERIFY(load->property("offline").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(find("offlineBanner"), 5000);
        QVERIFY(find("offlineNotice")->property("text").toString().startsWith(notice));
        // Screen readers are told it as a status line with its words.
        QAccessibleInterface* status = QAccessible::queryAccessibleInterface(find("offlineStatus"));
        QCOMPARE(status->role(), QAccessible::StatusBar);
        QVERIFY(status->text(QAccessible::Name).startsWith(notice));
        const QStringList offlineNames = cardNames();
        if (search)
            QVERIFY2(offlineNames.contains(QStringLiteral("Lac Municipal")), qPrintable(offlineNames.join(", ")));
        else
            QCOMPARE(offlineNames, liveNames);
        QTest::qWait(800);
        m_harness->screenshot(QStringLiteral("%1-offline-1280x720-%2").arg(search ? "destinations" : "recommendations", language));

        startAgain.dismiss();
        m_service.setListenAddress(QStringLiteral("127.0.0.1:%1").arg(port));
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
        clickItem(find("offlineRetryButton"));
        QVERIFY(waitForLoad(4));
        QVERIFY(!load->property("offline").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!find("offlineBanner"), 5000);
    }
};

// The three pages as the application shows them, in both languages and at both sizes, for review.
class DestinationScreenshotsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    ServiceProcess m_service;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
        qputenv("VOYALO_SERVICE_URL", m_service.baseUrl().toString().toUtf8());
        PreferenceStore::openAt(m_folder.filePath("preferences.ini"));
        SessionController controller;
        runTask(controller.initialize());
        runTask(controller.registerAccount("bello", "secret-pass-2", "bello@example.cm"));
        QVERIFY(controller.isAuthenticated());
    }
    void cleanupTestCase() { QVERIFY2(m_service.stop(), qPrintable(m_service.errorString())); }

    void screenshots_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        for (const char* language : {"en", "fr"})
            for (QSize size : {QSize(1280, 720), QSize(600, 900)})
                QTest::addRow("%s %dx%d", language, size.width(), size.height()) << language << size;
    }
    void screenshots() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        PreferenceStore::shared().setValues({{"gt_locale", language}});
        Translations::install(language);
        UiHarness harness;
        QQuickItem* root = harness.show("VoyaloApp", {}, size);
        QVERIFY(root);
        QTRY_VERIFY_WITH_TIMEOUT(harness.find("destinationGrid"), 10000);
        const QString suffix = QStringLiteral("%1x%2-%3").arg(size.width()).arg(size.height()).arg(language);
        // Every picture loaded or failed, so that the picture shows what the traveller sees.
        QTest::qWait(1500);
        harness.screenshot("destinations-" + suffix);

        const QList<QQuickItem*> cards = cardsIn(harness.find("destinationGrid"));
        QVERIFY(!cards.isEmpty());
        QMetaObject::invokeMethod(cards[0], "opened");
        QTRY_VERIFY_WITH_TIMEOUT(harness.find("detailName"), 5000);
        QTest::qWait(1200);
        harness.screenshot("destination-detail-" + suffix);
        QTest::keyClick(&harness.view(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!harness.find("detailName"), 5000);

        QObject* dashboard = harness.find("sectionPage")->parentItem()->property("dashboard").value<QObject*>();
        QVERIFY(dashboard);
        dashboard->setProperty("selectedIndex", 1);
        QTRY_VERIFY_WITH_TIMEOUT(harness.find("recommendationList"), 10000);
        QTest::qWait(1500);
        harness.screenshot("recommendations-" + suffix);
        Translations::install("en");
    }
};

int main(int argc, char** argv) {
    // The picture cache of this run alone, so that what the service's log shows is what was fetched.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    QGuiApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    int failures = 0;
    {
        DestinationPagesTest pages;
        failures += QTest::qExec(&pages, argc, argv);
    }
    {
        DestinationScreenshotsTest screenshots;
        failures += QTest::qExec(&screenshots, argc, argv);
    }
    return failures;
}

#include "destination_pages_test.moc"
