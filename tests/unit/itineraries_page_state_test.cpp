/*
 * Drives the itineraries page's state objects without QML, against a scripted HTTP server, a
 * message queue and a fixed clock. A typical test lets loadedPage() answer the page's first loads,
 * fills in the form, runs _create(), then reads the request from the server's log and the messages
 * from the queue. Answers are handed out in the order they were queued, so each test queues them
 * before the call that sends the requests, in the order of those requests. Other tests need no
 * server and check the duration, time, timeline and calendar parts directly. The clock and the
 * installed language are shared by the whole process, so init() and cleanup() set them around each
 * row.
 */
#include "screens/itineraries/destination_selection_model.h"
#include "screens/itineraries/format_duration.h"
#include "screens/itineraries/itineraries_page_state.h"
#include "screens/itineraries/itinerary_detail_state.h"
#include "screens/itineraries/time_of_day.h"

#include "l10n/translations.h"
#include "services/clock.h"
#include "services/itinerary_scheduler.h"
#include "services/preference_store.h"
#include "services/session_controller.h"
#include "services/uncaught_errors.h"
#include "widgets/message_queue.h"

#include "../fixtures/run_task.h"
#include "../fixtures/scripted_session.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include <memory>

using namespace std::chrono_literals;
using State = LoadState::State;
using Micros = std::chrono::microseconds;

// Needed to carry these types in table columns. With ScheduleEntry known, Qt can also handle the
// QList<ScheduleEntry> column of the timeline table.
Q_DECLARE_METATYPE(Micros)
Q_DECLARE_METATYPE(ScheduleEntry)

namespace {

// The content type of each scripted answer, the HTML bodies included, so those rows send a body
// that does not parse under a JSON label.
const QByteArray json = "application/json";
// The access token given here is the one createSendsSchedule() expects back in the Authorization
// header.
const QByteArray tokenBody = R"({"access_token":"tok-1","token_type":"bearer"})";
// Five destinations, A to E by name.
const QByteArray fiveDestinations =
    R"([{"id":"a","name":"Mont Fébé"},{"id":"b","name":"Musée national"},{"id":"c","name":"Lac municipal"},)"
    R"({"id":"d","name":"Marché central"},{"id":"e","name":"Basilique Marie-Reine"}])";
// Answers a successful save whatever plan was sent. The tests read the plan from the request, so
// this title and single id need not match it.
const QByteArray storedItinerary = R"({"id":7,"title":"Weekend","destinations":["a"],"schedule":[]})";

// What a POST /itineraries carried: the title, the ids and each stop as "start/end".
struct SentPlan {
    QString title;
    QStringList ids;
    QStringList stops;
};

// Fields are read with at(), so a body that lacks one throws instead of comparing as an empty
// value.
SentPlan sentPlan(const ScriptedHttpServer::Request& request) {
    const Json body = Json::parse(request.body.toStdString());
    SentPlan plan;
    plan.title = QString::fromStdString(body.at("title").get<std::string>());
    for (const Json& id : body.at("destinations"))
        plan.ids.append(QString::fromStdString(id.get<std::string>()));
    // Start and end are joined as the raw strings from the body, so a comparison also covers the
    // milliseconds and the absence of a zone suffix.
    for (const Json& entry : body.at("schedule"))
        plan.stops.append(QString::fromStdString(entry.at("start").get<std::string>()) + "/" +
                          QString::fromStdString(entry.at("end").get<std::string>()));
    return plan;
}

// The page's GETs land in the same log as its saves, so counting saves means filtering by method
// first.
QList<ScriptedHttpServer::Request> posts(const ScriptedHttpServer& server) {
    QList<ScriptedHttpServer::Request> result;
    for (const auto& request : server.requests())
        if (request.method == "POST")
            result.append(request);
    return result;
}

// Every message the queue shows, in order, with its duration, by dismissing each in turn.
QList<std::pair<QString, int>> drain(MessageQueue& queue) {
    QList<std::pair<QString, int>> shown;
    // The bound of five keeps a queue that never empties from holding the test forever. The
    // longest list expected here has two messages, so the third pass leaves through the break
    // below.
    for (int i = 0; i < 5; ++i) {
        // Nothing shown and nothing waiting ends the loop at once. Without this test, an empty
        // queue would cost the full two seconds of the wait below.
        if (!queue.showing() && queue.waiting() == 0)
            break;
        // After a dismissal the next message may not be up yet, so it is waited for rather than
        // read straight away.
        if (!QTest::qWaitFor([&] { return queue.showing(); }, 2000))
            break;
        // Text and duration are read before dismiss(), since afterwards the queue may hold the
        // next message or none.
        shown.append({queue.text(), queue.duration()});
        queue.dismiss();
    }
    return shown;
}

// Callers must pass fields that form a real date and time, as the result of fromFields() is
// dereferenced directly.
DateTime local(int year, int month, int day, int hour, int minute, int second = 0) {
    return *DateTime::fromFields(year, month, day, hour, minute, second, 0, false);
}

} // namespace

// Holds what the page tests share: the signed-in or signed-out session with its server, and the
// queue that receives the page's messages. Qt Test calls init() and cleanup() around each data
// row, so no row sees requests, messages or a session left by the one before.
class ItinerariesPageStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedSession> m_session;
    std::unique_ptr<MessageQueue> m_messages;

    // A failed QVERIFY returns from this helper only. The calling test is marked as failed but
    // runs on.
    void signIn() {
        m_session->signIn(tokenBody);
        QVERIFY(m_session->controller->isAuthenticated());
    }

    // A page whose two first loads have answered: no itineraries yet (refused when signed out),
    // five destinations.
    std::unique_ptr<ItinerariesPageState> loadedPage() {
        // A signed-out page sends no request for itineraries. An answer queued for it would be
        // handed to the destinations request instead, so the first one is queued only when there
        // is a session.
        const bool signedIn = m_session->controller->isAuthenticated();
        if (signedIn)
            m_session->server.enqueue(200, json, "[]");
        m_session->server.enqueue(200, json, fiveDestinations);
        auto page = std::make_unique<ItinerariesPageState>();
        page->setMessages(m_messages.get());
        // Setting the controller is what starts the two loads, so both answers must be queued by
        // now.
        page->setController(m_session->controller.get());
        // QTRY_COMPARE leaves its function with a bare return when it fails, which does not
        // compile in a function that returns a pointer. The lambda returns void and gives the
        // macro a place to return from.
        [&] {
            QTRY_COMPARE(page->destinationsLoad()->state(), State::Ready);
            QTRY_COMPARE(page->itinerariesLoad()->state(), signedIn ? State::Empty : State::SessionExpired);
        }();
        // Forgets the two first requests, so the tests can count from zero: a save that fails
        // leaves exactly one request in the log.
        m_session->server.clear();
        return page;
    }

    // Selects destinations by id, in the order given.
    static void select(ItinerariesPageState& page, const QStringList& ids) {
        // Toggling an id twice takes it back, so {"a", "a"} ends with nothing selected.
        for (const QString& id : ids)
            page.picker()->toggleId(id);
    }

