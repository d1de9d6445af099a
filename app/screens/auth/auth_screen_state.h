#pragma once

#include "widgets/breakpoints.h"
#include "services/session_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The sign-in and registration screen's state: the mode, the four texts the fields edit, the
// visibility of the two password fields, the validation messages of the last submit and the layout
// for the window's width. The screen draws it; only its submit reaches the controller.
class AuthScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool isLogin READ isLogin NOTIFY modeChanged)
    Q_PROPERTY(bool showPassword READ showPassword WRITE setShowPassword NOTIFY visibilityChanged)
    Q_PROPERTY(bool showConfirmPassword READ showConfirmPassword WRITE setShowConfirmPassword NOTIFY
                   visibilityChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY textsChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY textsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY textsChanged)
    Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY textsChanged)
    // Catalogue keys of the messages the fields show, empty when a field has none.
    Q_PROPERTY(QString emailError READ emailError NOTIFY errorsChanged)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
    Q_PROPERTY(QString confirmPasswordError READ confirmPasswordError NOTIFY errorsChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(Breakpoints::Layout layout READ layout NOTIFY widthChanged)

public:
    explicit AuthScreenState(QObject* parent = nullptr);

    SessionController* controller() const { return m_controller; }
    void setController(SessionController* controller);

    bool isLogin() const { return m_isLogin; }
    bool showPassword() const { return m_showPassword; }
    void setShowPassword(bool show);
    bool showConfirmPassword() const { return m_showConfirmPassword; }
    void setShowConfirmPassword(bool show);

    QString email() const { return m_email; }
    void setEmail(const QString& text);
    QString username() const { return m_username; }
    void setUsername(const QString& text);
    QString password() const { return m_password; }
    void setPassword(const QString& text);
    QString confirmPassword() const { return m_confirmPassword; }
    void setConfirmPassword(const QString& text);

    QString emailError() const { return m_emailError; }
    QString usernameError() const { return m_usernameError; }
    QString passwordError() const { return m_passwordError; }
    QString confirmPasswordError() const { return m_confirmPasswordError; }

    qreal width() const { return m_width; }
    void setWidth(qreal width);
    Breakpoints::Layout layout() const { return Breakpoints::layoutFor(m_width); }

    // The validators: the catalogue key of the message for a text, or an empty string when the
    // text is accepted.
    static QString validateEmail(const QString& text);
    static QString validateUsername(const QString& text);
    static QString validatePassword(const QString& text);
    static QString validateConfirmPassword(const QString& text, const QString& password);

    // Validates the fields of the current mode and, when all pass, signs in or registers and waits
    // for the controller to finish.
    QCoro::Task<> _submit();
    // Switches between sign-in and registration.
    void _toggleMode();

    // For the screen: starts _submit without waiting for it.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void toggleMode() { _toggleMode(); }

Q_SIGNALS:
    void controllerChanged();
    void modeChanged();
    void visibilityChanged();
    void textsChanged();
    void errorsChanged();
    void widthChanged();

private:
    // Runs the validators of the current mode and shows their messages; true when all pass.
    bool validate();
    void setErrors(QString email, QString username, QString password, QString confirmPassword);

    QPointer<SessionController> m_controller;
    bool m_isLogin = true;
    bool m_showPassword = false;
    bool m_showConfirmPassword = false;
    QString m_email;
    QString m_username;
    QString m_password;
    QString m_confirmPassword;
    QString m_emailError;
    QString m_usernameError;
    QString m_passwordError;
    QString m_confirmPasswordError;
    qreal m_width = 0;
};
