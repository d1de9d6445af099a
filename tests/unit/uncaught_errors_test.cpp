/*
 * Runs coroutines through launch, which keeps no handle for the caller, and checks that an
 * exception escaping one reaches the UncaughtErrors sink. While a test runs, the sink is replaced
 * by one that collects messages in reports.
 */
#include "core/failure.h"
#include "services/uncaught_errors.h"

#include <QCoro/QCoroTimer>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// The message is taken by value so that it lives in the coroutine's frame; a reference to the
// caller's temporary would dangle after the wait. Awaiting the timer makes the exception arise
// from the event loop, after launch has returned.
QCoro::Task<> failLater(QString message) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(5ms);
    co_await timer;
    throw Failure::http(0, message);
}

// The flag is written through a pointer after the wait, so the caller must keep it alive until
// then.
QCoro::Task<> succeedLater(bool* done) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(5ms);
    co_await timer;
    *done = true;
}

} // namespace

class UncaughtErrorsTest : public QObject {
    Q_OBJECT

    QStringList reports;
    // The sink in place before the test, put back by cleanup because the replacement captures this
    // object.
    UncaughtErrors::Sink previous;

private slots:
    void init() {
        reports.clear();
        previous = UncaughtErrors::setSink([this](const QString& message) { reports << message; });
    }
    void cleanup() { UncaughtErrors::setSink(previous); }

    // A failure after a wait, in a task nobody holds any more, is reported once with its stack.
    void reportsAFailureNobodyHandled() {
        launch(failLater("boom"));
        QTRY_COMPARE(reports.size(), 1);
        const QString report = reports.first();
        QVERIFY2(report.startsWith("Uncaught async error: Exception: boom\n#0 "), qPrintable(report));
        // Keeps the event loop running a little longer so that a second report of the same failure
        // would be caught.
        QTest::qWait(30);
        QCOMPARE(reports.size(), 1);
    }

    void saysNothingForSuccess() {
        bool done = false;
        launch(succeedLater(&done));
        QTRY_VERIFY(done);
        // Success leaves no trace to wait for, so a late report is simply given time to arrive.
        QTest::qWait(20);
        QVERIFY(reports.isEmpty());
    }

    void reportsOtherExceptionsByTheirText() {
        // Called directly, so the report is there on return. The text is what() alone, without the
        // "Exception: " that precedes a Failure's message.
        UncaughtErrors::report(std::make_exception_ptr(std::runtime_error("disk on fire")));
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports.first().startsWith("Uncaught async error: disk on fire\n"));
    }
};

QTEST_GUILESS_MAIN(UncaughtErrorsTest)
#include "uncaught_errors_test.moc"
