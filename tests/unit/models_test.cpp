/*
 * Checks how records are read from JSON and written back, how the nesting of JSON text is
 * measured, and how text is cleaned, shortened and split for display. Reading forgives missing
 * members and odd scalars, but a container or record of the wrong shape fails with the kind
 * "Body". Schedule entries have a third outcome: one without a usable id, start or end is dropped
 * and the rest of the itinerary is kept. Most tests are a table of rows plus a function that runs
 * once for each row. The time zone, set once before the first test, is the only state they share.
 */
#include "../fixtures/failure_of.h"
#include "models/display_text.h"
#include "core/records.h"
#include "services/json_reading.h"
#include "core/failure.h"

#include <QTest>

namespace {
Json parse(const char* text) { return Json::parse(text); }
} // namespace

class ModelsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests. Times without a zone are local, so the zone is fixed to give the
    // same results on every machine; tzset makes the C library read the changed variable. Douala
    // is one hour ahead of UTC all year, so local time differs from UTC and no clock change gets
    // in the way.
    void initTestCase() {
        qputenv("TZ", "Africa/Douala");
        tzset();
    }

    // A missing member gives an empty text or list, or an absent optional, and a number is taken
    // as its text: id 7 becomes "7".
    void destinationReadsLeniently() {
        const Destination d = Destination::fromJson(parse(R"({"id": 7, "name": "Mont Fébé"})"));
        QCOMPARE(d.id, QString("7"));
        QCOMPARE(d.name, QString("Mont Fébé"));
        QCOMPARE(d.country, QString());
        QVERIFY(d.tags.isEmpty());
        QVERIFY(!d.imageUrl && !d.description && !d.location);

        // The place of a null matters: as the name it reads as empty text, but inside tags it
        // becomes the word "null". Other tag elements turn into text too, an object into its
        // compact JSON.
        const Destination full = Destination::fromJson(parse(
            R"({"id": "a1", "name": null, "country": "Cameroon", "tags": ["hill", 3, 2.5, true, null, {"k": 1}],
                "image_url": "", "description": 42, "location": "Yaoundé"})"));
        QCOMPARE(full.id, QString("a1"));
        QCOMPARE(full.name, QString());
        QCOMPARE(full.tags, QStringList({"hill", "3", "2.5", "true", "null", R"({"k":1})"}));
        QVERIFY(!full.imageUrl); // empty text counts as absent
        QCOMPARE(full.description, std::optional<QString>("42"));
        QCOMPARE(full.location, std::optional<QString>("Yaoundé"));
    }

    void wrongShapesFail_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("json");
        QTest::newRow("tags object") << "destination" << R"({"tags": {"a": 1}})";
        // A lone text is not taken as a list of one tag.
        QTest::newRow("tags text") << "destination" << R"({"tags": "hill"})";
        QTest::newRow("destination not an object") << "destination" << R"([1])";
        QTest::newRow("destinations object") << "itinerary" << R"({"destinations": {}})";
        QTest::newRow("schedule object") << "itinerary" << R"({"schedule": {"start": "x"}})";
        QTest::newRow("schedule element text") << "itinerary" << R"({"schedule": ["2026-01-01"]})";
        // A null in place of the whole schedule reads as an empty one, but a null element inside
        // the list is a failure.
        QTest::newRow("schedule element null") << "itinerary" << R"({"schedule": [null]})";
        QTest::newRow("itinerary not an object") << "itinerary" << R"("trip")";
    }
    void wrongShapesFail() {
        QFETCH(QString, record);
        QFETCH(QString, json);
        const Json value = Json::parse(json.toStdString());
        // Anything other than "destination" goes to the itinerary reader, so rows for another
        // record need a branch of their own.
        if (record == "destination")
            QCOMPARE(failureKindOf([&] { Destination::fromJson(value); }), "Body");
        else
            QCOMPARE(failureKindOf([&] { Itinerary::fromJson(value); }), "Body");
    }

    void scheduleEntryKeepsOnlyUsableStops_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("kept");
        QTest::newRow("complete") << R"({"destination_id": "3", "start": "2026-01-01T09:00", "end": "2026-01-01T10:00"})"
                                  << true;
        QTest::newRow("numeric id") << R"({"destination_id": 3, "start": "2026-01-01", "end": "2026-01-01"})" << true;
        // The order of the two times is not checked, so code that uses a schedule cannot rely on
        // start coming before end.
        QTest::newRow("end before start accepted")
            << R"({"destination_id": "3", "start": "2026-01-01T10:00", "end": "2026-01-01T09:00"})" << true;
        QTest::newRow("end unparseable") << R"({"destination_id": "3", "start": "2026-01-01T09:00", "end": "soon"})"
                                         << false;
        QTest::newRow("start missing") << R"({"destination_id": "3", "end": "2026-01-01T09:00"})" << false;
        // A number is taken as its text here too, and 20260101 passes as a date without dashes.
        QTest::newRow("start a number") << R"({"destination_id": "3", "start": 20260101, "end": "2026-01-01"})"
                                        << true;
        // Both times are valid in this row and the next, so the id alone decides; a missing id
        // counts like an empty one.
        QTest::newRow("empty id") << R"({"destination_id": "", "start": "2026-01-01", "end": "2026-01-01"})" << false;
        QTest::newRow("missing id") << R"({"start": "2026-01-01", "end": "2026-01-01"})" << false;
    }
    void scheduleEntryKeepsOnlyUsableStops() {
        QFETCH(QString, json);
        QFETCH(bool, kept);
        // An unusable entry comes back as an empty optional, not as a failure, which lets the
        // itinerary reader skip it.
        QCOMPARE(ScheduleEntry::fromJson(Json::parse(json.toStdString())).has_value(), kept);
    }

    // Each time is judged by its own text: the trailing Z makes start UTC, while end, without it,
    // is local although it belongs to the same entry. Writing start again adds the milliseconds.
    void scheduleEntryZoneFollowsText() {
        const auto utc = ScheduleEntry::fromJson(
            parse(R"({"destination_id": "1", "start": "2026-01-01T09:00:00Z", "end": "2026-01-01T10:00:00"})"));
        QVERIFY(utc);
        QVERIFY(utc->start.isUtc());
        QVERIFY(!utc->end.isUtc());
        QCOMPARE(utc->start.toIsoString(), QString("2026-01-01T09:00:00.000Z"));
    }

    void scheduleEntryWritesMembersInOrder() {
        const auto start = DateTime::fromFields(2026, 12, 15, 9, 30, 0, 0, false);
        // The 250 is microseconds. Whole milliseconds are written with three digits and anything
        // finer with six, so start ends in .000 and this one in .000250.
        const auto end = DateTime::fromFields(2026, 12, 15, 10, 45, 0, 250, false);
        const ScheduleEntry entry{"Mont Fébé", *start, *end};
        // Compared as text, because comparing parsed objects would not show the order of the
        // members.
        QCOMPARE(QString::fromStdString(entry.toJson().dump()),
                 QString(R"({"destination_id":"Mont Fébé","start":"2026-12-15T09:30:00.000",)"
                         R"("end":"2026-12-15T10:45:00.000250"})"));
        // What is written reads back as the same entry.
        QCOMPARE(ScheduleEntry::fromJson(entry.toJson()), std::optional<ScheduleEntry>(entry));
    }

    void itineraryReadsLeniently() {
        const Itinerary it = Itinerary::fromJson(
            parse(R"({"id": 9, "user": "ama", "title": "Day one", "destinations": ["4", 12], "schedule": null})"));
        QCOMPARE(it.title, QString("Day one"));
        QCOMPARE(it.destinations, QStringList({"4", "12"}));
        QVERIFY(it.schedule.isEmpty());

        // The entry with the end "bad" is dropped without failing the itinerary, and its
        // neighbours keep their order: three entries in, ids 1 and 3 out.
        const Itinerary mixed = Itinerary::fromJson(parse(R"({"schedule": [
            {"destination_id": "1", "start": "2026-01-01T09:00", "end": "2026-01-01T10:00"},
            {"destination_id": "2", "start": "2026-01-01T09:00", "end": "bad"},
            {"destination_id": "3", "start": "2026-01-01T11:00", "end": "2026-01-01T12:00"}]})"));
        QCOMPARE(mixed.title, QString());
        QVERIFY(mixed.destinations.isEmpty());
        QCOMPARE(mixed.schedule.size(), 2);
        QCOMPARE(mixed.schedule[0].destinationId, QString("1"));
        QCOMPARE(mixed.schedule[1].destinationId, QString("3"));
    }

    // Nesting is counted on the text: brackets in strings (escaped quotes included) do not count,
    // and the scan stops one past the limit however deep the text goes.
    void jsonNestingIsMeasuredOnTheText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("nesting");
        QTest::newRow("scalar") << QByteArray("\"x\"") << 0;
        // The outer list is 1, each object 2, and the inner list or object 3. The deepest point
        // counts, not the number of brackets.
        QTest::newRow("list of objects") << QByteArray("[{\"a\":[1]},{\"b\":{}}]") << 3;
        QTest::newRow("brackets in a string") << QByteArray("[\"[[[{{{\"]") << 1;
        // If the escaped quote ended the string, the three brackets after it would count and the
        // result would be 4.
        QTest::newRow("escaped quote then brackets") << QByteArray("[\"\\\"[[[\", [[]]]") << 3;
        // Here the backslash is itself escaped, so the next quote does end the string. Read as an
        // escaped quote, it would hide the later brackets and give 1.
        QTest::newRow("escaped backslash ends the string") << QByteArray("[\"\\\\\", [[]]]") << 3;
        // Closers at depth 0 are ignored. If they counted down to -4, the two openers would only
        // get back to -2 and go unnoticed.
        QTest::newRow("unbalanced closers") << QByteArray("]]]][[") << 2;
        // A result above maxJsonNesting therefore means "too deep" and not the real depth, and the
        // scan need not read all million brackets.
        QTest::newRow("far past the limit") << QByteArray(1000000, '[') << maxJsonNesting + 1;
    }
    void jsonNestingIsMeasuredOnTheText() {
        QFETCH(QByteArray, text);
        QFETCH(int, nesting);
        QCOMPARE(jsonNesting(std::string_view(text.constData(), size_t(text.size()))), nesting);
    }

    void displayTextShowsTextAsText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("manyLines");
        // With -1 the text is not cut.
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Lac Municipal" << false << -1 << "Lac Municipal";
        // U+202E makes the text after it run from right to left, so this name would appear as
        // "exe.png live".
        QTest::newRow("override removed") << QString::fromUtf8("\u202Eevil gnp.exe") << false << -1 << "evil gnp.exe";
        QTest::newRow("isolates and embeddings removed")
            << QString::fromUtf8("a\u2066b\u2069c\u202Ad\u202Ce") << false << -1 << "abcde";
        // Controls vanish without a space in their place, so the words join. Of the terminal
        // sequence only the escape character goes; "[31m" is printable and stays.
        QTest::newRow("controls removed, one line") << "Mont\tF\u00e9b\u00e9\n\x1b[31m" << false << -1
                                                    << QString::fromUtf8("MontFébé[31m");
        QTest::newRow("line breaks kept where lines are") << "one\ntwo\r\n" << true << -1 << "one\ntwo\n";
        // The isolate marks keep right-to-left text from reordering what stands next to it. Marks
        // in the input are removed, as the rows above show, so the pair here is the function's
        // own.
        QTest::newRow("right-to-left isolated")
            << QString::fromUtf8("\u0633\u0648\u0642 1") << false << -1 << QString::fromUtf8("\u2068\u0633\u0648\u0642 1\u2069");
        // The ellipsis comes on top of the limit: three characters are kept and four are shown.
        QTest::newRow("cut with an ellipsis") << "abcdef" << false << 3 << QString::fromUtf8("abc\u2026");
        QTest::newRow("a pair is one character") << QString::fromUtf8("\U0001F30Dab") << false << 2
                                                 << QString::fromUtf8("\U0001F30Da\u2026");
        QTest::newRow("lone surrogate dropped") << QString(QChar(0xD800)) + "x" << false << -1 << "x";
        // The ellipsis appears only when something was cut off.
        QTest::newRow("exactly the length") << "abc" << false << 3 << "abc";
    }
    void displayTextShowsTextAsText() {
        QFETCH(QString, text);
        QFETCH(bool, manyLines);
        QFETCH(int, maxLength);
        QFETCH(QString, shown);
        QCOMPARE(displayText(text, manyLines ? TextLines::Many : TextLines::One, maxLength), shown);
    }
    // Pieces break at paragraphs, then at the last space that fits, never inside a pair; joined again
    // they give the text back.
    void textPiecesCutLongTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QStringList>("pieces");
        // No pieces at all, rather than one empty piece.
        QTest::newRow("empty") << "" << 10 << QStringList();
        QTest::newRow("short") << "one two" << 10 << QStringList({"one two"});
        QTest::newRow("paragraphs") << "one\ntwo" << 10 << QStringList({"one", "two"});
        // One line break is used up as the boundary; the other stays at the end of the first
        // piece, which keeps the blank line.
        QTest::newRow("blank line kept") << "one\n\ntwo" << 10 << QStringList({"one\n", "two"});
        // The space stays with the piece before it: "aaaa bbbb " is exactly 10 long.
        QTest::newRow("at the last space") << "aaaa bbbb cccc" << 10 << QStringList({"aaaa bbbb ", "cccc"});
        QTest::newRow("no space: hard cut") << "abcdefghij12" << 5 << QStringList({"abcde", "fghij", "12"});
        // The limit counts UTF-16 units here, unlike in displayText. The pair would take units 5
        // and 6, so the first piece stops at 4 and the pair moves on whole.
        QTest::newRow("pair kept whole") << QString::fromUtf8("abcd\U0001F30Dx") << 5
                                         << QStringList({"abcd", QString::fromUtf8("\U0001F30Dx")});
    }
    void textPiecesCutLongTexts() {
        QFETCH(QString, text);
        QFETCH(int, maxLength);
        QFETCH(QStringList, pieces);
        const QStringList cut = textPieces(text, maxLength);
        QCOMPARE(cut, pieces);
        // Line breaks are left out on both sides, because a cut at a paragraph uses one up and
        // joining after a hard cut adds one. Every other character, spaces included, must survive.
        QCOMPARE(cut.join(u'\n').remove(u'\n'), QString(text).remove(u'\n'));
    }
    void displayTextsKeepsTheFirst() {
        // The 2 keeps the first two texts and drops "c"; each kept text is also cleaned, so the
        // override before "b" goes.
        QCOMPARE(displayTexts({"a", "\u202Eb", "c"}, 2, 10), QStringList({"a", "b"}));
    }
};

QTEST_GUILESS_MAIN(ModelsTest)
#include "models_test.moc"
