/*
 * Fills the list models with small records and reads them back by role name, as a delegate would,
 * then compares text, flags, picture addresses and change signals. Destinations come from JSON
 * through destination(), stops through entry(), and both itineraries and stops find names in a
 * directory keyed by destination id. The last two tests put a grid window over a destination list
 * and check which records it holds as the span moves. The tests share the process environment,
 * which supplies the time zone and the service address, so cleanup() restores the address after
 * each run.
 */
#include "models/destination_directory.h"
#include "models/destination_list_model.h"
#include "models/grid_window_model.h"
#include "models/itinerary_list_model.h"
#include "models/schedule_entry_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// It has no trailing slash, so expected addresses are formed by appending a path that begins with
// one.
const QString serviceUrl = "http://127.0.0.1:8123";

// Going through fromJson lets a test row leave a field out, set it to null or give it an unusual
// type, which a directly built record could not express.
Destination destination(const char* json) {
    return Destination::fromJson(Json::parse(json));
}

// The value a QML delegate reads under a role name.
QVariant roleValue(const QAbstractItemModel& model, int row, const QByteArray& roleName) {
    // A reverse lookup from name to role number. Role numbers are not negative, so -1 can stand
    // for a name the model does not offer.
    const int role = model.roleNames().key(roleName, -1);
    // A missing role becomes readable text, so a failed string comparison prints which role was
    // absent instead of an empty value.
    if (role < 0)
        return QVariant(QStringLiteral("<no role %1>").arg(QString::fromLatin1(roleName)));
    return model.data(model.index(row, 0), role);
}

// Both times must be well formed, because the parse results are dereferenced without a test.
ScheduleEntry entry(const char* destinationId, const char* start, const char* end) {
    return ScheduleEntry{destinationId, *DateTime::parse(start), *DateTime::parse(end)};
}

// The two records differ on purpose: febe has a location and a picture, musee has neither and so
// shows its country. Tests rely on the order, with first() being febe and at(1) being musee.
const QList<Destination> catalogue{
    destination(R"({"id":"febe","name":"Mont Fébé","country":"Cameroon","location":"Nkolbisson",
                    "image_url":"/media/febe.jpg"})"),
    destination(R"({"id":"musee","name":"Musée national","country":"Cameroon"})"),
};

} // namespace

