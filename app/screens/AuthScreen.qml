import QtQuick
import QtQuick.Controls.Material
import Voyalo

// The sign-in and registration screen: one card in two modes, laid out in three steps by width.
// It never navigates; the root view follows the controller once a token is held.
Item {
    id: screen

    required property SessionController controller
    property Item glassBackdrop: background

    readonly property alias form: authForm

    Material.theme: Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary

    AuthScreenState {
        id: authForm
        controller: screen.controller
        width: screen.width
    }

    ScreenBackground {
        id: background
        anchors.fill: parent
        overlay: ScreenBackground.SignIn
        // The window shows the home over its black.
        overBlack: true
    }

    // The control that had the keyboard focus, by object name: a change of layout rebuilds the
    // card, and the focus goes back to the same control in the new one.
    property string focusedName: ""
    Window.onActiveFocusItemChanged: {
        const item = Window.activeFocusItem
        if (item && item.objectName !== "" && layoutLoader.item && ItemTree.contains(layoutLoader.item, item))
            focusedName = item.objectName
    }

    ViewLoader {
        id: layoutLoader
        anchors.fill: parent
        focus: true
        // Each layout is a file of its own, made with this screen.
        file: authForm.layout === Breakpoints.Wide ? Qt.resolvedUrl("auth/AuthWideLayout.qml")
            : authForm.layout === Breakpoints.Medium ? Qt.resolvedUrl("auth/AuthMediumLayout.qml")
            : Qt.resolvedUrl("auth/AuthNarrowLayout.qml")
        viewProperties: ({screen: screen})
        // At start the user name field has the focus; after a change of layout, what had it.
        onLoaded: {
            const again = screen.focusedName !== "" ? ItemTree.visibleNamed(item, screen.focusedName) : null
            if (again)
                again.forceActiveFocus(Qt.OtherFocusReason)
            else
                item.card.focusFirstField()
        }
    }

    LogoLockup {
        id: cornerLogo
        objectName: "cornerLogo"
        visible: authForm.layout !== Breakpoints.Narrow
        x: 32
        y: 32
        size: 46
    }
    // Content of the medium and wide layouts starts below the corner logo when the window is too
    // low to centre it clear of the logo.
    readonly property real logoClearance: cornerLogo.y + cornerLogo.height + 16
}
