/*
 * Drives LoadState through whole loads and checks the state it ends in, the error text it keeps
 * and whether the page's fill step ran. Most answers come from a scripted server asked through the
 * real session controller, so a test signs in, queues replies, starts a load and then runs the
 * returned task to its end. The bool from that task says whether the load's outcome was taken. A
 * load overtaken by a newer one, or whose LoadState is gone, must give false and leave everything
 * as it was.
 */
#include "models/destination_list_model.h"
#include "services/load_state.h"
#include "services/session_controller.h"

#include "../fixtures/run_task.h"
#include "../fixtures/scripted_session.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using State = LoadState::State;

namespace {

const QByteArray json = "application/json";
const QByteArray tokenBody = R"({"access_token":"tok-1","token_type":"bearer"})";

// Keeps the model's order, so one comparison checks both which entries are there and how they are
// sorted.
QStringList names(const DestinationListModel& model) {
    QStringList result;
    for (const Destination& destination : model.destinations())
        result.append(destination.name);
    return result;
}

// The page-side step of a load: fill the model, count how often that happened.
struct Fill {
    // Pointers, so that a call through any copy of this struct reaches the test's own model and
    // counter. The operator can be const for the same reason: it changes what they point to, not
    // the struct.
    DestinationListModel* model;
    int* calls;
    void operator()(const QList<Destination>& list) const {
        ++*calls;
        model->setDestinations(list);
    }
};

} // namespace

class LoadStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedSession> m_session;

    void signIn() {
        m_session->signIn(tokenBody);
        QVERIFY(m_session->controller->isAuthenticated());
    }

