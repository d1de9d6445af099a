// The itinerary page's state against the real voyalo-service: plan and save from the form, the list
// reloads with the new itinerary, and its timeline reads back the exact times that were sent.
#include "screens/itineraries/itineraries_page_state.h"
#include "screens/itineraries/itinerary_detail_state.h"

#include "l10n/translations.h"
#include "services/clock.h"
#include "services/preference_store.h"
#include "services/session_controller.h"
#include "services/uncaught_errors.h"
#include "widgets/message_queue.h"

#include "run_task.h"
#include "service_process.h"

#include <QTemporaryDir>
#include <QTest>

// Drives the page state without any widgets, so the form, the list and the detail view are checked
// through the objects that hold their data. The service starts once for the class, and its address
// and a temporary preference store are set before any controller exists. The single test signs in,
// pins the clock, fills the form and then follows one itinerary from creation to its displayed
// times. Requests finish through the event loop, so each step waits for a load state before it
// reads data.
class ItineraryRoundTripTest : public QObject {
    Q_OBJECT

    ServiceProcess m_service;
    QTemporaryDir m_preferences;

private slots:
    void initTestCase() {
        // The message, summary and time ranges below are compared as English text.
        Translations::install("en");
        m_service.captureLog(true);
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
        qputenv("VOYALO_SERVICE_URL", m_service.baseUrl().toString().toUtf8());
        PreferenceStore::openAt(m_preferences.filePath("voyalo/preferences.ini"));
    }

    // The fixed time is global state, so it is released here even when a check ends the test
    // early.
    void cleanupTestCase() { Clock::setFixedNow(std::nullopt); }

    void planSaveAndReadBack() {
        QStringList uncaught;
        const auto previousSink =
            UncaughtErrors::setSink([&](const QString& message) { uncaught.append(message); });
        SessionController controller;
        runTask(controller.initialize());
        runTask(controller.registerAccount("weekender", "mot de passe sûr", ""));
        QVERIFY2(controller.isAuthenticated(), qPrintable(controller.errorMessage().value_or("")));
        // The expected schedule depends on the current time, so it is pinned before the form is
        // used; the odd seconds and microseconds must not show up in the planned times.
        Clock::setFixedNow(*DateTime::fromFields(2026, 12, 15, 7, 45, 12, 345678, false));

        MessageQueue messages;
        ItinerariesPageState page;
        page.setMessages(&messages);
        page.setController(&controller);
        QTRY_COMPARE(page.destinationsLoad()->state(), LoadState::Ready);
        // A new account has no itineraries, so its finished load ends in Empty rather than Ready.
        QTRY_COMPARE(page.itinerariesLoad()->state(), LoadState::Empty);
        QVERIFY(page.picker()->count() >= 3);

        // The last three of the list, picked back to front.
        const int count = page.picker()->count();
        QStringList ids;
        // With five destinations this toggles rows 4, 3 and 2; the stored order must follow the
        // picking, not the list.
        for (int row = count - 1; row >= count - 3; --row) {
            page.picker()->toggle(row);
            ids.append(
                page.picker()->index(row).data(DestinationSelectionModel::DestinationIdRole).toString());
        }
        page.setTitle("Weekend");
        runTask(page._create());
        QCOMPARE(messages.text(), QString("Itinerary created."));
        QCOMPARE(messages.waiting(), 0);

        // The state was Empty before, so Ready shows that the reload has brought the new itinerary
        // and index 0 can be read.
        QTRY_COMPARE(page.itinerariesLoad()->state(), LoadState::Ready);
        QCOMPARE(page.itineraries()->count(), 1);
        const Itinerary& stored = page.itineraries()->at(0);
        QCOMPARE(stored.title, QString("Weekend"));
        QCOMPARE(stored.destinations, ids);
        QCOMPARE(stored.schedule.size(), 3);
        // Four hours are 240 minutes: two gaps of 20 leave 200, so each of the three stops gets 66
        // minutes 40 seconds.
        const QStringList expected{"2026-12-15T09:00:00.000/2026-12-15T10:06:40.000",
                                   "2026-12-15T10:26:40.000/2026-12-15T11:33:20.000",
                                   "2026-12-15T11:53:20.000/2026-12-15T13:00:00.000"};
        QStringList readBack;
        for (const ScheduleEntry& entry : stored.schedule)
            readBack.append(entry.start.toIsoString() + "/" + entry.end.toIsoString());
        QCOMPARE(readBack, expected);

        std::unique_ptr<ItineraryDetailState> detail(page.detailFor(0));
        QVERIFY(detail);
        QCOMPARE(detail->summary(), QString("3 stops · 4h total"));
        QStringList ranges;
        for (int row = 0; row < detail->stops()->rowCount(); ++row)
            ranges.append(detail->stops()->index(row).data(ScheduleEntryListModel::TimeRangeRole).toString());
        // Seconds are cut, not rounded: 10:06:40 shows as 10:06 AM.
        QCOMPARE(ranges, (QStringList{"9:00 AM – 10:06 AM", "10:26 AM – 11:33 AM", "11:53 AM – 1:00 PM"}));

        QVERIFY2(uncaught.isEmpty(), qPrintable(uncaught.join('\n')));
        UncaughtErrors::setSink(previousSink);
    }
};

QTEST_GUILESS_MAIN(ItineraryRoundTripTest)
#include "itinerary_round_trip_test.moc"
