#include "widgets/delayed_indicator.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

class DelayedIndicatorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Shown once the wait has lasted the delay, not before; hidden when it ends.
    void showsAfterTheDelayWhileWaiting() {
        DelayedIndicator indicator;
        indicator.setDelay(200);
        QElapsedTimer clock;
        clock.start();
        indicator.setWaiting(true);
        QVERIFY(!indicator.shown());
        QTRY_VERIFY_WITH_TIMEOUT(indicator.shown(), 5000);
        // Qt's coarse timers may fire up to 5% early.
        QVERIFY2(clock.elapsed() >= 190, qPrintable(QString::number(clock.elapsed())));

        indicator.setWaiting(false);
        QVERIFY(!indicator.shown());
    }

    // A wait that ends before the delay shows nothing at all, and the next wait has the whole delay
    // again rather than what was left of the first.
    void aShortWaitShowsNothing() {
        // Long beside the short wait, so that a slow machine cannot stretch the wait past it.
        DelayedIndicator indicator;
        indicator.setDelay(1000);
        QSignalSpy shown(&indicator, &DelayedIndicator::shownChanged);
        indicator.setWaiting(true);
        QTest::qWait(100);
        indicator.setWaiting(false);
        QTest::qWait(300);
        QCOMPARE(shown.count(), 0);

        QElapsedTimer clock;
        clock.start();
        indicator.setWaiting(true);
        QTRY_VERIFY_WITH_TIMEOUT(indicator.shown(), 5000);
        QVERIFY2(clock.elapsed() >= 950, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(shown.count(), 1);
    }

    void aNegativeDelayIsNone() {
        DelayedIndicator indicator;
        indicator.setDelay(-5);
        QCOMPARE(indicator.delay(), 0);
        indicator.setWaiting(true);
        QTRY_VERIFY_WITH_TIMEOUT(indicator.shown(), 5000);
    }
};

QTEST_GUILESS_MAIN(DelayedIndicatorTest)
#include "delayed_indicator_test.moc"
