/*
 * Checks that a point in time, held as microseconds since the epoch plus a UTC flag, survives
 * being written as ISO text and parsed back, and that parsing accepts only a fixed set of forms
 * within a fixed range. Local values depend on the process time zone, so a known zone is set
 * before every test and one test switches it midway. Table-driven tests cover writing and parsing,
 * while the last test covers conversion and arithmetic around daylight saving changes.
 */
#include "core/date_time.h"

#include <QTest>

#include <ctime>

namespace {

// Changes the zone for the whole process. Setting the variable is not enough by itself: tzset()
// makes the C library read it again. The zone stays in force until the next call.
void useTimeZone(const char* zone) {
    qputenv("TZ", zone);
    tzset();
}

} // namespace

class DateTimeTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so a zone switched inside one
    // test cannot leak into the next. Douala is one hour ahead of UTC all year, which keeps the
    // expected local texts free of seasonal shifts.
    void init() { useTimeZone("Africa/Douala"); }

    // Written text read back gives the same point in time, flag included.
    void roundTrip_data() {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<bool>("utc");
        QTest::addColumn<QString>("text");
        QTest::newRow("epoch utc") << qint64(0) << true << "1970-01-01T00:00:00.000Z";
        // The fraction has three digits when the microseconds are whole milliseconds, and six
        // otherwise.
        QTest::newRow("milliseconds only")
            << qint64(1'765'791'000'123'000) << true << "2025-12-15T09:30:00.123Z";
        QTest::newRow("microseconds")
            << qint64(1'765'791'000'123'456) << true << "2025-12-15T09:30:00.123456Z";
        // Splitting a negative count must round down. Rounding towards zero would put -1 at second
        // 0 of 1970 with a negative fraction left over.
        QTest::newRow("one micro before epoch") << qint64(-1) << true << "1969-12-31T23:59:59.999999Z";
        // One hour less than the UTC row with the same clock reading: 09:30 in Douala is 08:30
        // UTC. Local text carries no zone suffix.
        QTest::newRow("local Douala") << qint64(1'765'787'400'000'000) << false << "2025-12-15T09:30:00.000";
        QTest::newRow("local with micros")
            << qint64(1'765'787'400'000'007) << false << "2025-12-15T09:30:00.000007";
        QTest::newRow("year 0") << qint64(-62'167'219'200'000'000) << true << "0000-01-01T00:00:00.000Z";
        QTest::newRow("year 9999") << qint64(253'402'300'799'999'000) << true << "9999-12-31T23:59:59.999Z";
        // Years 0 to 9999 take four digits; outside that range the year gets a sign and six
        // digits.
        QTest::newRow("year 10000") << qint64(253'402'300'800'000'000) << true
                                    << "+010000-01-01T00:00:00.000Z";
        QTest::newRow("year -1") << qint64(-62'198'755'200'000'000) << true << "-000001-01-01T00:00:00.000Z";
        // Exactly 100,000,000 days before the epoch, at 86,400,000,000 microseconds a day. That is
        // 8.64e18, just inside the roughly 9.22e18 a qint64 can hold.
        QTest::newRow("year -271821")
            << qint64(-8'640'000'000'000'000'000) << true << "-271821-04-20T00:00:00.000Z";
    }
    void roundTrip() {
        QFETCH(qint64, micros);
        QFETCH(bool, utc);
        QFETCH(QString, text);
        const DateTime value(micros, utc);
        QCOMPARE(value.toIsoString(), text);
        const auto parsed = DateTime::parse(text);
        QVERIFY(parsed.has_value());
        QCOMPARE(parsed->microsecondsSinceEpoch(), micros);
        // Compared separately because the same microseconds can belong to a UTC or a local value.
        QCOMPARE(parsed->isUtc(), utc);
    }

    // Every accepted form, written back in the one canonical form; everything else gives no value.
    void parse_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written"); // empty: no value
        QTest::newRow("date only") << "2026-12-15"
                                   << "2026-12-15T00:00:00.000";
        QTest::newRow("basic date") << "20261215"
                                    << "2026-12-15T00:00:00.000";
        QTest::newRow("space, no seconds") << "2026-12-15 09:30"
                                           << "2026-12-15T09:30:00.000";
        QTest::newRow("hour only") << "2026-12-15T09"
                                   << "2026-12-15T09:00:00.000";
        QTest::newRow("basic time") << "20261215T093005"
                                    << "2026-12-15T09:30:05.000";
        QTest::newRow("comma fraction") << "2026-12-15T09:30:05,5"
                                        << "2026-12-15T09:30:05.500";
        // The seventh digit is dropped; rounding would end in 123457.
        QTest::newRow("seven fraction digits truncated") << "2026-12-15T09:30:05.1234569Z"
                                                         << "2026-12-15T09:30:05.123456Z";
        QTest::newRow("lower-case z") << "2026-12-15t09:30z"
                                      << "2026-12-15T09:30:00.000Z";
        // The offset is subtracted and then forgotten: 09:30 at +01:00 becomes 08:30 UTC, and the
        // original offset is not written back.
        QTest::newRow("positive offset is UTC") << "2026-12-15T09:30:00+01:00"
                                                << "2026-12-15T08:30:00.000Z";
        QTest::newRow("negative offset, basic") << "2026-12-15T09:30:00-0530"
                                                << "2026-12-15T15:00:00.000Z";
        QTest::newRow("offset hours only") << "2026-12-15T00:30+02"
                                           << "2026-12-14T22:30:00.000Z";
        QTest::newRow("space before Z") << "2026-12-15 09:30:00 Z"
                                        << "2026-12-15T09:30:00.000Z";
        // Hour 24 is accepted only as exact midnight and carries into the next day, here across
        // month and year. 24:00:01 is among the rejected inputs below.
        QTest::newRow("end of day") << "2026-12-31T24:00"
                                    << "2027-01-01T00:00:00.000";
        QTest::newRow("leap day") << "2024-02-29T12:00:00Z"
                                  << "2024-02-29T12:00:00.000Z";
        QTest::newRow("six-digit year") << "+012345-01-02T03:04:05Z"
                                        << "+012345-01-02T03:04:05.000Z";
        // Values stop 100,000,000 days either side of the epoch; beyond, the microseconds would overflow.
        QTest::newRow("last instant") << "+275760-09-13T00:00:00Z"
                                      << "+275760-09-13T00:00:00.000Z";
        // The limit applies to the instant and not to the clock reading: 01:00 in Douala is 00:00
        // UTC, the last instant itself.
        QTest::newRow("last instant, local") << "+275760-09-13T01:00"
                                             << "+275760-09-13T01:00:00.000";
        QTest::newRow("first instant") << "-271821-04-20T00:00Z"
                                       << "-271821-04-20T00:00:00.000Z";
        QTest::newRow("rejects past the last instant") << "+275760-09-13T00:00:00.000001Z" << QString();
        QTest::newRow("rejects before the first instant") << "-271821-04-19T23:59:59.999999Z" << QString();
        // Looks in range until the offset is applied: 23:00:00.001 at -01:00 is 00:00:00.001 UTC
        // on the 13th, one millisecond too late.
        QTest::newRow("rejects past it by an offset") << "+275760-09-12T23:00:00.001-01:00" << QString();
        // Around 3.1e19 microseconds, more than a qint64 can hold, so a range check made only
        // after a 64-bit multiplication could be fooled by the overflow.
        QTest::newRow("rejects the largest year") << "+999999-12-31T23:59:59.999999-23:59" << QString();
        QTest::newRow("rejects the smallest year, local") << "-999999-01-01T24:00" << QString();
        // Near misses of the accepted forms: missing or short fields, impossible dates, a leap
        // second, outer blanks, five-digit or negative zero years, and a zone given twice. The
        // last one uses full-width digits, which Unicode-aware digit tests would accept.
        for (const char* bad : {"",
                                " ",
                                "hello",
                                "2026",
                                "2026-12",
                                "2026-1-5",
                                "2026-13-01",
                                "2026-00-10",
                                "2026-02-29",
                                "2026-12-32",
                                "2026-12-15T",
                                "2026-12-15T9:30",
                                "2026-12-15T25:00",
                                "2026-12-15T23:60",
                                "2026-12-15T23:59:60",
                                "2026-12-15T24:00:01",
                                "2026-12-15T09:30:00.",
                                "2026-12-15T09:30+1",
                                "2026-12-15T09:30+24:00",
                                "2026-12-15T09:30Zjunk",
                                " 2026-12-15",
                                "2026-12-15 ",
                                "12345-01-01",
                                "-000000-01-01",
                                "2026-12-15T09:30:00Z+01:00",
                                "２０２６-12-15"})
            QTest::newRow(qPrintable(QStringLiteral("rejects '%1'").arg(QString::fromUtf8(bad))))
                << QString::fromUtf8(bad) << QString();
    }
    void parse() {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const auto parsed = DateTime::parse(input);
        // An empty expectation stands for rejection. Returning here keeps the dereference below
        // for inputs that must parse.
        if (written.isEmpty()) {
            QVERIFY2(!parsed.has_value(), qPrintable(parsed ? parsed->toIsoString() : QString()));
            return;
        }
        QVERIFY(parsed.has_value());
        QCOMPARE(parsed->toIsoString(), written);
    }

    void localTimeFollowsTheZone() {
        const auto douala = DateTime::parse("2026-07-01T12:00");
        QVERIFY(douala);
        QCOMPARE(douala->toUtc().toIsoString(), QString("2026-07-01T11:00:00.000Z"));

        // Switching zone within a running process also shows that no offset from the earlier
        // Douala parse is reused.
        useTimeZone("Europe/Paris");
        // Summer and winter offsets.
        QCOMPARE(DateTime::parse("2026-07-01T12:00")->toUtc().toIsoString(),
                 QString("2026-07-01T10:00:00.000Z"));
        QCOMPARE(DateTime::parse("2026-01-15T12:00")->toUtc().toIsoString(),
                 QString("2026-01-15T11:00:00.000Z"));
        // UTC instants on both sides of the spring change read in local time.
        QCOMPARE(DateTime::parse("2026-03-29T00:59:59.999999Z")->toLocal().toIsoString(),
                 QString("2026-03-29T01:59:59.999999"));
        // At 01:00 UTC Paris goes from one to two hours ahead, so the local clock jumps from 02:00
        // to 03:00.
        QCOMPARE(DateTime::parse("2026-03-29T01:00:00Z")->toLocal().toIsoString(),
                 QString("2026-03-29T03:00:00.000"));
        // The last local microsecond before the change and the first after it are one microsecond apart.
        const auto before = DateTime::parse("2026-03-29T01:59:59.999999");
        const auto after = DateTime::parse("2026-03-29T03:00:00");
        // Subtraction works on instants: 00:59:59.999999 UTC and 01:00 UTC, although the clock
        // readings are over an hour apart.
        QCOMPARE(*after - *before, DateTime::Micros(1));
        // A wall-clock time inside the gap moves forward by the gap.
        QCOMPARE(DateTime::parse("2026-03-29T02:30")->toIsoString(), QString("2026-03-29T03:30:00.000"));
        // Autumn: elapsed arithmetic crosses the change and the wall clock repeats an hour.
        const auto lateEvening = DateTime::parse("2026-10-25T01:30");
        // 01:30 in summer time is 23:30 UTC. Two hours later it is 01:30 UTC, past the change,
        // which reads 02:30 in winter time, so the clock advances by only one hour.
        QCOMPARE((*lateEvening + std::chrono::hours(2)).toIsoString(), QString("2026-10-25T02:30:00.000"));
    }
};

QTEST_GUILESS_MAIN(DateTimeTest)
#include "date_time_test.moc"