// Qt Test runs these slots in the order they are declared. A slot with a _data partner runs once
// for each row of it, with initTestCase() once before them all and cleanup() after each run.
class ListModelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Douala is one hour ahead of UTC all year, so a time wrongly converted to local time
        // shows up as an hour's difference. tzset() makes the C library read the new value before
        // a test handles a time.
        qputenv("TZ", "Africa/Douala");
        tzset();
        qputenv("VOYALO_SERVICE_URL", serviceUrl.toUtf8());
    }
    // The picture test points the client elsewhere.
    void cleanup() { qputenv("VOYALO_SERVICE_URL", serviceUrl.toUtf8()); }

    void destinationRoles_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("destinationId");
        QTest::addColumn<QString>("locationText");
        QTest::addColumn<bool>("hasDescription");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<bool>("hasImage");
        QTest::addColumn<QString>("imageUrl");

        // clang-format off
        QTest::newRow("everything") << QByteArray(R"({"id":"febe","name":"Mont Fébé","country":"Cameroon","location":"Nkolbisson","description":"A hill.","tags":["view","hike"],"image_url":"/media/febe.jpg"})")
            << "febe" << "Nkolbisson" << true << "A hill." << QStringList{"view", "hike"} << true << serviceUrl + "/media/febe.jpg";
        // An absent location and an empty one, in the next row, give the same result: locationText
        // falls back to the country.
        QTest::newRow("no location shows the country") << QByteArray(R"({"id":"m","name":"Musée","country":"Cameroon","description":"Art."})")
            << "m" << "Cameroon" << true << "Art." << QStringList() << false << "";
        QTest::newRow("empty location shows the country") << QByteArray(R"({"id":"m","name":"Musée","country":"Cameroon","location":""})")
            << "m" << "Cameroon" << false << "" << QStringList() << false << "";
        // The number 7 is read as the text "7". With neither location nor country there is nothing
        // to fall back on, so locationText is empty.
        QTest::newRow("nothing but a numeric id") << QByteArray(R"({"id":7})")
            << "7" << "" << false << "" << QStringList() << false << "";
        QTest::newRow("empty description and picture") << QByteArray(R"({"id":"x","country":"CM","description":"","image_url":"","tags":[]})")
            << "x" << "CM" << false << "" << QStringList() << false << "";
        // Null counts as absent for both fields: no description, and an empty tag list rather than
        // an error.
        QTest::newRow("null description") << QByteArray(R"({"id":"x","country":"CM","description":null,"tags":null})")
            << "x" << "CM" << false << "" << QStringList() << false << "";
        // clang-format on
    }
    void destinationRoles() {
        QFETCH(QByteArray, json);
        QFETCH(QString, destinationId);
        QFETCH(QString, locationText);
        QFETCH(bool, hasDescription);
        QFETCH(QString, description);
        QFETCH(QStringList, tags);
        QFETCH(bool, hasImage);
        QFETCH(QString, imageUrl);

        DestinationListModel model;
        // Attached while the model is still empty, so it also checks the signals and indexes of
        // the change that setDestinations makes.
        QAbstractItemModelTester tester(&model);
        const Destination record = destination(json.constData());
        // The record under test sits in row 1 behind a different one, so a model that ignored the
        // row number would return the museum and fail.
        model.setDestinations({catalogue.at(1), record});
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(roleValue(model, 1, "destinationId").toString(), destinationId);
        QCOMPARE(roleValue(model, 1, "name").toString(), record.name);
        QCOMPARE(roleValue(model, 1, "country").toString(), record.country);
        // The location role gives the record's own value, empty when absent. Only locationText
        // puts the country in its place.
        QCOMPARE(roleValue(model, 1, "location").toString(), record.location.value_or(QString()));
        QCOMPARE(roleValue(model, 1, "locationText").toString(), locationText);
        QCOMPARE(roleValue(model, 1, "hasDescription").toBool(), hasDescription);
        QCOMPARE(roleValue(model, 1, "description").toString(), description);
        QCOMPARE(roleValue(model, 1, "tags").toStringList(), tags);
        QCOMPARE(roleValue(model, 1, "hasImage").toBool(), hasImage);
        QCOMPARE(roleValue(model, 1, "imageUrl").toString(), imageUrl);
        // The tag is built from the id, for example "destination-7" for the numeric id above.
        QCOMPARE(roleValue(model, 1, "transitionTag").toString(), "destination-" + destinationId);
        QCOMPARE(model.at(1), record);

    }

    void pictureAddresses_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("imageUrl");
        // clang-format off
        QTest::newRow("relative with slash") << serviceUrl << "/media/a.jpg" << serviceUrl + "/media/a.jpg";
        // Base and path are joined with exactly one slash, whether neither, one or both of them
        // bring it. A path prefix in the base, such as /api/, is kept.
        QTest::newRow("relative without slash") << serviceUrl << "media/a.jpg" << serviceUrl + "/media/a.jpg";
        QTest::newRow("base ending in slash") << serviceUrl + "/" << "/media/a.jpg" << serviceUrl + "/media/a.jpg";
        QTest::newRow("base with a prefix") << serviceUrl + "/api/" << "media/a.jpg" << serviceUrl + "/api/media/a.jpg";
        // A path that is already a full http or https address is used as it stands, and the base
        // plays no part.
        QTest::newRow("absolute https") << serviceUrl << "https://cdn.example.cm/a.jpg" << "https://cdn.example.cm/a.jpg";
        QTest::newRow("absolute http") << serviceUrl << "http://cdn.example.cm/a.jpg" << "http://cdn.example.cm/a.jpg";
        // clang-format on
    }
    void pictureAddresses() {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, imageUrl);
        // Set before either model exists, so the result does not depend on whether a model reads
        // the address when it is filled or when data is asked for.
        qputenv("VOYALO_SERVICE_URL", base.toUtf8());
        Destination place = destination(R"({"id":"p","name":"Place"})");
        place.imageUrl = path;

        DestinationListModel destinations;
        destinations.setDestinations({place});
        ScheduleEntryListModel stops;
        // The stop carries only the id "p". Its picture is found through the directory, while the
        // destination model above has the record itself.
        stops.setEntries({entry("p", "2026-03-02T09:00:00", "2026-03-02T10:00:00")},
                         DestinationDirectory({place}));

        // Both views of the same record load the same address.
        QCOMPARE(roleValue(destinations, 0, "imageUrl").toString(), imageUrl);
        QCOMPARE(roleValue(stops, 0, "imageUrl").toString(), imageUrl);
        QVERIFY(roleValue(stops, 0, "hasImage").toBool());
    }

    void directoryFindsTheLaterOfTwoRecords() {
        const Destination first = destination(R"({"id":"d","name":"First"})");
        const Destination second = destination(R"({"id":"d","name":"Second"})");
        const DestinationDirectory directory = destinationsById({first, catalogue.at(1), second});
        // Three records with two different ids leave two entries, since the second "d" replaces
        // the first.
        QCOMPARE(directory.size(), 2);
        QVERIFY(directory.find("d"));
        QCOMPARE(directory.find("d")->name, QString("Second"));
        QCOMPARE(directory.nameFor("musee"), QString("Musée national"));
        QVERIFY(!directory.find("gone"));
        // For an unknown id find() gives nothing, but nameFor() returns the id itself, so a view
        // still has text to show.
        QCOMPARE(directory.nameFor("gone"), QString("gone"));
    }

    void itineraryCardsNameTheirStops() {
        ItineraryListModel model;
        QAbstractItemModelTester tester(&model);
        // One itinerary has stops and no schedule, the other a schedule and no stops, so stopCount
        // and hasSchedule are shown to be independent. The repeated febe must be kept, in order.
        const Itinerary day{"Day out", {"febe", "gone", "febe"}, {}};
        const Itinerary empty{
            "Nothing yet", {}, {entry("febe", "2026-03-02T09:00:00", "2026-03-02T10:00:00")}};
        model.setItineraries({day, empty});

        // Before the destinations arrive every tag shows its id.
        QCOMPARE(roleValue(model, 0, "title").toString(), QString("Day out"));
        QCOMPARE(roleValue(model, 0, "destinationIds").toStringList(), QStringList({"febe", "gone", "febe"}));
        QCOMPARE(roleValue(model, 0, "destinationNames").toStringList(),
                 QStringList({"febe", "gone", "febe"}));

        // Created after setItineraries, so the count below covers the directory change alone: one
        // signal, although there are two itineraries.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setDirectory(destinationsById(catalogue));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(roleValue(model, 0, "destinationNames").toStringList(),
                 QStringList({"Mont Fébé", "gone", "Mont Fébé"}));
        // Stops are counted with repeats and with ids that the directory does not know: febe,
        // gone, febe makes 3.
        QCOMPARE(roleValue(model, 0, "stopCount").toInt(), 3);
        QCOMPARE(roleValue(model, 0, "hasSchedule").toBool(), false);
        QCOMPARE(roleValue(model, 1, "destinationNames").toStringList(), QStringList());
        QCOMPARE(roleValue(model, 1, "stopCount").toInt(), 0);
        QCOMPARE(roleValue(model, 1, "hasSchedule").toBool(), true);
        QCOMPARE(model.at(0), day);
    }

    void timelineRows_data() {
        QTest::addColumn<QString>("destinationId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("locationText");
        QTest::addColumn<QString>("imageUrl");
        // clang-format off
        QTest::newRow("known, with location and picture") << "febe" << "Mont Fébé" << "Nkolbisson" << serviceUrl + "/media/febe.jpg";
        QTest::newRow("known, country only") << "musee" << "Musée national" << "Cameroon" << "";
        // With no record there is no country either, so the location text stays empty while the
        // name falls back to the id.
        QTest::newRow("unknown") << "gone" << "gone" << "" << "";
        // clang-format on
    }
    void timelineRows() {
        QFETCH(QString, destinationId);
        QFETCH(QString, name);
        QFETCH(QString, locationText);
        QFETCH(QString, imageUrl);
        ScheduleEntryListModel model;
        QAbstractItemModelTester tester(&model);
        const QByteArray id = destinationId.toUtf8();
        model.setEntries({entry(id.constData(), "2026-03-02T09:30:00.000", "2026-03-02T10:50:00.000")},
                         destinationsById(catalogue));
        QCOMPARE(roleValue(model, 0, "destinationId").toString(), destinationId);
        QCOMPARE(roleValue(model, 0, "name").toString(), name);
        QCOMPARE(roleValue(model, 0, "locationText").toString(), locationText);
        QCOMPARE(roleValue(model, 0, "imageUrl").toString(), imageUrl);
        QCOMPARE(roleValue(model, 0, "hasImage").toBool(), !imageUrl.isEmpty());
    }

    void timelineTimesAreTheWrittenOnes_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QTime>("clock");
        QTest::addColumn<QString>("text");
        // 09:30 UTC is 10:30 in Yaoundé; the timeline still shows 09:30.
        QTest::newRow("utc") << "2026-03-02T09:30:00Z" << QTime(9, 30) << "2026-03-02T09:30:00.000Z";
        QTest::newRow("local") << "2026-03-02T09:30:00" << QTime(9, 30) << "2026-03-02T09:30:00.000";
        // An offset is turned into UTC and not kept: 23:45 at +02:00 becomes 21:45, and the text
        // ends in Z.
        QTest::newRow("offset") << "2026-03-02T23:45:00+02:00" << QTime(21, 45) << "2026-03-02T21:45:00.000Z";
        // QTime holds milliseconds, so the clock stops at .123, while startText keeps all six
        // digits. Text without a fraction, as in the rows above, gains .000.
        QTest::newRow("microseconds")
            << "2026-03-02T09:30:05.123456" << QTime(9, 30, 5, 123) << "2026-03-02T09:30:05.123456";
    }
    void timelineTimesAreTheWrittenOnes() {
        QFETCH(QString, start);
        QFETCH(QTime, clock);
        QFETCH(QString, text);
        ScheduleEntryListModel model;
        const QByteArray startText = start.toUtf8();
        model.setEntries({entry("febe", startText.constData(), "2026-03-03T00:00:00")}, {});
        const QDateTime shown = roleValue(model, 0, "start").toDateTime();
        // The digits are placed in a local QDateTime without conversion. For 09:30Z the value is
        // 09:30 local, so formatting it in local time does not add Douala's hour.
        QCOMPARE(shown.timeSpec(), Qt::LocalTime);
        QCOMPARE(shown.time(), clock);
        QCOMPARE(roleValue(model, 0, "startText").toString(), text);
        QCOMPARE(roleValue(model, 0, "end").toDateTime(), QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
        QCOMPARE(roleValue(model, 0, "endText").toString(), QString("2026-03-03T00:00:00.000"));
    }

    void countFollowsTheList() {
        DestinationListModel model;
        QSignalSpy counts(&model, &DestinationListModel::countChanged);
        model.setDestinations(catalogue);
        model.setDestinations(catalogue);
        model.setDestinations({});
        // The signal follows the number, not the call: 0 to 2 emits, 2 to 2 does not, 2 to 0
        // emits.
        QCOMPARE(counts.count(), 2);
        QCOMPARE(model.property("count").toInt(), 0);
    }

    // The grid's window holds the records of the grid rows that the view's span overlaps: with three
    // columns and rows 100 apart, a span from 150 to 320 covers rows 1 to 3, records 3 to 11.
    void gridWindowHoldsTheRowsNearTheView_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<qreal>("top");
        QTest::addColumn<qreal>("bottom");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("rows 1 to 3") << 100 << 150.0 << 320.0 << 3 << 9;
        // Where the count is 0 the value for first is only a filler and is not compared.
        QTest::newRow("span above the grid") << 100 << -500.0 << -10.0 << 0 << 0;
        QTest::newRow("span starting above") << 100 << -50.0 << 99.0 << 0 << 3;
        // Ten records in three columns make four grid rows. Position 250 lies in row 2, so the
        // window runs from record 6 to record 9, and the part of the span beyond the grid adds
        // nothing.
        QTest::newRow("last row, partly filled") << 10 << 250.0 << 5000.0 << 6 << 4;
        QTest::newRow("span below the grid") << 10 << 400.0 << 900.0 << 0 << 0;
        // Row 5000 starts at 500000 and row 5010 exactly at 501000. The row at the bottom edge
        // counts, which makes 11 rows, or 33 records from 15000 on.
        QTest::newRow("100,000 records, one screen") << 100000 << 500000.0 << 501000.0 << 15000 << 33;
        // A span of a thousand rows, as a layout caught half-done gives: at most 240 records are held.
        QTest::newRow("bounded") << 100000 << 0.0 << 100000.0 << 0 << 240;
    }
    void gridWindowHoldsTheRowsNearTheView() {
        QFETCH(int, records);
        QFETCH(qreal, top);
        QFETCH(qreal, bottom);
        QFETCH(int, first);
        QFETCH(int, count);
        DestinationListModel list;
        // The list is declared before the window because the window is given its address, and
        // locals are destroyed in reverse order. Its records are all equal, so only the row role
        // can tell them apart.
        list.setDestinations(QList<Destination>(records, catalogue.first()));
        GridWindowModel window;
        QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.setColumns(3);
        window.setRowPitch(100);
        window.setSpan(top, bottom);
        // The source comes last here and first in the next test, so the window must work out its
        // rows whichever setter completes its settings.
        window.setSource(&list);
        // Adding 2 before dividing by 3 rounds up: 100 records need 34 grid rows, 10 need 4.
        QCOMPARE(window.gridRows(), (records + 2) / 3);
        QCOMPARE(window.rowCount(), count);
        // An empty window has no row 0 to read.
        if (count > 0) {
            QCOMPARE(window.first(), first);
            // The row role is the record's place in the source list, not in the window: in the
            // first case window row 0 reports 3.
            QCOMPARE(roleValue(window, 0, "row").toInt(), first);
            QCOMPARE(roleValue(window, count - 1, "name").toString(), QStringLiteral("Mont Fébé"));
        }
    }

    // Scrolling moves the window at its edges only: rows in both spans keep their items (no reset).
    // A new list starts it afresh.
    void gridWindowMovesAtItsEdges() {
        DestinationListModel list;
        list.setDestinations(QList<Destination>(60, catalogue.first()));
        GridWindowModel window;
        QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.setSource(&list);
        window.setColumns(2);
        window.setRowPitch(100);
        window.setSpan(0, 250);
        // Sixty records in two columns make 30 grid rows. The span from 0 to 250 touches rows 0 to
        // 2, so six records are held.
        QCOMPARE(window.rowCount(), 6);
        QSignalSpy resets(&window, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&window, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&window, &QAbstractItemModel::rowsRemoved);
        // The span now touches rows 1 to 3, records 2 to 7. Records 0 and 1 leave at the top and 6
        // and 7 join at the bottom, one signal for each side, while 2 to 5 stay.
        window.setSpan(100, 350);
        QCOMPARE(window.first(), 2);
        QCOMPARE(window.rowCount(), 6);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(resets.count(), 0);
        // A jump far down holds only the rows there, never those in between; the rows held show
        // them (no reset, no new rows: their cards are kept and show the new records).
        QSignalSpy rowsAboutToBeInserted(&window, &QAbstractItemModel::rowsAboutToBeInserted);
        QSignalSpy changed(&window, &QAbstractItemModel::dataChanged);
        window.setSpan(2500, 2750);
        // Position 2500 is the start of grid row 25, and two columns make its first record 50.
        QCOMPARE(window.first(), 50);
        QCOMPARE(window.rowCount(), 6);
        QCOMPARE(rowsAboutToBeInserted.count(), 0);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changed.count(), 1);
        // The signal's first two arguments are the top left and bottom right indexes, so a single
        // dataChanged must cover all six window rows.
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 5);
        QCOMPARE(roleValue(window, 0, "row").toInt(), 50);
        // A jump to the last, shorter row: the extra rows go, the rest show the new records.
        window.setSpan(2900, 2990);
        // The span lies within grid row 29, which holds records 58 and 59, so four of the six
        // window rows are removed.
        QCOMPARE(window.first(), 58);
        QCOMPARE(window.rowCount(), 2);
        QCOMPARE(roleValue(window, 1, "row").toInt(), 59);
        // And back to the top: two rows shown anew, four inserted.
        window.setSpan(0, 250);
        QCOMPARE(window.first(), 0);
        QCOMPARE(window.rowCount(), 6);
        QCOMPARE(roleValue(window, 5, "row").toInt(), 5);
        QCOMPARE(resets.count(), 0);
        // The window is not called here: it has to follow the source's own change. Its span still
        // reaches rows 0 to 2, but four records fill only two of them.
        list.setDestinations(QList<Destination>(4, catalogue.first()));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(window.rowCount(), 4);
        QCOMPARE(window.gridRows(), 2);
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include must
// follow because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_GUILESS_MAIN(ListModelsTest)
#include "list_models_test.moc"
