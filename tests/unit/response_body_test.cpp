/*
 * Turns response bytes into text according to the Content-Type header and checks the outcome
 * through two functions: decodeResponseBody, which gives a QString, and responseBodyAsUtf8, which
 * gives UTF-8 bytes. Both get the same input and have to agree, either on the text or on refusing
 * it with a Body failure. One table covers how the character set is chosen and another covers
 * malformed bytes. A generated sweep then compares the two functions on short UTF-8 sequences.
 */
#include "../fixtures/failure_of.h"
#include "core/failure.h"
#include "services/response_body.h"

#include <QTest>

#include <optional>

class ResponseBodyTest : public QObject {
    Q_OBJECT

private slots:
    void characterSetFollowsContentType_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The same word in two encodings: é is the two bytes C3 A9 in UTF-8 and the single byte E9
        // in Latin-1. Choosing the wrong set therefore gives a different text or a failure.
        const QByteArray utf8 = "Yaound\xc3\xa9";
        const QByteArray latin1 = "Yaound\xe9";
        QTest::newRow("bare json is UTF-8") << QByteArray("application/json") << utf8 << "Yaoundé";
        QTest::newRow("json type in capitals") << QByteArray("Application/JSON") << utf8 << "Yaoundé";
        QTest::newRow("json with another parameter")
            << QByteArray("application/json; q=1") << utf8 << "Yaoundé";
        QTest::newRow("declared utf-8") << QByteArray("application/json; charset=utf-8") << utf8 << "Yaoundé";
        QTest::newRow("declared quoted")
            << QByteArray("application/json;charset=\"UTF-8\"") << utf8 << "Yaoundé";
        QTest::newRow("declared latin-1")
            << QByteArray("application/json; charset=ISO-8859-1") << latin1 << "Yaoundé";
        // Byte 80 is the euro sign in windows-1252 but a control character in Latin-1, so this row
        // tells the declared set from the fallback. It also has the parameter name capitalised.
        QTest::newRow("declared windows-1252")
            << QByteArray("text/plain; Charset=windows-1252") << QByteArray("\x80 5") << "€ 5";
        // The length is given because the literal contains zero bytes, at which a plain conversion
        // would stop. The pairs 5B 00 and 5D 00 are the two brackets.
        QTest::newRow("declared utf-16le")
            << QByteArray("application/json; charset=utf-16le") << QByteArray("[\0]\0", 4) << "[]";
        QTest::newRow("no content type is Latin-1") << QByteArray() << latin1 << "Yaoundé";
        // Read as Latin-1, C3 and A9 are two separate characters, Ã and ©.
        QTest::newRow("other type is Latin-1") << QByteArray("text/plain") << utf8 << "YaoundÃ©";
        // The UTF-8 default doesn't extend to types that end in +json: a lone E9 would be refused
        // as UTF-8, yet here it decodes as é.
        QTest::newRow("problem+json is another type")
            << QByteArray("application/problem+json") << latin1 << "Yaoundé";
        QTest::newRow("unknown charset is Latin-1")
            << QByteArray("application/json; charset=klingon") << latin1 << "Yaoundé";
        QTest::newRow("empty charset is Latin-1")
            << QByteArray("application/json; charset=") << latin1 << "Yaoundé";
        QTest::newRow("empty body") << QByteArray("application/json") << QByteArray() << "";
    }
    void characterSetFollowsContentType() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QCOMPARE(decodeResponseBody(contentType, body), text);
        // The result is UTF-8 whatever the source set was, so a Latin-1 E9 has to come out as C3
        // A9.
        QCOMPARE(responseBodyAsUtf8(contentType, body), text.toUtf8());
    }

    void invalidBytesFail_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("bare json, Latin-1 byte")
            << QByteArray("application/json") << QByteArray("Yaound\xe9");
        // C3 announces a two-byte sequence, but the body ends before the second byte.
        QTest::newRow("bare json, cut sequence") << QByteArray("application/json") << QByteArray("\"\xc3");
        // These bytes would spell U+D800, a surrogate, which UTF-8 doesn't allow.
        QTest::newRow("bare json, encoded surrogate")
            << QByteArray("application/json") << QByteArray("\xed\xa0\x80");
        // C0 AF is a two-byte spelling of the slash, 2F, which must be written as one byte.
        QTest::newRow("declared utf-8, overlong")
            << QByteArray("text/plain; charset=utf-8") << QByteArray("\xc0\xaf");
        QTest::newRow("declared ascii, high byte")
            << QByteArray("application/json; charset=us-ascii") << QByteArray("caf\xe9");
        // 81 opens a two-byte character in Shift_JIS, and 20 lies below the range allowed for its
        // second byte.
        QTest::newRow("declared shift_jis, bad trail")
            << QByteArray("text/plain; charset=Shift_JIS") << QByteArray("\x81\x20");
    }
    void invalidBytesFail() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QCOMPARE(failureKindOf([&] { decodeResponseBody(contentType, body); }), "Body");
        QCOMPARE(failureKindOf([&] { responseBodyAsUtf8(contentType, body); }), "Body");
    }

    // UTF-8 is checked by Qt rather than by ICU's converter (the body is handed back without a
    // copy): every sequence of up to three bytes drawn from the edges of UTF-8's ranges is taken or
    // refused exactly as the converter does.
    void utf8CheckAgreesWithTheConverter() {
        // The explicit length of 27 keeps the leading zero byte from ending the string. The values
        // sit on both sides of the points where UTF-8 changes its rules, such as 7F/80 and C1/C2.
        const QByteArray edges("\x00\x41\x7f\x80\x8f\x90\x9f\xa0\xbf\xc0\xc1\xc2\xdf\xe0\xe1\xec\xed"
                               "\xee\xef\xf0\xf1\xf3\xf4\xf5\xf8\xfe\xff", 27);
        QList<QByteArray> bodies{QByteArray()};
        QList<QByteArray> current{QByteArray()};
        // Each round extends the previous round's sequences by each of the 27 bytes. With the
        // empty body this makes 1 + 27 + 729 + 19683 = 20440 bodies.
        for (int length = 1; length <= 3; ++length) {
            QList<QByteArray> longer;
            for (const QByteArray& start : current)
                for (const char byte : edges)
                    longer.append(start + byte);
            bodies += longer;
            current = longer;
        }
        // The four-byte forms at the edges of the planes, valid and not.
        for (const char* body : {"\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf", "\xf4\x90\x80\x80",
                                 "\xf0\x8f\xbf\xbf", "\xf0\x9f\x98\x80", "\xf0\x9f\x98"})
            bodies.append(QByteArray(body));
        const QByteArray json("application/json");
        for (const QByteArray& body : bodies) {
            // An empty optional stands for a refusal. Comparing the two optionals then covers
            // equal bytes, a shared refusal, and the case where one function accepts what the
            // other refuses.
            std::optional<QByteArray> byConverter;
            try {
                byConverter = decodeResponseBody(json, body).toUtf8();
            } catch (const Failure& failure) {
                QCOMPARE(failure.kind(), Failure::Kind::Body);
            }
            std::optional<QByteArray> byHand;
            try {
                byHand = responseBodyAsUtf8(json, body);
            } catch (const Failure& failure) {
                QCOMPARE(failure.kind(), Failure::Kind::Body);
            }
            QVERIFY2(byHand == byConverter, body.toHex(' ').constData());
        }
    }

    void utf8BodyIsHandedBackWithoutCopy() {
        const QByteArray body = QByteArray("[\"Yaound\xc3\xa9\"]").repeated(1000);
        QCOMPARE(responseBodyAsUtf8("application/json; charset=utf8", body).constData(), body.constData());
    }
};

QTEST_GUILESS_MAIN(ResponseBodyTest)
#include "response_body_test.moc"
