// The calendar file's name and its writing; what the file says is read back by an independent
// reader in tests/calendar.
#include "core/failure.h"
#include "l10n/failure_texts.h"
#include "services/itinerary_calendar.h"

#include "../fixtures/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// All times fall on one fixed day, and the last argument makes them local rather than UTC. The
// result of fromFields is dereferenced without a check, so hour and minute must form a valid time.
DateTime local(int hour, int minute) {
    return *DateTime::fromFields(2026, 12, 15, hour, minute, 0, 0, false);
}

// A file that cannot be opened gives a marker text, so a comparison with the expected bytes fails
// on it instead of taking the file for an empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class ItineraryCalendarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expected");
        const QString plan = "Itinerary";
        QTest::newRow("plain, accents kept") << "Week-end à Yaoundé" << plan << "Week-end à Yaoundé.ics";
        QTest::newRow("every refused character")
            << "a\\b/c:d*e?f\"g<h>i|j" << plan << "a_b_c_d_e_f_g_h_i_j.ics";
        QTest::newRow("control characters")
            << QString("Day\ttrip\nto Kribi\x7f!") << plan << "Day_trip_to Kribi_!.ics";
        QTest::newRow("blanks and dots at the ends")
            << "  ..Mvog-Betsi zoo.  " << plan << "Mvog-Betsi zoo.ics";
        QTest::newRow("empty title") << "" << plan << "Itinerary.ics";
        // The tab here counts as a blank and is trimmed. Were control characters replaced before
        // the trimming, " _ " would leave "_" and the fallback would not be used.
        QTest::newRow("blank title") << " \t " << plan << "Itinerary.ics";
        QTest::newRow("dots only") << "..."
                                   << "Itinéraire"
                                   << "Itinéraire.ics";
        QTest::newRow("refused characters only") << "///" << plan << "___.ics";
        // The fallback is cleaned like a title: " / " is trimmed to "/", which becomes "_".
        QTest::newRow("nothing left, no usable fallback") << ""
                                                          << " / "
                                                          << "_.ics";
        QTest::newRow("nothing at all") << ""
                                        << ""
                                        << "itinerary.ics";
        QTest::newRow("device name") << "con" << plan << "con_.ics";
        // Windows reserves such a name whatever extension follows, so the underscore goes before
        // the first dot, not at the end.
        QTest::newRow("device name before a dot") << "LPT1.backup" << plan << "LPT1_.backup.ics";
        QTest::newRow("device name inside a word") << "Console" << plan << "Console.ics";
        QTest::newRow("long title cut") << QString(100, u'é') << plan << QString(80, u'é') + ".ics";
        // QString counts UTF-16 units and the emoji takes two, the 80th and the 81st. A cut at 80
        // would keep half of it, so the whole character goes and 79 units remain.
        QTest::newRow("cut never halves a character")
            << QString(79, u'a') + QString::fromUtf8("😀") + "b" << plan << QString(79, u'a') + ".ics";
        // The 80th unit is the blank, so the ends must be trimmed after the cut as well.
        QTest::newRow("cut leaves no blank at the end")
            << QString(79, u'a') + " bc" << plan << QString(79, u'a') + ".ics";
    }
    void fileName() {
        QFETCH(QString, title);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        const QString name = calendarFileName(title, fallback);
        QCOMPARE(name, expected);
        // Common file systems limit a name to 255 bytes, not characters: 80 "é" take 160 bytes in
        // UTF-8, 164 with the extension.
        QVERIFY(name.toUtf8().size() <= 255);
    }

    // The key follows what the plan is made of, and only that.
    void keyFollowsThePlan() {
        const Itinerary plan{
            "Weekend", {"a", "b"}, {{"a", local(9, 0), local(10, 0)}, {"b", local(10, 20), local(11, 0)}}};
        const QString key = itineraryCalendarKey(plan);
        QCOMPARE(key.size(), 16);
        QCOMPARE(itineraryCalendarKey(Itinerary(plan)), key);

        Itinerary retitled = plan;
        retitled.title = "Weekend 2";
        Itinerary moved = plan;
        moved.schedule[1].end = local(11, 5);
        Itinerary reordered = plan;
        reordered.destinations = {"b", "a"};
        // The pieces cannot slide into each other: "ab" + "" is not "a" + "b".
        Itinerary joined = plan;
        joined.destinations = {"ab"};
        // The trailing empty id adds no character, yet it is one more item and must change the
        // key.
        Itinerary split = plan;
        split.destinations = {"a", "b", ""};
        for (const Itinerary& other : {retitled, moved, reordered, joined, split})
            QVERIFY(itineraryCalendarKey(other) != key);
    }

    // Written whole or not at all: a failure leaves an earlier file as it was and says why.
    void writeFile_data() {
        // A sizeLimit of 0 means none. The limit of 100 bytes lies far below the 4034 bytes of the
        // content, so that write must break off partway.
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("earlierFile");
        QTest::addColumn<int>("sizeLimit");
        QTest::addColumn<bool>("written");
        QTest::newRow("new file") << "plan.ics" << false << 0 << true;
        QTest::newRow("over an earlier file") << "plan.ics" << true << 0 << true;
        // Root ignores permissions: a folder that is a regular file refuses for everyone.
        QTest::newRow("folder is a file") << "not-a-folder/plan.ics" << false << 0 << false;
        QTest::newRow("disk fills up, earlier file kept") << "plan.ics" << true << 100 << false;
    }
    void writeFile() {
        QFETCH(QString, where);
        QFETCH(bool, earlierFile);
        QFETCH(int, sizeLimit);
        QFETCH(bool, written);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        {
            // Made for all rows: it blocks the path "not-a-folder/plan.ics" and is the 1 in the
            // file count at the end.
            QFile blocker(folder.filePath("not-a-folder"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const QString path = folder.filePath(where);
        const QByteArray earlier = "BEGIN:VCALENDAR\r\nan earlier save\r\n";
        // The inner block closes the file, which flushes it, before the calendar is written over
        // it.
        if (earlierFile) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        const QByteArray content = "BEGIN:VCALENDAR\r\n" + QByteArray(4000, 'x') + "\r\nEND:VCALENDAR\r\n";

        std::optional<QString> failure;
        {
            // The limit lives in this block only, so it is destroyed before the files are read
            // back and counted. The earlier file was written before it existed.
            std::optional<FileSizeLimit> limit;
            if (sizeLimit > 0) {
                limit.emplace(rlim_t(sizeLimit));
                QVERIFY(limit->isActive());
            }
            try {
                writeCalendarFile(path, content);
            } catch (const Failure& f) {
                failure = failureText(f);
            }
        }
        QCOMPARE(!failure.has_value(), written);
        // A failure says why, in the system's words.
        if (failure)
            QVERIFY2(!failure->isEmpty() && !failure->contains("Unknown error"), qPrintable(*failure));
        if (written)
            QCOMPARE(readAll(path), content);
        else if (earlierFile)
            QCOMPARE(readAll(path), earlier);
        else
            QVERIFY(!QFile::exists(path));
        // No temporary file is left behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1 + ((written || earlierFile) ? 1 : 0));
    }
};

QTEST_GUILESS_MAIN(ItineraryCalendarTest)
#include "itinerary_calendar_test.moc"
