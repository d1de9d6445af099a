#include "widgets/file_choice.h"

#include "../fixtures/run_task.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The state's side of a file dialog that the page's QML holds: the question goes out as
// requested(), and the answer the dialog hands back ends the wait.
class FileChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void answers_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("path"); // "<none>": nothing chosen
        QTest::newRow("a local file") << "choose file:///home/amina/Pictures/lac.png"
                                      << "/home/amina/Pictures/lac.png";
        QTest::newRow("an address that is not a file") << "choose content://pictures/12" << "content://pictures/12";
        QTest::newRow("dismissed") << "dismiss" << "<none>";
        QTest::newRow("the page goes first") << "destroy" << "<none>";
    }
    void answers() {
        QFETCH(QString, answer);
        QFETCH(QString, path);
        auto* choice = new FileChoice;
        std::unique_ptr<FileChoice> owner(choice);
        QSignalSpy requested(choice, &FileChoice::requested);
        std::optional<QString> chosen = QStringLiteral("<not answered>");
        bool done = false;
        const auto wait = [&]() -> QCoro::Task<> {
            chosen = co_await choice->ask(QUrl("file:///home/amina/Pictures"), QUrl("file:///home/amina/Pictures/x.png"));
            done = true;
        };
        QCoro::Task<> asking = wait();
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested[0][0].toUrl(), QUrl("file:///home/amina/Pictures"));
        QCOMPARE(requested[0][1].toUrl(), QUrl("file:///home/amina/Pictures/x.png"));
        QVERIFY(!done);

        if (answer.startsWith("choose "))
            choice->choose(QUrl(answer.mid(7)));
        else if (answer == "dismiss")
            choice->dismiss();
        else
            owner.reset();
        runTask(std::move(asking));
        QVERIFY(done);
        QCOMPARE(chosen.value_or("<none>"), path);
        // An answer with no question open changes nothing.
        if (owner)
            choice->dismiss();
    }

    // A second question while one is open ends the first as dismissed.
    void aNewQuestionEndsTheOpenOne() {
        FileChoice choice;
        std::optional<QString> first = QStringLiteral("<not answered>");
        const auto wait = [&]() -> QCoro::Task<> { first = co_await choice.ask(QUrl("file:///tmp")); };
        QCoro::Task<> firstAsking = wait();
        QCoro::Task<std::optional<QString>> second = choice.ask(QUrl("file:///tmp"));
        runTask(std::move(firstAsking));
        QVERIFY(!first);
        choice.choose(QUrl("file:///tmp/b.png"));
        QCOMPARE(runTask(std::move(second)), std::optional<QString>("/tmp/b.png"));
    }
};

QTEST_GUILESS_MAIN(FileChoiceTest)
#include "file_choice_test.moc"
