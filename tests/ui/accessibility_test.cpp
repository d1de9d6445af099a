#include "screen_fixture.h"

#include "app.h"
#include "l10n/translations.h"
#include "services/preference_store.h"
#include "services/session_controller.h"
#include "window_setup.h"

#include "run_task.h"
#include "service_process.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <functional>
#include <memory>

namespace {

constexpr char kSecret[] = "s3cret pass";

QString describe(QAccessibleInterface* node) {
    QObject* object = node->object();
    return QStringLiteral("%1 (role 0x%2, object %3 \"%4\")")
        .arg(node->text(QAccessible::Name))
        .arg(int(node->role()), 0, 16)
        .arg(object ? object->metaObject()->className() : "none", object ? object->objectName() : QString());
}

// Every node of the window's tree that a screen reader would present: invisible ones and what
// lies below them are left out.
QList<QAccessibleInterface*> shownNodes(QWindow* window) {
    QList<QAccessibleInterface*> nodes;
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node, int depth) {
        if (!node || depth > 64 || node->state().invisible)
            return;
        nodes << node;
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(window), 0);
    return nodes;
}

QStringList actionsOf(QAccessibleInterface* node) {
    QAccessibleActionInterface* actions = node->actionInterface();
    return actions ? actions->actionNames() : QStringList();
}

// A node the traveller can reach or act on says what it is and what it is called, and a panel
// always carries a name.
void checkEveryNodeIsNamed(QWindow* window) {
    for (QAccessibleInterface* node : shownNodes(window)) {
        if (node->role() == QAccessible::Window)
            continue;
        const bool reachable = node->state().focusable || !actionsOf(node).isEmpty();
        if (reachable || node->role() == QAccessible::Pane) {
            QVERIFY2(node->role() != QAccessible::NoRole && node->role() != QAccessible::Client,
                     qPrintable(describe(node)));
            QVERIFY2(!node->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(describe(node)));
        }
    }
}

// No node gives the secret away, by any of its texts or its text interface.
void checkSecretIsNowhere(QWindow* window) {
    for (QAccessibleInterface* node : shownNodes(window)) {
        for (QAccessible::Text type : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
            QVERIFY2(!node->text(type).contains(QLatin1String(kSecret)), qPrintable(describe(node)));
        if (QAccessibleTextInterface* text = node->textInterface())
            QVERIFY2(!text->text(0, text->characterCount()).contains(QLatin1String(kSecret)),
                     qPrintable(describe(node)));
    }
}

QList<QAccessibleInterface*> nodesWith(QWindow* window,
                                       const std::function<bool(QAccessibleInterface*)>& test) {
    QList<QAccessibleInterface*> found;
    for (QAccessibleInterface* node : shownNodes(window))
        if (test(node))
            found << node;
    return found;
}

QString focusedName(QQuickWindow* window) {
    QQuickItem* item = window->activeFocusItem();
    return item ? item->objectName() : QStringLiteral("(none)");
}

} // namespace

