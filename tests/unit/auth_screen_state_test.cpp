/*
 * Drives AuthScreenState through its setters, mode toggle and submit, with a real
 * SessionController talking to a scripted HTTP server, and checks both the form's own state and
 * the requests that reached the server. Each test starts from a fresh session and state built in
 * init, so no test depends on another's leftovers. A test that needs a particular answer queues it
 * before submitting. Validators and layout thresholds are checked from data tables, the rest by
 * whole submit and toggle sequences.
 */
#include "screens/auth/auth_screen_state.h"

#include <limits>
#include "services/session_controller.h"

#include "../fixtures/run_task.h"
#include "../fixtures/scripted_session.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Serves as the success answer for both sign-in and registration. It names no user, so a username
// or e-mail the controller reports afterwards cannot have been read from it.
const QByteArray tokenBody = R"({"access_token":"tok-1","token_type":"bearer"})";

// A body that is not valid JSON gives an empty object, so the value comparisons in the caller fail
// instead of the parse stopping the test.
QJsonObject jsonBody(const ScriptedHttpServer::Request& request) {
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

class AuthScreenStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedSession> m_session;
    // Declared after m_session because it is handed a raw pointer to that session's controller:
    // members are destroyed in reverse order, so the state goes first here too.
    std::unique_ptr<AuthScreenState> m_state;

    // Toggles only from sign-in mode, since a second toggle would switch back. The toggle precedes
    // the setters because it can empty the confirmation field.
    void fillRegistration(const QString& email, const QString& username, const QString& password,
                          const QString& confirmation) {
        if (m_state->isLogin())
            m_state->_toggleMode();
        m_state->setEmail(email);
        m_state->setUsername(username);
        m_state->setPassword(password);
        m_state->setConfirmPassword(confirmation);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row.
    void init() {
        m_session = std::make_unique<ScriptedSession>();
        // On failure this returns with m_state still null; Qt Test then skips the test function,
        // so nothing dereferences it.
        QVERIFY(m_session->ok());
        m_state = std::make_unique<AuthScreenState>();
        m_state->setController(m_session->controller.get());
    }

    void cleanup() {
        // The state is released while the controller it was given still exists.
        m_state.reset();
        m_session.reset();
    }

    // An empty "expected" means the text is accepted. The "password" column matters to the
    // "confirm" rows alone, which compare the text with it.
    void validators_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");

        // One case a line reads as a table.
        // clang-format off
        QTest::newRow("email empty") << "email" << "" << "" << "emailRequired";
        // Spaces and tabs count as no e-mail at all, so the message is the "required" one rather
        // than "invalid".
        QTest::newRow("email blanks only") << "email" << " \t " << "" << "emailRequired";
        QTest::newRow("email without at sign") << "email" << "amina.example.cm" << "" << "emailInvalid";
        // A lone @ passes: the check demands no text on either side of the sign.
        QTest::newRow("email at sign alone") << "email" << "@" << "" << "";
        QTest::newRow("email padded") << "email" << "  amina@example.cm " << "" << "";
        QTest::newRow("username empty") << "username" << "" << "" << "usernameRequired";
        QTest::newRow("username blanks only") << "username" << "   " << "" << "usernameRequired";
        QTest::newRow("username padded") << "username" << " amina " << "" << "";
        QTest::newRow("password empty") << "password" << "" << "" << "passwordRequired";
        // Unlike the e-mail and username, a password is not trimmed before the emptiness check, so
        // three blanks are a valid one.
        QTest::newRow("password blanks are content") << "password" << "   " << "" << "";
        QTest::newRow("confirmation empty") << "confirm" << "" << "secret" << "confirmPasswordRequired";
        QTest::newRow("confirmation equal") << "confirm" << "Secret 1" << "Secret 1" << "";
        QTest::newRow("confirmation differs in case") << "confirm" << "secret" << "Secret" << "passwordsDoNotMatch";
        QTest::newRow("confirmation trailing space") << "confirm" << "secret " << "secret" << "passwordsDoNotMatch";
        QTest::newRow("confirmation of blank password") << "confirm" << " " << " " << "";
        // clang-format on
    }

    void validators() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        QString message;
        // The final else takes any other field name, so a misspelt name in a row would run as a
        // confirmation.
        if (field == "email")
            message = AuthScreenState::validateEmail(text);
        else if (field == "username")
            message = AuthScreenState::validateUsername(text);
        else if (field == "password")
            message = AuthScreenState::validatePassword(text);
        else
            message = AuthScreenState::validateConfirmPassword(text, password);
        QCOMPARE(message, expected);
    }

    void layoutByWidth_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<Breakpoints::Layout>("layout");
        using enum Breakpoints::Layout;
        // clang-format off
        QTest::newRow("0") << 0.0 << Narrow;
        QTest::newRow("699") << 699.0 << Narrow;
        // Guards against rounding: 699.5 rounded to 700 would already be Medium.
        QTest::newRow("699.5") << 699.5 << Narrow;
        QTest::newRow("700") << 700.0 << Medium;
        QTest::newRow("1079") << 1079.0 << Medium;
        QTest::newRow("1080") << 1080.0 << Wide;
        QTest::newRow("2560") << 2560.0 << Wide;
        // Ordered comparisons with NaN are false, so the result depends on how the thresholds are
        // written; Narrow is the required outcome.
        QTest::newRow("NaN") << std::numeric_limits<qreal>::quiet_NaN() << Narrow;
        // clang-format on
    }

    void layoutByWidth() {
        QFETCH(qreal, width);
        QFETCH(Breakpoints::Layout, layout);
        QSignalSpy spy(m_state.get(), &AuthScreenState::widthChanged);
        m_state->setWidth(width);
        QCOMPARE(m_state->layout(), layout);
        // A fresh state must stay silent when given 0, while any other width signals once. NaN ==
        // 0 is false, so the NaN row expects one signal as well.
        QCOMPARE(spy.count(), width == 0 ? 0 : 1);
    }

    // Sign-in checks only its own two fields; nothing reaches the service while any fails.
    void invalidSignInSendsNothing() {
        m_state->setEmail("no at sign"); // not a sign-in field: never checked there
        m_state->setPassword(" ");
        // Attached after the setters, so the count below covers the submit alone.
        QSignalSpy errors(m_state.get(), &AuthScreenState::errorsChanged);
        runTask(m_state->_submit());
        QCOMPARE(m_state->usernameError(), "usernameRequired");
        QCOMPARE(m_state->passwordError(), "");
        QCOMPARE(m_state->emailError(), "");
        QCOMPARE(m_state->confirmPasswordError(), "");
        QCOMPARE(errors.count(), 1);
        QVERIFY(m_session->server.requests().isEmpty());
        QVERIFY(!m_session->controller->isLoading());
    }

    void invalidRegistrationSendsNothing() {
        // The confirmation "x" is not empty, so against the empty password it yields the mismatch
        // message, not the "required" one.
        fillRegistration("   ", "", "", "x");
        runTask(m_state->_submit());
        QCOMPARE(m_state->emailError(), "emailRequired");
        QCOMPARE(m_state->usernameError(), "usernameRequired");
        QCOMPARE(m_state->passwordError(), "passwordRequired");
        QCOMPARE(m_state->confirmPasswordError(), "passwordsDoNotMatch");
        QVERIFY(m_session->server.requests().isEmpty());

        // Typing does not validate; the next submit does, and a valid field loses its message.
        m_state->setEmail("amina.example.cm");
        // The new text would earn "emailInvalid", but the message from the last submit stays until
        // the next one.
        QCOMPARE(m_state->emailError(), "emailRequired");
        m_state->setUsername("amina");
        // The e-mail is still invalid and the password still empty, so this submit is stopped as
        // well.
        runTask(m_state->_submit());
        QCOMPARE(m_state->emailError(), "emailInvalid");
        QCOMPARE(m_state->usernameError(), "");
        QVERIFY(m_session->server.requests().isEmpty());
    }

    void signInSendsTrimmedUsernameAndPasswordAsTyped() {
        m_session->server.enqueue(200, "application/json", tokenBody);
        m_state->setUsername("  amina \t");
        m_state->setPassword("  pass word  ");
        runTask(m_state->_submit());

        // Checked before first(), which must not be called on an empty list; a failed comparison
        // leaves the function here.
        QCOMPARE(m_session->server.requests().size(), 1);
        const auto& request = m_session->server.requests().first();
        QCOMPARE(request.target, "/login");
        const QJsonObject body = jsonBody(request);
        QCOMPARE(body.value("username").toString(), "amina");
        QCOMPARE(body.value("password").toString(), "  pass word  ");
        QVERIFY(!body.contains("email"));
        QVERIFY(m_session->controller->isAuthenticated());
        // The controller must hold the trimmed name that was sent. value_or turns a missing name
        // into an ordinary failed comparison.
        QCOMPARE(m_session->controller->username().value_or(QString()), "amina");
        QCOMPARE(m_state->usernameError(), "");
    }

    void registrationSendsTrimmedUsernameAndEmail() {
        m_session->server.enqueue(201, "application/json", tokenBody);
        // Password and confirmation carry the same outer blanks, so they match untrimmed, and the
        // password must arrive with its blanks.
        fillRegistration("  amina@example.cm  ", " amina ", " Secret ", " Secret ");
        runTask(m_state->_submit());

        QCOMPARE(m_session->server.requests().size(), 1);
        const auto& request = m_session->server.requests().first();
        QCOMPARE(request.target, "/register");
        const QJsonObject body = jsonBody(request);
        QCOMPARE(body.value("username").toString(), "amina");
        QCOMPARE(body.value("password").toString(), " Secret ");
        QCOMPARE(body.value("email").toString(), "amina@example.cm");
        QCOMPARE(m_session->controller->email().value_or(QString()), "amina@example.cm");
        QVERIFY(m_session->controller->isAuthenticated());
    }

    // A refusal shows as the controller's error; the state adds nothing and keeps the texts.
    void refusalLeavesTheFormAsTyped() {
        // The "detail" text is what the controller must expose as its error message.
        m_session->server.enqueue(401, "application/json", R"({"detail":"Incorrect username or password."})");
        m_state->setUsername("amina");
        m_state->setPassword("wrong");
        runTask(m_state->_submit());
        QCOMPARE(m_session->controller->errorMessage().value_or(QString()), "Incorrect username or password.");
        QVERIFY(!m_session->controller->isAuthenticated());
        QCOMPARE(m_state->username(), "amina");
        QCOMPARE(m_state->password(), "wrong");
    }

    void toggleModeEmptiesConfirmationAndClearsError() {
        m_session->server.enqueue(401, "application/json", R"({"detail":"Incorrect username or password."})");
        m_state->setUsername("amina");
        m_state->setPassword("wrong");
        runTask(m_state->_submit());
        QVERIFY(m_session->controller->errorMessage().has_value());

        // Created after the failed submit, so the single change counted below is the toggle
        // clearing the error.
        QSignalSpy controllerChanged(m_session->controller.get(), &SessionController::changed);
        m_state->_toggleMode();
        QVERIFY(!m_state->isLogin());
        QVERIFY(!m_session->controller->errorMessage().has_value());
        QCOMPARE(controllerChanged.count(), 1);

        m_state->setEmail("amina@example.cm");
        // Matches the password typed in sign-in mode, which the toggle kept along with the
        // username; that makes the registration form complete.
        m_state->setConfirmPassword("wrong");
        m_state->setShowPassword(true);
        m_state->setShowConfirmPassword(true);
        runTask(m_state->_submit()); // the confirmation passes, the e-mail passes: sent (599, unscripted)
        // The refused sign-in is the first request and this registration the second.
        QCOMPARE(m_session->server.requests().size(), 2);

        QSignalSpy texts(m_state.get(), &AuthScreenState::textsChanged);
        m_state->_toggleMode();
        QVERIFY(m_state->isLogin());
        QCOMPARE(m_state->confirmPassword(), "");
        // Emptying the confirmation is announced once; the other three texts keep their values.
        QCOMPARE(texts.count(), 1);
        QCOMPARE(m_state->email(), "amina@example.cm");
        QCOMPARE(m_state->username(), "amina");
        QCOMPARE(m_state->password(), "wrong");
        // The eye buttons' choices are the traveller's and outlive the mode.
        QVERIFY(m_state->showPassword());
        QVERIFY(m_state->showConfirmPassword());

        // Going back does not restore the confirmation, while the e-mail has survived both
        // switches.
        m_state->_toggleMode();
        QVERIFY(!m_state->isLogin());
        QCOMPARE(m_state->confirmPassword(), "");
        QCOMPARE(m_state->email(), "amina@example.cm");
    }

    void toggleModeDropsTheOtherFormsMessages() {
        // Submitting the untouched form produces the messages that the toggle then has to remove.
        runTask(m_state->_submit());
        QCOMPARE(m_state->usernameError(), "usernameRequired");
        m_state->_toggleMode();
        QCOMPARE(m_state->usernameError(), "");
        QCOMPARE(m_state->passwordError(), "");
    }

    // The screen may go away while the controller works (a successful sign-in replaces it).
    void stateDestroyedWhileSigningIn() {
        m_session->server.enqueue(200, "application/json", tokenBody);
        m_state->setUsername("amina");
        m_state->setPassword("secret");
        // Uses submit() rather than running _submit() to its end, so control returns while the
        // request is still under way, as the next check confirms.
        m_state->submit();
        QVERIFY(m_session->controller->isLoading());
        // Destroys the state mid-request. The controller belongs to the session and must finish
        // the sign-in without it.
        m_state.reset();
        // Spins the event loop until loading ends or the macro times out, which lets the queued
        // answer arrive.
        QTRY_VERIFY(!m_session->controller->isLoading());
        QVERIFY(m_session->controller->isAuthenticated());
    }
};

// Creates a QCoreApplication, so the tests have an event loop without needing a display.
QTEST_GUILESS_MAIN(AuthScreenStateTest)
#include "auth_screen_state_test.moc"
