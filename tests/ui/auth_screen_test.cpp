#include "screen_fixture.h"

#include "app.h"
#include "l10n/translations.h"
#include "screens/auth/auth_screen_state.h"
#include "services/api_client.h"
#include "services/preference_store.h"
#include "services/session_controller.h"
#include "themes/app_theme.h"

#include "run_task.h"
#include "scripted_http_server.h"
#include "service_process.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

// TextInput.Password; TextInput.Normal is 0.
constexpr int passwordEcho = 2;

// The window's height for each width the layouts are checked at.
QSize windowAt(int width) {
    return {width, width < 700 ? 860 : width < 1080 ? 820 : 760};
}

} // namespace

class AuthScreenTest : public QObject, protected ScreenFixture {
    Q_OBJECT

    QQuickItem* m_screen = nullptr;

    void show(QSize size) {
        m_screen = showWindow("AuthScreen", size);
        QVERIFY(m_screen);
    }
    AuthScreenState* form() const {
        return qobject_cast<AuthScreenState*>(m_screen->property("form").value<QObject*>());
    }
    void click(const QString& name) {
        QQuickItem* item = find(name);
        QVERIFY2(item, qPrintable(name));
        clickItem(item);
    }
    void type(const QString& field, const QString& text) {
        QQuickItem* item = find(field);
        QVERIFY2(item, qPrintable(field));
        typeInto(item, text);
    }
    // Replaces the whole text of a field, as a traveller selecting all and typing would.
    void retype(const QString& field, const QString& text) {
        QQuickItem* item = find(field);
        QVERIFY2(item, qPrintable(field));
        item->forceActiveFocus();
        QTest::keySequence(window(), QKeySequence::SelectAll);
        typeInto(item, text);
    }
    void useService(const QString& url) { qputenv("VOYALO_SERVICE_URL", url.toUtf8()); }

private Q_SLOTS:
    void initTestCase() { Translations::install("en"); }

    void init() { QVERIFY(startSession(true)); }

    void cleanup() {
        closeWindow();
        m_screen = nullptr;
        m_controller.reset();
        ApiClient::resetRequestTimeout();
    }

