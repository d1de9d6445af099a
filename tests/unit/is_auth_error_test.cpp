/*
 * Checks how isAuthError() tells a refused session from other failures, once on plain text and
 * once on a caught std::exception_ptr. Each test is a pair: a _data function fills a table, and Qt
 * Test runs the function of the same name once for each row. The text rows can be judged by their
 * words alone, while the exception rows still carry their type, so the same digits or words may
 * lead to another verdict there.
 */
#include "core/failure.h"
#include "core/is_auth_error.h"
#include "l10n/failure_texts.h"

#include <QTest>

#include <stdexcept>

// QFETCH and addColumn keep values in a QVariant, which needs this declaration for a type Qt does
// not know.
Q_DECLARE_METATYPE(std::exception_ptr)

class IsAuthErrorTest : public QObject {
    Q_OBJECT

private slots:
    void recognisesSessionFailures_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("authError");
        QTest::newRow("401 without detail") << failureText(Failure::http(401, "Request failed (401)")) << true;
        // The status is 403 here, so it is the word "token", in whatever case, that must make the
        // text a refusal.
        QTest::newRow("token in capitals") << failureText(Failure::http(403, "Invalid TOKEN")) << true;
        QTest::newRow("token mixed case") << failureText(Failure::http(403, "Invalid or expired ToKeN.")) << true;
        QTest::newRow("not authenticated") << failureText(Failure::http(0, "Not authenticated.")) << true;
        QTest::newRow("unauthenticated") << QString("UNAUTHENTICATED request") << true;
        QTest::newRow("401 at the end") << QString("status 401") << true;
        QTest::newRow("401 at the start") << QString("401: nope") << true;
        QTest::newRow("500 without detail") << failureText(Failure::http(500, "Request failed (500)")) << false;
        QTest::newRow("network failure") << QString("Connection refused") << false;
        // The status is a number of its own: digits inside a port or an id are not a refusal.
        QTest::newRow("port 34010") << QString("Connection refused on 127.0.0.1:34010") << false;
        QTest::newRow("id 14015") << QString("Destination 14015 not found") << false;
        QTest::newRow("4011") << QString("Request failed (4011)") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void recognisesSessionFailures() {
        QFETCH(QString, text);
        QFETCH(bool, authError);
        QCOMPARE(isAuthError(text), authError);
    }

    // A caught failure is judged by its kind: the status 401 whatever the words, never a request
    // that got no answer whatever its address reads, else the text rule on what it carries.
    void readsTheKindOfACaughtFailure_data() {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<bool>("authError");
        // make_exception_ptr stores the static type of its argument. The generic parameter keeps
        // that type for each row, a Failure or a std::runtime_error.
        const auto row = [](const char* name, auto failure, bool authError) {
            QTest::newRow(name) << std::make_exception_ptr(std::move(failure)) << authError;
        };
        row("401 in other words", Failure::http(401, "Sign in again, please."), true);
        row("refused before asking", Failure::http(0, "Not authenticated."), true);
        row("token in the detail", Failure::http(403, "Invalid or expired token."), true);
        row("500", Failure::http(500, "Request failed (500)"), false);
        // Unlike the port in 34010, this 401 is a number of its own, so only the kind of failure
        // can keep the verdict false.
        row("unreachable at port 401", Failure::transport("http://127.0.0.1:401", 1, "Connection refused"), false);
        row("proxy authentication", Failure::transport("https://travel.example.cm", 407,
                                                       "Proxy requires authentication"), false);
        row("no answer in time at a host named token", Failure::timeLimit("https://token.example.cm"), false);
        row("untrusted at a host named token", Failure::tls("https://token.example.cm", Failure::TlsProblem::Untrusted),
            false);
        row("too large at port 401", Failure::answerTooLarge("http://127.0.0.1:401"), false);
        row("local", Failure("Permission denied"), false);
        // Not a Failure, so there is no kind to read and what() decides.
        row("any exception with a token", std::runtime_error("token expired"), true);
    }
    void readsTheKindOfACaughtFailure() {
        QFETCH(std::exception_ptr, failure);
        QFETCH(bool, authError);
        QCOMPARE(isAuthError(failure), authError);
    }
};

QTEST_GUILESS_MAIN(IsAuthErrorTest)
#include "is_auth_error_test.moc"