class AccessibilityTest : public QObject, protected ScreenFixture {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // What a screen reader's presence does: the tree is built as it would be for it.
        QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }

    void init() { QVERIFY(startSession(true)); }

    void cleanup() {
        closeWindow();
        m_controller.reset();
        qunsetenv("VOYALO_SERVICE_URL");
    }

    void signInScreen_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("registration");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("passwordNames");
        // clang-format off
        QTest::newRow("sign-in, wide, en") << 1280 << false << "en" << QStringList{"Password"};
        QTest::newRow("registration, wide, en") << 1280 << true << "en" << QStringList{"Password", "Confirm password"};
        QTest::newRow("registration, medium, fr") << 800 << true << "fr" << QStringList{"Mot de passe", "Confirmer le mot de passe"};
        QTest::newRow("sign-in, narrow, fr") << 600 << false << "fr" << QStringList{"Mot de passe"};
        // clang-format on
    }
    void signInScreen() {
        QFETCH(int, width);
        QFETCH(bool, registration);
        QFETCH(QString, language);
        QFETCH(QStringList, passwordNames);
        Translations::install(language);
        QVERIFY(showWindow("AuthScreen", QSize(width, 720)));
        if (registration) {
            clickItem(find("modeButton"));
            QTRY_VERIFY(find("confirmPasswordField"));
        }
        typeInto(find("passwordField"), kSecret);
        if (registration)
            typeInto(find("confirmPasswordField"), kSecret);

        checkEveryNodeIsNamed(window());
        checkSecretIsNowhere(window());

        // The password fields: each by its own name, marked, and reading as a mask of the right length.
        const auto passwords =
            nodesWith(window(), [](QAccessibleInterface* n) { return n->state().passwordEdit; });
        QCOMPARE(passwords.size(), passwordNames.size());
        for (int i = 0; i < passwords.size(); ++i) {
            QCOMPARE(passwords[i]->role(), QAccessible::EditableText);
            QCOMPARE(passwords[i]->text(QAccessible::Name), passwordNames[i]);
            QAccessibleTextInterface* text = passwords[i]->textInterface();
            QVERIFY(text);
            QCOMPARE(text->characterCount(), int(qstrlen(kSecret)));
            QCOMPARE(text->text(0, -1), QString(int(qstrlen(kSecret)), QChar(u'\u2022')));
            QVERIFY(actionsOf(passwords[i]).contains(QAccessibleActionInterface::setFocusAction()));
        }
        // Every field reports the box it is drawn in, whatever its text (not the text's extent).
        for (const char* name : {"usernameField", "passwordField"}) {
            QQuickItem* field = find(name);
            const QRectF scene = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
            const QRect drawn(window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
            QCOMPARE(QAccessible::queryAccessibleInterface(field)->rect(), drawn);
        }

        // Shown on screen, the password still reaches no assistive client in clear.
        QAccessibleInterface* eye = QAccessible::queryAccessibleInterface(find("passwordFieldToggle"));
        QVERIFY(eye && eye->actionInterface());
        eye->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(find("passwordField")->property("echoMode").toInt(), 0);
        checkSecretIsNowhere(window());

        // The card is announced by what it is for; the pills are text, not panels.
        QAccessibleInterface* card = QAccessible::queryAccessibleInterface(find("authCard"));
        QCOMPARE(card->text(QAccessible::Name), qtTrId(registration ? "registerFormName" : "signInFormName"));
        for (QAccessibleInterface* pill : nodesWith(window(), [](QAccessibleInterface* n) {
                 return n->object() &&
                        QByteArray(n->object()->metaObject()->className()).startsWith("FeaturePill");
             }))
            QCOMPARE(pill->role(), QAccessible::StaticText);

        // A scroll bar that is not drawn is not in the tree; the window is tall enough here.
        QVERIFY(nodesWith(window(), [](QAccessibleInterface* n) {
                    return n->role() == QAccessible::ScrollBar;
                }).isEmpty());

        // The buttons' press action works: it switches the mode.
        QAccessibleInterface* mode = QAccessible::queryAccessibleInterface(find("modeButton"));
        mode->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(find("confirmPasswordField") == nullptr, registration);
    }

    void shell_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("listName");
        QTest::newRow("rail, en") << 1280 << "en"
                                  << "Sections";
        QTest::newRow("bottom bar, fr") << 600 << "fr"
                                        << "Rubriques";
    }
    void shell() {
        QFETCH(int, width);
        QFETCH(QString, language);
        QFETCH(QString, listName);
        Translations::install(language);
        QVERIFY(showWindow("DashboardScreen", QSize(width, 720)));
        checkEveryNodeIsNamed(window());

        const auto lists = nodesWith(
            window(), [](QAccessibleInterface* n) { return n->role() == QAccessible::PageTabList; });
        QCOMPARE(lists.size(), 1);
        QAccessibleInterface* list = lists.first();
        QCOMPARE(list->text(QAccessible::Name), listName);
        QCOMPARE(list->childCount(), 4);
        QAccessibleInterface* third = list->child(2);
        QCOMPARE(third->role(), QAccessible::PageTab);
        QCOMPARE(third->text(QAccessible::Name), qtTrId("itinerariesLabel"));
        QVERIFY(actionsOf(third).contains(QAccessibleActionInterface::pressAction()));

        third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(find("dashboardTitle")->property("text").toString(), qtTrId("itinerariesLabel"));
        QVERIFY(find("itinerariesPage"));
        QVERIFY(list->child(2)->state().checked);
        QVERIFY(!list->child(0)->state().checked);

        // Every section, once its content has had time to load, names what it shows.
        for (int section : {0, 1, 2, 3}) {
            list->child(section)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QTRY_VERIFY(list->child(section)->state().checked);
            QTest::qWait(1500);
            checkEveryNodeIsNamed(window());
            if (QTest::currentTestFailed())
                return;
        }
    }

    // While signing in, the disabled button cannot hold the focus: it rests on the named card,
    // and returns to the button when the operation ends.
    void busyFocusRestsOnTheNamedCard() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        qputenv("VOYALO_SERVICE_URL",
                QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()).toUtf8());
        QVERIFY(showWindow("AuthScreen", QSize(1280, 720)));
        typeInto(find("usernameField"), "amina");
        typeInto(find("passwordField"), kSecret);
        find("submitButton")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Space);
        QTRY_VERIFY(m_controller->isLoading());

        QQuickItem* focused = window()->activeFocusItem();
        QVERIFY(focused);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(focused);
        QVERIFY2(node, qPrintable(focused->objectName()));
        QCOMPARE(node->text(QAccessible::Name), QStringLiteral("Sign-in form"));

        QTRY_VERIFY(silent.hasPendingConnections());
        silent.close();
        while (QTcpSocket* socket = silent.nextPendingConnection())
            socket->abort();
        QTRY_VERIFY(!m_controller->isLoading());
        QTRY_COMPARE(focusedName(window()), QStringLiteral("submitButton"));
    }

    // The Login button's focus mark: a ring that is drawn only while it has the keyboard focus.
    void submitFocusRing() {
        QVERIFY(showWindow("AuthScreen", QSize(1280, 720)));
        QVERIFY(!find("submitButtonFocusRing"));
        find("passwordField")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Tab); // the eye
        QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(focusedName(window()), QStringLiteral("submitButton"));
        QVERIFY(find("submitButtonFocusRing"));
        m_harness->screenshot("auth-submit-focus-1280-en");
    }

    void focusAtStartAndAcrossLayouts() {
        QVERIFY(showWindow("AuthScreen", QSize(1280, 720)));
        QTRY_COMPARE(focusedName(window()), QStringLiteral("usernameField"));
        // The card is rebuilt for another layout; the focus stays on the same control.
        find("passwordField")->forceActiveFocus(Qt::TabFocusReason);
        m_harness->resize(QSize(600, 720));
        QVERIFY(find("narrowLayout"));
        QTRY_COMPARE(focusedName(window()), QStringLiteral("passwordField"));
    }

    void shellFocusFollowsTheNavigation() {
        QVERIFY(showWindow("DashboardScreen", QSize(1280, 720)));
        QTRY_COMPARE(focusedName(window()), QStringLiteral("railEntry0"));

        // Arrows move along the list, round its ends; Space selects.
        QTest::keyClick(window(), Qt::Key_Up);
        QCOMPARE(focusedName(window()), QStringLiteral("railEntry3"));
        QTest::keyClick(window(), Qt::Key_Down);
        QTest::keyClick(window(), Qt::Key_Down);
        QCOMPARE(focusedName(window()), QStringLiteral("railEntry1"));
        QTest::keyClick(window(), Qt::Key_Space);
        QTRY_COMPARE(find("dashboardTitle")->property("text").toString(), QStringLiteral("Recommendations"));

        m_harness->resize(QSize(600, 720));
        QTRY_COMPARE(focusedName(window()), QStringLiteral("bottomEntry1"));
        QTest::keyClick(window(), Qt::Key_Right);
        QCOMPARE(focusedName(window()), QStringLiteral("bottomEntry2"));
        QTest::keyClick(window(), Qt::Key_Left);
        QTest::keyClick(window(), Qt::Key_Left);
        QTest::keyClick(window(), Qt::Key_Left);
        QCOMPARE(focusedName(window()), QStringLiteral("bottomEntry3"));

        m_harness->resize(QSize(1280, 720));
        QTRY_COMPARE(focusedName(window()), QStringLiteral("railEntry3"));
        QCOMPARE(find("dashboardTitle")->property("text").toString(), QStringLiteral("Recommendations"));
    }

    // The whole way through the root view: the user name field at start, the selected section's
    // entry once signed in.
    void focusThroughSignIn() {
        ServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        qputenv("VOYALO_SERVICE_URL", service.baseUrl().toString().toUtf8());
        runTask(m_controller->registerAccount("amina", kSecret, "amina@example.cm"));
        runTask(m_controller->logout());

        m_harness = std::make_unique<UiHarness>();
        QQuickItem* root = m_harness->show("VoyaloApp", {}, QSize(1280, 720));
        QVERIFY(root);
        QTRY_VERIFY(find("usernameField"));
        QTRY_COMPARE(focusedName(window()), QStringLiteral("usernameField"));

        // Typed where the focus is, without a click.
        for (const QChar c : QStringLiteral("amina"))
            QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        typeInto(find("passwordField"), kSecret);
        clickItem(find("submitButton"));
        QTRY_VERIFY_WITH_TIMEOUT(find("dashboardTitle"), 20000);
        QTRY_COMPARE(focusedName(window()), QStringLiteral("railEntry0"));
        QVERIFY(service.stop());
    }

    // The main window: the logo as its icon, a minimum size, and Ctrl+Q closes it even from a field.
    void windowIconMinimumAndQuitKey() {
        QVERIFY(showWindow("AuthScreen", QSize(1280, 720)));
        prepareWindow(*window());
        QVERIFY(!window()->icon().isNull());
        QCOMPARE(window()->icon().availableSizes().value(0), QImage(":/Voyalo/assets/logo.png").size());
        QCOMPARE(window()->minimumSize(), minimumWindowSize);

        // A window shortcut needs the window to be the active one.
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QTRY_COMPARE(focusedName(window()), QStringLiteral("usernameField"));
        QTest::keyClick(window(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!window()->isVisible());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