private Q_SLOTS:
    // The expected texts are English, and the first test runs before any cleanup() has installed
    // that language.
    void initTestCase() { Translations::install("en"); }

    // Runs before each row and builds the session first, as a test that cannot reach its server
    // has nothing to check.
    void init() {
        m_session = std::make_unique<ScriptedSession>();
        QVERIFY(m_session->ok());
        m_messages = std::make_unique<MessageQueue>();
        // The plan takes its date from this clock and its time from the form: stops begin on 14
        // March at the chosen 09:00, not at 10:15. A fixed time also makes two saves of one form
        // identical.
        Clock::setFixedNow(local(2026, 3, 14, 10, 15));
    }

    // An error that escapes a task nobody waits for would otherwise go unnoticed, so the session's
    // record is checked after each row, before the session is destroyed.
    void cleanup() {
        QVERIFY(m_session->uncaught.isEmpty());
        Clock::setFixedNow(std::nullopt);
        // Some tests install French. Without this line the English texts expected by later ones
        // would not match.
        Translations::install("en");
        m_messages.reset();
        m_session.reset();
    }

    // Durations are cut to whole minutes, never rounded up, and a part that is zero is left out
    // unless both are: 60 min gives "1h", 5 min gives "5m", and zero gives "0m".
    void formatDurationTable_data() {
        QTest::addColumn<Micros>("span");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("zero") << Micros(0) << "0m";
        QTest::newRow("5 min") << Micros(5min) << "5m";
        QTest::newRow("20 min") << Micros(20min) << "20m";
        QTest::newRow("59 s dropped") << Micros(59s) << "0m";
        QTest::newRow("60 min") << Micros(60min) << "1h";
        QTest::newRow("65 min") << Micros(65min) << "1h 5m";
        QTest::newRow("66 min 40 s") << Micros(66min + 40s) << "1h 6m";
        QTest::newRow("90 min") << Micros(90min) << "1h 30m";
        QTest::newRow("119 min 59 s") << Micros(119min + 59s) << "1h 59m";
        // One microsecond short of two hours still reads 1h 59m. Rounding at any step, to seconds
        // or to minutes, would turn it into 2h.
        QTest::newRow("119 min 59.999999 s") << Micros(120min) - Micros(1) << "1h 59m";
        QTest::newRow("120 min") << Micros(120min) << "2h";
        QTest::newRow("12 h") << Micros(12h) << "12h";
        // Hours are the largest unit: 25 h does not become a day and an hour.
        QTest::newRow("25 h") << Micros(25h) << "25h";
        // The sign goes with the hour part. Minus 30 min has zero hours and reads "30m", while
        // minus 90 min has one and reads "-1h 30m", with no sign on the minutes.
        QTest::newRow("minus 30 min") << Micros(-30min) << "30m";
        QTest::newRow("minus 90 min") << Micros(-90min) << "-1h 30m";
        // clang-format on
    }
    void formatDurationTable() {
        QFETCH(Micros, span);
        QFETCH(QString, text);
        QCOMPARE(formatDuration(span), text);
    }

    // The slider's value as the form shows it and as the save sends it: whole minutes, halves away
    // from zero, and the slider's own range and steps.
    void availableTime_data() {
        // The columns "minutes" and "kept" come from different code. The minutes are what
        // availableMinutes() makes of the raw value, with no limits; "kept" is what the page
        // stores after holding the value to 1 to 12 hours in half-hour steps. So 0.125 gives 8
        // minutes in the first and 1.0 hour in the second.
        QTest::addColumn<double>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("kept");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("left end") << 1.0 << 60 << 1.0 << "Available time: 1h";
        QTest::newRow("one step right") << 1.5 << 90 << 1.5 << "Available time: 1h 30m";
        QTest::newRow("initial") << 4.0 << 240 << 4.0 << "Available time: 4h";
        QTest::newRow("right end") << 12.0 << 720 << 12.0 << "Available time: 12h";
        QTest::newRow("7.5 min rounds up") << 0.125 << 8 << 1.0 << "Available time: 1h";
        QTest::newRow("22.5 min rounds up") << 0.375 << 23 << 1.0 << "Available time: 1h";
        // -0.125 h is -7.5 min. Away from zero gives -8, where rounding halves upwards would give
        // -7.
        QTest::newRow("minus 7.5 min rounds away from zero") << -0.125 << -8 << 1.0 << "Available time: 1h";
        // 4.2 h is 252 min. On the slider it lies 0.2 from 4.0 and 0.3 from 4.5, so the page keeps
        // 4.0.
        QTest::newRow("between steps") << 4.2 << 252 << 4.0 << "Available time: 4h";
        // In the upper half of a minute and of a half-hour step: both round up, not down.
        QTest::newRow("upper half of a minute") << 4.26 << 256 << 4.5 << "Available time: 4h 30m";
        // 4.4 h is 264 min and lies nearer to 4.5 than to 4.0. Cutting down to the step below
        // would keep 4.0.
        QTest::newRow("upper half of a step") << 4.4 << 264 << 4.5 << "Available time: 4h 30m";
        // The free functions let 13 h through as 780 min; it is the page's setter that stops at
        // 12.
        QTest::newRow("past the right end") << 13.0 << 780 << 12.0 << "Available time: 12h";
        // clang-format on
    }
    void availableTime() {
        QFETCH(double, hours);
        QFETCH(int, minutes);
        QFETCH(double, kept);
        QFETCH(QString, text);
        QCOMPARE(availableMinutes(hours), minutes);
        QCOMPARE(availableSpan(hours), Micros(std::chrono::minutes(minutes)));
        // No controller and no message queue are set, because the hours and their text depend on
        // neither.
        ItinerariesPageState page;
        page.setAvailableHours(hours);
        QCOMPARE(page.availableHours(), kept);
        QCOMPARE(page.availableText(), text);
    }

    // The visiting order is the order of selection; a chip chosen again goes to the end.
    void selectionOrder_data() {
        // Selection is a list in order of taps, not a flag for each row. In the first row, a, b, c
        // becomes b, c when "a" is tapped off, and b, c, a when it is tapped on again.
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("order");
        // clang-format off
        QTest::newRow("A B C, A off, A on") << QStringList{"a", "b", "c", "a", "a"} << QStringList{"b", "c", "a"};
        QTest::newRow("C B A") << QStringList{"c", "b", "a"} << QStringList{"c", "b", "a"};
        QTest::newRow("middle off") << QStringList{"a", "b", "c", "b"} << QStringList{"a", "c"};
        QTest::newRow("on and off") << QStringList{"d", "d"} << QStringList{};
        // clang-format on
    }
    void selectionOrder() {
        QFETCH(QStringList, taps);
        QFETCH(QStringList, order);
        DestinationSelectionModel model;
        model.setDestinations({{"a", "A", "", {}, {}, {}, {}},
                               {"b", "B", "", {}, {}, {}, {}},
                               {"c", "C", "", {}, {}, {}, {}},
                               {"d", "D", "", {}, {}, {}, {}}});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // toggle() takes a row, so each id is turned into its position. This list must keep the
        // order given to setDestinations() above.
        for (const QString& id : taps)
            model.toggle(QStringList{"a", "b", "c", "d"}.indexOf(id));
        QCOMPARE(model.selectedIds(), order);
        // One dataChanged for each tap, whether it selects or deselects: five taps, five signals.
        QCOMPARE(changed.count(), taps.size());
        // Checks all rows, unselected ones included, so the role the view reads cannot drift from
        // selectedIds().
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            QCOMPARE(index.data(DestinationSelectionModel::SelectedRole).toBool(),
                     order.contains(index.data(DestinationSelectionModel::DestinationIdRole).toString()));
        }
    }

    // The page's content follows the destination load; the list below follows its own.
    void pageStates_data() {
        // The itineraries columns come first because that request is sent first and takes the
        // first queued answer.
        QTest::addColumn<int>("itinerariesStatus");
        QTest::addColumn<QByteArray>("itinerariesBody");
        QTest::addColumn<int>("destinationsStatus");
        QTest::addColumn<QByteArray>("destinationsBody");
        QTest::addColumn<State>("destinationsState");
        QTest::addColumn<QString>("destinationsError");
        QTest::addColumn<State>("itinerariesState");
        QTest::addColumn<QString>("itinerariesError");
        // One itinerary is enough to make the list Ready; an empty array would make it Empty.
        const QByteArray one = R"([{"title":"Weekend","destinations":["a"],"schedule":[]}])";
        // clang-format off
        QTest::newRow("both loaded") << 200 << one << 200 << fiveDestinations << State::Ready << "" << State::Ready << "";
        QTest::newRow("no destinations, no itineraries") << 200 << QByteArray("[]") << 200 << QByteArray("[]") << State::Empty << "" << State::Empty << "";
        // A failed load shows the page's own sentence, a line break, then "Exception: " and the
        // service's detail. When the body has no readable detail, as in the HTML row below, the
        // status text takes its place.
        QTest::newRow("destinations failed, itineraries fine") << 200 << one << 500 << QByteArray(R"({"detail":"Database unavailable"})") << State::Failed << "Could not load destinations.\nException: Database unavailable" << State::Ready << "";
        // A refused session is a state of its own and leaves the error text empty, so the page
        // does not treat it as a failed load. Each load is judged separately: the itineraries stay
        // Ready here.
        QTest::newRow("destinations refused") << 200 << one << 401 << QByteArray() << State::SessionExpired << "" << State::Ready << "";
        QTest::newRow("itineraries failed") << 500 << QByteArray("<html>oops</html>") << 200 << fiveDestinations << State::Ready << "" << State::Failed << "Could not load itineraries.\nException: Request failed (500)";
        QTest::newRow("itineraries refused") << 401 << QByteArray(R"({"detail":"Invalid token"})") << 200 << fiveDestinations << State::Ready << "" << State::SessionExpired << "";
        // clang-format on
    }
    void pageStates() {
        QFETCH(int, itinerariesStatus);
        QFETCH(QByteArray, itinerariesBody);
        QFETCH(int, destinationsStatus);
        QFETCH(QByteArray, destinationsBody);
        QFETCH(State, destinationsState);
        QFETCH(QString, destinationsError);
        QFETCH(State, itinerariesState);
        QFETCH(QString, itinerariesError);
        // Without a session the itineraries would not be requested, and the destinations would
        // receive the answer meant for them.
        signIn();
        m_session->server.enqueue(itinerariesStatus, json, itinerariesBody);
        m_session->server.enqueue(destinationsStatus, json, destinationsBody);
        ItinerariesPageState page;
        page.setController(m_session->controller.get());
        QTRY_COMPARE(page.destinationsLoad()->state(), destinationsState);
        QTRY_COMPARE(page.itinerariesLoad()->state(), itinerariesState);
        QCOMPARE(page.destinationsErrorMessage(), destinationsError);
        QCOMPARE(page.itinerariesErrorMessage(), itinerariesError);
        // Itineraries first, then all destinations (no query, no token).
        QCOMPARE(m_session->server.requests().size(), 2);
        QCOMPARE(m_session->server.requests().at(0).target, "/itineraries");
        QCOMPARE(m_session->server.requests().at(1).target, "/destinations");
        QVERIFY(!m_session->server.requests().at(1).header("authorization"));
    }

    // A card's tags: names where the destinations know the id, the id itself where they do not,
    // a repeated id twice, in the itinerary's order.
    void cardTagsNameTheStops() {
        signIn();
        m_session->server.enqueue(200, json,
                          R"([{"title":"Loop","destinations":["a","gone","a","c"],"schedule":[]},)"
                          R"({"title":"Nothing yet","destinations":[],"schedule":[]}])");
        m_session->server.enqueue(200, json, fiveDestinations);
        ItinerariesPageState page;
        page.setController(m_session->controller.get());
        // The names need both loads, and either may be handled last. Both are waited for before a
        // tag is read.
        QTRY_COMPARE(page.destinationsLoad()->state(), State::Ready);
        QTRY_COMPARE(page.itineraries()->count(), 2);
        const auto names = [&](int row) {
            return page.itineraries()
                ->index(row)
                .data(ItineraryListModel::DestinationNamesRole)
                .toStringList();
        };
        QCOMPARE(names(0), (QStringList{"Mont Fébé", "gone", "Mont Fébé", "Lac municipal"}));
        QCOMPARE(names(1), QStringList());
    }

    // The save's validation: nothing is sent and the busy flag is never raised.
    void createValidation_data() {
        // Each row breaks one condition only: a title that is blank once trimmed, or an empty
        // selection.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("selected");
        // clang-format off
        QTest::newRow("title of spaces, two chosen") << "   " << QStringList{"a", "b"};
        QTest::newRow("title of tabs and line breaks") << "\t\n" << QStringList{"a"};
        QTest::newRow("one word, none chosen") << "Weekend" << QStringList{};
        QTest::newRow("chosen and then taken back") << "Weekend" << QStringList{"a", "a"};
        // clang-format on
    }
    void createValidation() {
        QFETCH(QString, title);
        QFETCH(QStringList, selected);
        signIn();
        auto page = loadedPage();
        page->setTitle(title);
        select(*page, selected);
        // Connected after the form is filled, so it sees only what _create() does. A flag raised
        // and lowered again would still be counted.
        QSignalSpy busy(page.get(), &ItinerariesPageState::isCreatingChanged);
        runTask(page->_create());
        QCOMPARE(busy.count(), 0);
        // Gives a request that was sent by mistake time to reach the server. Checked at once, the
        // log could be empty merely because nothing had arrived yet.
        QTest::qWait(50);
        QVERIFY(m_session->server.requests().isEmpty());
        QCOMPARE(drain(*m_messages),
                 (QList<std::pair<QString, int>>{{"Add a title and pick at least one destination.", 4000}}));
        // The title is trimmed only for the check. The field keeps the spaces as typed.
        QCOMPARE(page->title(), title);
    }

    // What reaches the service for a plan, and what the traveller is told.
    void createSendsSchedule_data() {
        // Stops share what remains of the available time after 20 min of travel between each pair.
        // For 4 h and 3 stops that is (240 - 2 × 20) / 3 = 66 min 40 s each, so the first runs
        // from 09:00:00 to 10:06:40 and the second starts at 10:26:40.
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<double>("hours");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("stops");
        QTest::addColumn<QStringList>("messages");
        const QString created = "Itinerary created.";
        // clang-format off
        QTest::newRow("09:00, 4 h, 3 stops: an even share")
            << 9 << 0 << 4.0 << QStringList{"b", "c", "a"}
            << QStringList{"2026-03-14T09:00:00.000/2026-03-14T10:06:40.000",
                           "2026-03-14T10:26:40.000/2026-03-14T11:33:20.000",
                           "2026-03-14T11:53:20.000/2026-03-14T13:00:00.000"}
            << QStringList{created};
        // Travel alone takes 4 × 20 = 80 min, more than the hour available, so each stop falls
        // back to the 20 min minimum. The plan then takes 5 × 20 + 80 = 180 min, which is 120
        // over, and a second message says so.
        QTest::newRow("09:00, 1 h, 5 stops: 20 min stops, 2 h over")
            << 9 << 0 << 1.0 << QStringList{"a", "b", "c", "d", "e"}
            << QStringList{"2026-03-14T09:00:00.000/2026-03-14T09:20:00.000",
                           "2026-03-14T09:40:00.000/2026-03-14T10:00:00.000",
                           "2026-03-14T10:20:00.000/2026-03-14T10:40:00.000",
                           "2026-03-14T11:00:00.000/2026-03-14T11:20:00.000",
                           "2026-03-14T11:40:00.000/2026-03-14T12:00:00.000"}
            << QStringList{created, "This plan needs about 2h more than you have available, so stops get 20 min each at minimum."};
        // Only the first stop is sure to carry today's date: 23:30 plus 66 min 40 s ends at
        // 00:36:40 on the 15th.
        QTest::newRow("23:30, 4 h: past midnight, today's date first")
            << 23 << 30 << 4.0 << QStringList{"a", "b", "c"}
            << QStringList{"2026-03-14T23:30:00.000/2026-03-15T00:36:40.000",
                           "2026-03-15T00:56:40.000/2026-03-15T02:03:20.000",
                           "2026-03-15T02:23:20.000/2026-03-15T03:30:00.000"}
            << QStringList{created};
        // A single stop has no travel, so it gets the whole 90 min.
        QTest::newRow("08:15, 1 h 30 m, one stop takes it all")
            << 8 << 15 << 1.5 << QStringList{"d"}
            << QStringList{"2026-03-14T08:15:00.000/2026-03-14T09:45:00.000"}
            << QStringList{created};
        // clang-format on
    }
    void createSendsSchedule() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(double, hours);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, stops);
        QFETCH(QStringList, messages);
        signIn();
        auto page = loadedPage();
        // The spaces around the title show that it is trimmed before it is sent.
        page->setTitle("  Weekend ");
        select(*page, ids);
        page->setStartTime(hour, minute);
        page->setAvailableHours(hours);
        // Two answers, in order: one for the POST, one for the reload that a successful save
        // starts. The second must be queued now too, as the reload begins before the save's task
        // ends.
        m_session->server.enqueue(201, json, storedItinerary);
        m_session->server.enqueue(200, json, R"([{"title":"Weekend","destinations":["a"],"schedule":[]}])");

        QSignalSpy busy(page.get(), &ItinerariesPageState::isCreatingChanged);
        // A QCoro task runs at once until it first has to wait. The busy flag is therefore already
        // up when _create() returns, and runTask() carries the rest to its end.
        QCoro::Task<> save = page->_create();
        QVERIFY(page->isCreating());
        runTask(std::move(save));
        QVERIFY(!page->isCreating());
        // Raised once and lowered once. Any further change would make the page's busy indicator
        // flicker.
        QCOMPARE(busy.count(), 2);

        QCOMPARE(posts(m_session->server).size(), 1);
        const ScriptedHttpServer::Request& post = posts(m_session->server).first();
        QCOMPARE(post.target, "/itineraries");
        QCOMPARE(post.header("authorization"), QByteArray("Bearer tok-1"));
        const SentPlan plan = sentPlan(post);
        QCOMPARE(plan.title, "Weekend");
        QCOMPARE(plan.ids, ids);
        QCOMPARE(plan.stops, stops);

        // The form starts over, but for the times; the list reloads.
        QCOMPARE(page->title(), "");
        QCOMPARE(page->picker()->selectedIds(), QStringList());
        QCOMPARE(page->startHour(), hour);
        QCOMPARE(page->startMinute(), minute);
        QCOMPARE(page->availableHours(), hours);
        // The save starts the reload but does not wait for its answer, so the list is still
        // loading when the task has ended.
        QCOMPARE(page->itinerariesLoad()->state(), State::Loading);
        QTRY_COMPARE(page->itinerariesLoad()->state(), State::Ready);
        QCOMPARE(m_session->server.requests().last().target, "/itineraries");
        QCOMPARE(m_session->server.requests().last().method, "GET");

        QList<std::pair<QString, int>> expected;
        // The confirmation is shown for 4000 and the warning about too little time for 5000. The
        // two are told apart by text, which works because they differ.
        for (const QString& text : messages)
            expected.append({text, text == messages.first() ? 4000 : 5000});
        QCOMPARE(drain(*m_messages), expected);
    }

    // A failed save leaves the form as it was; pressing again sends the same plan.
    void failedSaveKeepsTheForm_data() {
        // A failed save shows the service's detail as it is, or the status text when the body has
        // none. Unlike the load errors, nothing is put in front.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("service message") << 500 << QByteArray(R"({"detail":"Database unavailable"})") << "Database unavailable";
        QTest::newRow("no detail") << 503 << QByteArray("<html>busy</html>") << "Request failed (503)";
        // The detail already starts with "Exception: ", and it must come through whole: a step
        // that strips that prefix would spoil it.
        QTest::newRow("message that itself says Exception: ") << 400 << QByteArray(R"({"detail":"Exception: bad title"})") << "Exception: bad title";
        // clang-format on
    }
    void failedSaveKeepsTheForm() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        signIn();
        auto page = loadedPage();
        page->setTitle("Weekend");
        // Chosen against the list's order, so a form that was rebuilt from the list and not left
        // alone would show as a, c.
        select(*page, {"c", "a"});
        page->setStartTime(10, 30);
        page->setAvailableHours(2.5);
        // One answer is enough, because a failed save does not reload the list.
        m_session->server.enqueue(status, json, body);
        runTask(page->_create());
        QVERIFY(!page->isCreating());
        QCOMPARE(drain(*m_messages), (QList<std::pair<QString, int>>{{message, 4000}}));
        QCOMPARE(page->title(), "Weekend");
        QCOMPARE(page->picker()->selectedIds(), (QStringList{"c", "a"}));
        QCOMPARE(page->startHour(), 10);
        QCOMPARE(page->availableHours(), 2.5);
        // Only a refusal of the session signs out. Statuses 500, 503 and 400 leave it open, so the
        // traveller can try again.
        QVERIFY(m_session->controller->isAuthenticated());
        // No reload of the list.
        QCOMPARE(m_session->server.requests().size(), 1);

        m_session->server.enqueue(201, json, storedItinerary);
        m_session->server.enqueue(200, json, "[]");
        runTask(page->_create());
        QCOMPARE(posts(m_session->server).size(), 2);
        // The bodies can be compared byte for byte because the form is untouched and the clock
        // stands still, which gives the stops the same date both times.
        QCOMPARE(posts(m_session->server).at(1).body, posts(m_session->server).at(0).body);
    }

    // A refusal of the session tells the traveller and signs out.
    void authFailureSignsOut_data() {
        // Status 0 in this table means that no answer is queued, for the row in which the save
        // must stop before it reaches the server.
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // clang-format off
        QTest::newRow("401 without detail") << true << 401 << QByteArray();
        QTest::newRow("expired token") << true << 401 << QByteArray(R"({"detail":"Token has expired"})");
        QTest::newRow("no session: nothing sent") << false << 0 << QByteArray();
        // clang-format on
    }
    void authFailureSignsOut() {
        QFETCH(bool, signedIn);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        if (signedIn)
            signIn();
        auto page = loadedPage();
        page->setTitle("Weekend");
        // Works without a session too, as the destinations are loaded without a token.
        select(*page, {"a"});
        if (status != 0)
            m_session->server.enqueue(status, json, body);
        // Connected after signing in and loading, so what it counts comes from the save.
        QSignalSpy changed(m_session->controller.get(), &SessionController::changed);
        runTask(page->_create());
        QVERIFY(!m_session->controller->isAuthenticated());
        QVERIFY(!page->isCreating());
        QCOMPARE(drain(*m_messages), (QList<std::pair<QString, int>>{{"Your session has expired", 4000}}));
        // With a session the service is asked once and refuses; without one the save ends the same
        // way for the traveller, yet sends nothing.
        QCOMPARE(posts(m_session->server).size(), signedIn ? 1 : 0);
        // The signed-out row has no session to end, so a change is demanded only of the others.
        if (signedIn)
            QVERIFY(changed.count() > 0);
    }

    // The page goes while its save waits for the service: the save is stored, and nothing of the
    // page or the window is touched.
    void pageGoneDuringSave_data() {
        // Each status leads to a different step after the answer: success clears the form and
        // reloads, 500 shows a message, 401 signs out. All three must be left out once the page is
        // gone.
        QTest::addColumn<int>("status");
        QTest::newRow("saved") << 201;
        QTest::newRow("failed") << 500;
        QTest::newRow("refused") << 401;
    }
    void pageGoneDuringSave() {
        QFETCH(int, status);
        signIn();
        auto page = loadedPage();
        page->setTitle("Weekend");
        select(*page, {"a", "b"});
        page->setAvailableHours(1.0);
        // The delay of 300 keeps the request open long enough to destroy the page in between. No
        // answer is queued for a reload, since none may follow.
        m_session->server.enqueueDelayed(300, status, json, status == 201 ? storedItinerary : QByteArray("{}"));
        QCoro::Task<> save = page->_create();
        // Waits until the POST has arrived, so the page goes after the request was sent and before
        // it is answered.
        QTRY_COMPARE(posts(m_session->server).size(), 1);
        page.reset();
        // The task outlives its page. When the answer comes it resumes with no page left, so what
        // follows the wait must not rely on page members.
        runTask(std::move(save));
        // Leaves time for a late message or request to appear; the checks below look for things
        // that must not happen.
        QTest::qWait(100);
        QVERIFY(!m_messages->showing());
        QCOMPARE(m_messages->waiting(), 0);
        // No reload, no sign-out.
        QCOMPARE(m_session->server.requests().size(), 1);
        QVERIFY(m_session->controller->isAuthenticated());
    }

    // Edits while the request runs do not reach it; success then clears them too.
    void editsDuringSave() {
        signIn();
        auto page = loadedPage();
        page->setTitle("Weekend");
        select(*page, {"a", "b", "c"});
        // The delay holds the save open while the form is edited below, and the undelayed answer
        // serves the reload that follows.
        m_session->server.enqueueDelayed(300, 201, json, storedItinerary);
        m_session->server.enqueue(200, json, "[]");
        QCoro::Task<> save = page->_create();
        // Once the POST is in the log its body is fixed, so the edits below come after the plan
        // was built.
        QTRY_COMPARE(posts(m_session->server).size(), 1);
        page->setTitle("Something else");
        // Together with the next line this changes the selection from a, b, c to b, c, e, so a
        // plan read too late would show a different list.
        page->picker()->toggleId("a");
        page->picker()->toggleId("e");
        page->setStartTime(14, 45);
        page->setAvailableHours(8.0);
        runTask(std::move(save));
        const SentPlan plan = sentPlan(posts(m_session->server).first());
        QCOMPARE(plan.title, "Weekend");
        QCOMPARE(plan.ids, (QStringList{"a", "b", "c"}));
        // The times come from the form's initial values, 09:00 and 4 h, as nothing was set before
        // the save. A plan that followed the edits would start at 14:45.
        QCOMPARE(plan.stops.first(), "2026-03-14T09:00:00.000/2026-03-14T10:06:40.000");
        QCOMPARE(plan.stops.last(), "2026-03-14T11:53:20.000/2026-03-14T13:00:00.000");
        QCOMPARE(page->title(), "");
        QCOMPARE(page->picker()->selectedIds(), QStringList());
        // Success clears the title and the selection but not the times, so the edited 14:45 and 8
        // h remain.
        QCOMPARE(page->startHour(), 14);
        QCOMPARE(page->availableHours(), 8.0);
    }

    // The language's short time format; the start time may follow a 24-hour platform clock.
    void shortTimeText_data() {
        // The flag matters only for a language with a 12-hour format: it turns "9:00 AM" into
        // "09:00", while French reads "09:00" with or without it.
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("use24Hour");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("en 09:00") << 9 << 0 << "en" << false << "9:00 AM";
        QTest::newRow("en 23:30") << 23 << 30 << "en" << false << "11:30 PM";
        // Hour 0 is shown as 12 in a 12-hour format, not as 0:05 AM.
        QTest::newRow("en midnight") << 0 << 5 << "en" << false << "12:05 AM";
        QTest::newRow("en 09:00, 24-hour") << 9 << 0 << "en" << true << "09:00";
        QTest::newRow("en 21:05, 24-hour") << 21 << 5 << "en" << true << "21:05";
        QTest::newRow("fr 09:00") << 9 << 0 << "fr" << false << "09:00";
        QTest::newRow("fr 21:05, 24-hour") << 21 << 5 << "fr" << true << "21:05";
        // clang-format on
    }
    void shortTimeText() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, language);
        QFETCH(bool, use24Hour);
        QFETCH(QString, text);
        QCOMPARE(TimeOfDay::shortText(hour, minute, QLocale(language), use24Hour), text);
    }

    // The picker's dial: 12 hours with a period, or 24; values wrap at their ends.
    void timePicker() {
        // hour() holds 0 to 23 in both modes; displayHour() is only how it reads on the dial. Hour
        // 0 therefore shows as 12 with AM, and moving to PM makes it 12, which shows as 12 again.
        TimePickerState picker;
        picker.setUse24Hour(false);
        picker.setHour(0);
        QCOMPARE(picker.displayHour(), 12);
        QVERIFY(!picker.isPm());
        picker.setPm(true);
        QCOMPARE(picker.hour(), 12);
        QCOMPARE(picker.displayHour(), 12);
        // The number on the dial is read within the current period: 3 in the afternoon is hour 15.
        picker.setDisplayHour(3);
        QCOMPARE(picker.hour(), 15);
        // 12 is the exception to adding twelve: in the afternoon it means hour 12, not 24.
        picker.setDisplayHour(12);
        QCOMPARE(picker.hour(), 12);
        picker.setHour(0);
        picker.setMinute(59);
        QCOMPARE(picker.text(), "12:59 AM");

        // Switching modes keeps the minute. The dial now runs from 0 to 23 and its number is the
        // hour itself, so 21 needs no period.
        picker.setUse24Hour(true);
        QCOMPARE(picker.displayHourMin(), 0);
        QCOMPARE(picker.displayHourMax(), 23);
        picker.setDisplayHour(21);
        QCOMPARE(picker.hour(), 21);
        QCOMPARE(picker.text(), "21:59");
    }

    // The timeline: stop count from the ids, total from the shown entries, connectors between
    // stops, times as they were written.
    void timeline_data() {
        // Names, ranges and places have one value for each shown entry, chips one for each id, so
        // the lists differ in length when entries are missing.
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<ScheduleEntry>>("schedule");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("ranges");
        QTest::addColumn<QStringList>("places");
        const DateTime nine = local(2026, 3, 14, 9, 0);
        const QStringList three{"a", "b", "c"};
        // Ends at 13:00, so the total is 4 h with travel included. The ranges drop seconds: a stop
        // that ends at 10:06:40 reads 10:06 AM.
        const QList<ScheduleEntry> planned = generateSchedule(three, nine, 4h);
        // clang-format off
        QTest::newRow("3 stops, 4 h") << three << planned << "3 stops · 4h total" << QStringList{"Mont Fébé", "Musée national", "gone-c"}
            << QStringList{"Mont Fébé", "Musée national", "gone-c"}
            << QStringList{"9:00 AM – 10:06 AM", "10:26 AM – 11:33 AM", "11:53 AM – 1:00 PM"}
            << QStringList{"Yaoundé", "Cameroon", ""};
        QTest::newRow("1 stop") << QStringList{"a"} << generateSchedule({"a"}, nine, 150min) << "1 stops · 2h 30m total"
            << QStringList{"Mont Fébé"} << QStringList{"Mont Fébé"} << QStringList{"9:00 AM – 11:30 AM"} << QStringList{"Yaoundé"};
        // The middle entry is missing, yet the total stays 4 h: it runs from the first start to
        // the last end. Adding up the two visits would give 2h 13m. The stop count still comes
        // from the three ids.
        QTest::newRow("3 ids, 2 readable entries") << three << QList<ScheduleEntry>{planned.at(0), planned.at(2)} << "3 stops · 4h total"
            << QStringList{"Mont Fébé", "Musée national", "gone-c"} << QStringList{"Mont Fébé", "gone-c"} << QStringList{"9:00 AM – 10:06 AM", "11:53 AM – 1:00 PM"} << QStringList{"Yaoundé", ""};
        // 07:00Z reads 7:00 AM. Converted to the local time the calendar test relies on, an hour
        // ahead of UTC, it would read 8:00 AM.
        QTest::newRow("UTC times shown as written") << QStringList{"b"}
            << QList<ScheduleEntry>{{"b", DateTime::parse("2026-03-14T07:00:00Z").value(), DateTime::parse("2026-03-14T08:15:00Z").value()}}
            << "1 stops · 1h 15m total" << QStringList{"Musée national"} << QStringList{"Musée national"} << QStringList{"7:00 AM – 8:15 AM"} << QStringList{"Cameroon"};
        // Without entries the chips remain, as they come from the ids, while the list of stops is
        // empty and the total is 0m.
        QTest::newRow("empty schedule") << three << QList<ScheduleEntry>{} << "3 stops · 0m total"
            << QStringList{"Mont Fébé", "Musée national", "gone-c"} << QStringList{} << QStringList{} << QStringList{};
        // clang-format on
    }
    void timeline() {
        QFETCH(QStringList, ids);
        QFETCH(QList<ScheduleEntry>, schedule);
        QFETCH(QString, summary);
        QFETCH(QStringList, chips);
        QFETCH(QStringList, names);
        QFETCH(QStringList, ranges);
        QFETCH(QStringList, places);
        // "c" is not in the directory.
        const QList<Destination> known{{"a", "Mont Fébé", "Cameroon", {}, {}, {}, "Yaoundé"},
                                       {"b", "Musée national", "Cameroon", {}, {}, {}, {}}};
        // The ids and the entries must get the same new name, or the chips and the timeline would
        // disagree. The replacement works inside each string, which is harmless here because "a"
        // and "b" contain no "c".
        QStringList shownIds = ids;
        shownIds.replaceInStrings("c", "gone-c");
        for (ScheduleEntry& entry : schedule)
            entry.destinationId.replace("c", "gone-c");
        ItineraryDetailState detail;
        detail.setItinerary({"Weekend", shownIds, schedule}, DestinationDirectory(known));
        QCOMPARE(detail.summary(), summary);
        QCOMPARE(detail.hasSchedule(), !schedule.isEmpty());
        // The text is the same for each row, even with one stop or none: it gives the fixed time
        // between two stops, not a sum.
        QCOMPARE(detail.travelText(), "Travel time: 20m");
        QCOMPARE(detail.destinationNames(), chips);

        ScheduleEntryListModel* stops = detail.stops();
        QCOMPARE(stops->rowCount(), names.size());
        for (int row = 0; row < stops->rowCount(); ++row) {
            const QModelIndex index = stops->index(row);
            QCOMPARE(index.data(ScheduleEntryListModel::NameRole).toString(), names.at(row));
            QCOMPARE(index.data(ScheduleEntryListModel::TimeRangeRole).toString(), ranges.at(row));
            // The city is shown when the destination has one, else the country: "Yaoundé" for the
            // first, "Cameroon" for the second. An id the directory does not know gives an empty
            // text.
            QCOMPARE(index.data(ScheduleEntryListModel::LocationTextRole).toString(), places.at(row));
            // A connector belongs to the stop below it, so the first row has none.
            QCOMPARE(index.data(ScheduleEntryListModel::HasConnectorRole).toBool(), row > 0);
        }
    }

    // The start time row in the language's format; the headless platform (the C locale) asks for
    // a 24-hour clock. A change of language announces the new text.
    void startTimeText() {
        ItinerariesPageState page;
        QCOMPARE(page.startTimeText(), "Start time: 09:00");
        page.setStartTime(23, 30);
        QCOMPARE(page.startTimeText(), "Start time: 23:30");
        // Out of range: kept as it was.
        page.setStartTime(24, 0);
        QCOMPARE(page.startHour(), 23);
        // Connected after the calls above, so the single change counted is the one caused by the
        // language.
        QSignalSpy changed(&page, &ItinerariesPageState::startTimeChanged);
        Translations::install("fr");
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(page.startTimeText(), "Heure de départ : 23:30");
        QCOMPARE(page.availableText(), "Temps disponible : 4h");
    }

    // The texts follow a change of language; the time ranges take the new language's format.
    void timelineInFrench() {
        ItineraryDetailState detail;
        // An evening start makes the formats differ clearly: 21:00 in French, 9:00 PM in English.
        detail.setItinerary({"Weekend", {"a"}, generateSchedule({"a"}, local(2026, 3, 14, 21, 0), 90min)},
                            {});
        // Connected after setItinerary(), so a signal it sent for the new itinerary is not
        // mistaken for the change of language.
        QSignalSpy texts(&detail, &ItineraryDetailState::textsChanged);
        Translations::install("fr");
        QTRY_VERIFY(texts.count() > 0);
        QCOMPARE(detail.summary(), "1 arrêts · 1h 30m au total");
        QCOMPARE(detail.travelText(), "Temps de trajet: 20m");
        // Read from the model again after the change, so a range formatted once and stored would
        // still show the English text.
        QCOMPARE(detail.stops()->index(0).data(ScheduleEntryListModel::TimeRangeRole).toString(),
                 "21:00 – 22:30");
    }

    // "Add to calendar": the name offered, the file chosen, and what the window is told.
    void saveCalendar_data() {
        QTest::addColumn<bool>("timed");
        QTest::addColumn<QString>("choice"); // "" cancels; else a path below the test's folder
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("no timed stops") << false << "plan.ics" << false << false
            << "This itinerary has no timed plan to add to a calendar.";
        // Cancelling is not an error: the dialog was opened, nothing is written and no message is
        // sent.
        QTest::newRow("cancelled") << true << "" << true << false << "";
        QTest::newRow("saved") << true << "plan.ics" << true << true << "Calendar file saved.";
        // Root ignores permissions: a folder that is a regular file refuses for everyone.
        QTest::newRow("cannot be written") << true << "not-a-folder/plan.ics" << true << false
            << "Could not save the calendar file: ";
        // clang-format on
    }
    void saveCalendar() {
        QFETCH(bool, timed);
        QFETCH(QString, choice);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        QFETCH(QString, message);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        {
            // A regular file takes the name that the failing row uses as a folder, so opening a
            // path below it cannot succeed.
            QFile blocker(folder.filePath("not-a-folder"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const QString path = choice.isEmpty() ? QString() : folder.filePath(choice);

        ItineraryDetailState detail;
        // Without times the ids stay in place, so it is the empty schedule and not a missing stop
        // that refuses the calendar.
        const QList<ScheduleEntry> schedule =
            timed ? generateSchedule({"a", "zz"}, local(2026, 3, 14, 9, 0), 2h) : QList<ScheduleEntry>{};
        // The title holds ":" and "/", each of which becomes "_" in the offered name, while the
        // accented letter and the spaces stay. The id "zz" is unknown to the directory but still
        // counts as a stop.
        detail.setItinerary({"Yaoundé: 2/3 days", {"a", "zz"}, schedule},
                            DestinationDirectory(QList<Destination>{
                                Destination{"a", "Mont Fébé", "Cameroun", {}, {}, {}, {}}}));
        QSignalSpy messages(&detail, &ItineraryDetailState::message);
        QSignalSpy saving(&detail, &ItineraryDetailState::savingCalendarChanged);
        QStringList offered;
        bool busyWhileAsked = false;
        // The dialog is passed in as a function that returns a task, which lets the test answer in
        // its place. It returns a path, or nullopt when cancelled.
        runTask(detail.saveCalendarWith([&](QString name) -> QCoro::Task<std::optional<QString>> {
            offered.append(name);
            // Read inside the callback, the only moment that shows the flag is already up while
            // the question is open.
            busyWhileAsked = detail.savingCalendar();
            co_return choice.isEmpty() ? std::nullopt : std::optional<QString>(path);
        }));

        QCOMPARE(offered, asked ? QStringList{"Yaoundé_ 2_3 days.ics"} : QStringList{});
        QCOMPARE(busyWhileAsked, asked);
        QVERIFY(!detail.savingCalendar());
        // Up and down once when the dialog was opened. A plan without times is turned away before
        // the flag is touched.
        QCOMPARE(saving.count(), asked ? 2 : 0);
        QCOMPARE(messages.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(messages.first().first().toString().startsWith(message),
                     qPrintable(messages.first().first().toString()));
        // The expected text ends where the reason begins, so a message of exactly that length
        // would give the traveller no reason.
        if (message.endsWith(": "))
            QVERIFY(messages.first().first().toString().size() > message.size()); // with the reason
        // An empty path means that the row was cancelled, and it is tested first so that no file
        // is looked for.
        QCOMPARE(!path.isEmpty() && QFile::exists(path), written);
        if (written) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            // The iCalendar format ends its lines with CR LF, so a file written with bare line
            // feeds fails here.
            QVERIFY(content.startsWith("BEGIN:VCALENDAR\r\n"));
            // One event for each timed stop, the unknown "zz" included.
            QCOMPARE(content.count("BEGIN:VEVENT"), 2);
            // Stamped with the clock's now, in UTC: 10:15 in Douala.
            QVERIFY(content.contains("DTSTAMP:20260314T091500Z"));
        }
        QVERIFY(m_session->uncaught.isEmpty());
    }

    // The page goes while the dialog is open: the chosen file is still written, nothing is told
    // to a page that is gone, and nothing fails.
    void pageGoneWhileChoosing() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Held by a plain pointer because the test itself deletes it in the middle of the save.
        auto* detail = new ItineraryDetailState();
        detail->setItinerary({"Weekend", {"a"}, generateSchedule({"a"}, local(2026, 3, 14, 9, 0), 1h)}, {});
        // Plays the part of a traveller who takes a moment to choose: it fires only once the event
        // loop runs again, which is after the delete below.
        QTimer chosen;
        chosen.setSingleShot(true);
        const QString path = folder.filePath("weekend.ics");
        // The call returns as soon as the callback waits for the timer, so the question is still
        // open when the state is deleted.
        QCoro::Task<> saving = detail->saveCalendarWith([&](QString) -> QCoro::Task<std::optional<QString>> {
            chosen.start(10);
            co_await qCoro(&chosen, &QTimer::timeout);
            co_return path;
        });
        delete detail;
        runTask(std::move(saving));
        // The file exists although its state was deleted before the path was known, so what is
        // written must have been taken from the state before the wait.
        QVERIFY(QFile::exists(path));
        QVERIFY(m_session->uncaught.isEmpty());
    }
};

// Runs the tests under a QCoreApplication, with an event loop but no window system, which the
// timers, signals and requests here need.
QTEST_GUILESS_MAIN(ItinerariesPageStateTest)
#include "itineraries_page_state_test.moc"
