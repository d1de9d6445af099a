#include "screens/page_state.h"
#include "services/session_controller.h"

#include <QList>
#include <QTest>

namespace {

// A page state that counts its starts.
class CountingPageState : public PageState {
public:
    CountingPageState()
        : PageState(nullptr) {}

    int starts = 0;
    SessionController* controllerAtStart = nullptr;

private:
    void start() override {
        ++starts;
        controllerAtStart = controller();
    }
};

} // namespace

class PageStateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Steps: B classBegin, C componentComplete (QML making the state), S the controller handed over,
    // N the controller taken away. `starts` is the count after each step.
    void startsOnceWithItsController_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<int>>("starts");
        QTest::newRow("made in C++") << "S" << QList<int>{1};
        QTest::newRow("made in QML") << "BSC" << QList<int>{0, 0, 1};
        QTest::newRow("controller after QML") << "BCS" << QList<int>{0, 0, 1};
        QTest::newRow("no controller") << "BC" << QList<int>{0, 0};
        QTest::newRow("taken away") << "BSNC" << QList<int>{0, 0, 0, 0};
        QTest::newRow("handed over again") << "SNS" << QList<int>{1, 1, 1};
        QTest::newRow("again after QML") << "BSCNS" << QList<int>{0, 0, 1, 1, 1};
    }
    void startsOnceWithItsController() {
        QFETCH(QString, steps);
        QFETCH(QList<int>, starts);
        SessionController controller;
        CountingPageState state;
        for (int i = 0; i < steps.size(); ++i) {
            switch (steps.at(i).toLatin1()) {
            case 'B':
                state.classBegin();
                break;
            case 'C':
                state.componentComplete();
                break;
            case 'S':
                state.setController(&controller);
                break;
            case 'N':
                state.setController(nullptr);
                break;
            }
            QCOMPARE(state.starts, starts.at(i));
        }
        if (state.starts > 0)
            QCOMPARE(state.controllerAtStart, &controller);
    }

    // The controller is a guarded reference: one that goes away is not left dangling.
    void forgetsADestroyedController() {
        CountingPageState state;
        {
            SessionController controller;
            state.setController(&controller);
        }
        QCOMPARE(state.controller(), nullptr);
        QCOMPARE(state.starts, 1);
    }
};

QTEST_GUILESS_MAIN(PageStateTest)
#include "page_state_test.moc"
