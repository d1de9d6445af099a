/*
 * Checks how generateSchedule shares the available time among the stops of a plan, with a fixed
 * gap for travel between two stops. The expected times follow from one rule: take the gaps off the
 * available time, divide the rest by the number of stops, drop fractions of a microsecond and
 * raise a share below 20 minutes to 20. Local times are compared as wall-clock texts, so the time
 * zone is set once before the tests run.
 */
#include "services/itinerary_scheduler.h"

#include <QTest>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

DateTime at(int hour, int minute, bool utc = false) { return *DateTime::fromFields(2026, 12, 15, hour, minute, 0, 0, utc); }

QStringList ids(int n) {
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list << QString::number(i);
    return list;
}

// The date and the "T" take 11 characters, so what is left starts at the hour. For a UTC time the
// closing "Z" would stay.
QString clock(const DateTime& t) { return t.toIsoString().mid(11); }

} // namespace

class ItinerarySchedulerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The C library reads TZ again at tzset, so both lines must come before the first local
        // time is made.
        qputenv("TZ", "Africa/Douala");
        tzset();
    }

    // Starting at 09:00 local: n destinations, the time available, and the expected stops as
    // "start-end" wall-clock texts.
    void workedExamples_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("availableMicros");
        QTest::addColumn<QStringList>("stops");
        QTest::addColumn<qint64>("endsBeforeDeadlineMicros"); // negative: ends after start + available
        QTest::newRow("one stop, 2h30") << 1 << qint64(microseconds(150min).count())
                                        << QStringList{"09:00:00.000-11:30:00.000"} << qint64(0);
        // (240 - 2 * 20) / 3 gives 66 min 40 s for each stop.
        QTest::newRow("three stops, 4h")
            << 3 << qint64(microseconds(4h).count())
            << QStringList{"09:00:00.000-10:06:40.000", "10:26:40.000-11:33:20.000", "11:53:20.000-13:00:00.000"}
            << qint64(0);
        // (60 - 2 * 20) / 3 is under 7 minutes, so each stop gets 20: 3 * 20 + 2 * 20 = 100
        // minutes, 40 more than available.
        QTest::newRow("three stops, 1h: raised to 20 min")
            << 3 << qint64(microseconds(1h).count())
            << QStringList{"09:00:00.000-09:20:00.000", "09:40:00.000-10:00:00.000", "10:20:00.000-10:40:00.000"}
            << -qint64(microseconds(40min).count());
        // (60 - 4 * 20) / 5 is -4 minutes, raised to 20: the plan takes 180 minutes, 2 hours too
        // many.
        QTest::newRow("five stops, 1h: negative share raised")
            << 5 << qint64(microseconds(1h).count())
            << QStringList{"09:00:00.000-09:20:00.000", "09:40:00.000-10:00:00.000", "10:20:00.000-10:40:00.000",
                           "11:00:00.000-11:20:00.000", "11:40:00.000-12:00:00.000"}
            << -qint64(microseconds(2h).count());
        // 600 minutes / 7 is 5142857142.857 microseconds. The dropped fraction, seven times over,
        // is the 6 microseconds left at the end.
        QTest::newRow("seven stops, 12h: truncated share")
            << 7 << qint64(microseconds(12h).count())
            << QStringList{"09:00:00.000-10:25:42.857142", "10:45:42.857142-12:11:25.714284",
                           "12:31:25.714284-13:57:08.571426", "14:17:08.571426-15:42:51.428568",
                           "16:02:51.428568-17:28:34.285710", "17:48:34.285710-19:14:17.142852",
                           "19:34:17.142852-20:59:59.999994"}
            << qint64(6);
        QTest::newRow("share exactly 20 min") << 3 << qint64(microseconds(100min).count())
                                              << QStringList{"09:00:00.000-09:20:00.000", "09:40:00.000-10:00:00.000",
                                                             "10:20:00.000-10:40:00.000"}
                                              << qint64(0);
        QTest::newRow("single stop, 10 min available")
            << 1 << qint64(microseconds(10min).count()) << QStringList{"09:00:00.000-09:20:00.000"}
            << -qint64(microseconds(10min).count());
        QTest::newRow("no destinations") << 0 << qint64(microseconds(4h).count()) << QStringList{} << qint64(0);
    }
    void workedExamples() {
        QFETCH(int, count);
        QFETCH(qint64, availableMicros);
        QFETCH(QStringList, stops);
        QFETCH(qint64, endsBeforeDeadlineMicros);

        const DateTime start = at(9, 0);
        const auto schedule = generateSchedule(ids(count), start, microseconds(availableMicros));
        QStringList actual;
        for (const ScheduleEntry& entry : schedule) {
            QVERIFY(!entry.start.isUtc() && !entry.end.isUtc());
            actual << clock(entry.start) + u'-' + clock(entry.end);
        }
        QCOMPARE(actual, stops);
        for (int i = 0; i < schedule.size(); ++i) {
            QCOMPARE(schedule[i].destinationId, QString::number(i + 1));
            if (i > 0)
                QCOMPARE(schedule[i].start - schedule[i - 1].end, travelGap);
        }
        // last() needs a non-empty list, so the row without destinations stops at the comparison
        // above.
        if (!schedule.isEmpty()) {
            const DateTime deadline = start + microseconds(availableMicros);
            QCOMPARE((deadline - schedule.last().end).count(), endsBeforeDeadlineMicros);
        }
    }

    void keepsDuplicatesAndTheUtcFlag() {
        // (180 - 20) / 2 gives 80 minutes a stop: 9:00 to 10:20 and 10:40 to 12:00.
        const auto schedule = generateSchedule({"5", "5"}, at(9, 0, true), 3h);
        QCOMPARE(schedule.size(), 2);
        QCOMPARE(schedule[0].destinationId, QString("5"));
        QCOMPARE(schedule[1].destinationId, QString("5"));
        QVERIFY(schedule[0].start.isUtc() && schedule[1].end.isUtc());
        QCOMPARE(schedule[1].end.toIsoString(), QString("2026-12-15T12:00:00.000Z"));
    }

    // With no stops there is nothing to divide by, so the empty result must not depend on a share.
    void emptyListWhateverTheInputs() {
        QVERIFY(generateSchedule({}, at(9, 0), -5h).isEmpty());
        QVERIFY(generateSchedule({}, at(9, 0), 0us).isEmpty());
    }
};

QTEST_GUILESS_MAIN(ItinerarySchedulerTest)
#include "itinerary_scheduler_test.moc"