private Q_SLOTS:
    void init() {
        m_session = std::make_unique<ScriptedSession>();
        // A failed check in init makes Qt Test skip the test function, so no test runs on a
        // session that did not come up.
        QVERIFY(m_session->ok());
    }

    // Frees the session before the next init. Otherwise make_unique would build the new session
    // while the old one was still alive, because the assignment releases the old object last.
    void cleanup() {
        m_session.reset();
    }

    void outcomeGivesStateAndText_data() {
        // "service": the real controller asks the scripted server, signed in; "signed out": it
        // refuses before any request; "nothing": an operation that gives no list at all.
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Passed to setDistinguishSessionExpired. The same refusal ends in SessionExpired with
        // true and in Failed with false, and its text is the same either way.
        QTest::addColumn<bool>("distinguish");
        QTest::addColumn<State>("state");
        // For a failure: its text form, or empty where that is the decoder's own text.
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<QStringList>("shown");

        const QByteArray two = R"([{"id":1,"name":"Mont Fébé"},{"id":"b","name":"Musée national"}])";
        const QStringList twoNames{"Mont Fébé", "Musée national"};
        const QString unauthenticated = "Exception: Not authenticated.";
        const QString refused = "Exception: Request failed (401)";
        const QByteArray none;
        // clang-format off
        QTest::newRow("list") << "service" << 200 << two << true << State::Ready << "" << twoNames;
        // An empty array is a successful answer: the fill step still runs once, with an empty
        // list, and only the state differs from Ready.
        QTest::newRow("empty list") << "service" << 200 << QByteArray("[]") << true << State::Empty << "" << QStringList();
        // Status and body are not read for this source, nor for the signed out one; only "service"
        // rows queue a reply.
        QTest::newRow("no list") << "nothing" << 0 << none << true << State::Empty << "" << QStringList();
        QTest::newRow("not authenticated") << "signed out" << 0 << none << true << State::SessionExpired << unauthenticated << QStringList();
        QTest::newRow("not authenticated, not told apart") << "signed out" << 0 << none << false << State::Failed << unauthenticated << QStringList();
        QTest::newRow("401 without detail") << "service" << 401 << none << true << State::SessionExpired << refused << QStringList();
        QTest::newRow("401 without detail, not told apart") << "service" << 401 << none << false << State::Failed << refused << QStringList();
        // A 401 is an expired session by its status, whatever words the service puts in it.
        QTest::newRow("401 in other words") << "service" << 401 << QByteArray(R"({"detail":"Session over."})") << true << State::SessionExpired << "Exception: Session over." << QStringList();
        QTest::newRow("500 without detail") << "service" << 500 << QByteArray("<html>oops</html>") << true << State::Failed << "Exception: Request failed (500)" << QStringList();
        QTest::newRow("500 with detail") << "service" << 500 << QByteArray(R"({"detail":"Database unavailable"})") << true << State::Failed << "Exception: Database unavailable" << QStringList();
        // Text counts as well as status. This 500 ends in SessionExpired, while the 500 with
        // "Database unavailable" in the row above stays Failed.
        QTest::newRow("500 speaking of a token") << "service" << 500 << QByteArray(R"({"detail":"Token signature invalid"})") << true << State::SessionExpired << "Exception: Token signature invalid" << QStringList();
        // Valid JSON with a good status, but an object where a list is expected, so the load fails
        // in decoding. The last column is empty, so the test asks only that there be some error
        // text.
        QTest::newRow("body of the wrong shape") << "service" << 200 << QByteArray(R"({"items":[]})") << true << State::Failed << "" << QStringList();
        // clang-format on
    }
    void outcomeGivesStateAndText() {
        QFETCH(QString, source);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, distinguish);
        QFETCH(State, state);
        QFETCH(QString, errorText);
        QFETCH(QStringList, shown);

        LoadState load;
        load.setDistinguishSessionExpired(distinguish);
        DestinationListModel model;
        // The model starts with one entry so that a missing fill shows: in the rows that end in
        // Empty, "Earlier result" would still be listed.
        model.setDestinations(
            {Destination::fromJson(Json::parse(R"({"id":"old","name":"Earlier result"})"))});
        int fills = 0;
        bool taken = false;
        if (source == "nothing") {
            auto nothing = []() -> QCoro::Task<std::optional<QList<Destination>>> { co_return std::nullopt; };
            // This operation yields an optional, so the callback takes one too. The nullopt
            // becomes an empty list here, which clears the model just as an empty answer would.
            taken = runTask(load.run(nothing(), [&](const std::optional<QList<Destination>>& list) {
                ++fills;
                model.setDestinations(list.value_or(QList<Destination>()));
            }));
        } else {
            if (source == "service") {
                signIn();
                m_session->server.enqueue(status, json, body);
            }
            // Must be attached before run: signed out, the load reaches its outcome inside that
            // call, and a later spy would miss the one signal.
            QSignalSpy changes(&load, &LoadState::stateChanged);
            QCoro::Task<bool> running = load.run(m_session->controller->recommendations(), Fill{&model, &fills});
            // Signed out, the controller refuses before its first wait.
            if (source == "service")
                QCOMPARE(load.state(), State::Loading);
            taken = runTask(std::move(running));
            // A fresh state already reads Loading, so only the outcome is a change.
            QCOMPARE(changes.count(), 1);
        }

        // True for the failure rows as well: it means that this load settled the state, not that
        // it succeeded.
        QVERIFY(taken);
        QCOMPARE(load.state(), state);
        const bool failed = state == State::Failed || state == State::SessionExpired;
        if (!failed) {
            QCOMPARE(load.errorText(), QString());
            QCOMPARE(fills, 1);
            QCOMPARE(names(model), shown);
        } else {
            // A failure leaves the model to the page, which shows a card instead.
            QCOMPARE(fills, 0);
            QVERIFY(!load.errorText().isEmpty());
            if (!errorText.isEmpty())
                QCOMPARE(load.errorText(), errorText);
        }
        // A failure that LoadState has turned into a state must not be reported a second time as
        // uncaught.
        QVERIFY(m_session->uncaught.isEmpty());
    }

    // The rows vary what the overtaken load would have led to, since a late list, empty list,
    // failure or refusal must all be dropped alike.
    void onlyTheLatestLoadCounts_data() {
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<QByteArray>("firstBody");
        QTest::newRow("first answers with a list") << 200 << QByteArray(R"([{"id":1,"name":"Mont Fébé"}])");
        QTest::newRow("first answers with an empty list") << 200 << QByteArray("[]");
        QTest::newRow("first fails") << 500 << QByteArray(R"({"detail":"Database unavailable"})");
        QTest::newRow("first is refused") << 401 << QByteArray();
    }
    void onlyTheLatestLoadCounts() {
        QFETCH(int, firstStatus);
        QFETCH(QByteArray, firstBody);
        signIn();
        // The first reply is held back and the second is not, so the second load finishes while
        // the first still waits.
        m_session->server.enqueueDelayed(400, firstStatus, json, firstBody);
        m_session->server.enqueue(200, json,
                          R"([{"id":"b","name":"Musée national"},{"id":"c","name":"Lac municipal"}])");

        LoadState load;
        DestinationListModel model;
        int fills = 0;
        QCoro::Task<bool> first = load.run(m_session->controller->recommendations(), Fill{&model, &fills});
        // The second request must reach the server after the first, or the delays swap.
        QTRY_COMPARE(m_session->server.requests().size(), 1);
        QCoro::Task<bool> second = load.run(m_session->controller->recommendations(), Fill{&model, &fills});
        QVERIFY(runTask(std::move(second)));
        // Two requests: the second load asks for itself and does not share the first one's answer.
        QCOMPARE(m_session->server.requests().size(), 2);
        QCOMPARE(load.state(), State::Ready);
        QCOMPARE(names(model), QStringList({"Musée national", "Lac municipal"}));

        // The spies start after the second load has settled, so they count only what the late
        // first answer causes.
        QSignalSpy changes(&load, &LoadState::stateChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QVERIFY(!runTask(std::move(first)));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(resets.count(), 0);
        // This one call came from the second load.
        QCOMPARE(fills, 1);
        QCOMPARE(load.state(), State::Ready);
        QCOMPARE(load.errorText(), QString());
        QCOMPARE(names(model), QStringList({"Musée national", "Lac municipal"}));
        QVERIFY(m_session->uncaught.isEmpty());
    }

    void aNewLoadClearsTheLastFailure() {
        signIn();
        m_session->server.enqueue(500, json, R"({"detail":"Database unavailable"})");
        // The delay leaves time to see Loading between the start of the second load and its
        // answer.
        m_session->server.enqueueDelayed(200, 200, json, "[]");
        LoadState load;
        // Run without a fill step, so LoadState tracks the outcome alone. The task gives true
        // although the load fails.
        QVERIFY(runTask(load.run(m_session->controller->recommendations())));
        QCOMPARE(load.state(), State::Failed);
        QCoro::Task<bool> again = load.run(m_session->controller->recommendations());
        QCOMPARE(load.state(), State::Loading);
        QCOMPARE(load.errorText(), QString());
        QVERIFY(runTask(std::move(again)));
        // There is no model in this test, so Empty can only come from the answer itself.
        QCOMPARE(load.state(), State::Empty);
    }

    void loadOfAGonePageTouchesNothing_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("answer") << 200 << QByteArray(R"([{"id":1,"name":"Mont Fébé"}])");
        QTest::newRow("failure") << 500 << QByteArray(R"({"detail":"Database unavailable"})");
        QTest::newRow("refusal") << 401 << QByteArray();
    }
    void loadOfAGonePageTouchesNothing() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        signIn();
        m_session->server.enqueueDelayed(300, status, json, body);

        // A page state with its load and its model.
        auto* page = new QObject;
        // The page is the parent of both objects, so deleting it destroys the LoadState and the
        // model in the middle of the load.
        auto* load = new LoadState(page);
        auto* model = new DestinationListModel(page);
        int fills = 0;
        QCoro::Task<bool> running = load->run(m_session->controller->recommendations(), Fill{model, &fills});
        QTRY_COMPARE(m_session->server.requests().size(), 1);
        // Deleted only once the request has arrived, so the load is really waiting for its answer.
        // From here on Fill holds a pointer to a destroyed model and must not be called; the
        // counter is a local of the test and stays valid.
        delete page;

        QVERIFY(!runTask(std::move(running)));
        QCOMPARE(fills, 0);
        // Nobody was left to show the failure, and it is no uncaught one either.
        QVERIFY(m_session->uncaught.isEmpty());
    }
};

// A core application is enough, as the event loop is needed but no window. The moc file is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(LoadStateTest)
#include "load_state_test.moc"
