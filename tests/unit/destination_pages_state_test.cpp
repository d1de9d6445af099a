#include "screens/destinations/destination_detail_state.h"
#include "screens/destinations/destinations_page_state.h"
#include "screens/recommendations/recommendations_page_state.h"

#include "app_engine.h"
#include "l10n/translations.h"
#include "services/preference_store.h"
#include "services/session_controller.h"
#include "services/uncaught_errors.h"

#include "../fixtures/run_task.h"
#include "../fixtures/scripted_session.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <memory>

using State = LoadState::State;

namespace {

const QByteArray json = "application/json";
const QByteArray tokenBody = R"({"access_token":"tok-1","token_type":"bearer"})";
const QByteArray twoDestinations = R"([{"id":1,"name":"Mont Fébé"},{"id":"b","name":"Musée national"}])";

QStringList names(const DestinationListModel* model) {
    QStringList result;
    for (const Destination& destination : model->destinations())
        result.append(destination.name);
    return result;
}

} // namespace

class DestinationPagesStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedSession> m_session;

    void signIn() {
        m_session->signIn(tokenBody);
        QVERIFY(m_session->controller->isAuthenticated());
    }

    // A search page whose first load (all destinations) has answered.
    std::unique_ptr<DestinationsPageState> loadedSearchPage() {
        m_session->server.enqueue(200, json, twoDestinations);
        auto page = std::make_unique<DestinationsPageState>();
        page->setController(m_session->controller.get());
        [&] { QTRY_COMPARE(page->load()->state(), State::Ready); }();
        m_session->server.clear();
        return page;
    }

