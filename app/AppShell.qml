import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Voyalo

// Everything of the window but its loading view: the controls' theme, the home the session state
// chooses, the pages pushed over it and the message bar. The root view makes it once the first
// frame holds the loading view.
Item {
    id: shell
    objectName: "appShell"

    required property VoyaloAppState appState

    // Set once here, so that every control of every home follows it.
    Material.theme: Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary

    // Pages pushed over the home, such as a destination's details; the home stays below them.
    PageStack {
        id: pages
        anchors.fill: parent
        focus: true
        home: Loader {
            id: home
            // The two screens are loaded by address when first shown, not named as components of
            // this file: a component here brings in its screen's whole tree of types with this
            // file, and the sign-in screen would bring in every page.
            readonly property int shown: shell.appState.home
            onShownChanged: showHome()
            Component.onCompleted: showHome()
            function showHome() {
                switch (shown) {
                case VoyaloAppState.SignIn:
                    setSource(Qt.resolvedUrl("screens/AuthScreen.qml"), { controller: shell.appState.controller })
                    break
                case VoyaloAppState.Dashboard:
                    setSource(Qt.resolvedUrl("screens/DashboardScreen.qml"), { controller: shell.appState.controller })
                    break
                case VoyaloAppState.RestoreFailed:
                    sourceComponent = restoreFailedView
                    break
                default:
                    // The root view's loading view shows through.
                    sourceComponent = null
                }
            }
        }
    }

    // A new home (sign-in, sign-out) closes the pages that were pushed over the old one.
    Connections {
        target: shell.appState
        function onHomeChanged() {
            pages.popToHome()
        }
    }

    Binding {
        target: AppWindow
        property: "pages"
        value: pages
    }

    // Above the pages: a message stays while pages come and go, and across a change of home.
    MessageBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        queue: AppWindow.messages
    }

    // Shown when the stored session could not be read, with a way to try again.
    Component {
        id: restoreFailedView
        Rectangle {
            id: restoreFailed
            color: AppTheme.inverseSurface
            Column {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 480)
                spacing: 16
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: "white"
                    text: qsTrId("restoreFailedMessage").arg(AppWindow.appState.restoreError)
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                Button {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTrId("retryButton")
                    Accessible.name: text
                    onClicked: AppWindow.appState.retryRestore()
                }
            }
        }
    }
}
