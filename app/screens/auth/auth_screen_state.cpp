#include "auth_screen_state.h"

#include "services/uncaught_errors.h"

AuthScreenState::AuthScreenState(QObject* parent)
    : QObject(parent) {}

void AuthScreenState::setController(SessionController* controller) {
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
}

void AuthScreenState::setShowPassword(bool show) {
    if (m_showPassword == show)
        return;
    m_showPassword = show;
    Q_EMIT visibilityChanged();
}

void AuthScreenState::setShowConfirmPassword(bool show) {
    if (m_showConfirmPassword == show)
        return;
    m_showConfirmPassword = show;
    Q_EMIT visibilityChanged();
}

// The fields write back on every keystroke; an unchanged text must not notify, or the binding
// back into the field would move its cursor.
static bool assignText(QString& field, const QString& text) {
    if (field == text)
        return false;
    field = text;
    return true;
}

void AuthScreenState::setEmail(const QString& text) {
    if (assignText(m_email, text))
        Q_EMIT textsChanged();
}

void AuthScreenState::setUsername(const QString& text) {
    if (assignText(m_username, text))
        Q_EMIT textsChanged();
}

void AuthScreenState::setPassword(const QString& text) {
    if (assignText(m_password, text))
        Q_EMIT textsChanged();
}

void AuthScreenState::setConfirmPassword(const QString& text) {
    if (assignText(m_confirmPassword, text))
        Q_EMIT textsChanged();
}

void AuthScreenState::setWidth(qreal width) {
    if (m_width == width)
        return;
    m_width = width;
    Q_EMIT widthChanged();
}

QString AuthScreenState::validateEmail(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("emailRequired");
    if (!trimmed.contains(u'@'))
        return QStringLiteral("emailInvalid");
    return {};
}

QString AuthScreenState::validateUsername(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("usernameRequired") : QString();
}

QString AuthScreenState::validatePassword(const QString& text) {
    // Blanks are part of a password: only a truly empty one is missing.
    return text.isEmpty() ? QStringLiteral("passwordRequired") : QString();
}

QString AuthScreenState::validateConfirmPassword(const QString& text, const QString& password) {
    if (text.isEmpty())
        return QStringLiteral("confirmPasswordRequired");
    if (text != password)
        return QStringLiteral("passwordsDoNotMatch");
    return {};
}

void AuthScreenState::setErrors(QString email, QString username, QString password, QString confirmPassword) {
    if (email == m_emailError && username == m_usernameError && password == m_passwordError &&
        confirmPassword == m_confirmPasswordError)
        return;
    m_emailError = std::move(email);
    m_usernameError = std::move(username);
    m_passwordError = std::move(password);
    m_confirmPasswordError = std::move(confirmPassword);
    Q_EMIT errorsChanged();
}

bool AuthScreenState::validate() {
    // Sign-in has no e-mail or confirmation field, so those are never checked there.
    const QString email = m_isLogin ? QString() : validateEmail(m_email);
    const QString username = validateUsername(m_username);
    const QString password = validatePassword(m_password);
    const QString confirm = m_isLogin ? QString() : validateConfirmPassword(m_confirmPassword, m_password);
    setErrors(email, username, password, confirm);
    return email.isEmpty() && username.isEmpty() && password.isEmpty() && confirm.isEmpty();
}

QCoro::Task<> AuthScreenState::_submit() {
    if (!validate() || !m_controller)
        co_return;
    const QPointer<AuthScreenState> self(this);
    // Made before the wait: GCC 12 mishandles some temporaries inside a co_await expression.
    QCoro::Task<> operation =
        m_isLogin ? m_controller->login(m_username.trimmed(), m_password)
                  : m_controller->registerAccount(m_username.trimmed(), m_password, m_email.trimmed());
    co_await std::move(operation);
    // The controller's notifications redraw the screen; after a successful sign-in the screen,
    // and this state with it, may already be gone.
    if (!self)
        co_return;
}

void AuthScreenState::submit() {
    launch(_submit());
}

void AuthScreenState::_toggleMode() {
    m_isLogin = !m_isLogin;
    // Registration always starts with an empty confirmation.
    const bool confirmationEmptied = m_isLogin && !m_confirmPassword.isEmpty();
    if (m_isLogin)
        m_confirmPassword.clear();
    // The messages belonged to the other form; the new one shows its own at its next submit.
    setErrors({}, {}, {}, {});
    Q_EMIT modeChanged();
    if (confirmationEmptied)
        Q_EMIT textsChanged();
    if (m_controller)
        m_controller->clearError();
}
