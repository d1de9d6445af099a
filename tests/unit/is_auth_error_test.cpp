#include "core/failure.h"
#include "core/is_auth_error.h"

#include <QTest>

class IsAuthErrorTest : public QObject {
    Q_OBJECT

private slots:
    void recognisesSessionFailures_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("authError");
        QTest::newRow("401 without detail") << ServiceFailure("Request failed (401)").text() << true;
        QTest::newRow("token in capitals") << ServiceFailure("Invalid TOKEN").text() << true;
        QTest::newRow("token mixed case") << ServiceFailure("Invalid or expired ToKeN.").text() << true;
        QTest::newRow("not authenticated") << ServiceFailure("Not authenticated.").text() << true;
        QTest::newRow("unauthenticated") << QString("UNAUTHENTICATED request") << true;
        QTest::newRow("401 at the end") << QString("status 401") << true;
        QTest::newRow("401 at the start") << QString("401: nope") << true;
        QTest::newRow("500 without detail") << ServiceFailure("Request failed (500)").text() << false;
        QTest::newRow("network failure") << TransportFailure("Connection refused").text() << false;
        // The status is a number of its own: digits inside a port or an id are not a refusal.
        QTest::newRow("port 34010") << TransportFailure("Connection refused on 127.0.0.1:34010").text() << false;
        QTest::newRow("id 14015") << QString("Destination 14015 not found") << false;
        QTest::newRow("4011") << QString("Request failed (4011)") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void recognisesSessionFailures() {
        QFETCH(QString, text);
        QFETCH(bool, authError);
        QCOMPARE(isAuthError(text), authError);
    }

    void readsTheTextOfACaughtFailure() {
        QVERIFY(isAuthError(std::make_exception_ptr(ServiceFailure("Not authenticated."))));
        QVERIFY(!isAuthError(std::make_exception_ptr(ServiceFailure("Request failed (500)"))));
    }
};

QTEST_GUILESS_MAIN(IsAuthErrorTest)
#include "is_auth_error_test.moc"
