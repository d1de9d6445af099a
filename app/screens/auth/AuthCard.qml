import QtQuick
import Voyalo

// The sign-in card: headline, the form of the current mode, the failure of the last attempt, the
// submit button and the link to the other mode, on the raised frosted panel.
GlassPanel {
    id: card

    required property AuthScreenState form
    required property SessionController controller

    objectName: "authCard"
    look: GlassPanel.Raised
    // A screen reader announces the card by what it is for; while the submit button is disabled
    // the keyboard focus rests on it.
    Accessible.name: isLogin ? qsTrId("signInFormName") : qsTrId("registerFormName")

    readonly property bool busy: controller.isLoading
    readonly property bool isLogin: form.isLogin

    // The field a traveller starts with.
    function focusFirstField() {
        usernameField.field.forceActiveFocus(Qt.OtherFocusReason)
    }

    // A disabled button cannot keep the focus: it falls back to the card while the operation runs,
    // and goes back to the button once it is done.
    onBusyChanged: {
        if (!busy && activeFocus && Window.activeFocusItem === card)
            submitButton.forceActiveFocus(Qt.OtherFocusReason)
    }

    // A flat vertical gap of the form.
    component Gap: Item {
        width: 1
    }

    Column {
        width: card.availableWidth

        Text {
            objectName: "authTitle"
            width: parent.width
            wrapMode: Text.Wrap
            text: card.isLogin ? qsTrId("authLoginTitle") : qsTrId("authRegisterTitle")
            font.pixelSize: 28
            font.weight: Font.ExtraBold
            color: AppTheme.onSurface
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Gap { height: 8 }
        Text {
            objectName: "authSubtitle"
            width: parent.width
            wrapMode: Text.Wrap
            text: card.isLogin ? qsTrId("authLoginSubtitle") : qsTrId("authRegisterSubtitle")
            font.pixelSize: 16
            lineHeight: 1.15
            color: AppTheme.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Gap { height: 20 }

        AuthTextField {
            visible: !card.isLogin
            width: parent.width
            fieldName: "emailField"
            label: qsTrId("emailLabel")
            helper: qsTrId("emailHelper")
            errorKey: card.form.emailError
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            text: card.form.email
            onEdited: text => card.form.email = text
        }
        Gap { height: 14; visible: !card.isLogin }

        AuthTextField {
            id: usernameField
            width: parent.width
            fieldName: "usernameField"
            label: qsTrId("usernameLabel")
            helper: qsTrId("usernameHelper")
            errorKey: card.form.usernameError
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            text: card.form.username
            onEdited: text => card.form.username = text
        }
        Gap { height: 14 }

        AuthTextField {
            width: parent.width
            fieldName: "passwordField"
            label: qsTrId("passwordLabel")
            errorKey: card.form.passwordError
            password: true
            revealed: card.form.showPassword
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            text: card.form.password
            onEdited: text => card.form.password = text
            onRevealToggled: card.form.showPassword = !card.form.showPassword
        }

        Gap { height: 14; visible: !card.isLogin }
        AuthTextField {
            visible: !card.isLogin
            width: parent.width
            fieldName: "confirmPasswordField"
            label: qsTrId("confirmPasswordLabel")
            errorKey: card.form.confirmPasswordError
            password: true
            revealed: card.form.showConfirmPassword
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            text: card.form.confirmPassword
            onEdited: text => card.form.confirmPassword = text
            onRevealToggled: card.form.showConfirmPassword = !card.form.showConfirmPassword
        }

        Gap { height: 10; visible: card.isLogin }
        Text {
            objectName: "loginTip"
            visible: card.isLogin
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTrId("loginTip")
            font.pixelSize: 12
            color: AppTheme.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Gap { height: 14; visible: card.controller.hasErrorMessage }
        Rectangle {
            objectName: "errorBox"
            visible: card.controller.hasErrorMessage
            width: parent.width
            height: errorText.implicitHeight + 24
            radius: 12
            color: AppTheme.errorContainer
            Text {
                id: errorText
                objectName: "errorText"
                x: 12
                y: 12
                width: parent.width - 24
                wrapMode: Text.Wrap
                text: card.controller.errorMessage
                font.pixelSize: 14
                color: AppTheme.onErrorContainer
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }

        Gap { height: 18 }
        FilledButton {
            id: submitButton
            objectName: "submitButton"
            width: parent.width
            busy: card.busy
            text: card.isLogin ? qsTrId("loginButton") : qsTrId("createAccountButton")
            fontSize: 15
            fontWeight: Font.DemiBold
            onClicked: card.form.submit()
        }

        Gap { height: 10 }
        OutlinedButton {
            id: modeButton
            objectName: "modeButton"
            width: parent.width
            bordered: false
            enabled: !card.busy
            text: card.isLogin ? qsTrId("switchToRegister") : qsTrId("switchToLogin")
            onClicked: card.form.toggleMode()
        }
    }
}