private Q_SLOTS:
    void initTestCase() { Translations::install("en"); }

    void init() {
        m_session = std::make_unique<ScriptedSession>();
        QVERIFY(m_session->ok());
    }

    void cleanup() {
        QVERIFY(m_session->uncaught.isEmpty());
        Translations::install("en");
        m_session.reset();
    }

    // What each page shows for each outcome of its first load. The search page shows every failure
    // on the error card; the recommendations page tells an authentication failure apart.
    void firstLoadOutcome_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("signedIn");
        // 0: no answer is scripted, as none must be asked for.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("target");
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("errorMessage");
        QTest::addColumn<QStringList>("shown");

        const QStringList two{"Mont Fébé", "Musée national"};
        const QByteArray none;
        const QString search = "/destinations";
        const QString recommended = "/recommendations";
        // clang-format off
        QTest::newRow("search: list") << "search" << false << 200 << twoDestinations << search << State::Ready << "" << two;
        QTest::newRow("search: empty list") << "search" << false << 200 << QByteArray("[]") << search << State::Empty << "" << QStringList();
        QTest::newRow("search: refused, not authenticated") << "search" << false << 401 << QByteArray(R"({"detail":"Not authenticated."})") << search << State::Failed << "Could not load destinations.\nException: Not authenticated." << QStringList();
        QTest::newRow("search: 401 without detail") << "search" << true << 401 << none << search << State::Failed << "Could not load destinations.\nException: Request failed (401)" << QStringList();
        QTest::newRow("search: 500") << "search" << true << 500 << QByteArray("<html>oops</html>") << search << State::Failed << "Could not load destinations.\nException: Request failed (500)" << QStringList();
        QTest::newRow("recommendations: list") << "recommendations" << true << 200 << twoDestinations << recommended << State::Ready << "" << two;
        QTest::newRow("recommendations: empty list") << "recommendations" << true << 200 << QByteArray("[]") << recommended << State::Empty << "" << QStringList();
        QTest::newRow("recommendations: signed out") << "recommendations" << false << 0 << none << "" << State::SessionExpired << "" << QStringList();
        QTest::newRow("recommendations: 401 without detail") << "recommendations" << true << 401 << none << recommended << State::SessionExpired << "" << QStringList();
        QTest::newRow("recommendations: 500") << "recommendations" << true << 500 << QByteArray("<html>oops</html>") << recommended << State::Failed << "Could not load recommendations.\nException: Request failed (500)" << QStringList();
        // clang-format on
    }
    void firstLoadOutcome() {
        QFETCH(QString, page);
        QFETCH(bool, signedIn);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, target);
        QFETCH(State, state);
        QFETCH(QString, errorMessage);
        QFETCH(QStringList, shown);

        if (signedIn)
            signIn();
        if (status != 0)
            m_session->server.enqueue(status, json, body);
        std::unique_ptr<DestinationListPageState> pageState;
        if (page == "search")
            pageState = std::make_unique<DestinationsPageState>();
        else
            pageState = std::make_unique<RecommendationsPageState>();
        QCOMPARE(pageState->load()->state(), State::Loading);
        // Nothing loads before the page has its controller.
        QTest::qWait(0);
        QVERIFY(m_session->server.requests().isEmpty());

        QSignalSpy texts(pageState.get(), &DestinationListPageState::textsChanged);
        pageState->setController(m_session->controller.get());
        QTRY_COMPARE(pageState->load()->state(), state);
        QCOMPARE(pageState->errorMessage(), errorMessage);
        QCOMPARE(names(pageState->results()), shown);
        QCOMPARE(texts.count(), 1);
        if (target.isEmpty()) {
            QVERIFY(m_session->server.requests().isEmpty());
        } else {
            QCOMPARE(m_session->server.requests().size(), 1);
            QCOMPARE(m_session->server.requests().first().target, target.toUtf8());
        }
    }

    // The search sends the field's text without the blanks around it; nothing left asks for all.
    void searchSendsTrimmedQuery_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("target");
        // clang-format off
        QTest::newRow("padded word") << " lac " << QByteArray("/destinations?q=lac");
        QTest::newRow("blanks only") << "   " << QByteArray("/destinations");
        QTest::newRow("tabs and line breaks only") << "\t\n " << QByteArray("/destinations");
        QTest::newRow("empty") << "" << QByteArray("/destinations");
        QTest::newRow("inner space and accents kept") << "\t Mont Fébé \n" << QByteArray("/destinations?q=Mont+F%C3%A9b%C3%A9");
        // clang-format on
    }
    void searchSendsTrimmedQuery() {
        QFETCH(QString, text);
        QFETCH(QByteArray, target);
        auto page = loadedSearchPage();
        page->setQuery(text);
        m_session->server.enqueue(200, json, R"([{"id":"c","name":"Lac municipal"}])");
        QCoro::Task<bool> search = page->_search();
        // The page shows the loading state at once, not the earlier list's.
        QCOMPARE(page->load()->state(), State::Loading);
        QVERIFY(runTask(std::move(search)));
        QCOMPARE(m_session->server.requests().size(), 1);
        QCOMPARE(m_session->server.requests().first().target, target);
        QCOMPARE(page->load()->state(), State::Ready);
        QCOMPARE(names(page->results()), QStringList{"Lac municipal"});
        // The field keeps what was typed.
        QCOMPARE(page->query(), text);
    }

    // A failed search is retried by searching again; the error card goes away with the new load.
    void searchAgainAfterFailure() {
        auto page = loadedSearchPage();
        m_session->server.enqueue(500, json, R"({"detail":"Database unavailable"})");
        QVERIFY(runTask(page->_search()));
        QCOMPARE(page->load()->state(), State::Failed);
        QCOMPARE(page->errorMessage(), "Could not load destinations.\nException: Database unavailable");
        m_session->server.enqueue(200, json, "[]");
        QVERIFY(runTask(page->_search()));
        QCOMPARE(page->load()->state(), State::Empty);
        QCOMPARE(page->errorMessage(), "");
        QCOMPARE(page->emptyMessage(), "No destinations found.");
    }

    void columnsByAvailableWidth_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        // clang-format off
        QTest::newRow("0") << 0.0 << 1;
        QTest::newRow("519") << 519.0 << 1;
        QTest::newRow("519.9") << 519.9 << 1;
        QTest::newRow("520") << 520.0 << 2;
        QTest::newRow("819") << 819.0 << 2;
        QTest::newRow("820") << 820.0 << 3;
        QTest::newRow("1099") << 1099.0 << 3;
        QTest::newRow("1100") << 1100.0 << 4;
        QTest::newRow("2000") << 2000.0 << 4;
        QTest::newRow("NaN") << std::numeric_limits<qreal>::quiet_NaN() << 1;
        // clang-format on
    }
    void columnsByAvailableWidth() {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QCOMPARE(DestinationsPageState::columnsFor(width), columns);

        // The property follows the width and notifies only when the count changes (a new page
        // starts with one column).
        DestinationsPageState page;
        QSignalSpy changed(&page, &DestinationsPageState::columnsChanged);
        page.setAvailableWidth(width);
        QCOMPARE(page.columns(), columns);
        QCOMPARE(changed.count(), columns == 1 ? 0 : 1);
    }

    // Two quick searches: the first answers last, and only the second's list shows.
    void onlyTheLatestSearchShows() {
        auto page = loadedSearchPage();
        m_session->server.enqueueDelayed(400, 200, json, R"([{"id":1,"name":"Mont Fébé"}])");
        m_session->server.enqueue(200, json, R"([{"id":"c","name":"Lac municipal"}])");

        page->setQuery("febe");
        QCoro::Task<bool> first = page->_search();
        // The second request must reach the server after the first, or the delays swap.
        QTRY_COMPARE(m_session->server.requests().size(), 1);
        page->setQuery("lac");
        QCoro::Task<bool> second = page->_search();
        QVERIFY(runTask(std::move(second)));
        QCOMPARE(names(page->results()), QStringList{"Lac municipal"});

        QSignalSpy resets(page->results(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(page->load(), &LoadState::stateChanged);
        QVERIFY(!runTask(std::move(first)));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(page->load()->state(), State::Ready);
        QCOMPARE(names(page->results()), QStringList{"Lac municipal"});
    }

    // A search started before the first load answered replaces it as well.
    void searchReplacesTheFirstLoad() {
        m_session->server.enqueueDelayed(400, 200, json, twoDestinations);
        m_session->server.enqueue(200, json, "[]");
        DestinationsPageState page;
        page.setController(m_session->controller.get());
        QTRY_COMPARE(m_session->server.requests().size(), 1);
        page.setQuery("zzz");
        QVERIFY(runTask(page._search()));
        QCOMPARE(page.load()->state(), State::Empty);
        // Long enough for the first answer to arrive and be dropped.
        QTest::qWait(800);
        QCOMPARE(page.load()->state(), State::Empty);
        QCOMPARE(page.results()->count(), 0);
    }

    // The detail page's record holds the whole texts that a card cuts short, and the description in
    // pieces that make it up again; a row outside the results gives none.
    void detailHoldsTheWholeRecord() {
        Destination record;
        record.id = "long";
        record.name = QString(300, u'N');
        record.country = "Cameroon";
        for (int i = 0; i < 30; ++i)
            record.tags << QStringLiteral("tag%1").arg(i);
        record.imageUrl = "/static/images/long.jpg";
        QString description;
        for (int i = 0; i < 40; ++i)
            description += QStringLiteral("Paragraph %1. ").arg(i) + QString(200, u'w') + "\n\n";
        record.description = description;
        DestinationsPageState page;
        page.results()->setDestinations({record});

        std::unique_ptr<DestinationDetailState> detail(page.detailFor(0));
        QVERIFY(detail);
        QCOMPARE(detail->name(), record.name);
        QCOMPARE(detail->locationText(), QStringLiteral("Cameroon"));
        QCOMPARE(detail->tags(), record.tags);
        QVERIFY(detail->hasDescription());
        const QStringList pieces = detail->descriptionPieces();
        QVERIFY2(pieces.size() > 1, qPrintable(QString::number(pieces.size())));
        for (const QString& piece : pieces)
            QVERIFY(piece.size() <= DestinationDetailState::descriptionPieceLength);
        const QString whole = DestinationListModel::destinationData(record, DestinationListModel::DescriptionRole,
                                                                    DestinationListModel::Extent::Whole)
                                  .toString();
        QCOMPARE(pieces.join(QString()).remove(u'\n'), QString(whole).remove(u'\n'));
        // The card's picture address: the page's picture is the same one, from the cache.
        const QString cardPicture =
            page.results()->data(page.results()->index(0), DestinationListModel::ImageUrlRole).toString();
        QVERIFY(cardPicture.endsWith("/static/images/long.jpg"));
        QCOMPARE(detail->imageUrl(), cardPicture);

        QVERIFY(!page.detailFor(1));
        QVERIFY(!page.detailFor(-1));

        // Without a description the page shows none.
        record.description.reset();
        page.results()->setDestinations({record});
        detail.reset(page.detailFor(0));
        QVERIFY(!detail->hasDescription());
        QVERIFY(detail->descriptionPieces().isEmpty());
    }

    // Built by QML, the page loads once its properties are all set, and only once.
    void firstLoadWaitsForQmlToFinish() {
        signIn();
        m_session->server.enqueue(200, json, twoDestinations);
        RecommendationsPageState page;
        page.classBegin();
        page.setController(m_session->controller.get());
        QTest::qWait(0);
        QVERIFY(m_session->server.requests().isEmpty());
        page.componentComplete();
        QTRY_COMPARE(page.load()->state(), State::Ready);
        // Handing over the controller again starts nothing.
        page.setController(nullptr);
        page.setController(m_session->controller.get());
        QTest::qWait(0);
        QCOMPARE(m_session->server.requests().size(), 1);
    }

    // The way the pages will use the states: made in QML with the shell's controller, one load
    // once built, the outcome and the cards readable there, and the search started from there.
    void pagesDriveTheStatesFromQml() {
        m_session->server.enqueue(200, json, twoDestinations);
        m_session->server.enqueue(200, json, "[]");
        QQmlEngine engine;
        prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Voyalo
            QtObject {
                id: root
                required property SessionController session
                property DestinationsPageState page: DestinationsPageState {
                    controller: root.session
                    availableWidth: 820
                }
                property bool showsList: page.load.state === LoadState.Ready
                property int cards: page.results.count
                property int columns: page.columns
                function search(text) { page.query = text; page.search() }
            }
        )",
                          QUrl("qrc:/destination_pages_state_test.qml"));
        std::unique_ptr<QObject> root(
            component.createWithInitialProperties({{"session", QVariant::fromValue(m_session->controller.get())}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        QTRY_VERIFY(root->property("showsList").toBool());
        QCOMPARE(root->property("cards").toInt(), 2);
        QCOMPARE(root->property("columns").toInt(), 3);
        QCOMPARE(m_session->server.requests().size(), 1);

        QMetaObject::invokeMethod(root.get(), "search", Q_ARG(QVariant, QVariant(" nowhere ")));
        QTRY_COMPARE(root->property("cards").toInt(), 0);
        QVERIFY(!root->property("showsList").toBool());
        QCOMPARE(m_session->server.requests().size(), 2);
        QCOMPARE(m_session->server.requests().at(1).target, "/destinations?q=nowhere");
    }

    // The page may go away while its load runs; the answer then changes nothing and fails nothing.
    void pageGoneBeforeTheAnswer() {
        signIn();
        m_session->server.enqueueDelayed(200, 200, json, twoDestinations);
        auto page = std::make_unique<RecommendationsPageState>();
        page->setController(m_session->controller.get());
        QTRY_COMPARE(m_session->server.requests().size(), 1);
        page.reset();
        QTest::qWait(400);
        // cleanup() checks that no failure went unhandled.
    }

    // The card texts follow a change of language while the page shows them.
    void textsFollowTheLanguage() {
        signIn();
        m_session->server.enqueue(500, json, R"({"detail":"Database unavailable"})");
        RecommendationsPageState page;
        page.setController(m_session->controller.get());
        QTRY_COMPARE(page.load()->state(), State::Failed);
        QCOMPARE(page.errorMessage(), "Could not load recommendations.\nException: Database unavailable");
        QCOMPARE(page.emptyTitle(), "No recommendations yet");

        QSignalSpy texts(&page, &DestinationListPageState::textsChanged);
        Translations::install("fr");
        // Once for the whole change, after the new catalogue is in place.
        QTRY_COMPARE(texts.count(), 1);
        QCOMPARE(page.errorMessage(),
                 "Impossible de charger les recommandations.\nException: Database unavailable");
        QCOMPARE(page.emptyTitle(), "Aucune recommandation pour l'instant");
        QCOMPARE(page.emptyMessage(), "Explorez les destinations et nous vous suggérerons des lieux.");
    }
};

QTEST_MAIN(DestinationPagesStateTest)
#include "destination_pages_state_test.moc"