    void layouts_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("layout");
        // clang-format off
        QTest::newRow("699") << 699 << "narrow";
        QTest::newRow("700") << 700 << "medium";
        QTest::newRow("1079") << 1079 << "medium";
        QTest::newRow("1080") << 1080 << "wide";
        // clang-format on
    }

    void layouts() {
        QFETCH(int, width);
        QFETCH(QString, layout);
        const QSize size = windowAt(width);
        show(size);

        for (const QString& name :
             {QStringLiteral("narrow"), QStringLiteral("medium"), QStringLiteral("wide")})
            QCOMPARE(find(name + "Layout") != nullptr, name == layout);
        QCOMPARE(find("cornerLogo") != nullptr, layout != "narrow");
        QCOMPARE(find("narrowLogo") != nullptr, layout == "narrow");
        QCOMPARE(find("taglineColumn") != nullptr, layout == "wide");
        auto* background = m_screen->property("glassBackdrop").value<QQuickItem*>();
        QVERIFY(background);
        QCOMPARE(background->property("radialShade").toBool(), layout == "wide");

        QQuickItem* card = find("authCard");
        QVERIFY(card);
        QCOMPARE(card->property("borderRadius").toReal(), layout == "narrow" ? 24.0 : 28.0);
        const QRectF cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        if (layout == "wide") {
            const qreal row = std::min(width - 80.0, 1160.0);
            QCOMPARE(card->width(), (row - 48) * 5 / 11);
            QCOMPARE(find("taglineColumn")->width(), (row - 48) * 6 / 11);
            QCOMPARE(find("featurePills")->property("spacing").toReal(), 10.0);
        } else if (layout == "medium") {
            QCOMPARE(card->width(), std::min(width - 48.0, 480.0));
            QCOMPARE(cardRect.center().x(), width / 2.0);
        } else {
            QCOMPARE(card->width(), width - 32.0);
            // The card rests at the bottom, 16 above the window's edge.
            QCOMPARE(cardRect.bottom(), size.height() - 16.0);
            QCOMPARE(find("narrowLogo")->y(), 16.0);
        }
        if (layout != "narrow") {
            QQuickItem* logo = find("cornerLogo");
            QCOMPARE(logo->position(), QPointF(32, 32));
        }

        // Sign-in shows user name, password and tip; e-mail and confirmation are absent.
        QVERIFY(find("usernameField") && find("passwordField") && find("loginTip"));
        QVERIFY(!find("emailField") && !find("confirmPasswordField") && !find("errorBox"));
        m_harness->screenshot(QStringLiteral("auth-%1-en").arg(width));

        click("modeButton");
        QTRY_VERIFY(find("emailField") && find("confirmPasswordField"));
        QVERIFY(!find("loginTip"));
        QCOMPARE(textOf(find("authTitle")), "Register");
        QCOMPARE(accessibleName(find("submitButton")), "Create account");
        QCOMPARE(accessibleName(find("modeButton")), "Already have an account? Login");
        m_harness->resize(size);
        m_harness->screenshot(QStringLiteral("auth-register-%1-en").arg(width));
    }

    // A low narrow window keeps the card's bottom in view and lets it scroll up to its top.
    void narrowScrollsWhenLow() {
        show(QSize(699, 420));
        QQuickItem* card = find("authCard");
        QVERIFY(card);
        QCOMPARE(card->mapToScene(QPointF(0, card->height())).y(), 420.0 - 16);
        QVERIFY(card->mapToScene(QPointF(0, 0)).y() < 0);
        QVERIFY(find("submitButton")->mapToScene(QPointF(0, 0)).y() > 0);
        m_harness->screenshot("auth-699x420-en");
    }

    // Small windows: the corner logo, the tagline and the card never overlap, and a card that does
    // not fit shows a scroll bar beside it that reaches its last control.
    void smallWindowsDoNotOverlap_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("registration");
        QTest::newRow("800x480, sign-in") << QSize(800, 480) << false;
        QTest::newRow("800x480, registration") << QSize(800, 480) << true;
        QTest::newRow("1280x400, sign-in") << QSize(1280, 400) << false;
        QTest::newRow("1280x400, registration") << QSize(1280, 400) << true;
        QTest::newRow("1080x480, sign-in") << QSize(1080, 480) << false;
        QTest::newRow("360x480, registration") << QSize(360, 480) << true;
    }
    void smallWindowsDoNotOverlap() {
        QFETCH(QSize, size);
        QFETCH(bool, registration);
        show(size);
        if (registration) {
            // Out of sight below in a low window: reached with the keyboard, which scrolls to it.
            find("modeButton")->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(window(), Qt::Key_Space);
            QTRY_VERIFY(find("confirmPasswordField"));
            m_harness->resize(size);
        }
        auto rect = [](QQuickItem* item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        // What is drawn of an item: the part inside the scrolling views that clip it.
        auto drawn = [&](QQuickItem* item) {
            QRectF box = rect(item);
            for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
                if (up->clip())
                    box &= rect(up);
            return box;
        };
        QQuickItem* card = find("authCard");
        QVERIFY(card);
        QList<QQuickItem*> parts = {card};
        for (const char* name : {"cornerLogo", "narrowLogo", "taglineColumn"})
            if (QQuickItem* item = find(name))
                parts << item;
        // Wherever the view is scrolled.
        for (qreal position : {0.0, 1.0}) {
            if (QQuickItem* bar = find("pageScrollBar")) {
                QQuickItem* flick = bar->parentItem();
                flick->setProperty("contentY",
                                   position * (flick->property("contentHeight").toReal() - flick->height()));
                QTest::qWait(50);
            }
            for (int i = 0; i < parts.size(); ++i)
                for (int j = i + 1; j < parts.size(); ++j)
                    QVERIFY2(!drawn(parts[i]).intersects(drawn(parts[j])),
                             qPrintable(parts[i]->objectName() + " over " + parts[j]->objectName()));
        }

        const QRectF window(QPointF(0, 0), QSizeF(size));
        QQuickItem* bar = find("pageScrollBar");
        if (!window.contains(drawn(card)) || drawn(card) != rect(card)) {
            QVERIFY2(bar, "the card does not fit and no scroll bar is shown");
            QVERIFY(!rect(bar).intersects(rect(card)));
            // Scrolled to each end, the first and the last control are in the window.
            QQuickItem* flick = bar->parentItem();
            flick->setProperty("contentY", 0);
            QTRY_COMPARE(drawn(find("authTitle")), rect(find("authTitle")));
            flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height());
            QTRY_COMPARE(drawn(find("modeButton")), rect(find("modeButton")));
        } else {
            QVERIFY(!bar);
        }
        m_harness->screenshot(QStringLiteral("auth-%1x%2-%3-en")
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(registration ? "register" : "login"));
    }

    // Crossing a breakpoint rebuilds the card; what was typed stays.
    void resizeKeepsTheForm() {
        show(windowAt(1080));
        click("modeButton");
        type("emailField", "amina@example.cm");
        type("usernameField", "amina");
        m_harness->resize(windowAt(699));
        QVERIFY(find("narrowLayout"));
        QCOMPARE(textOf(find("emailField")), "amina@example.cm");
        QCOMPARE(textOf(find("usernameField")), "amina");
        QVERIFY(!form()->isLogin());
    }

    // Messages appear on submit, never while typing; Enter in a field never submits.
    void validationAndEnter() {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        useService(server.baseUrl());
        server.enqueue(401, "application/json", R"({"detail":"Incorrect username or password."})");
        show(windowAt(1080));

        QCOMPARE(textOf(find("usernameFieldMessage")), "This is your account login name");
        QVERIFY(!find("passwordFieldMessage"));
        click("submitButton");
        QTRY_COMPARE(textOf(find("usernameFieldMessage")), "Username is required");
        QCOMPARE(textOf(find("passwordFieldMessage")), "Password is required");
        QCOMPARE(accessibleRole(find("passwordFieldMessage")), QAccessible::AlertMessage);
        m_harness->screenshot("auth-validation-1080-en");

        type("usernameField", "  amina  ");
        type("passwordField", " pass word ");
        QCOMPARE(textOf(find("usernameFieldMessage")), "Username is required");
        QTest::keyClick(window(), Qt::Key_Return);
        QTest::keyClick(window(), Qt::Key_Enter);
        QTest::qWait(200);
        QVERIFY(server.requests().isEmpty());
        QVERIFY(!m_controller->isLoading());

        click("submitButton");
        QTRY_COMPARE(server.requests().size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(server.requests().first().body).object();
        QCOMPARE(body.value("username").toString(), "amina");
        QCOMPARE(body.value("password").toString(), " pass word ");
        QTRY_VERIFY(find("errorBox"));
        QCOMPARE(textOf(find("usernameFieldMessage")), "This is your account login name");
    }

    void tabOrderAndPasswordToggles() {
        show(windowAt(1080));
        click("modeButton");
        QTRY_VERIFY(find("emailField"));
        find("emailField")->forceActiveFocus();
        const QStringList order = {"usernameField",
                                   "passwordField",
                                   "passwordFieldToggle",
                                   "confirmPasswordField",
                                   "confirmPasswordFieldToggle",
                                   "submitButton",
                                   "modeButton",
                                   "emailField"};
        for (const QString& expected : order) {
            QTest::keyClick(window(), Qt::Key_Tab);
            QCOMPARE(window()->activeFocusItem()->objectName(), expected);
        }

        // Enter on the focused submit button submits (the fields are empty: messages only).
        find("submitButton")->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(textOf(find("emailFieldMessage")), "Email is required");

        QQuickItem* password = find("passwordField");
        QQuickItem* confirm = find("confirmPasswordField");
        QQuickItem* toggle = find("passwordFieldToggle");
        QCOMPARE(password->property("echoMode").toInt(), passwordEcho);
        QCOMPARE(accessibleName(toggle), "Show password");
        password->forceActiveFocus();
        clickItem(toggle);
        QTRY_COMPARE(password->property("echoMode").toInt(), 0); // Normal
        QVERIFY(password->hasActiveFocus()); // the eye does not take the focus from the field
        QCOMPARE(accessibleName(toggle), "Hide password");
        QCOMPARE(confirm->property("echoMode").toInt(), passwordEcho);
        QCOMPARE(accessibleName(find("confirmPasswordFieldToggle")), "Show password");
        // Space on the focused eye button works like a click.
        find("confirmPasswordFieldToggle")->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Space);
        QTRY_COMPARE(confirm->property("echoMode").toInt(), 0);
        QVERIFY(form()->showConfirmPassword());
    }

    void busyStateDisablesBothButtons() {
        // A service that takes the connection and never answers keeps the operation running.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        useService(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
        show(windowAt(1080));
        type("usernameField", "amina");
        type("passwordField", "secret");
        QQuickItem* submit = find("submitButton");
        QVERIFY(submit->property("enabled").toBool());
        QVERIFY(!find("submitButtonBusy"));

        click("submitButton");
        QTRY_VERIFY(m_controller->isLoading());
        QVERIFY(!submit->property("enabled").toBool());
        QVERIFY(!find("modeButton")->property("enabled").toBool());
        QQuickItem* spinner = find("submitButtonBusy");
        QVERIFY(spinner);
        QVERIFY(spinner->property("running").toBool());
        QCOMPARE(spinner->size(), QSizeF(18, 18));
        QTest::qWait(300); // the floating labels' animation
        m_harness->screenshot("auth-busy-1080-en");

        // The fields stay editable, and a click on the disabled link changes nothing.
        type("usernameField", "x");
        QCOMPARE(form()->username(), "aminax");
        click("modeButton");
        QVERIFY(form()->isLogin());

        // Closing the connection, with nobody listening any more for a retry, ends the operation
        // with a failure.
        QTRY_VERIFY(silent.hasPendingConnections());
        silent.close();
        while (QTcpSocket* socket = silent.nextPendingConnection())
            socket->abort();
        QTRY_VERIFY(!m_controller->isLoading());
        QVERIFY(submit->property("enabled").toBool());
        QVERIFY(!find("submitButtonBusy"));
        QTRY_VERIFY(find("errorBox"));
    }

    // A service that takes the connection and never answers: after the (here short) time-out the
    // error box says so in the shown language, and the form is usable again.
    void unansweredSignInGivesTheFormBack_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("sentence"); // %1: the service's address
        QTest::newRow("en") << "en"
                            << "The service at %1 did not answer in time.";
        QTest::newRow("fr") << "fr"
                            << "Le service à l'adresse %1 n'a pas répondu à temps.";
    }
    void unansweredSignInGivesTheFormBack() {
        QFETCH(QString, language);
        QFETCH(QString, sentence);
        Translations::install(language);
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.neverAnswer();
        useService(server.baseUrl());
        ApiClient::setRequestTimeout(1500ms);
        show(windowAt(1080));
        type("usernameField", "amina");
        type("passwordField", "secret");

        click("submitButton");
        QTRY_VERIFY(m_controller->isLoading());
        QQuickItem* submit = find("submitButton");
        QVERIFY(!submit->property("enabled").toBool());
        QVERIFY(!find("modeButton")->property("enabled").toBool());

        QTRY_VERIFY_WITH_TIMEOUT(find("errorBox"), 15000);
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(textOf(find("errorText")), sentence.arg(server.baseUrl()));
        QVERIFY(!m_controller->isLoading());
        QVERIFY(!m_controller->isAuthenticated());
        QVERIFY(submit->property("enabled").toBool());
        QVERIFY(find("modeButton")->property("enabled").toBool());
        QVERIFY(!find("submitButtonBusy"));
        m_harness->screenshot("auth-no-answer-1080-" + language);

        // Usable again: the link switches the mode.
        click("modeButton");
        QTRY_VERIFY(!form()->isLogin());
    }

    // Against the real service: a wrong password shows the service's text; a mode switch hides
    // it; a registration with padded texts signs in under the trimmed name.
    void errorBoxAndRegistrationWithRealService() {
        ServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        useService(service.baseUrl().toString());
        runTask(m_controller->registerAccount("amina", "right password", "amina@example.cm"));
        QVERIFY(m_controller->isAuthenticated());
        runTask(m_controller->logout());

        show(windowAt(1080));
        type("usernameField", " amina ");
        type("passwordField", "wrong password");
        click("submitButton");
        QTRY_VERIFY_WITH_TIMEOUT(find("errorBox"), 20000);
        QQuickItem* text = find("errorText");
        QCOMPARE(textOf(text), "Incorrect username or password.");
        QCOMPARE(accessibleRole(text), QAccessible::AlertMessage);
        QCOMPARE(accessibleName(text), "Incorrect username or password.");
        m_harness->screenshot("auth-error-1080-en");

        click("modeButton");
        QTRY_VERIFY(!find("errorBox"));
        type("emailField", "  kofi@example.cm ");
        retype("usernameField", "  kofi ");
        retype("passwordField", " kofi pass ");
        type("confirmPasswordField", " kofi pass ");
        QCOMPARE(form()->username(), "  kofi ");
        click("submitButton");
        QTRY_VERIFY_WITH_TIMEOUT(m_controller->isAuthenticated(), 20000);
        QCOMPARE(m_controller->username().value_or(QString()), "kofi");
        QCOMPARE(m_controller->email().value_or(QString()), "kofi@example.cm");
        QVERIFY(!m_controller->errorMessage().has_value());

        // The password went as typed: signing in again with it works.
        runTask(m_controller->logout());
        runTask(m_controller->login("kofi", " kofi pass "));
        QVERIFY(m_controller->isAuthenticated());
        QVERIFY(service.stop());
    }

    // The first frame is the loading view alone, and draws nothing: the window in the loading view's
    // colour. The next one has the renderer make its first draw, and the shell with the controls and
    // the home is made only once that frame has taken the scene; the sign-in screen then replaces
    // the loading view, over black.
    void firstFrameIsTheLoadingViewAlone() {
        m_harness = std::make_unique<UiHarness>();
        QQuickView& view = m_harness->view();
        // Read on the render thread while the UI thread waits for the scene to be copied.
        std::atomic<bool> firstRecorded{false}, warmedBeforeStart{false};
        bool startedAtFirst = true, shellAtFirst = true, indicatorAtFirst = true, warmingAtFirst = true;
        QColor colourAtFirst;
        // The hook reads this function's locals: it goes with them, however the function ends.
        const QMetaObject::Connection hook = QObject::connect(
            &view, &QQuickWindow::afterSynchronizing, &view,
            [&] {
                QQuickItem* root = view.rootObject();
                auto* app = qobject_cast<VoyaloAppState*>(root->property("appState").value<QObject*>());
                if (!firstRecorded) {
                    startedAtFirst = app->started();
                    warmingAtFirst = app->warmingRenderer();
                    shellAtFirst = root->findChild<QQuickItem*>(QStringLiteral("appShell")) != nullptr;
                    indicatorAtFirst =
                        root->findChild<QQuickItem*>(QStringLiteral("loadingIndicator"))->isVisible();
                    colourAtFirst = view.color();
                    firstRecorded = true;
                } else if (app->warmingRenderer() && !app->started()) {
                    warmedBeforeStart = true;
                }
            },
            Qt::DirectConnection);
        const auto unhook = qScopeGuard([&] { QObject::disconnect(hook); });
        QQuickItem* root = m_harness->show("VoyaloApp", {}, windowAt(1080));
        QVERIFY(root);
        QTRY_VERIFY(firstRecorded);
        QVERIFY(!startedAtFirst);
        QVERIFY(!shellAtFirst);
        QVERIFY(!indicatorAtFirst);
        QVERIFY(!warmingAtFirst);
        QCOMPARE(colourAtFirst, AppTheme().inverseSurface());

        auto* app = qobject_cast<VoyaloAppState*>(root->property("appState").value<QObject*>());
        QTRY_COMPARE(app->home(), VoyaloAppState::Home::SignIn);
        QVERIFY(app->started());
        QVERIFY(root->findChild<QQuickItem*>(QStringLiteral("appShell")));
        QTRY_VERIFY(find("authTitle"));
        QVERIFY(!find(QStringLiteral("Loading")));
        QCOMPARE(view.color(), QColor(Qt::black));
        QVERIFY(warmedBeforeStart);
        QVERIFY(!app->warmingRenderer());
    }

    // The root view lands on this screen with an empty store; a language change through the
    // controller retranslates it in place.
    void frenchWithoutRestart() {
        m_harness = std::make_unique<UiHarness>();
        QQuickItem* root = m_harness->show("VoyaloApp", {}, windowAt(1080));
        QVERIFY(root);
        auto* app = qobject_cast<VoyaloAppState*>(root->property("appState").value<QObject*>());
        QVERIFY(app);
        QTRY_COMPARE(app->home(), VoyaloAppState::Home::SignIn);
        QTRY_COMPARE(textOf(find("authTitle")), "Log In");
        QQuickItem* title = find("authTitle");

        runTask(app->controller()->setLocale("fr"));
        QTRY_COMPARE(textOf(find("authTitle")), "Connexion");
        QCOMPARE(find("authTitle"), title); // the same screen, not a new one
        QCOMPARE(accessibleName(find("submitButton")), "Connexion");
        QCOMPARE(accessibleName(find("modeButton")), "Pas de compte ? Inscrivez-vous");
        QCOMPARE(accessibleName(find("passwordFieldToggle")), "Afficher le mot de passe");
        QCOMPARE(textOf(find("authTagline")), "Planifiez plus vite. Voyagez plus intelligemment.");

        for (int width : {1080, 1079, 700, 699}) {
            m_harness->resize(windowAt(width));
            m_harness->screenshot(QStringLiteral("auth-%1-fr").arg(width));
        }
        click("modeButton");
        QTRY_COMPARE(textOf(find("authTitle")), "Inscription");
        click("submitButton");
        QTRY_COMPARE(textOf(find("emailFieldMessage")), "L'e-mail est requis");
        m_harness->screenshot("auth-register-699-fr");
        m_harness->resize(windowAt(1080));
        m_harness->screenshot("auth-register-1080-fr");
    }
};

QTEST_MAIN(AuthScreenTest)
#include "auth_screen_test.moc"
