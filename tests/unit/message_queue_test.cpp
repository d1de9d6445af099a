#include "widgets/message_queue.h"

#include <QTest>

namespace {

// The texts as they appear, one entry per message shown.
struct Shown {
    QStringList texts;
    explicit Shown(MessageQueue& queue) {
        QObject::connect(&queue, &MessageQueue::currentChanged, &queue, [this, &queue] {
            if (queue.showing())
                texts.append(queue.text());
        });
    }
};

} // namespace

class MessageQueueTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One at a time, in the order they came, each for its own time.
    void showsOneAtATimeInOrder() {
        MessageQueue queue;
        Shown shown(queue);
        queue.show("saved", 150);
        queue.show("warning", 300);
        queue.show("third", 150);
        QCOMPARE(shown.texts, QStringList{"saved"});
        QCOMPARE(queue.waiting(), 2);

        QTRY_COMPARE_WITH_TIMEOUT(shown.texts.size(), 2, 2000);
        QCOMPARE(queue.text(), QStringLiteral("warning"));
        QCOMPARE(queue.duration(), 300);
        QCOMPARE(queue.waiting(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(shown.texts, (QStringList{"saved", "warning", "third"}), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!queue.showing(), 2000);
        QCOMPARE(queue.waiting(), 0);
        QCOMPARE(queue.remainingTime(), -1);
    }

    void durationOfAMessage_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("duration");
        // The toolkit's usual 4 s unless a message asks for its own.
        QTest::newRow("not given") << -1 << 4000;
        QTest::newRow("zero") << 0 << 4000;
        QTest::newRow("negative") << -5000 << 4000;
        QTest::newRow("overrun warning") << 5000 << 5000;
        QTest::newRow("short") << 1 << 1;
    }
    void durationOfAMessage() {
        QFETCH(int, asked);
        QFETCH(int, duration);
        MessageQueue queue;
        if (asked == -1)
            queue.show("message");
        else
            queue.show("message", asked);
        QCOMPARE(queue.duration(), duration);
        if (duration > 100) {
            QVERIFY(queue.remainingTime() <= duration);
            QVERIFY(queue.remainingTime() > duration - 100);
        }
    }

    // A message that comes while the bar goes away waits for the gap, so that it reads as new.
    void aMessageDuringTheGapWaitsForIt() {
        MessageQueue queue;
        queue.show("first", 5000);
        queue.dismiss();
        QVERIFY(!queue.showing());
        queue.show("second", 5000);
        QVERIFY(!queue.showing());
        QCOMPARE(queue.waiting(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(queue.showing(), 1000);
        QCOMPARE(queue.text(), QStringLiteral("second"));
    }

    // Beyond the bound the oldest waiting message goes; the one on screen stays.
    void theWaitingLineIsBounded() {
        MessageQueue queue;
        queue.show("on screen", 5000);
        const int extra = 5;
        for (int i = 1; i <= MessageQueue::maxWaiting + extra; ++i)
            queue.show(QStringLiteral("message %1").arg(i), 5000);
        QCOMPARE(queue.waiting(), MessageQueue::maxWaiting);
        QCOMPARE(queue.text(), QStringLiteral("on screen"));
        queue.dismiss();
        QTRY_VERIFY_WITH_TIMEOUT(queue.showing(), 1000);
        QCOMPARE(queue.text(), QStringLiteral("message %1").arg(extra + 1));
        QCOMPARE(queue.waiting(), MessageQueue::maxWaiting - 1);
    }

    void anEmptyTextShowsNothing() {
        MessageQueue queue;
        queue.show(QString());
        QVERIFY(!queue.showing());
        QCOMPARE(queue.waiting(), 0);
        queue.show("real", 5000);
        QCOMPARE(queue.text(), QStringLiteral("real"));
    }
};

QTEST_GUILESS_MAIN(MessageQueueTest)
#include "message_queue_test.moc"
